/*
 * Turns Wayland seat events into a queue of platform::InputEvent. Attach hooks the seat,
 * Capabilities then takes and drops devices as the compositor announces them, and the static
 * handlers get the SeatInput back through their data pointer. Handlers filter by the surface
 * concerned and append through Push, which stamps the cursor and time; Take hands events out in
 * order. Losing the focus is different: it is only noted when it happens, and becomes an event in
 * Take once the grace time has passed.
 */
#include "platform/wayland/seat_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/posix/clock.h"
#include "platform/wayland/keys.h"

namespace wayland {

namespace {

using platform::InputKind;

// libwayland calls through the listener table without a fallback, so events that mean nothing here
// still need a function. With RepeatInfo ignored, no repeats are made here for a held key.
void SeatName(void*, wl_seat*, const char*) {}
void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
void PointerFrame(void*, wl_pointer*) {}
void AxisSource(void*, wl_pointer*, uint32_t) {}
void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void TouchUp(void*, wl_touch*, uint32_t, uint32_t, int32_t) {}
void TouchMotion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
void TouchFrame(void*, wl_touch*) {}
void TouchCancel(void*, wl_touch*) {}
void TouchShape(void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {}
void TouchOrientation(void*, wl_touch*, int32_t, wl_fixed_t) {}

// A device of the seat the saver is done with: released, so that the
// compositor lets go of it too and sends it nothing more, where the seat is
// new enough to know the request; only forgotten here otherwise.
template <typename Device, uint32_t (*Version)(Device*), void (*Release)(Device*),
          void (*Destroy)(Device*), uint32_t kReleaseSince>
void LetGo(Device*& device) {
    if (device == nullptr) return;
    if (Version(device) >= kReleaseSince)
        Release(device);
    else
        Destroy(device);
    // Null is how Capabilities knows that the device is absent, and what lets Detach run twice.
    device = nullptr;
}

void LetGoKeyboard(wl_keyboard*& keyboard) {
    LetGo<wl_keyboard, wl_keyboard_get_version, wl_keyboard_release, wl_keyboard_destroy,
          WL_KEYBOARD_RELEASE_SINCE_VERSION>(keyboard);
}
void LetGoPointer(wl_pointer*& pointer) {
    LetGo<wl_pointer, wl_pointer_get_version, wl_pointer_release, wl_pointer_destroy,
          WL_POINTER_RELEASE_SINCE_VERSION>(pointer);
}
void LetGoTouch(wl_touch*& touch) {
    LetGo<wl_touch, wl_touch_get_version, wl_touch_release, wl_touch_destroy,
          WL_TOUCH_RELEASE_SINCE_VERSION>(touch);
}

}  // namespace

// Starts from a clean state even when a seat was attached before. No device exists yet after this:
// each is made when the seat's capabilities event arrives.
void SeatInput::Attach(wl_seat* seat, ScreenViews* views) {
    static const wl_seat_listener seatListener = {Capabilities, SeatName};
    Detach();
    seat_ = seat;
    views_ = views;
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    wl_seat_add_listener(seat_, &seatListener, this);
}

// Gives back the devices and the xkb objects, and drops waiting events, so nothing queued survives
// a change of seat. The seat itself is only forgotten, not destroyed, and the wish for a hidden
// cursor is kept for the next Attach.
void SeatInput::Detach() {
    LetGoKeyboard(keyboard_);
    LetGoPointer(pointer_);
    LetGoTouch(touch_);
    DropKeymap();
    if (xkb_ != nullptr) xkb_context_unref(xkb_);
    xkb_ = nullptr;
    seat_ = nullptr;
    pointerOver_ = nullptr;
    events_.clear();
    reports_.Reset();
    focus_.Reset();
}

void SeatInput::DropKeymap() {
    if (keyState_ != nullptr) xkb_state_unref(keyState_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    keyState_ = nullptr;
    keymap_ = nullptr;
}

void SeatInput::Capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    // The listener tables are static because libwayland keeps the pointer, not a copy, for as long
    // as the device lives.
    static const wl_keyboard_listener keyboardListener = {Keymap, KeyboardEnter, KeyboardLeave,
                                                          Key,    Modifiers,     RepeatInfo};
    // The last slot is null, so the seat has to be bound at a version that does not send that
    // event.
    static const wl_pointer_listener pointerListener = {
        PointerEnter, PointerLeave, PointerMotion, PointerButton, PointerAxis,
        PointerFrame, AxisSource,   AxisStop,      AxisDiscrete,  nullptr};
    static const wl_touch_listener touchListener = {
        TouchDown, TouchUp, TouchMotion, TouchFrame, TouchCancel, TouchShape, TouchOrientation};
    auto* self = static_cast<SeatInput*>(data);
    // The mask is the whole current set, not a change, so each bit is compared with what is held.
    // Going from pointer and keyboard (1 | 2 = 3) to 1 lets the keyboard go and leaves the pointer
    // as it is.
    bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    bool touch = (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0;
    if (keyboard && self->keyboard_ == nullptr) {
        self->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard_, &keyboardListener, self);
    } else if (!keyboard && self->keyboard_ != nullptr) {
        LetGoKeyboard(self->keyboard_);
        // The keymap belonged to that keyboard; a new one sends its own.
        self->DropKeymap();
    }
    if (pointer && self->pointer_ == nullptr) {
        self->pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self->pointer_, &pointerListener, self);
    } else if (!pointer && self->pointer_ != nullptr) {
        LetGoPointer(self->pointer_);
        // A released pointer sends no leave event, so the surface must be forgotten here.
        self->pointerOver_ = nullptr;
    }
    if (touch && self->touch_ == nullptr) {
        self->touch_ = wl_seat_get_touch(seat);
        wl_touch_add_listener(self->touch_, &touchListener, self);
    } else if (!touch && self->touch_ != nullptr) {
        LetGoTouch(self->touch_);
    }
}

void SeatInput::Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* self = static_cast<SeatInput*>(data);
    // Dropped before anything can fail: if the new keymap is unusable, keyState_ stays null and
    // Key falls back to evdev codes instead of using an outdated layout.
    self->DropKeymap();
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && self->xkb_ != nullptr) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            // The size counts the terminating zero, which the buffer form of the parser must not
            // be given.
            self->keymap_ =
                xkb_keymap_new_from_buffer(self->xkb_, static_cast<const char*>(text), size - 1,
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            munmap(text, size);
        }
        // keyState_ is set only along with keymap_, so Key needs to test just the one.
        if (self->keymap_ != nullptr) self->keyState_ = xkb_state_new(self->keymap_);
    }
    // The descriptor is ours on every path, also for a format that is not read; each keymap event
    // would otherwise leak one.
    close(fd);
}

