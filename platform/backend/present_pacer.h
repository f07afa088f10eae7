// When a backend shows what the program drew: the one pace of presents that
// every display backend keeps. It decides only when a frame the program
// drew reaches the display, never what the program draws or when, so the
// animation's own timing stays the program's.
//
// Two ways of knowing when the display can take the next frame:
// - by the clock, at most one present a display refresh (SDL, which is told
//   nothing by the display);
// - by the display's word (Wayland's frame callbacks): after a present the
//   next one waits until the compositor says the last one was shown. A
//   compositor that shows nothing of the surface (a hidden or covered
//   output) says nothing, and nothing more is presented there; the wait for
//   input and close signals goes on meanwhile, as it has no deadline of its
//   own.
#ifndef TOVIK_PLATFORM_BACKEND_PRESENT_PACER_H
#define TOVIK_PLATFORM_BACKEND_PRESENT_PACER_H

#include <cstdint>
#include <limits>

namespace platform {

// The refresh assumed where the display names none.
constexpr int kDefaultRefreshMilliHz = 60000;

// Microseconds between two refreshes of a display refreshing `refreshMilliHz`
// times a thousand seconds (the default refresh for none or a nonsense one).
uint64_t RefreshIntervalMicros(int refreshMilliHz);

class PresentPacer {
public:
    // No deadline: only the display's word makes the next present due.
    static constexpr uint64_t kNoDeadline = std::numeric_limits<uint64_t>::max();

    // Paced by the clock: at most one present every `intervalMicros`.
    void PaceByClock(uint64_t intervalMicros);
    // Paced by the display, which tells when each present was shown
    // (FrameShown).
    void PaceByDisplay();
    // Nothing has been presented (a new screen, the screen gone over to
    // another surface whose word for the last present will never come): the
    // next present is due at once.
    void Restart();

    // Whether a present at `nowMicros` keeps the pace.
    bool Due(uint64_t nowMicros) const { return nowMicros >= NextDueMicros(); }
    // The earliest instant of the next present: 0 when it is due now,
    // kNoDeadline while the display's word is awaited.
    uint64_t NextDueMicros() const;
    // A present was made at `nowMicros`.
    void Presented(uint64_t nowMicros);
    // The display showed the last present and can take the next.
    void FrameShown() { awaitingDisplay_ = false; }
    // When the last present was made (0 before the first).
    uint64_t LastPresentMicros() const { return lastPresentMicros_; }
    // Whether the display's word for the last present is awaited.
    bool AwaitingDisplay() const { return byDisplay_ && awaitingDisplay_; }

private:
    bool byDisplay_ = false;
    uint64_t intervalMicros_ = 1000000000u / kDefaultRefreshMilliHz;
    uint64_t lastPresentMicros_ = 0;
    bool presented_ = false;
    bool awaitingDisplay_ = false;
};

}  // namespace platform

#endif
