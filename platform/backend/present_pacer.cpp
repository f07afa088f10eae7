#include "platform/backend/present_pacer.h"

namespace platform {

namespace {

// Fewer than one refresh a second, or more than a thousand, is no display's
// and would stall presents or let them run free.
constexpr int kSlowestRefreshMilliHz = 1000;
constexpr int kFastestRefreshMilliHz = 1000000;

}  // namespace

uint64_t RefreshIntervalMicros(int refreshMilliHz) {
    if (refreshMilliHz < kSlowestRefreshMilliHz || refreshMilliHz > kFastestRefreshMilliHz)
        refreshMilliHz = kDefaultRefreshMilliHz;
    return 1000000000u / static_cast<uint64_t>(refreshMilliHz);
}

void PresentPacer::PaceByClock(uint64_t intervalMicros) {
    byDisplay_ = false;
    awaitingDisplay_ = false;
    intervalMicros_ = intervalMicros;
}

void PresentPacer::PaceByDisplay() {
    byDisplay_ = true;
}

void PresentPacer::Restart() {
    presented_ = false;
    awaitingDisplay_ = false;
    lastPresentMicros_ = 0;
}

uint64_t PresentPacer::NextDueMicros() const {
    if (!presented_) return 0;
    if (byDisplay_) return awaitingDisplay_ ? kNoDeadline : 0;
    return lastPresentMicros_ + intervalMicros_;
}

void PresentPacer::Presented(uint64_t nowMicros) {
    presented_ = true;
    lastPresentMicros_ = nowMicros;
    awaitingDisplay_ = byDisplay_;
}

}  // namespace platform
