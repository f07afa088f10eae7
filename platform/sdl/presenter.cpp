#include "platform/sdl/presenter.h"

#include <algorithm>
#include <cstddef>

#include "platform/backend/backend.h"
#include "platform/posix/watchdog.h"
#include "platform/sdl/native_window.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/video.h"

namespace sdl {

bool Presenter::Attach(SDL_Window* window, SDL_Renderer* renderer, std::string& error) {
    window_ = window;
    renderer_ = renderer;
    serverRefused_ = false;
    if (!MeasureTarget(error) || !MakeTexture(error)) return false;
    SDL_DisplayMode mode{};
    int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    // SDL names the refresh in whole hertz, 0 when it does not know it.
    int refreshHz = SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    pacer_.PaceByClock(platform::RefreshIntervalMicros(std::clamp(refreshHz, 0, 1001) * 1000));
    pacer_.Restart();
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
    StopServerScaling();
    scale_ = scale;
    // Scaled on the processor only where neither the framebuffer nor a
    // renderer can take it directly.
    scaled_ = platform::Surface{};
    repaint_ = true;
    if (renderer_ != nullptr) {
        std::string error;
        if (!MakeTexture(error))
            posix::EndForUnusableScreen("the saver's window can no longer be drawn into: " + error);
    }
}

void Presenter::LogicalSize(int& width, int& height) const {
    platform::LogicalSize(scale_, width_, height_, width, height);
}

bool Presenter::Remeasure(std::string& error) {
    if (window_ == nullptr) return false;
    // The window's new size has a framebuffer of its own.
    StopServerScaling();
    ReleaseFramebuffer();
    return MeasureTarget(error) && MakeTexture(error);
}

void Presenter::TextureSize(int& width, int& height) const {
    width = width_;
    height = height_;
    if (scale_.up > 1) LogicalSize(width, height);
}

bool Presenter::MakeTexture(std::string& error) {
    if (renderer_ == nullptr) return true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    TextureSize(textureWidth_, textureHeight_);
    texture_ = MakeScreenTexture(renderer_, textureWidth_, textureHeight_);
    if (texture_ != nullptr) return true;
    error = Failure("cannot make the screen texture");
    return false;
}

void Presenter::ReleaseFramebuffer() {
    if (lent_ != nullptr) lent_->TakeBack();
    lent_ = nullptr;
    framebuffer_ = nullptr;
}

void Presenter::StopServerScaling() {
    if (serverLent_ != nullptr && serverLent_->lent == serverScaler_.Pixels() &&
        serverLent_->lent != nullptr)
        serverLent_->TakeBack();
    serverLent_ = nullptr;
    serverScaler_.Stop();
}

void Presenter::Detach() {
    StopServerScaling();
    serverRefused_ = false;
    ReleaseFramebuffer();
    if (source_ != nullptr) SDL_FreeSurface(source_);
    source_ = nullptr;
    sourcePixels_ = nullptr;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    scale_ = platform::PixelScale{};
    scaled_ = platform::Surface{};
    pacer_.Restart();
    repaint_ = false;
}

void Presenter::PresentIfDue(platform::Surface& surface, uint64_t now) {
    if (!Pending(surface) || !pacer_.Due(now)) return;
    if (renderer_ == nullptr) {
        PresentOnWindowSurface(surface);
    } else {
        PresentWithRenderer(surface);
    }
    pacer_.Presented(now);
    repaint_ = false;
    platform::FramePresented();
}

bool Presenter::FramebufferLikeSurface() const {
    return framebuffer_->format->format == SDL_PIXELFORMAT_RGB888 &&
           framebuffer_->pitch == framebuffer_->w * 4;
}

SDL_Surface* Presenter::SourceOver(platform::Surface& surface) {
    const uint32_t* pixels = surface.Row(0);
    if (source_ != nullptr && pixels == sourcePixels_ && source_->w == surface.width &&
        source_->h == surface.height)
        return source_;
    if (source_ != nullptr) SDL_FreeSurface(source_);
    source_ = SDL_CreateRGBSurfaceWithFormatFrom(
        surface.Row(0), surface.width, surface.height, 32,
        static_cast<int>(static_cast<size_t>(surface.width) * 4u), SDL_PIXELFORMAT_RGB888);
    sourcePixels_ = source_ != nullptr ? pixels : nullptr;
    return source_;
}

SDL_Rect Presenter::DrawIntoFramebuffer(platform::Surface& surface, bool& whole) {
    SDL_Surface* target = framebuffer_;
    // A window that the desktop made another size shows the picture top
    // left, black around it, rather than a stretched one.
    const bool fits = target->w == width_ && target->h == height_;
    if (!fits) whole = true;
    platform::PixelRect changed{surface.dirtyLeft, surface.dirtyTop, surface.dirtyRight,
                                surface.dirtyBottom};
    if (whole || !surface.Dirty()) {
        whole = true;
        changed = platform::PixelRect{0, 0, surface.width, surface.height};
    }
    surface.ClearDirty();
    const bool packed = FramebufferLikeSurface();
    if (scale_.Identity() && fits && packed && surface.width == target->w &&
        surface.height == target->h) {
        // The surface's pixels are the framebuffer's from now on; the first
        // time, they are moved in whole.
        auto* memory = static_cast<uint32_t*>(target->pixels);
        if (surface.lent != memory) {
            if (lent_ != nullptr && lent_ != &surface) lent_->TakeBack();
            surface.LendTo(memory);
            lent_ = &surface;
            whole = true;
            return SDL_Rect{0, 0, target->w, target->h};
        }
        return SDL_Rect{changed.left, changed.top, changed.right - changed.left,
                        changed.bottom - changed.top};
    }
    if (lent_ == &surface) surface.TakeBack(), lent_ = nullptr;
    if (!fits) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    platform::PixelRect display = platform::DisplayRect(scale_, changed);
    if (!scale_.Identity() && packed) {
        // Scaled straight into the framebuffer: only what changed.
        platform::Surface view;
        view.width = target->w;
        view.height = target->h;
        view.lent = static_cast<uint32_t*>(target->pixels);
        platform::ScaleInto(surface, view, scale_, display);
        if (!view.Dirty()) return SDL_Rect{0, 0, 0, 0};
        return SDL_Rect{view.dirtyLeft, view.dirtyTop, view.dirtyRight - view.dirtyLeft,
                        view.dirtyBottom - view.dirtyTop};
    }
    // Another pixel layout: SDL converts on the way.
    platform::Surface* shown = &surface;
    if (!scale_.Identity()) {
        if (scaled_.width != width_ || scaled_.height != height_) scaled_.Resize(width_, height_);
        platform::ScaleInto(surface, scaled_, scale_, display);
        scaled_.ClearDirty();
        shown = &scaled_;
        changed = display;
    }
    SDL_Rect rect{changed.left, changed.top, std::min(changed.right, target->w) - changed.left,
                  std::min(changed.bottom, target->h) - changed.top};
    if (rect.w <= 0 || rect.h <= 0) return SDL_Rect{0, 0, 0, 0};
    SDL_Surface* source = SourceOver(*shown);
    if (source == nullptr) return SDL_Rect{0, 0, 0, 0};
    SDL_Rect at = rect;
    SDL_BlitSurface(source, &rect, target, &at);
    return rect;
}

bool Presenter::PresentScaledByServer(platform::Surface& surface) {
    if (scale_.up < 2 || scale_.down != 1 || serverRefused_) return false;
    bool whole = repaint_ || !surface.Dirty();
    if (!serverScaler_.Started() || serverScaler_.Width() != surface.width ||
        serverScaler_.Height() != surface.height || serverScaler_.Scale() != scale_.up) {
        StopServerScaling();
        void* display = nullptr;
        unsigned long id = 0;
        std::string reason;
        if (!NativeX11Window(window_, display, id) ||
            !serverScaler_.Start(display, id, surface.width, surface.height, scale_.up, reason)) {
            serverRefused_ = true;
            if (!reason.empty()) x11::NoteOwnScaling(reason);
            return false;
        }
    }
    if (surface.lent != serverScaler_.Pixels()) {
        // The pixels move into the shared memory, from the framebuffer if
        // they were there; the server's copy of them is then made whole.
        if (lent_ == &surface) ReleaseFramebuffer();
        surface.LendTo(serverScaler_.Pixels());
        serverLent_ = &surface;
        whole = true;
    }
    platform::PixelRect changed{surface.dirtyLeft, surface.dirtyTop, surface.dirtyRight,
                                surface.dirtyBottom};
    platform::PixelRect shown{0, 0, width_, height_};
    if (whole) {
        // All of the window: black beyond the scaled surface.
        changed = platform::PixelRect{0, 0, surface.width, surface.height};
    } else {
        shown = platform::DisplayRect(scale_, changed);
        shown.right = std::min(shown.right, width_);
        shown.bottom = std::min(shown.bottom, height_);
    }
    surface.ClearDirty();
    serverScaler_.Show(changed, shown);
    return true;
}

void Presenter::PresentOnWindowSurface(platform::Surface& surface) {
    if (PresentScaledByServer(surface)) return;
    bool whole = repaint_;
    // At most twice: once more when the window changed size under the
    // framebuffer, which SDL then makes anew.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (framebuffer_ == nullptr) {
            framebuffer_ = SDL_GetWindowSurface(window_);
            if (framebuffer_ == nullptr) return;
            whole = true;
        }
        SDL_Rect rect = DrawIntoFramebuffer(surface, whole);
        if (rect.w <= 0 || rect.h <= 0) return;
        int failed = whole ? SDL_UpdateWindowSurface(window_)
                           : SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
        if (failed == 0) return;
        ReleaseFramebuffer();
    }
}

