// The floor of a Wayland screen: the simplest wl_shm client that does the
// saver's work. One surface over the first output (a layer-shell overlay
// where the compositor offers it, else a full-screen xdg_toplevel), two
// shared-memory buffers, and a square sprite of SPRITE_SIDE pixels (a
// picture inside a black margin of 12, as tovik-import gives a step of 4).
// Every DELAY_MS the sprite moves 4 pixels on each axis, bouncing off the
// edges; it is then blitted at its new place into a buffer the compositor
// gave back (the buffer's own last one cleared first), the old and the new
// rectangles are damaged, and the surface committed with a frame callback.
// As the saver does, a tick whose commit would come before the compositor
// showed the last one (no frame callback yet) is committed when the
// callback comes. It runs until it is killed. With "background" it lies on
// the background layer instead, below the windows, with an empty input
// region, as a wallpaper does.
//
// Usage: tovik-wayland-reference SPRITE_SIDE DELAY_MS [background]
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace {

// These stay null until the registry announces the matching global, so null later means the
// compositor does not offer it.
wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
wl_output* output = nullptr;
xdg_wm_base* wmBase = nullptr;
zwlr_layer_shell_v1* layerShell = nullptr;
// The surface's size as the compositor's configure events give it. Strides, buffer sizes and the
// bounce limits all derive from it.
int width = 0, height = 0;
// Set once a configure has been acknowledged. Both shells forbid attaching a buffer before that,
// so main waits on it.
bool configured = false;

// Runs once per announced global and binds those whose interface name matches. The compositor is
// bound at version 4 because wl_surface_damage_buffer needs it. The null test on output keeps the
// first one when several displays are announced.
void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto bind = [&](const wl_interface* kind, uint32_t version) {
        return wl_registry_bind(registry, name, kind, version);
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    else if (std::strcmp(interface, wl_output_interface.name) == 0 && output == nullptr)
        output = static_cast<wl_output*>(bind(&wl_output_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
        layerShell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 1));
}
// Does nothing, but must exist: libwayland calls through the listener table for every event it
// receives.
void GlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemoved};

// The size is taken as it comes, since main requests none of its own.
void LayerConfigure(void*, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t w, uint32_t h) {
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    configured = true;
}
void LayerClosed(void*, zwlr_layer_surface_v1*) {
    std::exit(0);
}
const zwlr_layer_surface_v1_listener kLayer = {LayerConfigure, LayerClosed};

void Ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBase = {Ping};
// A zero size leaves the choice to the client, so the last known size is kept. This event does not
// set configured; the xdg_surface configure that closes the sequence does.
void ToplevelConfigure(void*, xdg_toplevel*, int32_t w, int32_t h, wl_array*) {
    if (w > 0 && h > 0) width = w, height = h;
}
void ToplevelClose(void*, xdg_toplevel*) {
    std::exit(0);
}
// The two null entries belong to events of later protocol versions, which an object bound at
// version 1 is never sent.
const xdg_toplevel_listener kToplevel = {ToplevelConfigure, ToplevelClose, nullptr, nullptr};
void SurfaceConfigure(void*, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    configured = true;
}
const xdg_surface_listener kXdgSurface = {SurfaceConfigure};

// One of the two frames. busy holds from commit until the compositor's release, and the pixels
// must not be written meanwhile. A negative lastX means nothing has been drawn in it yet.
struct Buffer {
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    bool busy = false;
    int lastX = -1, lastY = -1;
};
// data is the Buffer registered with the listener, so the array in main must outlive the event
// dispatching.
void Release(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->busy = false;
}
const wl_buffer_listener kBuffer = {Release};

bool frameAwaited = false;
void FrameDone(void*, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    frameAwaited = false;
}
const wl_callback_listener kFrame = {FrameDone};

