// Runs the whole saver (WinMain with /s) on the headless backend until a
// caller-given test says to stop, then ends it with a key as a user would.
#ifndef TOVIK_BENCH_SAVER_SESSION_H
#define TOVIK_BENCH_SAVER_SESSION_H

#include <functional>
#include <string>

namespace tovik_bench {

struct SessionResult {
    int exitCode = 0;
    long passes = 0;     // passes the saver made before the key
    bool ended = false;  // the key was sent (the saver ran its loop to the end)
};

// Before every pass of the animation loop, asks another() whether to make
// it; at the first "no", injects a key, which closes the saver. The platform
// must be set up (FreshPlatform) first.
SessionResult RunSaverWhile(const std::function<bool()>& another);

// A run of exactly passes passes.
SessionResult RunSaverPasses(long passes);

}  // namespace tovik_bench

#endif