void Presenter::PresentWithRenderer(platform::Surface& surface) {
    const platform::Surface* shown = &surface;
    platform::PixelRect changed{surface.dirtyLeft, surface.dirtyTop, surface.dirtyRight,
                                surface.dirtyBottom};
    if (repaint_ || !surface.Dirty())
        changed = platform::PixelRect{0, 0, surface.width, surface.height};
    if (scale_.down > 1) {
        // A shrinking scale averages blocks, which a renderer does not.
        if (scaled_.width != width_ || scaled_.height != height_) scaled_.Resize(width_, height_);
        changed = platform::DisplayRect(scale_, changed);
        platform::ScaleInto(surface, scaled_, scale_, changed);
        scaled_.ClearDirty();
        shown = &scaled_;
    }
    surface.ClearDirty();
    SDL_Rect rect{changed.left, changed.top,
                  std::min({changed.right, textureWidth_, shown->width}) - changed.left,
                  std::min({changed.bottom, textureHeight_, shown->height}) - changed.top};
    if (rect.w > 0 && rect.h > 0) {
        const uint32_t* first = shown->Row(rect.y) + rect.x;
        SDL_UpdateTexture(texture_, &rect, first,
                          static_cast<int>(static_cast<size_t>(shown->width) * 4u));
    }
    // The texture at its scale from the top left; a window that the desktop
    // made larger shows black around the picture rather than a stretched
    // one.
    const int up = scale_.up > 1 ? scale_.up : 1;
    SDL_Rect picture{0, 0, textureWidth_ * up, textureHeight_ * up};
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) == 0 &&
        (outputWidth != picture.w || outputHeight != picture.h)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    SDL_RenderPresent(renderer_);
}

void Presenter::RecreateTexture(platform::Surface& surface) {
    std::string error;
    if (!MakeTexture(error))
        posix::EndForUnusableScreen("the saver's window can no longer be drawn into: " + error);
    surface.Touch(0, 0, surface.width, surface.height);
    repaint_ = true;
}

}  // namespace sdl
