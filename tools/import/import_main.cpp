// tovik-import: a ready sequence from the art an author has, an animated GIF,
// a sprite sheet or a folder of frames, checked as tovik-check checks it.
#include <cstdio>
#include <string>

#include "tools/exit_codes.h"
#include "tools/import/import_options.h"
#include "tools/import/import_run.h"
#include "tools/layers/usage_words.h"
#include "tools/layers/utf8_arguments.h"

int main(int argc, char** argv) {
    toollayers::Utf8Arguments arguments(argc, argv);
    argc = arguments.Count();
    argv = arguments.Values();
    importer::ImportOptions options;
    std::string error;
    if (!importer::ParseImportOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tovik-import: %s\n\n%s", error.c_str(),
                     toollayers::UsageForHost(importer::ImportUsage).c_str());
        return tool_exit::WrongCommandLine;
    }
    if (options.help) {
        std::fputs(toollayers::UsageForHost(importer::ImportUsage).c_str(), stdout);
        return 0;
    }
    return importer::RunImport(options, stdout, stderr);
}
