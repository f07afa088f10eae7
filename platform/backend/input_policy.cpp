/*
 * Filters raw focus and pointer reports: Lost only arms a deadline, which Gained cancels and a
 * later Settled call turns into the program's loss.
 */
#include "platform/backend/input_policy.h"

namespace platform {

bool FocusGrace::Gained() {
    loseAtMicros_.reset();
    if (active_) return false;
    active_ = true;
    return true;
}

void FocusGrace::Lost(uint64_t nowMicros) {
    // A repeated loss while one is pending restarts the grace time.
    if (!active_ || nowMicros < forgiveUntilMicros_) return;
    loseAtMicros_ = nowMicros + kFocusGraceMicros;
}

bool FocusGrace::Settled(uint64_t nowMicros) {
    if (!loseAtMicros_ || nowMicros < *loseAtMicros_) return false;
    loseAtMicros_.reset();
    active_ = false;
    return true;
}

void FocusGrace::ForgiveLossesUntil(uint64_t untilMicros) {
    forgiveUntilMicros_ = untilMicros;
    loseAtMicros_.reset();
}

bool SystemKey(const KeyPress& press) {
    // Tested first, so Ctrl+F10 is an ordinary key too.
    if (press.ctrlHeld) return false;
    return press.altHeld || press.altKey || press.virtualKey == VK_F10;
}

bool PointerReports::Report(POINT at) {
    if (!first_) {
        first_ = at;
        return false;
    }
    POINT moved{at.x - first_->x, at.y - first_->y};
    // After a first report at (100, 50), one at (103, 50) gives (3, 0).
    if (moved.x == cursor_.x && moved.y == cursor_.y) return false;
    cursor_ = moved;
    return true;
}

}  // namespace platform
