// One pass of the saver's animation loop for a sprite of 64, 200 or 512
// pixels a side (one effect of 8 frames of 24 bits) at 1920x1080, bouncing
// only: pump, move, edges, the frame's blit and the wait's bookkeeping. Its
// floor is BM_MemcpySpriteRows of the same side: the sprite's rows copied
// into a screen-sized buffer.
#include <benchmark/benchmark.h>

#include "anim/state/sequence_state.h"
#include "bench/bench_data.h"
#include "bench/bench_home.h"
#include "bench/saver_session.h"

namespace tovik_bench {
namespace {

void BM_SaverPassSprite(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TempFolder scratch("sprite-pass-" + std::to_string(side));
    WriteEffectHome(scratch.Path(), EffectHome{8, side, 4, 30, "Spin"});
    FreshPlatform(1920, 1080, scratch.Path());
    SessionResult run = RunSaverWhile([&] {
        Wander = false;
        return state.KeepRunning();
    });
    if (!FinishedClean(state, !run.ended || run.exitCode != 0
                                  ? "the saver did not run its animation loop"
                                  : ""))
        return;
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * side * side * 4);
}
BENCHMARK(BM_SaverPassSprite)->Arg(64)->Arg(200)->Arg(512);

}  // namespace
}  // namespace tovik_bench
