/*
 * Shares a block of pixel memory with the compositor and tracks whether the compositor still holds
 * it and which rectangle is out of date. Make drops the old buffer and builds a new one, and the
 * release event clears the busy mark. Stale widens the rectangle, which a successful Make empties.
 */
#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wayland {

namespace {

const wl_buffer_listener kBufferListener = {
    [](void* data, wl_buffer* buffer) { ShmBuffer::Released(data, buffer); }};

}  // namespace

void ShmBuffer::Released(void* data, wl_buffer*) {
    static_cast<ShmBuffer*>(data)->busy_ = false;
}

bool ShmBuffer::Make(wl_shm* shm, int width, int height, std::string& error) {
    Release();
    // Rows are packed at four bytes a pixel, as Row expects: 1920 x 1080 gives 7680 a row, 8294400
    // in all.
    const int stride = width * 4;
    bytes_ = static_cast<size_t>(stride) * static_cast<size_t>(height);
    int fd = memfd_create("tovik-screen", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
        error = std::string("cannot make shared memory for the screen: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    void* memory = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        error = std::string("cannot map shared memory for the screen: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    pixels_ = static_cast<uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and the mapping outlasts its descriptor.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer_, &kBufferListener, this);
    width_ = width;
    height_ = height;
    busy_ = false;
    // New memory is zero: black.
    stale = platform::PixelRect{};
    return true;
}

void ShmBuffer::Stale(const platform::PixelRect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    // An empty rectangle is replaced, since merging its zeros would stretch the result to 0, 0.
    if (stale.right <= stale.left || stale.bottom <= stale.top) {
        stale = rect;
        return;
    }
    stale.left = std::min(stale.left, rect.left);
    stale.top = std::min(stale.top, rect.top);
    stale.right = std::max(stale.right, rect.right);
    stale.bottom = std::max(stale.bottom, rect.bottom);
}

// Nulling the pointers lets Make and the destructor call this repeatedly without freeing twice.
void ShmBuffer::Release() {
    if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
    if (pixels_ != nullptr) munmap(pixels_, bytes_);
    buffer_ = nullptr;
    pixels_ = nullptr;
    bytes_ = 0;
    width_ = height_ = 0;
    busy_ = false;
}

}  // namespace wayland
