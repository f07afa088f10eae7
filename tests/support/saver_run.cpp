#include "support/saver_run.h"

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/saver_window.h"

namespace tovik_test {

void SaverRun::SetUp() {
    PlatformTest::SetUp();
    home_ = std::make_unique<SaverHome>(TempDir());
    home_->Install();
}

int SaverRun::Run(const std::function<void(long pump)>& atPump, const char* commandLine,
                  long limit) {
    // Pumps are counted from 1 for each call, whatever ran before.
    const long before = headless::PumpCount();
    headless::OnPump([&](long counted) {
        long pump = counted - before;
        if (pump > limit) {
            ADD_FAILURE() << "the saver was still running after " << limit << " pumps";
            Press(platform::InputKind::Key);
            return;
        }
        atPump(pump);
    });
    std::string line = commandLine;
    int code = WinMain(TestInstance(), nullptr, line.data(), 1);
    headless::OnPump(nullptr);
    return code;
}

HWND SaverRun::SaverWindow() {
    return FindWindow("Tovik", nullptr);
}

void SaverRun::Press(platform::InputKind kind, int x, int y) {
    headless::Inject(
        platform::InputEvent{kind, x, y, kind == platform::InputKind::Key ? 'Q' : 0, 0});
}

std::function<void(long)> SaverRun::KeyAt(long pump) {
    return [pump](long now) {
        if (now == pump) Press(platform::InputKind::Key);
    };
}

uint32_t SeedWhere(int count, const std::function<bool(const double* draws)>& wanted,
                   uint32_t start) {
    std::vector<double> draws(static_cast<size_t>(count));
    for (uint32_t seed = start;; ++seed) {
        uint32_t s = seed;
        for (auto& d : draws) {
            s = s * 134775813u + 1u;
            d = s / 4294967296.0;
        }
        if (wanted(draws.data())) return seed;
    }
}

}  // namespace tovik_test
