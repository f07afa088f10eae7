// One pass of the saver's animation loop on the bundled demo data at
// 1920x1080: pump, move, blit and the wait's bookkeeping. The virtual clock
// makes the wait itself free, so this is the pass's processor cost alone.
#include <benchmark/benchmark.h>

#include "anim/state/sequence_state.h"
#include "bench/bench_data.h"
#include "bench/saver_session.h"
#include "platform/headless/headless.h"

namespace tovik_bench {
namespace {

// Argument 0: the saver as it runs, its rare re-entries (a full-screen
// blackout and an effect load each) averaged in. Argument 1: Wander is
// cleared before every pass, so the sprite only bounces and every pass is
// the plain one.
void BM_SaverPass(benchmark::State& state) {
    const bool bounceOnly = state.range(0) == 1;
    state.SetLabel(bounceOnly ? "bounce only (Wander held off)"
                              : "as it runs (re-entries included)");
    FreshPlatform(1920, 1080, DemoFolder());
    // Each benchmark iteration is one pass: the timer runs from the first
    // pass to the last, leaving out the window's creation, the first effect's
    // load and the close. A re-entry (screen blacked out, next effect loaded)
    // is the one moment that clears Wander once it is set.
    long reentries = 0;
    bool wandering = false;
    SessionResult run = RunSaverWhile([&] {
        if (bounceOnly) Wander = false;
        if (wandering && !Wander) ++reentries;
        wandering = Wander;
        return state.KeepRunning();
    });
    const DWORD virtualMs = headless::Ticks();
    if (!FinishedClean(state, !run.ended || run.exitCode != 0
                                  ? "the saver did not run its animation loop"
                                  : ""))
        return;
    state.SetItemsProcessed(state.iterations());
    // The virtual milliseconds the run would have taken on a real clock.
    state.counters["virtual_ms_per_pass"] =
        benchmark::Counter(static_cast<double>(virtualMs) / static_cast<double>(run.passes));
    // How often the pass also paid for a blackout and an effect load.
    state.counters["reentries"] = benchmark::Counter(static_cast<double>(reentries));
}
BENCHMARK(BM_SaverPass)->Arg(0)->Arg(1);

}  // namespace
}  // namespace tovik_bench
