// One wl_shm buffer: XRGB8888 pixels in shared memory that the compositor
// reads, which are ours to write again once it released them.
#ifndef TOVIK_PLATFORM_WAYLAND_SHM_BUFFER_H
#define TOVIK_PLATFORM_WAYLAND_SHM_BUFFER_H

#include <wayland-client.h>

#include <cstdint>
#include <string>

#include "platform/backend/scaling.h"

namespace wayland {

class ShmBuffer {
public:
    ShmBuffer() = default;
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;
    ~ShmBuffer() { Release(); }

    // A buffer of width x height black pixels. False, and `error` says why,
    // when the memory cannot be had.
    bool Make(wl_shm* shm, int width, int height, std::string& error);
    void Release();

    wl_buffer* Buffer() const { return buffer_; }
    uint32_t* Row(int y) const {
        return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Attached and not yet given back by the compositor.
    bool Busy() const { return busy_; }
    void SetBusy() { busy_ = true; }

    // What changed on the screen since this buffer was last written: the
    // part to bring up to date before it is shown again.
    platform::PixelRect stale;
    void Stale(const platform::PixelRect& rect);

    // wl_buffer.release: the compositor is done with it.
    static void Released(void* data, wl_buffer* buffer);

private:
    wl_buffer* buffer_ = nullptr;
    uint32_t* pixels_ = nullptr;
    size_t bytes_ = 0;
    int width_ = 0, height_ = 0;
    bool busy_ = false;
};

}  // namespace wayland

#endif
