// The X functions that scaling on the X server calls, loaded at run time as
// Xlib is (see xlib.h): the MIT-SHM functions of libXext, which share the
// surface's memory with the server, the RENDER functions of libXrender,
// which scale it there. Xlib's own are in xlib.h.
#ifndef TOVIK_PLATFORM_X11_RENDER_LIBRARY_H
#define TOVIK_PLATFORM_X11_RENDER_LIBRARY_H

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>

namespace x11 {

struct RenderLibrary {
    // libXext's.
    Bool (*shmQueryExtension)(Display*) = nullptr;
    XImage* (*shmCreateImage)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                              unsigned) = nullptr;
    Bool (*shmAttach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*shmDetach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned,
                        Bool) = nullptr;
    Bool (*shmQueryVersion)(Display*, int*, int*, Bool*) = nullptr;
    int (*shmPixmapFormat)(Display*) = nullptr;
    Pixmap (*shmCreatePixmap)(Display*, Drawable, char*, XShmSegmentInfo*, unsigned, unsigned,
                              unsigned) = nullptr;
    // libXrender's.
    Bool (*renderQueryExtension)(Display*, int*, int*) = nullptr;
    Status (*renderQueryVersion)(Display*, int*, int*) = nullptr;
    XRenderPictFormat* (*renderFindVisualFormat)(Display*, const Visual*) = nullptr;
    XRenderPictFormat* (*renderFindStandardFormat)(Display*, int) = nullptr;
    Picture (*renderCreatePicture)(Display*, Drawable, const XRenderPictFormat*, unsigned long,
                                   const XRenderPictureAttributes*) = nullptr;
    void (*renderFreePicture)(Display*, Picture) = nullptr;
    void (*renderSetPictureTransform)(Display*, Picture, XTransform*) = nullptr;
    void (*renderSetPictureFilter)(Display*, Picture, const char*, XFixed*, int) = nullptr;
    void (*renderComposite)(Display*, int, Picture, Picture, Picture, int, int, int, int, int, int,
                            unsigned, unsigned) = nullptr;
    // Every function above and Xlib's (TheXlib) were found.
    bool loaded = false;
    // Otherwise the first library or function that was not.
    const char* missing = "";
};

// Loaded at the first call and kept for the rest of the run.
const RenderLibrary& TheRenderLibrary();

}  // namespace x11

#endif
