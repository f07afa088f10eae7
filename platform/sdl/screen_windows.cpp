#include "platform/sdl/screen_windows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/backend/scaling.h"
#include "platform/backend/screen_input.h"
#include "platform/kernel/launch_options.h"

#include "platform/sdl/covering_window.h"
#include "platform/sdl/native_window.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/video.h"
#include "platform/x11/monitors.h"
#include "platform/x11/error_handlers.h"

namespace sdl {

namespace {

// The width in pixels of the display that holds the point x, y of the
// desktop; the primary display's when none does.
int DisplayWidthAt(int x, int y) {
    int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) continue;
        if (x >= bounds.x && x < bounds.x + bounds.w && y >= bounds.y && y < bounds.y + bounds.h)
            return bounds.w;
    }
    int width = 0, height = 0;
    return PrimaryDisplayPixels(width, height) ? width : 0;
}

}  // namespace

bool ScreenWindows::Open(platform::Surface& surface, const platform::ScreenTarget& target,
                         std::string& error) {
    Close();
    target_ = target;
    SDL_Renderer* renderer = nullptr;
    bool opened = false;
    if (target.DaemonOwned()) {
        opened = OpenEmbedded(target, error);
    } else if (target.kind == platform::ScreenKind::OwnWindow) {
        opened = OpenOwnWindow(target.size, renderer, error);
    } else {
        opened = OpenFullScreen(renderer, target.kind == platform::ScreenKind::Background, error);
    }
    if (!opened || !presenter_.Attach(primary_, renderer, error)) {
        Close();
        return false;
    }
    ScaleSurface(surface, false);
    if (!Embedded()) TakeFocus();
    return true;
}

bool ScreenWindows::Resized(platform::Surface& surface, std::string& error) {
    if (Embedded() || !presenter_.Remeasure(error)) return false;
    ScaleSurface(surface, true);
    return true;
}

namespace {

SDL_Rect RectOf(const x11::MonitorBounds& monitor) {
    return SDL_Rect{monitor.x, monitor.y, monitor.width, monitor.height};
}

// Monitor `monitor` of `layout` (1: the primary, then the others in RandR's
// order); nothing when there is no such monitor.
std::optional<SDL_Rect> MonitorOf(const x11::MonitorLayout& layout, int monitor) {
    if (monitor == 1) return RectOf(layout.primary);
    const auto other = static_cast<size_t>(monitor - 2);
    if (monitor < 2 || other >= layout.others.size()) return std::nullopt;
    return RectOf(layout.others[other]);
}

}  // namespace

std::optional<x11::MonitorLayout> ScreenWindows::Monitors() const {
    void* display = nullptr;
    unsigned long id = 0;
    if (primary_ == nullptr || !NativeX11Window(primary_, display, id)) return std::nullopt;
    return x11::CurrentMonitors(display);
}

int ScreenWindows::MonitorCount() const {
    if (const std::optional<x11::MonitorLayout> now = Monitors())
        return 1 + static_cast<int>(now->others.size());
    return SDL_GetNumVideoDisplays();
}

void ScreenWindows::Cover(const SDL_Rect& bounds) {
    if (SDL_RectEquals(&bounds, &covered_)) return;
    covered_ = bounds;
    SDL_SetWindowPosition(primary_, bounds.x, bounds.y);
    SDL_SetWindowSize(primary_, bounds.w, bounds.h);
}

void ScreenWindows::FollowDisplay() {
    if (primary_ == nullptr || Embedded() || OwnWindow()) return;
    const std::optional<x11::MonitorLayout> now = Monitors();
    if (!now) return;
    // A saver on one monitor of several follows that monitor alone; one
    // that went leaves it where it was.
    if (target_.monitor) {
        if (const std::optional<SDL_Rect> bounds = MonitorOf(*now, *target_.monitor))
            Cover(*bounds);
        return;
    }
    auto rect = RectOf;
    std::vector<SDL_Rect> others;
    others.reserve(now->others.size());
    for (const x11::MonitorBounds& bounds : now->others) others.push_back(rect(bounds));
    bool restack = blanks_.CoverExactly(others);
    Cover(rect(now->primary));
    // A black window opened or moved may lie above the saver's own where the
    // monitors overlap, and a window manager may have given it the keyboard.
    if (restack) TakeFocus();
}

void ScreenWindows::ScaleSurface(platform::Surface& surface, bool keep) {
    int displayWidth = presenter_.PixelWidth();
    if (Embedded()) {
        // The display the daemon's window lies on: a preview is a miniature
        // of what that display would show full screen.
        displayWidth =
            DisplayWidthAt(embeddedX_ + embeddedWidth_ / 2, embeddedY_ + embeddedHeight_ / 2);
    } else if (OwnWindow()) {
        SDL_DisplayMode mode{};
        int display = std::max(SDL_GetWindowDisplayIndex(primary_), 0);
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0) displayWidth = mode.w;
    }
    presenter_.SetScale(
        platform::ChooseScale(target_.kind, target_.scale, presenter_.PixelWidth(), displayWidth));
    int width = 0, height = 0;
    presenter_.LogicalSize(width, height);
    surface.Refit(width, height, keep);
}

