// The seat's keyboard, pointer and touchscreen as the program's input: the
// same events the X11 backend gives (keys, clicks, motion, the focus coming
// and going; a finger put down is a click, as there). A seat without some
// of them, or no seat at all, gives what it has.
#ifndef TOVIK_PLATFORM_WAYLAND_SEAT_INPUT_H
#define TOVIK_PLATFORM_WAYLAND_SEAT_INPUT_H

#include <wayland-client.h>
#include <windows.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/backend/backend.h"
#include "platform/backend/input_policy.h"
#include "platform/wayland/screen_views.h"

namespace wayland {

class SeatInput {
public:
    SeatInput() = default;
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;
    ~SeatInput() { Detach(); }

    // Listens to `seat` for the surfaces of `views`.
    void Attach(wl_seat* seat, ScreenViews* views);
    void Detach();
    // Hides the pointer over the saver's surfaces (from its next entry).
    void SetCursorHidden(bool hidden) { hideCursor_ = hidden; }

    // The next event, if one waits; a focus loss once its grace time is
    // over.
    std::optional<platform::InputEvent> Take(uint64_t now);
    // When Take may next have a focus loss.
    std::optional<uint64_t> NextDeadline() const { return focus_.DeadlineMicros(); }
    // Take has something now.
    bool Waiting(uint64_t now) const {
        std::optional<uint64_t> loseAt = focus_.DeadlineMicros();
        return !events_.empty() || (loseAt && now >= *loseAt);
    }

    // The pointer in screen-surface pixels. Before the compositor ever
    // told where it is, the start point (0, 0); afterwards the start point
    // moved as the pointer moved since its first report, so that the first
    // report is the start and never counts as a move.
    POINT Cursor() const { return reports_.Cursor(); }

private:
    static void Capabilities(void* data, wl_seat* seat, uint32_t capabilities);
    static void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
    static void KeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*);
    static void KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface);
    static void Key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state);
    static void Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                          uint32_t locked, uint32_t group);
    static void PointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface,
                             wl_fixed_t x, wl_fixed_t y);
    static void PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*);
    static void PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void PointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                              uint32_t state);
    static void PointerAxis(void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t value);
    static void TouchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface* surface, int32_t,
                          wl_fixed_t, wl_fixed_t);

    void Push(platform::InputKind kind, int key = 0);
    void PointerAt(double x, double y);
    void DropKeymap();

    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_touch* touch_ = nullptr;
    ScreenViews* views_ = nullptr;
    wl_surface* pointerOver_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;
    std::deque<platform::InputEvent> events_;
    bool hideCursor_ = false;
    platform::PointerReports reports_;
    platform::FocusGrace focus_;
};

}  // namespace wayland

#endif
