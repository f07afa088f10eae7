#include "platform/sdl/presenter.h"

#include <algorithm>
#include <cstddef>

#include "platform/backend/backend.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/video.h"

namespace sdl {

namespace {

constexpr int kDefaultRefreshRate = 60;

}  // namespace

bool Presenter::Attach(SDL_Window* window, SDL_Renderer* renderer, std::string& error) {
    window_ = window;
    renderer_ = renderer;
    if (!MeasureTarget(error) || !MakeTexture(error)) return false;
    SDL_DisplayMode mode{};
    int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    int rate = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                   ? mode.refresh_rate
                   : kDefaultRefreshRate;
    interval_ = 1000000u / static_cast<unsigned>(rate);
    presented_ = false;
    repaint_ = true;
    return true;
}

bool Presenter::MeasureTarget(std::string& error) {
    if (renderer_ == nullptr) {
        // Without a graphics card the window's own surface is the cheapest
        // way to the display: only the rectangle that changed is copied
        // and sent, where a renderer would copy and send the whole screen
        // at every present.
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr) {
            error = Failure("cannot draw into the screen window");
            return false;
        }
        width_ = target->w;
        height_ = target->h;
        return true;
    }
    // The drawable's real pixels, which on a high-density display are more
    // than the window's coordinates count: the texture covers them one to
    // one, so nothing is scaled.
    if (SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0 || width_ <= 0 ||
        height_ <= 0) {
        error = Failure("cannot measure the screen window");
        return false;
    }
    return true;
}

void Presenter::SetScale(platform::PixelScale scale) {
    scale_ = scale;
    if (scale_.Identity()) {
        scaled_ = platform::Surface{};
    } else {
        scaled_.Resize(width_, height_);
    }
    repaint_ = true;
}

void Presenter::LogicalSize(int& width, int& height) const {
    platform::LogicalSize(scale_, width_, height_, width, height);
}

bool Presenter::Remeasure(std::string& error) {
    if (window_ == nullptr) return false;
    return MeasureTarget(error) && MakeTexture(error);
}

bool Presenter::MakeTexture(std::string& error) {
    if (renderer_ == nullptr) return true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = MakeScreenTexture(renderer_, width_, height_);
    if (texture_ != nullptr) return true;
    error = Failure("cannot make the screen texture");
    return false;
}

void Presenter::Detach() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    scale_ = platform::PixelScale{};
    scaled_ = platform::Surface{};
    presented_ = false;
    repaint_ = false;
}

void Presenter::PresentIfDue(platform::Surface& surface, uint64_t now) {
    if (!Pending(surface) || now < NextPresentAt()) return;
    platform::Surface* shown = &surface;
    if (!scale_.Identity()) {
        // The changed part, or all of it, scaled into the drawable's pixels,
        // which are then shown as the surface would be.
        platform::PixelRect changed{surface.dirtyLeft, surface.dirtyTop, surface.dirtyRight,
                                    surface.dirtyBottom};
        if (repaint_ || !surface.Dirty())
            changed = platform::PixelRect{0, 0, surface.width, surface.height};
        platform::ScaleInto(surface, scaled_, scale_, platform::DisplayRect(scale_, changed));
        surface.ClearDirty();
        shown = &scaled_;
    }
    if (renderer_ == nullptr) {
        PresentOnWindowSurface(*shown);
    } else {
        PresentWithRenderer(*shown);
    }
    lastPresent_ = now;
    presented_ = true;
    repaint_ = false;
    platform::FramePresented();
}

void Presenter::PresentOnWindowSurface(platform::Surface& surface) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    SDL_Rect rect{surface.dirtyLeft, surface.dirtyTop, surface.dirtyRight - surface.dirtyLeft,
                  surface.dirtyBottom - surface.dirtyTop};
    if (repaint_ || !surface.Dirty() || target->w != width_ || target->h != height_) {
        // The whole picture again; a window the desktop made larger shows
        // black around it rather than a stretched one.
        if (target->w != width_ || target->h != height_)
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
    if (repaint_ || target->w != width_ || target->h != height_)
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void Presenter::PresentWithRenderer(platform::Surface& surface) {
    if (surface.Dirty()) {
        SDL_Rect rect{};
        rect.x = surface.dirtyLeft;
        rect.y = surface.dirtyTop;
        rect.w = std::min(surface.dirtyRight, width_) - rect.x;
        rect.h = std::min(surface.dirtyBottom, height_) - rect.y;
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
        (outputWidth != width_ || outputHeight != height_)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_Rect whole{0, 0, width_, height_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
    SDL_RenderPresent(renderer_);
}

void Presenter::RecreateTexture(platform::Surface& surface) {
    std::string error;
    if (!MakeTexture(error)) return;
    surface.Touch(0, 0, surface.width, surface.height);
    repaint_ = true;
}

}  // namespace sdl
