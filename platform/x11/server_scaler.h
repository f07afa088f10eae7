// Scaling up on the X server: the saver's screen surface lives in memory
// shared with the server (MIT-SHM), and a present has the server draw the
// changed rectangle into the window N times larger, each surface pixel as
// N x N of the window's (RENDER's composite with a scaling transform and
// the nearest filter). A server that draws in the processor's memory reads
// the shared memory itself as a pixmap; one that draws on a graphics card
// gets the changed rectangle, unscaled, into a pixmap of its own there
// first. The saver then writes no scaled pixels, and the server writes each
// of them once.
#ifndef TOVIK_PLATFORM_X11_SERVER_SCALER_H
#define TOVIK_PLATFORM_X11_SERVER_SCALER_H

#include <cstdint>
#include <string>

#include "platform/backend/scaling.h"

namespace x11 {

class ServerScaler {
public:
    ServerScaler() = default;
    ServerScaler(const ServerScaler&) = delete;
    ServerScaler& operator=(const ServerScaler&) = delete;
    ~ServerScaler() { Stop(); }

    // Starts scaling a surface of `width` x `height` pixels by `scale` into
    // the X window `window` over the connection `display` (an Xlib
    // Display*, kept for the run). False, with nothing left made and
    // `reason` saying why, where the server cannot: no RENDER or MIT-SHM,
    // shared memory that it cannot attach (a display on another machine), a
    // window of another depth or pixel layout.
    bool Start(void* display, unsigned long window, int width, int height, int scale,
               std::string& reason);
    void Stop();
    bool Started() const { return image_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Scale() const { return scale_; }
    // The shared memory the surface's pixels are to live in: Width() x
    // Height() of them, rows packed, 0x00RRGGBB.
    uint32_t* Pixels() const { return pixels_; }
    // Shows the surface pixels `changed` in the window, scaled, and over the
    // window's `shown` (window pixels, clipped to the scaled surface's
    // place; black beyond it). Returns once the server has taken the
    // pixels, so that the surface may be drawn into again.
    void Show(platform::PixelRect changed, platform::PixelRect shown);

    // The window's visual and picture formats (see the source).
    struct Formats;

private:
    // The steps of Start after the server's and the window's checks, each
    // false with `reason` set when it fails: the shared memory and the
    // image over it (of the window's `visual`, an Xlib Visual*), then the
    // server's hold on it, the pixmap and the pictures.
    bool MakeSharedImage(void* visual, std::string& reason);
    bool AttachAndMakePictures(const Formats& formats, std::string& reason);

    void* display_ = nullptr;
    unsigned long window_ = 0;
    int width_ = 0, height_ = 0, scale_ = 1;
    // The shared memory: its XShmSegmentInfo, and the image over it.
    void* segment_ = nullptr;
    void* image_ = nullptr;
    uint32_t* pixels_ = nullptr;
    // The server holds the shared memory too.
    bool attached_ = false;
    // The pixmap is the shared memory (no copy into it at a present).
    bool shared_ = false;
    // The server's pixmap of the surface's size, its GC (to copy into it),
    // its picture, and the window's picture.
    unsigned long pixmap_ = 0;
    void* gc_ = nullptr;
    unsigned long source_ = 0;
    unsigned long target_ = 0;
};

// The saver scales the screen itself, as the X server cannot (`reason`,
// from Start). Said once a run on standard error, and nowhere on the
// screen: the fallback shows the same pixels, at more of the processor,
// which someone looking into the saver's cost on this display wants to
// know.
void NoteOwnScaling(const std::string& reason);

}  // namespace x11

#endif
