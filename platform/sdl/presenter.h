// Presenting: shows the screen surface in the saver's window at most once a
// display refresh, through a renderer and its streaming texture, or through
// the window's own surface when there is no renderer. Without a renderer the
// screen surface's pixels are the window's framebuffer itself, so a frame
// drawn is shown without another copy. Scaled up on X, the X server scales
// (x11::ServerScaler) from the surface's pixels, shared with it; where it
// cannot, only what changed is scaled, straight into the framebuffer. A
// renderer scales up on its own.
#ifndef TOVIK_PLATFORM_SDL_PRESENTER_H
#define TOVIK_PLATFORM_SDL_PRESENTER_H

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/backend/present_pacer.h"
#include "platform/backend/scaling.h"
#include "platform/backend/surface.h"
#include "platform/x11/server_scaler.h"

namespace sdl {

class Presenter {
public:
    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter() { Detach(); }

    // Starts presenting into `window` (which stays its opener's) with
    // `renderer` (null for the window's own surface; owned from now on, even
    // on failure). On failure `error` says why; Detach lets go of what was
    // made.
    bool Attach(SDL_Window* window, SDL_Renderer* renderer, std::string& error);
    void Detach();

    // The drawable's size in pixels.
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }
    // Each surface pixel is shown at `scale` (see scaling.h).
    void SetScale(platform::PixelScale scale);
    // What the surface is to measure: the drawable at the scale.
    void LogicalSize(int& width, int& height) const;
    // The window changed size: measures the drawable again and makes the
    // texture to match; the caller sets the scale for the new size next.
    // False, and `error` says why, when that fails.
    bool Remeasure(std::string& error);

    // Something waits to be shown.
    bool Pending(const platform::Surface& surface) const {
        return window_ != nullptr && (surface.Dirty() || repaint_);
    }
    // The earliest time of the next present: one display refresh after the
    // last one.
    uint64_t NextPresentAt() const { return pacer_.NextDueMicros(); }
    // Shows what changed when a present is due: uploads the dirty rectangle
    // and presents the whole texture. Otherwise the surface stays dirty for
    // a later call.
    void PresentIfDue(platform::Surface& surface, uint64_t now);
    // The window lost what it showed: the next present shows all of it.
    void Repaint() { repaint_ = true; }
    // The renderer lost its textures: makes the texture again and has the
    // whole surface uploaded.
    void RecreateTexture(platform::Surface& surface);

private:
    bool MeasureTarget(std::string& error);
    // Makes the texture anew at the drawable's size (nothing without a
    // renderer). False, and `error` says why, when that fails.
    bool MakeTexture(std::string& error);
    void PresentOnWindowSurface(platform::Surface& surface);
    // Has the X server scale what changed into the window; false where it
    // cannot, and the framebuffer takes the pixels.
    bool PresentScaledByServer(platform::Surface& surface);
    // The surface's pixels back from the memory shared with the X server,
    // which goes.
    void StopServerScaling();
    // Puts what changed (all of it when `whole`) into the framebuffer:
    // nothing to copy when the surface's pixels are the framebuffer, scaled
    // into it, or copied. The rectangle of the window to update; `whole`
    // becomes true when that is all of it.
    SDL_Rect DrawIntoFramebuffer(platform::Surface& surface, bool& whole);
    // Whether the framebuffer holds pixels as the surface does, rows packed.
    bool FramebufferLikeSurface() const;
    // The surface's pixels back from the framebuffer, which SDL is about to
    // make anew or free.
    void ReleaseFramebuffer();
    // An SDL surface over the screen surface's pixels, made when they move.
    SDL_Surface* SourceOver(platform::Surface& surface);
    void PresentWithRenderer(platform::Surface& surface);
    // The texture's size: the surface's when the renderer scales up, the
    // drawable's otherwise.
    void TextureSize(int& width, int& height) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    int width_ = 0, height_ = 0;
    platform::PixelScale scale_;
    // The window's framebuffer (no renderer), once SDL made it.
    SDL_Surface* framebuffer_ = nullptr;
    // The screen surface while its pixels are the framebuffer's.
    platform::Surface* lent_ = nullptr;
    // Over the screen surface's pixels when the framebuffer cannot hold
    // them (another pixel layout), and the pixels it lies over.
    SDL_Surface* source_ = nullptr;
    const uint32_t* sourcePixels_ = nullptr;
    // The drawable's pixels where they cannot be scaled into the target
    // directly: a shrinking scale through a renderer (a small preview), a
    // framebuffer of another pixel layout.
    platform::Surface scaled_;
    // Scaling on the X server, the screen surface while its pixels live in
    // the memory it shares, and whether the server refused it for this
    // window.
    x11::ServerScaler serverScaler_;
    platform::Surface* serverLent_ = nullptr;
    bool serverRefused_ = false;
    platform::PresentPacer pacer_;
    bool repaint_ = false;
};

}  // namespace sdl

#endif
