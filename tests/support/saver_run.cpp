/*
 * Starts the saver on the headless backend over a fresh SaverHome and hands each pump to the
 * test's callback, which can inject input. SeedWhere() searches for a random seed that gives the
 * draws a test needs.
 */
#include "support/saver_run.h"

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "seqdata/random.h"

namespace tovik_test {

void SaverRun::SetUp() {
    PlatformTest::SetUp();
    home_ = std::make_unique<SaverHome>(TempDir());
    home_->Install();
}

int SaverRun::Run(const std::function<void(long pump)>& atPump, const char* commandLine,
                  long limit) {
    return headless::RunProgram(commandLine, [&](long pump) {
        // Past the limit the callback is no longer called; a key press ends the run instead.
        if (pump > limit) {
            ADD_FAILURE() << "the saver was still running after " << limit << " pumps";
            headless::PressKey();
            return;
        }
        atPump(pump);
    });
}

HWND SaverRun::SaverWindow() {
    return FindWindow("Tovik", nullptr);
}

void SaverRun::Press(platform::InputKind kind, int x, int y) {
    if (kind == platform::InputKind::Key)
        headless::PressKey();
    else
        headless::Inject(platform::InputEvent{kind, x, y, 0, 0});
}

std::function<void(long)> SaverRun::KeyAt(long pump) {
    return [pump](long now) {
        if (now == pump) headless::PressKey();
    };
}

uint32_t SeedWhere(int count, const std::function<bool(const double* draws)>& wanted,
                   uint32_t start) {
    std::vector<double> draws(static_cast<size_t>(count));
    // Has no upper end: a condition that no seed meets loops forever.
    for (uint32_t seed = start;; ++seed) {
        uint32_t s = seed;
        for (auto& d : draws) {
            s = NextRandomSeed(s);
            // Scales to 0 up to but not including 1: 0x80000000 gives 0.5.
            d = s / 4294967296.0;
        }
        if (wanted(draws.data())) return seed;
    }
}

}  // namespace tovik_test
