#include "tools/check/screen_reach.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "seqdata/numbers.h"

namespace check {

namespace {

// The axis's place and direction: 65536 places in two directions.
size_t StateIndex(int16_t at, bool forward) {
    return static_cast<size_t>(at + 32768) * 2 + (forward ? 1 : 0);
}

// One pass along the axis as the animation makes it: the move, then the low
// edge, then the high edge, which measures the sprite's size.
void Pass(int16_t& at, bool& forward, int size, int screen, int step) {
    at = Clamp16(forward ? long{at} + step : long{at} - step);
    if (at < 0) {
        at = Clamp16(long{at} + step);
        forward = true;
        at = Clamp16(long{at} + step);
    }
    if (long{at} + size > screen) {
        at = Clamp16(long{at} - step);
        forward = false;
        at = Clamp16(long{at} - step);
    }
}

bool Shows(int16_t at, int size, int screen) {
    return at<screen&& long{at} + size> 0;
}

}  // namespace

bool AxisEverOnScreen(int start, int size, int screen, int step) {
    for (bool first : {false, true}) {
        // The motion is determined by place and direction alone: once a state
        // comes back, every later pass repeats one already seen.
        std::vector<bool> seen(65536 * 2);
        int16_t at = Clamp16(start);
        bool forward = first;
        for (;;) {
            Pass(at, forward, size, screen, step);
            if (Shows(at, size, screen)) return true;
            const size_t state = StateIndex(at, forward);
            if (seen[state]) break;
            seen[state] = true;
        }
    }
    return false;
}

}  // namespace check
