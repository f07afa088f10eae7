// The rules of the display backends' input that are the same on every
// display: the focus's grace time, which keys are system keys, and where the
// pointer is on a display that tells only where it entered the saver.
#ifndef TOVIK_PLATFORM_BACKEND_INPUT_POLICY_H
#define TOVIK_PLATFORM_BACKEND_INPUT_POLICY_H

#include <windows.h>

#include <cstdint>
#include <optional>

namespace platform {

// The focus moves between the saver's own windows (one per display or
// output) as a loss on one and a gain on the other, and some window managers
// take it away for a moment while they make a window full-screen. Only a
// loss that lasts this long is the program's.
constexpr uint64_t kFocusGraceMicros = 250000;

// The program's focus over the display's: gains at once, losses once they
// lasted their grace time. Times are microseconds of the monotonic clock.
class FocusGrace {
public:
    // One of the saver's windows gained the focus. True when the program
    // gains it; false when it had it (back within the grace time, or moved
    // to another of the saver's windows).
    bool Gained();
    // The window with the focus lost it at `nowMicros`.
    void Lost(uint64_t nowMicros);
    // True once, when a loss has lasted its grace time by `nowMicros`: the
    // program loses the focus then.
    bool Settled(uint64_t nowMicros);
    // When Settled may next be true.
    std::optional<uint64_t> DeadlineMicros() const { return loseAtMicros_; }
    // Losses until `untilMicros` are the platform's own doing (a message box
    // of the program's), not the user's: they are forgotten.
    void ForgiveLossesUntil(uint64_t untilMicros);
    // A fresh start, for newly opened windows.
    void Reset() { *this = FocusGrace{}; }

private:
    bool active_ = false;
    std::optional<uint64_t> loseAtMicros_;
    uint64_t forgiveUntilMicros_ = 0;
};

// A key press as the system-key rule reads it.
struct KeyPress {
    int virtualKey = 0;
    bool altKey = false;    // the key is an Alt key itself (not AltGr)
    bool ctrlHeld = false;  // Ctrl is held
    bool altHeld = false;   // Alt is held
};

// Whether the key goes to the program as a system key: while Alt is held
// without Ctrl (Ctrl+Alt is AltGr on many layouts, an ordinary key), Alt
// itself, and F10, the platform's menu key.
bool SystemKey(const KeyPress& press);

// The pointer on a display that tells a client where the pointer is only
// while it is over one of the client's windows (Wayland): the first report
// is where the saver started, so that it never counts as a move, and the
// pointer is that start point, (0, 0), moved as the pointer moved since.
class PointerReports {
public:
    // A report of the pointer at `at`. True when the pointer moved: never
    // for the first report, nor for one where it already was.
    bool Report(POINT at);
    POINT Cursor() const { return cursor_; }
    void Reset() { *this = PointerReports{}; }

private:
    std::optional<POINT> first_;
    POINT cursor_{0, 0};
};

}  // namespace platform

#endif
