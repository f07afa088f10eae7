// tovik-test-window: an ordinary window (xdg_toplevel) for the Wayland
// tests, WIDTH x HEIGHT pixels of one colour, RRGGBB, that says on standard
// output what reaches it: "key CODE" for each key pressed (evdev codes),
// "button" for each pointer button pressed. It prints "ready" once the compositor showed it, and
// runs until the compositor closes it or goes.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xdg-shell-client.h"

namespace {

// The state that the listeners and main share. Global fills in compositor, shm, wmBase and seat
// during main's first roundtrip, Capabilities adds the devices once the seat's events arrive, and
// configured and closed end main's two dispatch loops. Handlers run inside main's dispatch calls,
// on its thread, so nothing here needs a lock.
wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
xdg_wm_base* wmBase = nullptr;
wl_seat* seat = nullptr;
wl_keyboard* keyboard = nullptr;
wl_pointer* pointer = nullptr;
bool configured = false;
bool closed = false;

// `code` is printed only for "key"; any other word goes out alone.
void Say(const char* what, unsigned code = 0) {
    if (std::strcmp(what, "key") == 0)
        std::printf("key %u\n", code);
    else
        std::printf("%s\n", what);
    // Standard output into a pipe is block buffered, so without this a test waiting for a line
    // would not get it while the window runs.
    std::fflush(stdout);
}

// The keyboard: keys pressed; the rest is nothing to the test.
void Keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    // The descriptor belongs to the client once received; left open, one would leak with each
    // keymap.
    close(fd);
}
void Enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void Leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void Key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) Say("key", key);
}
void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void Repeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboard = {Keymap, Enter, Leave, Key, Modifiers, Repeat};

// The pointer: buttons pressed.
void PointerEnter(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void Motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void Button(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) Say("button");
}
void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
// The empty slots are events added after version 1 of wl_pointer. The seat is bound at version 1
// and its pointer inherits that, so they never arrive; libwayland aborts on an event whose handler
// is null.
const wl_pointer_listener kPointer = {PointerEnter, PointerLeave, Motion,  Button,  Axis,
                                      nullptr,      nullptr,      nullptr, nullptr, nullptr};

void Capabilities(void*, wl_seat* of, uint32_t capabilities) {
    // A seat may announce its capabilities again. The null checks here and below keep one object
    // per device, as a second would print each press twice.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && keyboard == nullptr) {
        keyboard = wl_seat_get_keyboard(of);
        wl_keyboard_add_listener(keyboard, &kKeyboard, nullptr);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && pointer == nullptr) {
        pointer = wl_seat_get_pointer(of);
        wl_pointer_add_listener(pointer, &kPointer, nullptr);
    }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat = {Capabilities, SeatName};

void Ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBase = {Ping};

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        wmBase =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(wmBase, &kWmBase, nullptr);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr) {
        // Version 1 limits the seat and its devices to the events the listeners above handle.
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        wl_seat_add_listener(seat, &kSeat, nullptr);
    }
}
void GlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemoved};

void SurfaceConfigure(void*, xdg_surface* surface, uint32_t serial) {
    // The acknowledgement has to come before the commit that carries the first buffer, which main
    // makes only once `configured` is set.
    xdg_surface_ack_configure(surface, serial);
    configured = true;
}
const xdg_surface_listener kXdgSurface = {SurfaceConfigure};

// The size the compositor suggests is passed over: the window keeps the one from the command line.
void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void ToplevelClose(void*, xdg_toplevel*) {
    closed = true;
}
const xdg_toplevel_listener kToplevel = {ToplevelConfigure, ToplevelClose, nullptr, nullptr};

// A buffer of one colour in shared memory.
wl_buffer* Paint(int width, int height, uint32_t colour) {
    // Four bytes a pixel and no padding: 200 x 100 gives a stride of 800 and a size of 80000.
    const int stride = width * 4;
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    const int fd = memfd_create("tovik-test-window", MFD_CLOEXEC);
    // A new memfd is empty, and writing to mapped pages past its end would raise SIGBUS, so it is
    // sized before it is mapped.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) return nullptr;
    auto* pixels = static_cast<uint32_t*>(data);
    for (size_t i = 0; i < size / 4; ++i) pixels[i] = colour;
    // This drops only our view; the pixels stay in the memfd that the pool shares.
    munmap(data, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
    // request was made, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tovik-test-window WIDTH HEIGHT RRGGBB\n");
        return 2;
    }
    // atoi gives 0 for text that is no number, which the size check below turns away.
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const auto colour = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tovik-test-window: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, nullptr);
    // The globals are announced before the roundtrip's reply, so all of them have been through
    // Global when it returns.
    wl_display_roundtrip(display);
    // A seat is not required: without one the window shows but reports no input.
    if (compositor == nullptr || shm == nullptr || wmBase == nullptr || width <= 0 || height <= 0) {
        std::fprintf(stderr, "tovik-test-window: no windows on this compositor, or no size\n");
        return 1;
    }
    wl_surface* surface = wl_compositor_create_surface(compositor);
    xdg_surface* role = xdg_wm_base_get_xdg_surface(wmBase, surface);
    xdg_surface_add_listener(role, &kXdgSurface, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(role);
    xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
    xdg_toplevel_set_app_id(toplevel, "tovik-test-window");
    xdg_toplevel_set_title(toplevel, "tovik-test-window");
    // This commit has no buffer on purpose: it asks for the first configure, and attaching a
    // buffer before that is a protocol error.
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    wl_buffer* buffer = Paint(width, height, colour);
    if (buffer == nullptr) {
        std::fprintf(stderr, "tovik-test-window: no shared memory\n");
        return 1;
    }
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    wl_surface_commit(surface);
    // The reply comes after the compositor has processed the commit above, so "ready" is not
    // printed ahead of that.
    wl_display_roundtrip(display);
    Say("ready");
    // Dispatch blocks until events come and returns -1 once the connection is lost, so a close
    // request and a vanished compositor both end in exit code 0.
    while (!closed && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
