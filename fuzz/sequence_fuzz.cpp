// The whole saver on any sequence pack: the settings name the sequence file
// the input holds, whose frames the input also holds, and the saver runs
// 2,000 passes of its loop on the strict headless platform before a key
// ends it. Whatever the pack holds, nothing crashes, the saver ends on the
// key with exit code 0, and nothing is left behind.
//
// The input is the sequence file's text, a NUL byte, then the frame files
// f1.bmp, f2.bmp ... each starting with the marker TOVIKFRM.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/headless/headless.h"

namespace {

constexpr long kPasses = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tovik_fuzz::StartRun();
    tovik_fuzz::WritePack(std::string_view(reinterpret_cast<const char*>(data), size));

    long pumps = 0;
    const int code = headless::RunProgram("/s", [&pumps](long pump) {
        pumps = pump;
        if (pump == kPasses) headless::PressKey();
        // A saver that goes on past the key would never end.
        if (pump > kPasses + 100) tovik_fuzz::Fail("the saver did not end on a key");
    });
    if (code != 0) tovik_fuzz::Fail("the saver ended with exit code " + std::to_string(code));
    if (pumps < kPasses) tovik_fuzz::Fail("the saver ended before the key");
    tovik_fuzz::ExpectNothingLeft("sequence");
    return 0;
}
