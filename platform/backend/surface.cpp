/*
 * Manages a surface's pixel storage, either its own vector or lent memory, and the one rectangle
 * that bounds its changed pixels. Setting a new size drops a loan and clears the rectangle, while
 * lending and taking back copy the pixels and leave both size and rectangle alone.
 */
#include "platform/backend/surface.h"

#include <algorithm>

namespace platform {

void Surface::Resize(int w, int h) {
    lent = nullptr;
    width = std::max(w, 0);
    height = std::max(h, 0);
    // Zeroed by calloc, not by a pass over the pixels.
    pixels = PixelVector(static_cast<size_t>(width) * static_cast<size_t>(height),
                         UninitialisedAllocator<uint32_t>(true));
    ClearDirty();
}

void Surface::ResizeForOverwrite(int w, int h) {
    lent = nullptr;
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels = PixelVector(static_cast<size_t>(width) * static_cast<size_t>(height));
    ClearDirty();
}

void Surface::ResizeKeeping(int w, int h) {
    // The move copies the lent pointer too, so old may still read lent rows, and that memory must
    // stay valid until the copy below ends.
    Surface old = std::move(*this);
    Resize(w, h);
    int keepWidth = std::min(width, old.width);
    for (int y = 0; y < std::min(height, old.height); ++y)
        std::copy(old.Row(y), old.Row(y) + keepWidth, Row(y));
}

void Surface::Refit(int w, int h, bool keep) {
    if (width != w || height != h) {
        if (keep)
            ResizeKeeping(w, h);
        else
            Resize(w, h);
    }
    Touch(0, 0, width, height);
}

void Surface::LendTo(uint32_t* memory) {
    if (memory == lent) return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Row(0) reads an earlier loan if there is one, so lending to a second buffer carries the
    // picture over from the first.
    std::copy(Row(0), Row(0) + count, memory);
    lent = memory;
    pixels = PixelVector{};
}

void Surface::TakeBack() {
    if (lent == nullptr) return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels.resize(count);
    std::copy(lent, lent + count, pixels.data());
    lent = nullptr;
}

void Surface::Touch(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    if (right <= left || bottom <= top) return;
    // An empty rectangle is replaced, not joined: its zeros would stretch a first touch of columns
    // 50 to 60 into 0 to 60.
    if (!Dirty()) {
        dirtyLeft = left;
        dirtyTop = top;
        dirtyRight = right;
        dirtyBottom = bottom;
        return;
    }
    dirtyLeft = std::min(dirtyLeft, left);
    dirtyTop = std::min(dirtyTop, top);
    dirtyRight = std::max(dirtyRight, right);
    dirtyBottom = std::max(dirtyBottom, bottom);
}

}  // namespace platform
