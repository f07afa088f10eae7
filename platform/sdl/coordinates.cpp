// Pointer positions in surface pixels: where the saver's windows lie on the
// desktop, and how many pixels its coordinates count.
#include "platform/sdl/coordinates.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>

#include "platform/sdl/screen_windows.h"
#include "platform/sdl/video.h"

namespace sdl {

namespace {

// offset * pixels / points, rounded down also for negative offsets (a
// display left of the primary one).
LONG Scale(int offset, int pixels, int points) {
    if (points <= 0 || pixels == points) return offset;
    int64_t scaled = static_cast<int64_t>(offset) * pixels;
    int64_t quotient = scaled / points;
    if (scaled % points != 0 && scaled < 0) --quotient;
    return static_cast<LONG>(quotient);
}

// The primary display's frame, for the pointer while no window is open.
DesktopFrame PrimaryDisplayFrame() {
    DesktopFrame frame;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        frame.x = bounds.x;
        frame.y = bounds.y;
        frame.width = bounds.w;
        frame.height = bounds.h;
    }
    if (!PrimaryDisplayPixels(frame.pixelWidth, frame.pixelHeight)) {
        frame.pixelWidth = frame.width;
        frame.pixelHeight = frame.height;
    }
    return frame;
}

// A position in desktop coordinates, in the surface pixels of `frame`.
POINT FromDesktop(const DesktopFrame& frame, int x, int y) {
    return POINT{Scale(x - frame.x, frame.pixelWidth, frame.width),
                 Scale(y - frame.y, frame.pixelHeight, frame.height)};
}

}  // namespace

bool PrimaryDisplayPixels(int& width, int& height) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

DesktopFrame ScreenWindows::CurrentFrame() const {
    if (primary_ == nullptr) return PrimaryDisplayFrame();
    DesktopFrame frame;
    if (Embedded()) {
        frame.x = embeddedX_;
        frame.y = embeddedY_;
    } else if (OwnWindow()) {
        SDL_GetWindowPosition(primary_, &frame.x, &frame.y);
    } else {
        // Full screen: from where the screen first lay, however the
        // monitors moved since (see FollowDisplay).
        frame.x = openedAt_.x;
        frame.y = openedAt_.y;
    }
    SDL_GetWindowSize(primary_, &frame.width, &frame.height);
    // The surface's pixels, which a scale makes fewer or more than the
    // drawable's.
    presenter_.LogicalSize(frame.pixelWidth, frame.pixelHeight);
    return frame;
}

POINT ScreenWindows::ToSurface(Uint32 windowId, int x, int y) const {
    SDL_Window* window = Find(windowId);
    if (window == nullptr) window = primary_;
    if (window == nullptr || Embedded()) return POINT{x, y};
    int left = 0, top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    return FromDesktop(CurrentFrame(), left + x, top + y);
}

POINT ScreenWindows::FingerToSurface(Uint32 windowId, float x, float y) const {
    SDL_Window* window = Find(windowId);
    if (window == nullptr) window = primary_;
    if (window == nullptr) return POINT{0, 0};
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return ToSurface(SDL_GetWindowID(window),
                     static_cast<int>(std::lround(x * static_cast<float>(width))),
                     static_cast<int>(std::lround(y * static_cast<float>(height))));
}

POINT ScreenWindows::PointerPosition() const {
    int x = 0, y = 0;
    // Over one of the saver's windows SDL already knows the position from
    // the motion events, the same that Motion input reports; elsewhere it has
    // to ask the display server. Every message the program gets carries the
    // pointer position, so the round trip is saved where it can be.
    SDL_Window* over = SDL_GetMouseFocus();
    if (over != nullptr && !Embedded() && Owns(SDL_GetWindowID(over))) {
        SDL_GetMouseState(&x, &y);
        return ToSurface(SDL_GetWindowID(over), x, y);
    }
    SDL_GetGlobalMouseState(&x, &y);
    return FromDesktop(CurrentFrame(), x, y);
}

POINT ScreenWindows::PointerOverEmbedded() const {
    int x = 0, y = 0;
    if (EnsureVideo()) SDL_GetGlobalMouseState(&x, &y);
    return POINT{x - embeddedX_, y - embeddedY_};
}

}  // namespace sdl
