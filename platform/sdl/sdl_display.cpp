#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/sdl/x11_window.h"

namespace sdl {

namespace {

constexpr int kDefaultRefreshRate = 60;
constexpr Uint32 kFullScreenFlags =
    SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;

// A hidden window covering a display. On X11 it is a borderless window that
// asks the window manager for full screen itself: SDL's own full-screen mode
// would, when the window goes, wait up to 100 ms for a window manager's
// answer, and the saver would be that much slower to get out of the way.
SDL_Window* CreateCoveringWindow(const SDL_Rect& bounds) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "x11") {
        SDL_Window* window =
            SDL_CreateWindow("Tovik", bounds.x, bounds.y, bounds.w, bounds.h,
                             SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (window != nullptr && MarkX11FullScreen(window)) return window;
        if (window != nullptr) SDL_DestroyWindow(window);
    }
    return SDL_CreateWindow("Tovik", bounds.x, bounds.y, bounds.w, bounds.h,
                            kFullScreenFlags | SDL_WINDOW_HIDDEN);
}

// offset * pixels / points, rounded down also for negative offsets (a
// display left of the primary one).
LONG Scale(int offset, int pixels, int points) {
    if (points <= 0 || pixels == points) return offset;
    int64_t scaled = static_cast<int64_t>(offset) * pixels;
    int64_t quotient = scaled / points;
    if (scaled % points != 0 && scaled < 0) --quotient;
    return static_cast<LONG>(quotient);
}

std::string Failure(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Whether an OpenGL renderer draws on the processor after all (Mesa's
// llvmpipe and softpipe, as under Xvfb or without a graphics driver). Such a
// renderer spends many times the processor time of SDL's own software
// renderer on every full-screen present.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (std::string_view(info.name).find("opengl") == std::string_view::npos) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return false;
    std::string_view rasteriser(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (rasteriser.find(software) != std::string_view::npos) return true;
    return false;
}

// Whether the machine has a graphics device at all (a direct-rendering node
// or NVIDIA's own). Without one OpenGL can only rasterise on the processor,
// and is not even tried.
bool GraphicsDevicePresent() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

// The renderer for the saver's window: a graphics card's where there is one,
// or null, and the window's own surface takes the pixels. A renderer the
// user chose (SDL_RENDER_DRIVER) is taken as it is.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* renderer = nullptr;
    if (chosen || GraphicsDevicePresent()) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != nullptr && !chosen && RasterisesInSoftware(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer;
}

}  // namespace

bool PrimaryDisplayPixels(int& width, int& height) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool ScreenWindows::Open(platform::Surface& surface, const EmbedTarget& target,
                         std::string& error) {
    Close();
    bool opened = target.kind == EmbedTarget::Kind::None ? OpenFullScreen(error)
                                                         : OpenEmbedded(target, error);
    if (!opened || !MakeTexture(error)) {
        Close();
        return false;
    }
    SDL_DisplayMode mode{};
    int display = std::max(SDL_GetWindowDisplayIndex(primary_), 0);
    int rate = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                   ? mode.refresh_rate
                   : kDefaultRefreshRate;
    interval_ = 1000000u / static_cast<unsigned>(rate);
    presented_ = false;
    repaint_ = true;
    if (surface.width != textureWidth_ || surface.height != textureHeight_)
        surface.Resize(textureWidth_, textureHeight_);
    surface.Touch(0, 0, surface.width, surface.height);
    if (!embedded_) TakeFocus();
    return true;
}

bool ScreenWindows::OpenFullScreen(std::string& error) {
    int displays = SDL_GetNumVideoDisplays();
    if (displays < 1) {
        error = Failure("cannot find a display");
        return false;
    }
    // The other displays first, so that the saver's own window is the last
    // one mapped: on top, and the one with the focus.
    for (int display = 1; display < displays; ++display) OpenBlank(display);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        error = Failure("cannot find the primary display");
        return false;
    }
    // Hidden until its renderer is chosen, which may take two tries.
    primary_ = CreateCoveringWindow(bounds);
    if (primary_ == nullptr) {
        error = Failure("cannot open the screen window");
        return false;
    }
    renderer_ = CreateRenderer(primary_);
    SDL_ShowWindow(primary_);
    return true;
}

bool ScreenWindows::OpenEmbedded(const EmbedTarget& target, std::string& error) {
    std::optional<unsigned long> id;
    if (target.kind == EmbedTarget::Kind::Window) id = target.window;
    std::string reason;
    std::optional<X11Window> window = DescribeX11Window(id, reason);
    if (!window) {
        error = "cannot draw into the given window: " + reason;
        return false;
    }
    embedded_ = true;
    embeddedX_ = window->rootX;
    embeddedY_ = window->rootY;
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

bool ScreenWindows::MakeTexture(std::string& error) {
    if (renderer_ == nullptr) {
        // Without a graphics card the window's own surface is the cheapest
        // way to the display: only the rectangle that changed is copied
        // and sent, where a renderer would copy and send the whole screen
        // at every present.
        SDL_Surface* target = SDL_GetWindowSurface(primary_);
        if (target == nullptr) {
            error = Failure("cannot draw into the screen window");
            return false;
        }
        textureWidth_ = target->w;
        textureHeight_ = target->h;
        return true;
    }
    // The drawable's real pixels, which on a high-density display are more
    // than the window's coordinates count: the texture covers them one to
    // one, so nothing is scaled.
    if (SDL_GetRendererOutputSize(renderer_, &textureWidth_, &textureHeight_) != 0 ||
        textureWidth_ <= 0 || textureHeight_ <= 0) {
        error = Failure("cannot measure the screen window");
        return false;
    }
    // 0x00RRGGBB, the surface's own layout: uploads are plain copies.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 textureWidth_, textureHeight_);
    if (texture_ == nullptr) {
        error = Failure("cannot make the screen texture");
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

void ScreenWindows::OpenBlank(int display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
    // A display that cannot be blanked does not keep the saver from running
    // on the others.
    SDL_Window* window = CreateCoveringWindow(bounds);
    if (window == nullptr) return;
    SDL_ShowWindow(window);
    blanks_.push_back(window);
    PaintBlank(window);
}

void ScreenWindows::PaintBlank(SDL_Window* window) {
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (pixels == nullptr) return;
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
}

void ScreenWindows::Close() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    // A foreign window is only let go of: it stays its owner's.
    if (primary_ != nullptr) SDL_DestroyWindow(primary_);
    for (SDL_Window* window : blanks_) SDL_DestroyWindow(window);
    texture_ = nullptr;
    renderer_ = nullptr;
    primary_ = nullptr;
    blanks_.clear();
    embedded_ = false;
    presented_ = false;
    repaint_ = false;
}

void ScreenWindows::TakeFocus() {
    if (primary_ == nullptr || embedded_) return;
    SDL_RaiseWindow(primary_);
    SDL_SetWindowInputFocus(primary_);
}

void ScreenWindows::ShowCursor(bool visible) {
    // The pointer over a daemon's window or the desktop is not the saver's.
    if (primary_ == nullptr || embedded_) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void ScreenWindows::PresentIfDue(platform::Surface& surface, uint64_t now) {
    if (!Pending(surface) || now < NextPresentAt()) return;
    if (renderer_ == nullptr) {
        PresentOnWindowSurface(surface);
    } else {
        PresentWithRenderer(surface);
    }
    lastPresent_ = now;
    presented_ = true;
    repaint_ = false;
    platform::FramePresented();
}

void ScreenWindows::PresentOnWindowSurface(platform::Surface& surface) {
    SDL_Surface* target = SDL_GetWindowSurface(primary_);
    if (target == nullptr) return;
    SDL_Rect rect{surface.dirtyLeft, surface.dirtyTop, surface.dirtyRight - surface.dirtyLeft,
                  surface.dirtyBottom - surface.dirtyTop};
    if (repaint_ || !surface.Dirty() || target->w != textureWidth_ || target->h != textureHeight_) {
        // The whole picture again; a window the desktop made larger shows
        // black around it rather than a stretched one.
        if (target->w != textureWidth_ || target->h != textureHeight_)
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        rect =
            SDL_Rect{0, 0, std::min(surface.width, target->w), std::min(surface.height, target->h)};
    }
    surface.ClearDirty();
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        surface.pixels.data(), surface.width, surface.height, 32,
        static_cast<int>(static_cast<size_t>(surface.width) * 4u), SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) return;
    SDL_Rect at = rect;
    SDL_BlitSurface(source, &rect, target, &at);
    SDL_FreeSurface(source);
    if (repaint_ || target->w != textureWidth_ || target->h != textureHeight_)
        SDL_UpdateWindowSurface(primary_);
    else
        SDL_UpdateWindowSurfaceRects(primary_, &rect, 1);
}

void ScreenWindows::PresentWithRenderer(platform::Surface& surface) {
    if (surface.Dirty()) {
        SDL_Rect rect{};
        rect.x = surface.dirtyLeft;
        rect.y = surface.dirtyTop;
        rect.w = std::min(surface.dirtyRight, textureWidth_) - rect.x;
        rect.h = std::min(surface.dirtyBottom, textureHeight_) - rect.y;
        if (rect.w > 0 && rect.h > 0) {
            const uint32_t* first = surface.Row(rect.y) + rect.x;
            SDL_UpdateTexture(texture_, &rect, first,
                              static_cast<int>(static_cast<size_t>(surface.width) * 4u));
        }
        surface.ClearDirty();
    }
    // A window that the desktop made larger than the texture shows black
    // around the picture rather than a stretched one.
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) == 0 &&
        (outputWidth != textureWidth_ || outputHeight != textureHeight_)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_Rect whole{0, 0, textureWidth_, textureHeight_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
    SDL_RenderPresent(renderer_);
}

void ScreenWindows::Exposed(Uint32 windowId) {
    if (IsPrimary(windowId)) {
        repaint_ = true;
        return;
    }
    for (SDL_Window* window : blanks_)
        if (SDL_GetWindowID(window) == windowId) PaintBlank(window);
}

void ScreenWindows::RecreateTexture(platform::Surface& surface) {
    if (renderer_ == nullptr) {
        surface.Touch(0, 0, surface.width, surface.height);
        repaint_ = true;
        return;
    }
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 textureWidth_, textureHeight_);
    if (texture_ == nullptr) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    surface.Touch(0, 0, surface.width, surface.height);
    repaint_ = true;
}

bool ScreenWindows::Owns(Uint32 windowId) const {
    return Find(windowId) != nullptr;
}

bool ScreenWindows::IsPrimary(Uint32 windowId) const {
    return primary_ != nullptr && SDL_GetWindowID(primary_) == windowId;
}

SDL_Window* ScreenWindows::Find(Uint32 windowId) const {
    if (IsPrimary(windowId)) return primary_;
    for (SDL_Window* window : blanks_)
        if (SDL_GetWindowID(window) == windowId) return window;
    return nullptr;
}

ScreenWindows::Frame ScreenWindows::CurrentFrame() const {
    Frame frame;
    if (primary_ != nullptr) {
        if (embedded_) {
            frame.x = embeddedX_;
            frame.y = embeddedY_;
        } else {
            SDL_GetWindowPosition(primary_, &frame.x, &frame.y);
        }
        SDL_GetWindowSize(primary_, &frame.width, &frame.height);
        frame.pixelWidth = textureWidth_;
        frame.pixelHeight = textureHeight_;
        return frame;
    }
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

POINT ScreenWindows::FromDesktop(int x, int y) const {
    Frame frame = CurrentFrame();
    return POINT{Scale(x - frame.x, frame.pixelWidth, frame.width),
                 Scale(y - frame.y, frame.pixelHeight, frame.height)};
}

POINT ScreenWindows::ToSurface(Uint32 windowId, int x, int y) const {
    SDL_Window* window = Find(windowId);
    if (window == nullptr) window = primary_;
    if (window == nullptr || embedded_) return POINT{x, y};
    int left = 0, top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    return FromDesktop(left + x, top + y);
}

POINT ScreenWindows::FingerToSurface(Uint32 windowId, float x, float y) const {
    SDL_Window* window = Find(windowId);
    if (window == nullptr) window = primary_;
    if (window == nullptr) return POINT{0, 0};
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return ToSurface(SDL_GetWindowID(window), static_cast<int>(std::lround(x * width)),
                     static_cast<int>(std::lround(y * height)));
}

POINT ScreenWindows::PointerPosition() const {
    int x = 0, y = 0;
    // Over one of the saver's windows SDL already knows the position from
    // the motion events, the same that Motion input reports; elsewhere it has
    // to ask the display server. Every message the program gets carries the
    // pointer position, so the round trip is saved where it can be.
    SDL_Window* over = SDL_GetMouseFocus();
    if (over != nullptr && !embedded_ && Owns(SDL_GetWindowID(over))) {
        SDL_GetMouseState(&x, &y);
        return ToSurface(SDL_GetWindowID(over), x, y);
    }
    SDL_GetGlobalMouseState(&x, &y);
    return FromDesktop(x, y);
}

}  // namespace sdl
