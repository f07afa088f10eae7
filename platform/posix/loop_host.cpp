#include "platform/posix/loop_host.h"

#include "platform/posix/clock.h"
#include "platform/posix/signals.h"

namespace posix {

namespace {

class PosixLoopHost final : public platform::LoopHost {
public:
    uint64_t NowMicros() override { return MonotonicMicros(); }
    void SleepUntilMicros(uint64_t untilMicros) override { SleepUntil(untilMicros); }
    bool CloseSignalPending() override { return posix::CloseSignalPending(); }
};

}  // namespace

platform::LoopHost& TheLoopHost() {
    // Never destroyed, as the backends that wait on it are not.
    static auto* host = new PosixLoopHost;
    return *host;
}

}  // namespace posix
