// Runs the whole saver (WinMain with /s) on the headless backend, with a
// hook at every pump of the animation loop to script input and look at the
// state between passes.
#ifndef TOVIK_TESTS_SUPPORT_SAVER_RUN_H
#define TOVIK_TESTS_SUPPORT_SAVER_RUN_H

#include <windows.h>

#include <functional>
#include <memory>

#include "platform/backend/backend.h"
#include "support/platform_test.h"
#include "support/saver_home.h"

namespace tovik_test {

class SaverRun : public PlatformTest {
protected:
    void SetUp() override;

    // Runs the command line; atPump(pump) runs at the start of every pump,
    // pump 1 being the first pass's. Ends the run with a failure if it
    // goes on past limit pumps. Returns WinMain's exit code.
    int Run(const std::function<void(long pump)>& atPump, const char* commandLine = "/s",
            long limit = 1000000);
    // The saver's window while it lives.
    static HWND SaverWindow();
    static void Press(platform::InputKind kind, int x = 0, int y = 0);
    // Ends the saver with a key at the given pump.
    static std::function<void(long)> KeyAt(long pump);

    SaverHome& Home() { return *home_; }

private:
    std::unique_ptr<SaverHome> home_;
};

// A seed after which the random numbers drawn satisfy wanted(draws), found
// by trying seeds in turn from start.
uint32_t SeedWhere(int count, const std::function<bool(const double* draws)>& wanted,
                   uint32_t start = 1);

}  // namespace tovik_test

#endif