void SeatInput::KeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
    auto* self = static_cast<SeatInput*>(data);
    if (self->views_ == nullptr || !self->views_->Owns(surface)) return;
    if (self->focus_.Gained()) self->Push(InputKind::Activate);
}

void SeatInput::KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    // Nothing is queued yet. The time comes from the same clock that Take's `now` must use, or the
    // grace time would be measured wrongly.
    static_cast<SeatInput*>(data)->focus_.Lost(posix::MonotonicMicros());
}

void SeatInput::Key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    auto* self = static_cast<SeatInput*>(data);
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    // Without a layout the modifiers are unknown too, so such a press is always a plain Key, never
    // a SysKey.
    if (self->keyState_ == nullptr) {
        self->Push(InputKind::Key, VirtualKeyOfEvdev(key));
        return;
    }
    // The key as the layout names it unshifted, as the desktop platform's
    // virtual keys are; xkb numbers keys 8 above evdev.
    xkb_keycode_t code = key + 8;
    const xkb_keysym_t* symbols = nullptr;
    xkb_layout_index_t layout = xkb_state_key_get_layout(self->keyState_, code);
    // Level 0 ignores Shift, so Shift+A still looks up the plain letter. A key the keymap lacks
    // has no layout; layout 0 then yields no symbols, and the key becomes XKB_KEY_NoSymbol.
    int count = xkb_keymap_key_get_syms_by_level(
        self->keymap_, code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &symbols);
    xkb_keysym_t symbol = count > 0 ? symbols[0] : XKB_KEY_NoSymbol;
    platform::KeyPress press;
    press.virtualKey = VirtualKey(symbol);
    press.altKey = symbol == XKB_KEY_Alt_L || symbol == XKB_KEY_Alt_R;
    // The result is 1 when active, 0 when not and -1 when the keymap has no such modifier, hence
    // the comparison. The state changes only in Modifiers, not by the press handled here.
    press.ctrlHeld = xkb_state_mod_name_is_active(self->keyState_, XKB_MOD_NAME_CTRL,
                                                  XKB_STATE_MODS_EFFECTIVE) > 0;
    press.altHeld = xkb_state_mod_name_is_active(self->keyState_, XKB_MOD_NAME_ALT,
                                                 XKB_STATE_MODS_EFFECTIVE) > 0;
    self->Push(platform::SystemKey(press) ? InputKind::SysKey : InputKind::Key, press.virtualKey);
}