// The sprite's rows clipped to the buffer: from `sprite` (side x side), or
// black where `sprite` is null.
void Blit(Buffer& buffer, int x, int y, int side, const uint32_t* sprite) {
    for (int row = std::max(0, y); row < std::min(height, y + side); ++row) {
        const int left = std::max(0, x), right = std::min(width, x + side);
        if (right <= left) return;
        uint32_t* to = buffer.pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
        if (sprite == nullptr) {
            std::fill(to + left, to + right, 0u);
        } else {
            const uint32_t* from =
                sprite + static_cast<size_t>(row - y) * static_cast<size_t>(side) + (left - x);
            std::copy(from, from + (right - left), to + left);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool background = argc == 4 && std::strcmp(argv[3], "background") == 0;
    if (argc != 3 && !background) {
        std::fprintf(stderr, "usage: tovik-wayland-reference SPRITE_SIDE DELAY_MS [background]\n");
        return 2;
    }
    const int side = std::atoi(argv[1]);
    const int delay = std::atoi(argv[2]);
    if (side < 1 || delay < 1) return 2;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tovik-wayland-reference: no Wayland display\n");
        return 2;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, nullptr);
    wl_display_roundtrip(display);
    if (compositor == nullptr || shm == nullptr || output == nullptr) return 2;
    wl_surface* surface = wl_compositor_create_surface(compositor);
    if (layerShell != nullptr) {
        auto* layer = zwlr_layer_shell_v1_get_layer_surface(
            layerShell, surface, output,
            background ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
            "reference");
        if (background) {
            wl_region* nothing = wl_compositor_create_region(compositor);
            wl_surface_set_input_region(surface, nothing);
            wl_region_destroy(nothing);
        }
        zwlr_layer_surface_v1_add_listener(layer, &kLayer, nullptr);
        zwlr_layer_surface_v1_set_anchor(layer, 15);
        zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    } else {
        xdg_wm_base_add_listener(wmBase, &kWmBase, nullptr);
        auto* xdg = xdg_wm_base_get_xdg_surface(wmBase, surface);
        xdg_surface_add_listener(xdg, &kXdgSurface, nullptr);
        auto* toplevel = xdg_surface_get_toplevel(xdg);
        xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
        xdg_toplevel_set_fullscreen(toplevel, output);
    }
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    if (width < side || height < side) return 2;
    // A picture inside a black margin of 12 pixels, which covers the last
    // place's trailing edge as the saver's frames do.
    const int margin = std::min(12, side / 4);
    std::vector<uint32_t> sprite(static_cast<size_t>(side) * static_cast<size_t>(side), 0u);
    for (int y = margin; y < side - margin; ++y)
        for (int x = margin; x < side - margin; ++x)
            sprite[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(((x * 255 / side) << 16) | ((y * 255 / side) << 8) | 0x40);
    const int stride = width * 4;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    Buffer buffers[2];
    int fd = memfd_create("reference", MFD_CLOEXEC);
    if (ftruncate(fd, static_cast<off_t>(bytes * 2)) != 0) return 2;
    auto* memory =
        static_cast<uint32_t*>(mmap(nullptr, bytes * 2, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes * 2));
    for (int i = 0; i < 2; ++i) {
        buffers[i].pixels = memory + static_cast<size_t>(i) * bytes / 4;
        buffers[i].buffer =
            wl_shm_pool_create_buffer(pool, static_cast<int32_t>(static_cast<size_t>(i) * bytes),
                                      width, height, stride, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffers[i].buffer, &kBuffer, &buffers[i]);
    }
    int x = (width - side) / 2, y = (height - side) / 2, dx = 4, dy = 4;
    int shownX = -1, shownY = -1;  // where the last commit showed it
    bool moved = true;             // a tick not yet committed
    auto tick = std::chrono::steady_clock::now();
    for (;;) {
        Buffer* free = buffers[0].busy ? (buffers[1].busy ? nullptr : &buffers[1]) : &buffers[0];
        if (moved && !frameAwaited && free != nullptr) {
            if (free->lastX >= 0) Blit(*free, free->lastX, free->lastY, side, nullptr);
            Blit(*free, x, y, side, sprite.data());
            wl_surface_attach(surface, free->buffer, 0, 0);
            if (shownX < 0) {
                wl_surface_damage_buffer(surface, 0, 0, width, height);
            } else {
                wl_surface_damage_buffer(surface, shownX, shownY, side, side);
                wl_surface_damage_buffer(surface, x, y, side, side);
            }
            wl_callback_add_listener(wl_surface_frame(surface), &kFrame, nullptr);
            frameAwaited = true;
            wl_surface_commit(surface);
            free->busy = true;
            free->lastX = shownX = x;
            free->lastY = shownY = y;
            moved = false;
        }
        wl_display_flush(display);
        // Waits for the next tick, reading the compositor's messages (a
        // frame callback, a buffer back) meanwhile.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        tick + std::chrono::milliseconds(delay) - std::chrono::steady_clock::now())
                        .count();
        if (left > 0) {
            pollfd fds{wl_display_get_fd(display), POLLIN, 0};
            if (poll(&fds, 1, static_cast<int>(left)) > 0) {
                if (wl_display_dispatch(display) < 0) return 0;
                continue;
            }
            continue;
        }
        tick += std::chrono::milliseconds(delay);
        x += dx;
        y += dy;
        if (x < 0 || x + side > width) dx = -dx, x += 2 * dx;
        if (y < 0 || y + side > height) dy = -dy, y += 2 * dy;
        moved = true;
    }
}
