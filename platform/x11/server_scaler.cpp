#include "platform/x11/server_scaler.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/x11/render_library.h"
#include "platform/x11/error_handlers.h"
#include "platform/x11/xlib.h"

namespace x11 {

// The window's visual and the picture formats of the window and of the
// surface.
struct ServerScaler::Formats {
    Visual* visual = nullptr;
    XRenderPictFormat* window = nullptr;
    XRenderPictFormat* surface = nullptr;
};

namespace {

// The first error that starting raised, on the connection that SDL draws
// over too: the server refusing the shared memory, or a window it cannot
// draw into.
bool startFailed = false;
XErrorEvent startError{};

int NoteStartError(Display*, XErrorEvent* event) {
    if (!startFailed) startError = *event;
    startFailed = true;
    return 0;
}

// "BadAccess (attempt to access private resource denied)", as the server's
// Xlib words the error `code`.
std::string ErrorName(Display* connection, int code) {
    char text[128] = "";
    TheXlib().getErrorText(connection, code, text, sizeof text);
    return text[0] != '\0' ? std::string(text) : "error " + std::to_string(code);
}

std::string Hex(unsigned long value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

// The window's pixels are the surface's: 32 bits each, 0x00RRGGBB in the
// host's byte order, rows packed.
bool LaidOutAsSurface(const XImage& image, int width) {
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.bytes_per_line == width * 4 &&
           image.byte_order == hostOrder && image.red_mask == 0xFF0000u &&
           image.green_mask == 0xFF00u && image.blue_mask == 0xFFu;
}

// Whether the server draws on a graphics card: it offers DRI3.
bool DrawsOnGraphicsCard(Display* connection) {
    int opcode = 0, event = 0, error = 0;
    return TheXlib().queryExtension(connection, "DRI3", &opcode, &event, &error);
}

// Whether the server's pixmap is best the shared memory itself, which the
// server then reads as it scales, with no copy: where the server draws in
// the processor's memory. A server that draws on a graphics card would
// upload all of such a pixmap at every composite; there the changed
// rectangle is sent into a pixmap of its own, on the card.
bool ReadsSharedPixmaps(Display* connection) {
    const RenderLibrary& r = TheRenderLibrary();
    int major = 0, minor = 0;
    Bool pixmaps = False;
    return r.shmQueryVersion(connection, &major, &minor, &pixmaps) && pixmaps &&
           r.shmPixmapFormat(connection) == ZPixmap && !DrawsOnGraphicsCard(connection);
}

// Whether the server has what scaling on it takes: MIT-SHM, and RENDER of
// 0.6 or later (transforms and filters came with it).
bool ServerCanScale(Display* connection, std::string& reason) {
    const RenderLibrary& r = TheRenderLibrary();
    if (!r.loaded) {
        reason = std::string("cannot load ") + r.missing;
        return false;
    }
    if (!r.shmQueryExtension(connection)) {
        reason = "the X server has no MIT-SHM extension";
        return false;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!r.renderQueryExtension(connection, &eventBase, &errorBase)) {
        reason = "the X server has no RENDER extension";
        return false;
    }
    if (r.renderQueryVersion(connection, &major, &minor) == 0) {
        reason = "the X server did not tell its RENDER version";
        return false;
    }
    if (major == 0 && minor < 6) {
        reason = "the X server's RENDER is version 0." + std::to_string(minor) +
                 ", without the transforms of 0.6";
        return false;
    }
    return true;
}

// The formats, where the window is one that the surface's pixels can be
// composited into.
bool WindowFormats(Display* connection, unsigned long window, ServerScaler::Formats& formats,
                   std::string& reason) {
    const RenderLibrary& r = TheRenderLibrary();
    XWindowAttributes attributes{};
    if (TheXlib().getWindowAttributes(connection, static_cast<Window>(window), &attributes) == 0) {
        reason = "XGetWindowAttributes of the window " + Hex(window) + " failed";
        return false;
    }
    if (attributes.depth != 24) {
        reason = "the window " + Hex(window) + " is " + std::to_string(attributes.depth) +
                 " bits deep, not 24";
        return false;
    }
    formats.visual = attributes.visual;
    formats.window = r.renderFindVisualFormat(connection, attributes.visual);
    formats.surface = r.renderFindStandardFormat(connection, PictStandardRGB24);
    if (formats.window == nullptr) {
        reason = "RENDER has no picture format for the window's visual " +
                 Hex(attributes.visual != nullptr ? attributes.visual->visualid : 0);
        return false;
    }
    if (formats.surface == nullptr) {
        reason = "RENDER has no 24-bit RGB picture format";
        return false;
    }
    return true;
}

}  // namespace

bool ServerScaler::Start(void* display, unsigned long window, int width, int height, int scale,
                         std::string& reason) {
    Stop();
    auto* connection = static_cast<Display*>(display);
    if (connection == nullptr) {
        reason = "no connection to the X server";
        return false;
    }
    if (width <= 0 || height <= 0 || scale < 2) {
        reason = "nothing to scale up";
        return false;
    }
    Formats formats;
    if (!ServerCanScale(connection, reason) || !WindowFormats(connection, window, formats, reason))
        return false;
    display_ = display;
    window_ = window;
    width_ = width;
    height_ = height;
    scale_ = scale;
    if (!MakeSharedImage(formats.visual, reason) || !AttachAndMakePictures(formats, reason)) {
        Stop();
        return false;
    }
    // Errors about the window's picture are errors about the window (gone
    // under the saver, see x11::WatchForLostWindow).
    NoteDrawnThrough(target_, window);
    return true;
}

bool ServerScaler::MakeSharedImage(void* visual, std::string& reason) {
    const RenderLibrary& r = TheRenderLibrary();
    auto* connection = static_cast<Display*>(display_);
    auto segment = std::make_unique<XShmSegmentInfo>();
    segment->shmid = -1;
    XImage* image = r.shmCreateImage(connection, static_cast<Visual*>(visual), 24, ZPixmap, nullptr,
                                     segment.get(), static_cast<unsigned>(width_),
                                     static_cast<unsigned>(height_));
    if (image == nullptr) {
        reason = "XShmCreateImage of " + std::to_string(width_) + "x" + std::to_string(height_) +
                 " failed";
        return false;
    }
    image_ = image;
    segment_ = segment.release();
    auto* info = static_cast<XShmSegmentInfo*>(segment_);
    if (!LaidOutAsSurface(*image, width_)) {
        reason = "the window's pixels are laid out otherwise (" +
                 std::to_string(image->bits_per_pixel) + " bits, red mask " + Hex(image->red_mask) +
                 ", " + std::to_string(image->bytes_per_line) + " bytes a row)";
        return false;
    }
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height_);
    info->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (info->shmid < 0) {
        reason = "shmget of " + std::to_string(bytes) + " bytes: " + std::strerror(errno);
        return false;
    }
    void* memory = shmat(info->shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        reason = std::string("shmat: ") + std::strerror(errno);
        return false;
    }
    info->shmaddr = image->data = static_cast<char*>(memory);
    pixels_ = static_cast<uint32_t*>(memory);
    return true;
}

bool ServerScaler::AttachAndMakePictures(const Formats& formats, std::string& reason) {
    const Xlib& x = TheXlib();
    const RenderLibrary& r = TheRenderLibrary();
    auto* connection = static_cast<Display*>(display_);
    auto* info = static_cast<XShmSegmentInfo*>(segment_);
    shared_ = ReadsSharedPixmaps(connection);
    // A pixmap over the memory needs it writable, though nothing draws
    // into it.
    info->readOnly = shared_ ? False : True;
    // Errors of what went before reach their own handler; those from here
    // on are the server refusing.
    x.sync(connection, False);
    startFailed = false;
    XErrorHandler previous = x.setErrorHandler(NoteStartError);
    r.shmAttach(connection, info);
    x.sync(connection, False);
    // Attached (or refused): the segment goes when both sides let go.
    shmctl(info->shmid, IPC_RMID, nullptr);
    const char* step = "XShmAttach";
    if (!startFailed) {
        attached_ = true;
        step = "making the pixmap and pictures";
        const auto drawable = static_cast<Drawable>(window_);
        const auto w = static_cast<unsigned>(width_), h = static_cast<unsigned>(height_);
        if (shared_) {
            pixmap_ = r.shmCreatePixmap(connection, drawable, info->shmaddr, info, w, h, 24);
        } else {
            pixmap_ = x.createPixmap(connection, drawable, w, h, 24);
            gc_ = x.createGC(connection, pixmap_, 0, nullptr);
        }
        source_ = r.renderCreatePicture(connection, pixmap_, formats.surface, 0, nullptr);
        target_ = r.renderCreatePicture(connection, drawable, formats.window, 0, nullptr);
        // The transform maps the window's pixels to the surface's: 1 / N
        // each way. The nearest filter takes for each window pixel the
        // surface pixel its centre lies in.
        XTransform shrink{{{XDoubleToFixed(1.0 / scale_), 0, 0},
                           {0, XDoubleToFixed(1.0 / scale_), 0},
                           {0, 0, XDoubleToFixed(1.0)}}};
        r.renderSetPictureTransform(connection, source_, &shrink);
        r.renderSetPictureFilter(connection, source_, FilterNearest, nullptr, 0);
        x.sync(connection, False);
    }
    const bool refused = startFailed;
    if (refused) {
        reason = std::string("the X server refused ") + step + " (request " +
                 std::to_string(startError.request_code) + "." +
                 std::to_string(startError.minor_code) +
                 "): " + ErrorName(connection, startError.error_code);
        // What was made goes as quietly, errors and all.
        Stop();
    }
    x.setErrorHandler(previous);
    return !refused;
}

void ServerScaler::Show(platform::PixelRect changed, platform::PixelRect shown) {
    if (!Started()) return;
    const Xlib& x = TheXlib();
    const RenderLibrary& r = TheRenderLibrary();
    auto* connection = static_cast<Display*>(display_);
    changed.left = std::max(changed.left, 0);
    changed.top = std::max(changed.top, 0);
    changed.right = std::min(changed.right, width_);
    changed.bottom = std::min(changed.bottom, height_);
    if (!shared_ && changed.right > changed.left && changed.bottom > changed.top)
        r.shmPutImage(connection, pixmap_, static_cast<GC>(gc_), static_cast<XImage*>(image_),
                      changed.left, changed.top, changed.left, changed.top,
                      static_cast<unsigned>(changed.right - changed.left),
                      static_cast<unsigned>(changed.bottom - changed.top), False);
    if (shown.right > shown.left && shown.bottom > shown.top)
        r.renderComposite(connection, PictOpSrc, source_, 0, target_, shown.left, shown.top, 0, 0,
                          shown.left, shown.top, static_cast<unsigned>(shown.right - shown.left),
                          static_cast<unsigned>(shown.bottom - shown.top));
    // The server has read the shared memory once it answers.
    x.sync(connection, False);
}

void ServerScaler::Stop() {
    const Xlib& x = TheXlib();
    const RenderLibrary& r = TheRenderLibrary();
    auto* connection = static_cast<Display*>(display_);
    auto* info = static_cast<XShmSegmentInfo*>(segment_);
    if (connection != nullptr) {
        if (target_ != 0) r.renderFreePicture(connection, target_);
        if (source_ != 0) r.renderFreePicture(connection, source_);
        if (gc_ != nullptr) x.freeGC(connection, static_cast<GC>(gc_));
        if (pixmap_ != 0) x.freePixmap(connection, pixmap_);
        if (attached_) r.shmDetach(connection, info);
        // Whatever the server says of them is said before they are
        // forgotten.
        x.sync(connection, False);
    }
    if (target_ != 0) ForgetDrawnThrough(target_);
    if (info != nullptr) {
        if (info->shmaddr != nullptr) shmdt(info->shmaddr);
        if (info->shmid >= 0 && info->shmaddr == nullptr) shmctl(info->shmid, IPC_RMID, nullptr);
        delete info;
    }
    if (auto* image = static_cast<XImage*>(image_)) {
        // The image's own data is the shared memory, let go of above.
        image->data = nullptr;
        image->f.destroy_image(image);
    }
    segment_ = image_ = nullptr;
    pixels_ = nullptr;
    pixmap_ = source_ = target_ = 0;
    gc_ = nullptr;
    attached_ = false;
    shared_ = false;
    display_ = nullptr;
    window_ = 0;
    width_ = height_ = 0;
    scale_ = 1;
}

void NoteOwnScaling(const std::string& reason) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "tovik: the saver scales the screen itself, as the X server cannot: %s\n",
                 reason.c_str());
}

}  // namespace x11