void SeatInput::Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                          uint32_t locked, uint32_t group) {
    auto* self = static_cast<SeatInput*>(data);
    // The compositor has already worked out the layout, so it goes in as the locked one and the
    // other two stay 0.
    if (self->keyState_ != nullptr)
        xkb_state_update_mask(self->keyState_, depressed, latched, locked, 0, 0, group);
}

void SeatInput::PointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface,
                             wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<SeatInput*>(data);
    if (self->views_ == nullptr || !self->views_->Owns(surface)) return;
    self->pointerOver_ = surface;
    // A cursor change needs the serial of an enter event, which is why SetCursorHidden takes
    // effect only here.
    if (self->hideCursor_) wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    self->PointerAt(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void SeatInput::PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    // Until the next enter, motion, buttons and the wheel are ignored.
    static_cast<SeatInput*>(data)->pointerOver_ = nullptr;
}

void SeatInput::PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    static_cast<SeatInput*>(data)->PointerAt(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

// Motion events name no surface, so the one from the last enter is used; PointerEnter must set it
// before calling this. The position goes into reports_ before the push, so the Motion event
// carries the new cursor.
void SeatInput::PointerAt(double x, double y) {
    if (views_ == nullptr || pointerOver_ == nullptr) return;
    std::optional<POINT> at = views_->ToSurface(pointerOver_, x, y);
    // A Wayland client learns where the pointer is only when it enters one
    // of its surfaces: that first report is where the saver started.
    if (at && reports_.Report(*at)) Push(InputKind::Motion);
}

void SeatInput::PointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                              uint32_t state) {
    auto* self = static_cast<SeatInput*>(data);
    if (state != WL_POINTER_BUTTON_STATE_PRESSED || self->pointerOver_ == nullptr) return;
    // Left, and the extra buttons, which count as clicks too.
    InputKind kind = button == BTN_RIGHT    ? InputKind::RightButton
                     : button == BTN_MIDDLE ? InputKind::MiddleButton
                                            : InputKind::LeftButton;
    self->Push(kind);
}

// Each axis event with a nonzero value is a click of its own, whichever the direction or axis.
void SeatInput::PointerAxis(void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t value) {
    auto* self = static_cast<SeatInput*>(data);
    // The wheel counts as a click, as on X11.
    if (value != 0 && self->pointerOver_ != nullptr) self->Push(InputKind::LeftButton);
}

void SeatInput::TouchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface* surface, int32_t,
                          wl_fixed_t, wl_fixed_t) {
    auto* self = static_cast<SeatInput*>(data);
    // A finger put down on the saver is a left click where the pointer is:
    // a touch does not move the pointer, so it never counts as a move too.
    // Lifting and sliding the finger tell the program nothing more.
    if (self->views_ != nullptr && self->views_->Owns(surface)) self->Push(InputKind::LeftButton);
}

// The cursor is recorded as it is now, not when Take hands the event out, so later motion does not
// shift a waiting click.
void SeatInput::Push(InputKind kind, int key) {
    platform::InputEvent event;
    event.kind = kind;
    const POINT cursor = reports_.Cursor();
    event.x = static_cast<int>(cursor.x);
    event.y = static_cast<int>(cursor.y);
    event.key = key;
    event.time = posix::TickCount();
    events_.push_back(event);
}

// A settled focus loss joins the back of the queue: with one key waiting, this call returns the
// key and the next one Deactivate. One event comes out per call, so callers repeat until it is
// empty.
std::optional<platform::InputEvent> SeatInput::Take(uint64_t now) {
    if (focus_.Settled(now)) Push(InputKind::Deactivate);
    if (events_.empty()) return std::nullopt;
    platform::InputEvent event = events_.front();
    events_.pop_front();
    return event;
}

}  // namespace wayland
