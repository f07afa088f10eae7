// A 32-bit pixel surface: the screen that a backend owns, or the pixels of a
// device bitmap. Pixels are 0x00RRGGBB, rows top-down, no padding.
#ifndef TOVIK_PLATFORM_BACKEND_SURFACE_H
#define TOVIK_PLATFORM_BACKEND_SURFACE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Allocates from the C heap and leaves an element made without a value
// uninitialised: a surface that is about to be written whole (a decoded
// bitmap) need not be zeroed first. One made `zeroed` takes its memory
// zeroed from calloc, which for a large block is fresh pages the system
// zeroes on first touch: a black screen costs no memory until drawn on.
template <class T>
struct UninitialisedAllocator {
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;
    bool zeroed = false;

    UninitialisedAllocator() = default;
    explicit UninitialisedAllocator(bool zero) : zeroed(zero) {}
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>& other) noexcept
        : zeroed(other.zeroed) {}
    T* allocate(std::size_t n) {
        void* memory = zeroed ? std::calloc(n, sizeof(T)) : std::malloc(n * sizeof(T));
        if (memory == nullptr) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U>
    bool operator==(const UninitialisedAllocator<U>&) const noexcept {
        return true;
    }
};

using PixelVector = std::vector<uint32_t, UninitialisedAllocator<uint32_t>>;

struct Surface {
    int width = 0;
    int height = 0;
    PixelVector pixels;
    // Rows the surface does not own (a window's framebuffer, which the
    // display then shows without a copy), or null for its own pixels.
    uint32_t* lent = nullptr;
    // The part of the surface written since the backend last took it
    // (empty when dirtyRight <= dirtyLeft). Lets a display upload only what
    // changed.
    int dirtyLeft = 0, dirtyTop = 0, dirtyRight = 0, dirtyBottom = 0;

    // Sizes the surface to w x h black pixels.
    void Resize(int w, int h);
    // Sizes the surface to w x h pixels of no set value, for a caller that
    // writes every one of them next.
    void ResizeForOverwrite(int w, int h);
    // A new size that keeps what the old one showed, top left; new parts are
    // black.
    void ResizeKeeping(int w, int h);
    // Takes the size a display now gives it (w x h, keeping what it showed
    // or all black) and marks all of it changed, so that the next present
    // shows all of it.
    void Refit(int w, int h, bool keep);
    // Moves the pixels into `memory` (width x height of them, rows packed),
    // which holds them from now on, until TakeBack or a new size.
    void LendTo(uint32_t* memory);
    // Moves the pixels back from the lent memory into pixels of its own.
    void TakeBack();
    uint32_t* Row(int y) {
        return (lent != nullptr ? lent : pixels.data()) +
               static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    const uint32_t* Row(int y) const {
        return (lent != nullptr ? lent : pixels.data()) +
               static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    // Records that the rectangle [left, right) x [top, bottom) was written.
    void Touch(int left, int top, int right, int bottom);
    bool Dirty() const { return dirtyRight > dirtyLeft && dirtyBottom > dirtyTop; }
    void ClearDirty() { dirtyLeft = dirtyTop = dirtyRight = dirtyBottom = 0; }
};

}  // namespace platform

#endif
