// The windows that cover the displays: a borderless full-screen window on the
// primary display that shows the screen surface (see presenter.h), a black
// one on every other display; or, when embedded, the window a daemon gave;
// or an ordinary resizable window of the saver's own (--window).
// Also where they are, to put pointer positions into surface pixels (see
// coordinates.h).
#ifndef TOVIK_PLATFORM_SDL_SCREEN_WINDOWS_H
#define TOVIK_PLATFORM_SDL_SCREEN_WINDOWS_H

#include <SDL.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend/surface.h"
#include "platform/sdl/blank_windows.h"
#include "platform/sdl/coordinates.h"
#include "platform/backend/screen_target.h"
#include "platform/sdl/presenter.h"
#include "platform/x11/monitors.h"
#include "platform/x11/window.h"

namespace sdl {

// The X window a daemon gave, as one look-up found it: where it lies, or why
// it cannot be drawn into.
struct WindowLookup {
    std::optional<x11::WindowGeometry> window;
    std::string reason;
};

class ScreenWindows {
public:
    // On the X display `xDisplay` (the launch's).
    explicit ScreenWindows(std::string xDisplay) : xDisplay_(std::move(xDisplay)) {}
    ScreenWindows(const ScreenWindows&) = delete;
    ScreenWindows& operator=(const ScreenWindows&) = delete;
    ~ScreenWindows() { Close(); }

    // Opens the windows (needs the video started). On success the surface
    // has the drawable's size and is dirty all over, so that the first
    // present shows all of it; on failure nothing stays open and `error`
    // says why.
    bool Open(platform::Surface& surface, const platform::ScreenTarget& target, std::string& error);
    void Close();
    bool IsOpen() const { return primary_ != nullptr; }
    bool Embedded() const { return IsOpen() && target_.DaemonOwned(); }
    // Asks the X server whether the embedded window is still there
    // (x11::ProbeWatchedWindow); nothing when the screen is not embedded.
    void ProbeEmbedded() const;
    // The saver runs in an ordinary window of its own (--window).
    bool OwnWindow() const { return IsOpen() && target_.kind == platform::ScreenKind::OwnWindow; }
    // The saver is the desktop's background (--background): its windows
    // stay below the others and never take the keyboard.
    bool Background() const { return IsOpen() && target_.kind == platform::ScreenKind::Background; }
    const platform::ScreenTarget& Target() const { return target_; }
    // The saver's window changed size (the user resized its own window, or
    // the full-screen window followed the display): the surface takes the
    // new size, at the scale, keeping what it showed. False for a daemon's
    // window, or when the window cannot be drawn into any more (`error`).
    bool Resized(platform::Surface& surface, std::string& error);
    // Full screen on X: asks where the monitors lie now and, when they
    // changed since, moves and sizes the saver's window to cover the primary
    // one again (Resized follows when the window has its new size), and lays
    // the black windows out again over the others.
    void FollowDisplay();
    SDL_Window* Primary() const { return primary_; }
    // How many monitors the display has now: RandR's count on X, else SDL's
    // displays.
    int MonitorCount() const;
    // Raises the saver's window and gives it the keyboard; for a background,
    // puts its windows below the others again.
    void TakeFocus();
    void ShowCursor(bool visible);

    // The window a daemon gave (`target`: the run's one, from its launch),
    // looked up once, on a connection of its own, the first time it is
    // asked for: the start-up's check, the surface's first size and the
    // opening of the window all take that one answer.
    const WindowLookup& DaemonWindow(const platform::ScreenTarget& target);
    // The size of the window a daemon gave (`target`), before any window is
    // open. False when there is no such window (DaemonWindow says why).
    bool MeasureEmbedded(const platform::ScreenTarget& target, int& width, int& height);

    // Presenting, in the saver's window (see Presenter).
    bool Pending(const platform::Surface& surface) const { return presenter_.Pending(surface); }
    uint64_t NextPresentAt() const { return presenter_.NextPresentAt(); }
    void PresentIfDue(platform::Surface& surface, uint64_t now) {
        presenter_.PresentIfDue(surface, now);
    }
    void RecreateTexture(platform::Surface& surface) { presenter_.RecreateTexture(surface); }
    // A window lost what it showed.
    void Exposed(Uint32 windowId);

    bool Owns(Uint32 windowId) const;
    bool IsPrimary(Uint32 windowId) const;
    bool HasOtherWindows() const { return !blanks_.Empty(); }

    // A position in a window's coordinates, in surface pixels (relative to
    // the saver window's origin; outside it for the other displays).
    POINT ToSurface(Uint32 windowId, int x, int y) const;
    // A finger position, normalised to 0..1 over a window.
    POINT FingerToSurface(Uint32 windowId, float x, float y) const;
    // Where the pointer is now, in surface pixels.
    POINT PointerPosition() const;
    // Where the pointer is now relative to the embedded window's origin.
    POINT PointerOverEmbedded() const;

private:
    // Covering windows, or the desktop's when `desktop`.
    bool OpenFullScreen(SDL_Renderer*& renderer, bool desktop, std::string& error);
    bool OpenEmbedded(const platform::ScreenTarget& target, std::string& error);
    bool OpenOwnWindow(const platform::WindowSize& size, SDL_Renderer*& renderer,
                       std::string& error);
    // Chooses the scale for the drawable and gives the surface the size that
    // fills it, dirty all over.
    void ScaleSurface(platform::Surface& surface, bool keep);
    SDL_Window* Find(Uint32 windowId) const;
    // Where the monitors lie now, asked of RandR on the saver window's
    // connection; nothing when it cannot say.
    std::optional<x11::MonitorLayout> Monitors() const;
    // Moves and sizes the saver's window over `bounds`.
    void Cover(const SDL_Rect& bounds);
    DesktopFrame CurrentFrame() const;

    std::string xDisplay_;
    std::optional<WindowLookup> daemonWindow_;
    SDL_Window* primary_ = nullptr;
    BlankWindows blanks_;
    Presenter presenter_;
    // What the open windows show.
    platform::ScreenTarget target_;
    // The embedded window's origin on the root and size, from its last
    // description.
    int embeddedX_ = 0, embeddedY_ = 0;
    int embeddedWidth_ = 0, embeddedHeight_ = 0;
    // Full screen: the primary monitor the window covers, and where it lay
    // when the window opened. Pointer positions stay measured from there: a
    // monitor that moves under a pointer that stands still is no movement
    // of the user's, and must not end the saver.
    SDL_Rect covered_{};
    SDL_Point openedAt_{};
};

}  // namespace sdl

#endif
