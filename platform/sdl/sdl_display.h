// The windows that show the screen surface: a borderless full-screen window
// on the primary display, drawn through a graphics card's renderer with a
// texture the size of its drawable, or else through the window's own
// surface, a black one
// on every other display, or, when embedded, the window a daemon gave. Also
// where they are, to put pointer positions into surface pixels.
#ifndef TOVIK_PLATFORM_SDL_SDL_DISPLAY_H
#define TOVIK_PLATFORM_SDL_SDL_DISPLAY_H

#include <SDL.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/surface.h"
#include "platform/sdl/embed.h"

namespace sdl {

// The primary display's size in pixels, for the surface before any window
// exists. Needs the video started.
bool PrimaryDisplayPixels(int& width, int& height);

class ScreenWindows {
public:
    ScreenWindows() = default;
    ScreenWindows(const ScreenWindows&) = delete;
    ScreenWindows& operator=(const ScreenWindows&) = delete;
    ~ScreenWindows() { Close(); }

    // Opens the windows (needs the video started). On success the surface
    // has the drawable's size and is dirty all over, so that the first
    // present shows all of it; on failure nothing stays open and `error`
    // says why.
    bool Open(platform::Surface& surface, const EmbedTarget& target, std::string& error);
    void Close();
    bool IsOpen() const { return primary_ != nullptr; }
    bool Embedded() const { return embedded_; }
    SDL_Window* Primary() const { return primary_; }
    // Raises the saver's window and gives it the keyboard.
    void TakeFocus();
    void ShowCursor(bool visible);

    // Something waits to be shown.
    bool Pending(const platform::Surface& surface) const {
        return IsOpen() && (surface.Dirty() || repaint_);
    }
    // The earliest time of the next present: one display refresh after the
    // last one.
    uint64_t NextPresentAt() const { return presented_ ? lastPresent_ + interval_ : 0; }
    // Shows what changed when a present is due: uploads the dirty rectangle
    // and presents the whole texture. Otherwise the surface stays dirty for
    // a later call.
    void PresentIfDue(platform::Surface& surface, uint64_t now);
    // A window lost what it showed.
    void Exposed(Uint32 windowId);
    // The renderer lost its textures: makes the texture again and has the
    // whole surface uploaded.
    void RecreateTexture(platform::Surface& surface);

    bool Owns(Uint32 windowId) const;
    bool IsPrimary(Uint32 windowId) const;
    bool HasOtherWindows() const { return !blanks_.empty(); }
    // A position in a window's coordinates, in surface pixels (relative to
    // the saver window's origin; outside it for the other displays).
    POINT ToSurface(Uint32 windowId, int x, int y) const;
    // A finger position, normalised to 0..1 over a window.
    POINT FingerToSurface(Uint32 windowId, float x, float y) const;
    // Where the pointer is now, in surface pixels.
    POINT PointerPosition() const;

private:
    // The area the surface covers: origin and size in desktop coordinates,
    // and its size in pixels.
    struct Frame {
        int x = 0, y = 0, width = 0, height = 0;
        int pixelWidth = 0, pixelHeight = 0;
    };

    bool OpenFullScreen(std::string& error);
    bool OpenEmbedded(const EmbedTarget& target, std::string& error);
    bool MakeTexture(std::string& error);
    void PresentOnWindowSurface(platform::Surface& surface);
    void PresentWithRenderer(platform::Surface& surface);
    void OpenBlank(int display);
    void PaintBlank(SDL_Window* window);
    SDL_Window* Find(Uint32 windowId) const;
    Frame CurrentFrame() const;
    POINT FromDesktop(int x, int y) const;

    SDL_Window* primary_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Window*> blanks_;
    bool embedded_ = false;
    int embeddedX_ = 0, embeddedY_ = 0;  // the embedded window's origin on the root
    int textureWidth_ = 0, textureHeight_ = 0;
    uint64_t interval_ = 1000000 / 60;
    uint64_t lastPresent_ = 0;
    bool presented_ = false;
    bool repaint_ = false;
};

}  // namespace sdl

#endif
