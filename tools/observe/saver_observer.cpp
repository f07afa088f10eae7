/*
 * Watches a run through a callback on presented frames and a check at its end, both steered by
 * environment variables. StartSaverObservers has to run before the saver, so that the first frame
 * is counted, and FinishSaverObservers after it, with the saver's exit code, which it passes on or
 * replaces.
 */
#include "tools/observe/saver_observer.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "anim/state/sequence_state.h"
#include "platform/backend/backend.h"
#include "platform/leftovers/leftovers.h"
#include "platform/posix/watchdog.h"
#include "tools/exit_codes.h"

namespace {

long long RealtimeNs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void WriteState(const std::string& path, long presents, long long first) {
    // Written beside and renamed over, so a reader never sees half a line.
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) return;
    // A current frame outside 1 to MaxFrames is reported as frame 1, which also bounds the index
    // into Widths and Heights.
    int frame = Seq.CurFrame >= 1 && Seq.CurFrame <= MaxFrames ? Seq.CurFrame : 1;
    std::fprintf(file, "%d %d %d %d %d %ld %lld\n", Seq.X, Seq.Y, Seq.Widths[frame],
                 Seq.Heights[frame], frame, presents, first);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
}

}  // namespace

void StartSaverObservers() {
    // The tests give a close signal's clean end more time where they ask
    // for the report it makes (tests/support/observed_saver.sh).
    if (const char* grace = std::getenv("TOVIK_CLOSE_GRACE_MS"); grace && *grace) {
        // The whole value has to be a number: "200" is taken, while "200ms" stops at the m and
        // leaves the grace as it was.
        char* end = nullptr;
        const long graceMs = std::strtol(grace, &end, 10);
        if (*end == '\0' && graceMs > 0 && graceMs <= 60000)
            posix::SetCloseGraceMs(static_cast<int>(graceMs));
    }
    const char* statePath = std::getenv("TOVIK_STATE_FILE");
    if (!statePath || !*statePath) return;
    std::string path = statePath;
    // The callback owns its copy of the path and its two counters, hence mutable. presents is
    // raised before the write, so the first line already says 1.
    platform::OnFramePresented([path, presents = 0L, first = 0LL]() mutable {
        if (presents++ == 0) first = RealtimeNs();
        WriteState(path, presents, first);
    });
}

int FinishSaverObservers(int exitCode) {
    // Taken off before the early return, so the callback goes even when no report is asked for.
    platform::OnFramePresented(nullptr);
    const char* report = std::getenv("TOVIK_OBJECT_REPORT");
    if (!report || !*report) return exitCode;
    return platform::ReportLeftovers("tovik") ? exitCode : tool_exit::LeftBehind;
}
