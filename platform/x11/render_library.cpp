/*
 * Fills one table of libXext and libXrender functions on the first call and hands out that same
 * table afterwards, whether or not loading worked. Loading goes from Xlib to the two libraries to
 * their functions, and the first step that fails leaves its name in missing and loaded false.
 * Callers have to test loaded before calling through the pointers.
 */
#include "platform/x11/render_library.h"

#include "platform/x11/xlib.h"

namespace x11 {

const RenderLibrary& TheRenderLibrary() {
    static const RenderLibrary library = [] {
        RenderLibrary r;
        if (!TheXlib().loaded) {
            r.missing = "libX11.so.6";
            return r;
        }
        // Kept loaded for the rest of the run, as SDL keeps the same ones.
        void* xext = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
        void* xrender = dlopen("libXrender.so.1", RTLD_NOW | RTLD_LOCAL);
        if (xext == nullptr || xrender == nullptr) {
            // With both libraries absent, libXext is the one named.
            r.missing = xext == nullptr ? "libXext.so.6" : "libXrender.so.1";
            return r;
        }
        // Each function by name, the first one missing noted.
        auto bind = [&r](void* from, const char* name, auto& function) {
            // The names passed in are string literals, so the pointer kept here stays valid for
            // the whole run.
            if (!Bind(from, name, function)) r.missing = name;
            return function != nullptr;
        };
        // The chain stops at the first failure, so no later name overwrites missing: without
        // XShmAttach, shmCreateImage is set, and shmDetach and those after it stay null.
        r.loaded = bind(xext, "XShmQueryExtension", r.shmQueryExtension) &&
                   bind(xext, "XShmCreateImage", r.shmCreateImage) &&
                   bind(xext, "XShmAttach", r.shmAttach) && bind(xext, "XShmDetach", r.shmDetach) &&
                   bind(xext, "XShmPutImage", r.shmPutImage) &&
                   bind(xext, "XShmQueryVersion", r.shmQueryVersion) &&
                   bind(xext, "XShmPixmapFormat", r.shmPixmapFormat) &&
                   bind(xext, "XShmCreatePixmap", r.shmCreatePixmap) &&
                   bind(xrender, "XRenderQueryExtension", r.renderQueryExtension) &&
                   bind(xrender, "XRenderQueryVersion", r.renderQueryVersion) &&
                   bind(xrender, "XRenderFindVisualFormat", r.renderFindVisualFormat) &&
                   bind(xrender, "XRenderFindStandardFormat", r.renderFindStandardFormat) &&
                   bind(xrender, "XRenderCreatePicture", r.renderCreatePicture) &&
                   bind(xrender, "XRenderFreePicture", r.renderFreePicture) &&
                   bind(xrender, "XRenderSetPictureTransform", r.renderSetPictureTransform) &&
                   bind(xrender, "XRenderSetPictureFilter", r.renderSetPictureFilter) &&
                   bind(xrender, "XRenderComposite", r.renderComposite);
        return r;
    }();
    return library;
}

}  // namespace x11
