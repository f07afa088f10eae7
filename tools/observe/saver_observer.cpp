/*
 * Reports on a running saver through two environment variables, each read where it is needed.
 * StartSaverObservers registers a callback that counts presented frames and hands the figures to
 * WriteState, which reads the sprite from the global Seq. FinishSaverObservers runs after the
 * saver, clears the callback and may replace the exit code.
 */
#include "tools/observe/saver_observer.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "anim/state/sequence_state.h"
#include "platform/backend/backend.h"
#include "platform/leftovers/leftovers.h"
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
    // A frame number outside 1 to MaxFrames is reported as 1, which keeps the lookups in Widths
    // and Heights within range.
    int frame = Seq.CurFrame >= 1 && Seq.CurFrame <= MaxFrames ? Seq.CurFrame : 1;
    std::fprintf(file, "%d %d %d %d %d %ld %lld\n", Seq.X, Seq.Y, Seq.Widths[frame],
                 Seq.Heights[frame], frame, presents, first);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
}

}  // namespace

void StartSaverObservers() {
    const char* statePath = std::getenv("TOVIK_STATE_FILE");
    if (!statePath || !*statePath) return;
    std::string path = statePath;
    // presents and first live in the mutable callback itself, so they last from frame to frame.
    platform::OnFramePresented([path, presents = 0L, first = 0LL]() mutable {
        if (presents++ == 0) first = RealtimeNs();
        WriteState(path, presents, first);
    });
}

int FinishSaverObservers(int exitCode) {
    platform::OnFramePresented(nullptr);
    const char* report = std::getenv("TOVIK_OBJECT_REPORT");
    if (!report || !*report) return exitCode;
    return platform::ReportLeftovers("tovik") ? exitCode : tool_exit::LeftBehind;
}
