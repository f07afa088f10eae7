#include "bench/saver_session.h"

#include "bench/bench_data.h"
#include "platform/headless/headless.h"

namespace tovik_bench {

SessionResult RunSaverWhile(const std::function<bool()>& another) {
    SessionResult result;
    // Only the animation loop's PeekMessage pumps reach the hook, and every
    // pass of the loop starts with exactly one of them.
    result.exitCode = headless::RunProgram("/s", [&](long) {
        if (result.ended) return;
        if (another()) {
            ++result.passes;
            return;
        }
        result.ended = true;
        headless::PressKey();
    });
    return result;
}

SessionResult RunSaverPasses(long passes) {
    long left = passes;
    return RunSaverWhile([&] { return left-- > 0; });
}

}  // namespace tovik_bench
