// tovik-check on any sequence pack (the input as the sequence target reads
// it: the sequence file's text, a NUL byte, then the frame files, each after
// the marker TOVIKFRM). Whatever the pack holds, the checker ends with an
// exit code of 0, 1 or 2, its report prints as text and as JSON, and it
// never finds the saver's loader leaving objects behind or breaking the
// platform's rules.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "tools/check/home_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tovik_fuzz::StartRun();
    tovik_fuzz::WritePack(std::string_view(reinterpret_cast<const char*>(data), size));

    check::CheckOptions options;
    options.home = tovik_fuzz::MemoryFolder();
    options.userLayer = false;
    // A small screen, as the other targets use: the frames' margins and the
    // reach of a step are worked out against it.
    options.screenWidth = 64;
    options.screenHeight = 48;
    const check::Report report = check::CheckHome(options);
    const int code = report.ExitCode();
    if (code < 0 || code > 2) tovik_fuzz::Fail("exit code " + std::to_string(code));
    // The checker's own word for a load that broke the platform's rules (the
    // data's words may hold anything).
    for (const check::Diagnostic& diagnostic : report.diagnostics)
        if (diagnostic.message ==
            "loading this effect left objects behind or broke a rule of the platform (a fault "
            "of the saver, not of the data)")
            tovik_fuzz::Fail(diagnostic.message);
    std::string text;
    check::PrintText(report, text);
    check::PrintJson(report, text);
    if (text.empty()) tovik_fuzz::Fail("an empty report");
    tovik_fuzz::ExpectNothingLeft("check");
    return 0;
}
