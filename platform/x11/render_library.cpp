#include "platform/x11/render_library.h"

#include "platform/x11/xlib.h"

namespace x11 {

const RenderLibrary& TheRenderLibrary() {
    static const RenderLibrary library = [] {
        RenderLibrary r;
        if (!TheXlib().loaded) return r;
        // Kept loaded for the rest of the run, as SDL keeps the same ones.
        void* xext = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
        void* xrender = dlopen("libXrender.so.1", RTLD_NOW | RTLD_LOCAL);
        if (xext == nullptr || xrender == nullptr) return r;
        r.loaded = Bind(xext, "XShmQueryExtension", r.shmQueryExtension) &&
                   Bind(xext, "XShmCreateImage", r.shmCreateImage) &&
                   Bind(xext, "XShmAttach", r.shmAttach) && Bind(xext, "XShmDetach", r.shmDetach) &&
                   Bind(xext, "XShmPutImage", r.shmPutImage) &&
                   Bind(xext, "XShmQueryVersion", r.shmQueryVersion) &&
                   Bind(xext, "XShmPixmapFormat", r.shmPixmapFormat) &&
                   Bind(xext, "XShmCreatePixmap", r.shmCreatePixmap) &&
                   Bind(xrender, "XRenderQueryExtension", r.renderQueryExtension) &&
                   Bind(xrender, "XRenderQueryVersion", r.renderQueryVersion) &&
                   Bind(xrender, "XRenderFindVisualFormat", r.renderFindVisualFormat) &&
                   Bind(xrender, "XRenderFindStandardFormat", r.renderFindStandardFormat) &&
                   Bind(xrender, "XRenderCreatePicture", r.renderCreatePicture) &&
                   Bind(xrender, "XRenderFreePicture", r.renderFreePicture) &&
                   Bind(xrender, "XRenderSetPictureTransform", r.renderSetPictureTransform) &&
                   Bind(xrender, "XRenderSetPictureFilter", r.renderSetPictureFilter) &&
                   Bind(xrender, "XRenderComposite", r.renderComposite);
        return r;
    }();
    return library;
}

}  // namespace x11
