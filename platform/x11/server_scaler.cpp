#include "platform/x11/server_scaler.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "platform/x11/render_library.h"
#include "platform/x11/error_handlers.h"
#include "platform/x11/xlib.h"

namespace x11 {

namespace {

// Errors that starting raises, on the connection that SDL draws over too:
// the server refusing the shared memory, or a window it cannot draw into.
bool startFailed = false;

int NoteStartError(Display*, XErrorEvent*) {
    startFailed = true;
    return 0;
}

// The window's pixels are the surface's: 32 bits each, 0x00RRGGBB in the
// host's byte order, rows packed.
bool LaidOutAsSurface(const XImage& image, int width) {
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.bytes_per_line == width * 4 &&
           image.byte_order == hostOrder && image.red_mask == 0xFF0000u &&
           image.green_mask == 0xFF00u && image.blue_mask == 0xFFu;
}

// Whether the server's pixmap is best the shared memory itself, which the
// server then reads as it scales, with no copy: where the server draws in
// the processor's memory. A server that draws on a graphics card (DRI3
// offered) would upload all of such a pixmap at every composite; there
// the changed rectangle is sent into a pixmap of its own, on the card.
bool ReadsSharedPixmaps(Display* connection) {
    const RenderLibrary& r = TheRenderLibrary();
    int major = 0, minor = 0, opcode = 0, event = 0, error = 0;
    Bool pixmaps = False;
    return r.shmQueryVersion(connection, &major, &minor, &pixmaps) && pixmaps &&
           r.shmPixmapFormat(connection) == ZPixmap &&
           !TheXlib().queryExtension(connection, "DRI3", &opcode, &event, &error);
}

}  // namespace

bool ServerScaler::Start(void* display, unsigned long window, int width, int height, int scale) {
    Stop();
    const Xlib& x = TheXlib();
    const RenderLibrary& r = TheRenderLibrary();
    auto* connection = static_cast<Display*>(display);
    if (!r.loaded || connection == nullptr || width <= 0 || height <= 0 || scale < 2) return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Transforms and filters came with RENDER 0.6.
    if (!r.shmQueryExtension(connection) ||
        !r.renderQueryExtension(connection, &eventBase, &errorBase) ||
        r.renderQueryVersion(connection, &major, &minor) == 0 || (major == 0 && minor < 6))
        return false;
    XWindowAttributes attributes{};
    if (x.getWindowAttributes(connection, static_cast<Window>(window), &attributes) == 0 ||
        attributes.depth != 24)
        return false;
    XRenderPictFormat* windowFormat = r.renderFindVisualFormat(connection, attributes.visual);
    XRenderPictFormat* surfaceFormat = r.renderFindStandardFormat(connection, PictStandardRGB24);
    if (windowFormat == nullptr || surfaceFormat == nullptr) return false;

    display_ = display;
    window_ = window;
    width_ = width;
    height_ = height;
    scale_ = scale;
    auto segment = std::make_unique<XShmSegmentInfo>();
    segment->shmid = -1;
    XImage* image =
        r.shmCreateImage(connection, attributes.visual, 24, ZPixmap, nullptr, segment.get(),
                         static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) return false;
    image_ = image;
    segment_ = segment.release();
    auto* info = static_cast<XShmSegmentInfo*>(segment_);
    if (!LaidOutAsSurface(*image, width)) {
        Stop();
        return false;
    }
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    info->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (info->shmid < 0) {
        Stop();
        return false;
    }
    void* memory = shmat(info->shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        Stop();
        return false;
    }
    info->shmaddr = image->data = static_cast<char*>(memory);
    shared_ = ReadsSharedPixmaps(connection);
    // A pixmap over the memory needs it writable, though nothing draws
    // into it.
    info->readOnly = shared_ ? False : True;
    pixels_ = static_cast<uint32_t*>(memory);

    // Errors of what went before reach their own handler; those from here
    // on are the server refusing.
    x.sync(connection, False);
    startFailed = false;
    XErrorHandler previous = x.setErrorHandler(NoteStartError);
    r.shmAttach(connection, info);
    x.sync(connection, False);
    // Attached (or refused): the segment goes when both sides let go.
    shmctl(info->shmid, IPC_RMID, nullptr);
    if (!startFailed) {
        attached_ = true;
        const auto drawable = static_cast<Drawable>(window);
        const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
        if (shared_) {
            pixmap_ = r.shmCreatePixmap(connection, drawable, info->shmaddr, info, w, h, 24);
        } else {
            pixmap_ = x.createPixmap(connection, drawable, w, h, 24);
            gc_ = x.createGC(connection, pixmap_, 0, nullptr);
        }
        source_ = r.renderCreatePicture(connection, pixmap_, surfaceFormat, 0, nullptr);
        target_ = r.renderCreatePicture(connection, drawable, windowFormat, 0, nullptr);
        // The transform maps the window's pixels to the surface's: 1 / N
        // each way. The nearest filter takes for each window pixel the
        // surface pixel its centre lies in.
        XTransform shrink{{{XDoubleToFixed(1.0 / scale), 0, 0},
                           {0, XDoubleToFixed(1.0 / scale), 0},
                           {0, 0, XDoubleToFixed(1.0)}}};
        r.renderSetPictureTransform(connection, source_, &shrink);
        r.renderSetPictureFilter(connection, source_, FilterNearest, nullptr, 0);
        x.sync(connection, False);
    }
    if (startFailed) {
        // What was made goes as quietly, errors and all.
        Stop();
        x.setErrorHandler(previous);
        return false;
    }
    x.setErrorHandler(previous);
    // Errors about the window's picture are errors about the window (gone
    // under the saver, see x11::WatchForLostWindow).
    NoteDrawnThrough(target_, window);
    return true;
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

}  // namespace x11
