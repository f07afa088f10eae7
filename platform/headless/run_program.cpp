// The program run on the headless backend, for the tests, the benchmarks and
// the recorder alike.
#include <string>

#include "platform/headless/headless.h"
#include "platform/kernel/startup.h"

namespace headless {

int RunEntry(decltype(&WinMain) entry, const char* commandLine,
             const std::function<void(long pump)>& onPump) {
    // Pumps are counted from 1 for each run, whatever ran before.
    const long before = PumpCount();
    if (onPump) OnPump([&onPump, before](long counted) { onPump(counted - before); });
    std::string line = commandLine;
    const int code = entry(platform::ThisTask(), nullptr, line.data(), 1);
    OnPump(nullptr);
    return code;
}

void PressKey() {
    Inject(platform::InputEvent{platform::InputKind::Key, 0, 0, 'Q', 0});
}

}  // namespace headless
