// tovik-check: reads a saver's settings and sequence exactly as the saver
// does, and tells the author what it will show and why it may show nothing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/utf8_paths.h"
#include "tools/check/home_check.h"
#include "tools/layers/tool_layers.h"
#include "tools/layers/usage_words.h"
#include "tools/layers/utf8_arguments.h"

namespace {

// Goes through UsageForHost before printing, both for --help (stdout, exit 0) and for Wrong
// (stderr, exit 3). The exit codes it promises come from two places: 0 to 2 from Report::ExitCode,
// 3 from Wrong.
const char* const Usage =
    "usage: tovik-check [--home DIR] [--no-user] [--sequence NAME] [--screen WxH]\n"
    "                   [--json]\n"
    "\n"
    "Reads the settings file and the sequence it names exactly as the saver\n"
    "does (the saver's own loader runs once for each effect), and says what the\n"
    "saver will show: the sequence file, each effect's mode, hold count, step\n"
    "and frames, each frame's file, size, depth and black margin, and every\n"
    "problem, as FILE:LINE: error|warning: [section] key: what and why.\n"
    "\n"
    "  --home DIR    folder holding tovik.ini and the sequence folder tovik/\n"
    "                (default: the data of the saver beside this program)\n"
    "  --no-user     read DIR alone; by default the user's own folder\n"
    "                ($XDG_CONFIG_HOME/tovik, else ~/.config/tovik) comes first,\n"
    "                as it does for the saver, and the report says which one\n"
    "                each file came from\n"
    "  --sequence NAME  check the sequence NAME, as tovik --sequence NAME plays\n"
    "                it, in place of the settings' Current=\n"
    "  --screen WxH  the screen to check frame sizes against (default 1920x1080)\n"
    "  --json        the same as one JSON object, for tools\n"
    "  --help        this text\n"
    "\n"
    "Exit code: 0 nothing to say, 1 warnings only, 2 errors (the saver will\n"
    "show nothing, or not all it is meant to), 3 a wrong command line.\n";

// Reads "1920x1080" into 1920 and 1080. width and height are written only once the whole text has
// passed, so a refused value leaves the caller's numbers as they were. The first test refuses a
// text with no x, or with nothing on one side of it, such as "x600" or "800x".
bool ParseScreen(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character that is no digit, and that has to be the x itself:
    // "19a0x1080" stops at index 2 while the x is at 4.
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // The second number must run to the end of the text, so "800x600x2" fails on its second x. A
    // number too big for long comes back as the largest long and fails the 16384 limit.
    if (*end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Returns the exit code, so that a caller can write return Wrong(...). All of it goes to stderr,
// which keeps stdout free for the report.
int Wrong(const std::string& message) {
    std::fprintf(stderr, "tovik-check: %s\n\n%s", message.c_str(),
                 toollayers::UsageForHost(Usage).c_str());
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    toollayers::Utf8Arguments arguments(argc, argv);
    // From here on the count and the values both come from arguments, so the loop cannot mix them
    // with the ones main was given.
    argc = arguments.Count();
    argv = arguments.Values();
    check::CheckOptions options;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Takes effect when the loop reaches it: a wrong word before it has already ended the run
        // with 3, and whatever follows it is not looked at.
        if (word == "--help" || word == "-h") {
            std::fputs(toollayers::UsageForHost(Usage).c_str(), stdout);
            return 0;
        }
        if (word == "--json") {
            json = true;
        } else if (word == "--no-user") {
            options.userLayer = false;
        } else if (word == "--home" || word == "--screen" || word == "--sequence") {
            if (i + 1 >= argc) return Wrong(word + " needs a value");
            // Steps i past the value, so the loop does not read it as an option. It is taken as it
            // stands, even if it begins with dashes.
            const std::string value = argv[++i];
            if (word == "--home") {
                options.home = value;
            } else if (word == "--sequence") {
                if (value.empty()) return Wrong("--sequence wants the name of a sequence");
                options.sequence = value;
            } else if (!ParseScreen(value, options.screenWidth, options.screenHeight)) {
                return Wrong("--screen wants WIDTHxHEIGHT, each 1 to 16384, not " + value);
            }
        } else {
            return Wrong("unknown argument " + word);
        }
    }
    // Done after the loop, so an empty --home value gets the installed folder just as a missing
    // option does.
    if (options.home.empty()) options.home = toollayers::InstalledHome();
    std::error_code ec;
    // With the error code argument a path that cannot be looked up gives false instead of an
    // exception, and ends in the same message.
    if (!std::filesystem::is_directory(platform::PathOfUtf8(options.home), ec))
        return Wrong("--home " + options.home + " is not a folder");

    // The report is complete before a word is printed; both printers append to out, which then
    // goes to stdout in one piece.
    const check::Report report = check::CheckHome(options);
    std::string out;
    if (json)
        check::PrintJson(report, out);
    else
        check::PrintText(report, out);
    std::fputs(out.c_str(), stdout);
    return report.ExitCode();
}
