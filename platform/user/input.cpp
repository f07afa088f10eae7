// Turns the backend's input events into the messages the platform queues.
#include "platform/user/user_state.h"

namespace platform::user {

namespace {

// Mouse-key flags of a button message's wParam.
constexpr WPARAM kLeftButtonFlag = 0x0001;
constexpr WPARAM kRightButtonFlag = 0x0002;
constexpr WPARAM kMiddleButtonFlag = 0x0010;

// Key messages carry the repeat count in the low word; bit 29 says Alt was
// down.
constexpr LPARAM kOneKeyStroke = 1;
constexpr LPARAM kAltDown = LPARAM{1} << 29;

// WM_DISPLAYCHANGE's wParam: the display's bits per pixel.
constexpr WPARAM kDisplayBitsPerPixel = 32;

void PostMouse(HWND target, UINT message, WPARAM flags, const InputEvent& event) {
    const Window* w = LookUp(target);
    const POINT origin = ScreenOrigin(*w);
    // The pointer position is relative to the window's client area.
    Enqueue(target, message, flags, MakeLong(event.x - origin.x, event.y - origin.y));
}

}  // namespace

void ConvertInput(const InputEvent& event) {
    State& s = TheState();
    switch (event.kind) {
        case InputKind::Activate:
        case InputKind::Deactivate: {
            const WPARAM active = event.kind == InputKind::Activate ? TRUE : FALSE;
            for (const auto& w : s.windows)
                if (IsTopLevel(*w)) Enqueue(w->handle, WM_ACTIVATEAPP, active, 0);
            return;
        }
        case InputKind::Expose:
            // The display lost its picture: every window draws itself again.
            for (auto& w : s.windows) Invalidate(*w, nullptr, true);
            return;
        case InputKind::DisplayChange: {
            // As a change of display mode: a maximised window covers the new
            // screen, and every top-level window hears the new size. The
            // screen keeps its picture, so nothing needs painting.
            const Surface& screen = TheBackend().Screen();
            const LPARAM size = MakeLong(screen.width, screen.height);
            for (const auto& w : s.windows) {
                if (!IsTopLevel(*w) || w->destroying) continue;
                if ((w->style & WS_MAXIMIZE) != 0) {
                    w->width = screen.width;
                    w->height = screen.height;
                    Enqueue(w->handle, WM_SIZE, kSizeMaximized, size);
                }
                Enqueue(w->handle, WM_DISPLAYCHANGE, kDisplayBitsPerPixel, size);
            }
            return;
        }
        default:
            break;
    }
    // The rest goes to the active window, and nowhere when there is none.
    const HWND target = ActiveWindow();
    if (!target) return;
    switch (event.kind) {
        case InputKind::Key:
            Enqueue(target, WM_KEYDOWN, static_cast<WPARAM>(event.key), kOneKeyStroke);
            break;
        case InputKind::SysKey:
            Enqueue(target, WM_SYSKEYDOWN, static_cast<WPARAM>(event.key),
                    kOneKeyStroke | kAltDown);
            break;
        case InputKind::LeftButton:
            PostMouse(target, WM_LBUTTONDOWN, kLeftButtonFlag, event);
            break;
        case InputKind::MiddleButton:
            PostMouse(target, WM_MBUTTONDOWN, kMiddleButtonFlag, event);
            break;
        case InputKind::RightButton:
            PostMouse(target, WM_RBUTTONDOWN, kRightButtonFlag, event);
            break;
        case InputKind::Motion:
            PostMouse(target, WM_MOUSEMOVE, 0, event);
            break;
        case InputKind::CloseRequest:
            Enqueue(target, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case InputKind::Activate:
        case InputKind::Deactivate:
        case InputKind::Expose:
        case InputKind::DisplayChange:
            break;
    }
}

}  // namespace platform::user
