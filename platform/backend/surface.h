// A 32-bit pixel surface: the screen that a backend owns, or the pixels of a
// device bitmap. Pixels are 0x00RRGGBB, rows top-down, no padding.
#ifndef TOVIK_PLATFORM_BACKEND_SURFACE_H
#define TOVIK_PLATFORM_BACKEND_SURFACE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // The part of the surface written since the backend last took it
    // (empty when dirtyRight <= dirtyLeft). Lets a display upload only what
    // changed.
    int dirtyLeft = 0, dirtyTop = 0, dirtyRight = 0, dirtyBottom = 0;

    void Resize(int w, int h);
    // A new size that keeps what the old one showed, top left; new parts are
    // black.
    void ResizeKeeping(int w, int h);
    uint32_t* Row(int y) {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    const uint32_t* Row(int y) const {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    // Records that the rectangle [left, right) x [top, bottom) was written.
    void Touch(int left, int top, int right, int bottom);
    bool Dirty() const { return dirtyRight > dirtyLeft && dirtyBottom > dirtyTop; }
    void ClearDirty() { dirtyLeft = dirtyTop = dirtyRight = dirtyBottom = 0; }
};

}  // namespace platform

#endif