bool ScreenWindows::OpenFullScreen(SDL_Renderer*& renderer, bool desktop, std::string& error) {
    blanks_.AsDesktop(desktop);
    int displays = SDL_GetNumVideoDisplays();
    if (displays < 1) {
        error = Failure("cannot find a display");
        return false;
    }
    // One monitor asked for: that one alone, the others left as they are.
    const bool one = target_.monitor.has_value();
    // The other displays first, so that the saver's own window is the last
    // one mapped: on top, and the one with the focus.
    for (int display = 1; display < displays && !one; ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0) blanks_.Open(bounds);
    }
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        error = Failure("cannot find the primary display");
        return false;
    }
    // Hidden until its renderer is chosen, which may take two tries.
    covered_ = bounds;
    primary_ = desktop ? CreateDesktopWindow(bounds) : CreateCoveringWindow(bounds);
    if (primary_ == nullptr) {
        error = Failure("cannot open the screen window");
        return false;
    }
    if (one) {
        // RandR knows every monitor (one made with xrandr --setmonitor too);
        // elsewhere SDL's displays, the primary first.
        const int monitor = *target_.monitor;
        std::optional<SDL_Rect> wanted;
        SDL_Rect display{};
        if (const std::optional<x11::MonitorLayout> now = Monitors())
            wanted = MonitorOf(*now, monitor);
        else if (monitor <= displays && SDL_GetDisplayBounds(monitor - 1, &display) == 0)
            wanted = display;
        if (!wanted) {
            error = "there is no monitor " + std::to_string(monitor) + ": the display has " +
                    std::to_string(MonitorCount());
            return false;
        }
        Cover(*wanted);
    }
    openedAt_ = SDL_Point{covered_.x, covered_.y};
    renderer = ChooseRenderer(primary_);
    ShowOwnWindow(primary_, desktop);
    return true;
}

bool ScreenWindows::OpenOwnWindow(const platform::WindowSize& size, SDL_Renderer*& renderer,
                                  std::string& error) {
    // An ordinary window that the window manager frames and the user can
    // resize; hidden until its renderer is chosen.
    primary_ = SDL_CreateWindow(
        "Tovik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (primary_ == nullptr) {
        error = Failure("cannot open the window");
        return false;
    }
    renderer = ChooseRenderer(primary_);
    SDL_ShowWindow(primary_);
    return true;
}

const WindowLookup& ScreenWindows::DaemonWindow(const platform::ScreenTarget& target) {
    if (daemonWindow_) return *daemonWindow_;
    std::optional<unsigned long> id;
    if (target.kind == platform::ScreenKind::DaemonWindow) id = target.windowId;
    WindowLookup& found = daemonWindow_.emplace();
    found.window = x11::DescribeWindow(xDisplay_, id, found.reason);
    if (found.window) {
        embeddedX_ = found.window->rootX;
        embeddedY_ = found.window->rootY;
        embeddedWidth_ = found.window->width;
        embeddedHeight_ = found.window->height;
    }
    return found;
}

bool ScreenWindows::MeasureEmbedded(const platform::ScreenTarget& target, int& width, int& height) {
    const std::optional<x11::WindowGeometry>& window = DaemonWindow(target).window;
    if (!window) return false;
    width = window->width;
    height = window->height;
    return true;
}

bool ScreenWindows::OpenEmbedded(const platform::ScreenTarget& target, std::string& error) {
    const WindowLookup& found = DaemonWindow(target);
    const std::optional<x11::WindowGeometry>& window = found.window;
    if (!window) {
        error = "cannot draw into the given window: " + found.reason;
        return false;
    }
    // The window is its maker's, who may destroy it before ending the saver.
    x11::WatchForLostWindow(window->id);
    primary_ =
        SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(window->id)));
    if (primary_ == nullptr) {
        error = Failure("cannot draw into the given window");
        return false;
    }
    // Someone else's window has whatever visual its maker chose, which an
    // OpenGL renderer may not be able to use: its own surface takes the
    // pixels.
    return true;
}

void ScreenWindows::ProbeEmbedded() const {
    void* display = nullptr;
    unsigned long id = 0;
    if (Embedded() && NativeX11Window(primary_, display, id)) x11::ProbeWatchedWindow(display);
}

void ScreenWindows::Close() {
    presenter_.Detach();
    // A foreign window is only let go of: it stays its owner's.
    if (primary_ != nullptr) {
        if (Embedded()) {
            SDL_DestroyWindow(primary_);
        } else {
            DestroyOwnWindow(primary_);
        }
    }
    blanks_.Close();
    primary_ = nullptr;
    target_ = platform::ScreenTarget{};
}

void ScreenWindows::TakeFocus() {
    if (primary_ == nullptr || Embedded()) return;
    if (Background()) {
        blanks_.Lower();
        ShowOwnWindow(primary_, true);
        return;
    }
    SDL_RaiseWindow(primary_);
    SDL_SetWindowInputFocus(primary_);
}

void ScreenWindows::ShowCursor(bool visible) {
    if (primary_ == nullptr || !platform::PointerIsTheSavers(target_)) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void ScreenWindows::Exposed(Uint32 windowId) {
    if (IsPrimary(windowId)) {
        presenter_.Repaint();
        return;
    }
    blanks_.Exposed(windowId);
}

bool ScreenWindows::Owns(Uint32 windowId) const {
    return Find(windowId) != nullptr;
}

bool ScreenWindows::IsPrimary(Uint32 windowId) const {
    return primary_ != nullptr && SDL_GetWindowID(primary_) == windowId;
}

SDL_Window* ScreenWindows::Find(Uint32 windowId) const {
    if (IsPrimary(windowId)) return primary_;
    return blanks_.Find(windowId);
}

}  // namespace sdl
