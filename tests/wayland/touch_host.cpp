// tovik-test-touchscreen: a Wayland compositor of the tests' own whose seat
// has a touchscreen and nothing else, for a real compositor nested in it
// (weston's wayland backend) to take its touch input from: no compositor
// the tests can run makes touch events without a touch device in the
// kernel. It offers what a nested compositor draws with (wl_compositor,
// wl_shm, xdg_wm_base) and keeps no pixels: each buffer is released as it
// is committed. Its socket is SOCKET in $XDG_RUNTIME_DIR; each toplevel is
// configured WIDTH x HEIGHT, full screen.
//
// Reads lines from standard input: "tap X Y" touches the newest toplevel
// that has a buffer at X, Y and lifts the finger again. It prints "ready"
// once the socket is there and after each line was sent ("no surface" when
// nothing was there to touch), and ends when its input ends.
#include <unistd.h>
#include <wayland-server.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "xdg-shell-server.h"

namespace {

struct Surface {
    wl_resource* resource = nullptr;
    wl_resource* toplevel = nullptr;  // its xdg_toplevel, once it has the role
    wl_resource* xdgSurface = nullptr;
    bool configured = false;
    bool mapped = false;  // committed with a buffer
    wl_resource* pending = nullptr;
    std::vector<wl_resource*> frames;
};

struct Host {
    wl_display* display = nullptr;
    int width = 0;
    int height = 0;
    std::vector<Surface*> surfaces;  // in the order they were made
    std::vector<wl_resource*> touches;
    std::vector<wl_resource*> seats;
    wl_event_source* frameTimer = nullptr;
};

Host host;

uint32_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// A new object of the client's with its requests; nullptr, the client told
// it is out of memory, when none could be made.
wl_resource* Make(wl_client* client, const wl_interface* interface, int version, uint32_t id,
                  const void* requests, void* data = nullptr,
                  wl_resource_destroy_func_t gone = nullptr) {
    wl_resource* made = wl_resource_create(client, interface, version, id);
    if (made == nullptr) {
        wl_client_post_no_memory(client);
        return nullptr;
    }
    wl_resource_set_implementation(made, requests, data, gone);
    return made;
}

void Destroy(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

// Requests this host has nothing to do for.
void Ignore(wl_client*, wl_resource*) {}
void IgnoreInt(wl_client*, wl_resource*, int32_t) {}
void IgnoreUint(wl_client*, wl_resource*, uint32_t) {}
void IgnoreString(wl_client*, wl_resource*, const char*) {}
void IgnoreObject(wl_client*, wl_resource*, wl_resource*) {}
void IgnoreRect(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}
void IgnoreSize(wl_client*, wl_resource*, int32_t, int32_t) {}

// wl_region: kept as nothing.
const struct wl_region_interface kRegion = {Destroy, IgnoreRect, IgnoreRect};

// wl_surface.
Surface* Of(wl_resource* resource) {
    return static_cast<Surface*>(wl_resource_get_user_data(resource));
}

void Attach(wl_client*, wl_resource* resource, wl_resource* buffer, int32_t, int32_t) {
    Of(resource)->pending = buffer;
}

void Frame(wl_client* client, wl_resource* resource, uint32_t id) {
    wl_resource* callback = Make(client, &wl_callback_interface, 1, id, nullptr);
    if (callback == nullptr) return;
    Of(resource)->frames.push_back(callback);
}

void Configure(Surface* surface) {
    wl_array states;
    wl_array_init(&states);
    for (uint32_t state : {XDG_TOPLEVEL_STATE_FULLSCREEN, XDG_TOPLEVEL_STATE_ACTIVATED}) {
        auto* slot = static_cast<uint32_t*>(wl_array_add(&states, sizeof state));
        *slot = state;
    }
    xdg_toplevel_send_configure(surface->toplevel, host.width, host.height, &states);
    wl_array_release(&states);
    xdg_surface_send_configure(surface->xdgSurface, wl_display_next_serial(host.display));
    surface->configured = true;
}

void Commit(wl_client*, wl_resource* resource) {
    Surface* surface = Of(resource);
    if (surface->toplevel != nullptr && surface->xdgSurface != nullptr && !surface->configured)
        Configure(surface);
    if (surface->pending != nullptr) {
        // Nothing is kept of the pixels: the buffer is the client's again.
        wl_buffer_send_release(surface->pending);
        surface->pending = nullptr;
        surface->mapped = true;
    }
}

const struct wl_surface_interface kSurface = {Destroy,      Attach,       IgnoreRect, Frame,
                                              IgnoreObject, IgnoreObject, Commit,     IgnoreInt,
                                              IgnoreInt,    IgnoreRect,   IgnoreSize};

// Frame callbacks still waiting go with their client; the role objects
// that may outlive the surface no longer point at it.
void FreeSurface(wl_resource* resource) {
    Surface* surface = Of(resource);
    if (surface->toplevel != nullptr) wl_resource_set_user_data(surface->toplevel, nullptr);
    if (surface->xdgSurface != nullptr) wl_resource_set_user_data(surface->xdgSurface, nullptr);
    std::erase(host.surfaces, surface);
    delete surface;
}

// wl_compositor.
void CreateSurface(wl_client* client, wl_resource* resource, uint32_t id) {
    auto* surface = new Surface;
    surface->resource = Make(client, &wl_surface_interface, wl_resource_get_version(resource), id,
                             &kSurface, surface, FreeSurface);
    if (surface->resource == nullptr) {
        delete surface;
        return;
    }
    host.surfaces.push_back(surface);
}

void CreateRegion(wl_client* client, wl_resource*, uint32_t id) {
    wl_resource* made = Make(client, &wl_region_interface, 1, id, &kRegion);
    if (made == nullptr) return;
}

const struct wl_compositor_interface kCompositor = {CreateSurface, CreateRegion};

// wl_shm: pools and buffers are names only; the pool's descriptor is
// closed at once, since nothing is read from it.
const struct wl_buffer_interface kBuffer = {Destroy};

void CreateBuffer(wl_client* client, wl_resource*, uint32_t id, int32_t, int32_t, int32_t, int32_t,
                  uint32_t) {
    wl_resource* made = Make(client, &wl_buffer_interface, 1, id, &kBuffer);
    if (made == nullptr) return;
}

const struct wl_shm_pool_interface kPool = {CreateBuffer, Destroy, IgnoreInt};

void CreatePool(wl_client* client, wl_resource*, uint32_t id, int32_t fd, int32_t) {
    close(fd);
    wl_resource* made = Make(client, &wl_shm_pool_interface, 1, id, &kPool);
    if (made == nullptr) return;
}

const struct wl_shm_interface kShm = {CreatePool};

// xdg_wm_base and its objects.
void SetFullscreen(wl_client*, wl_resource* resource, wl_resource*) {
    auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource));
    if (surface != nullptr && surface->configured) Configure(surface);
}

void IgnoreMove(wl_client*, wl_resource*, wl_resource*, uint32_t) {}
void IgnoreResize(wl_client*, wl_resource*, wl_resource*, uint32_t, uint32_t) {}
void IgnoreMenu(wl_client*, wl_resource*, wl_resource*, uint32_t, int32_t, int32_t) {}

const struct xdg_toplevel_interface kToplevel = {
    Destroy,    IgnoreObject, IgnoreString, IgnoreString, IgnoreMenu,    IgnoreMove, IgnoreResize,
    IgnoreSize, IgnoreSize,   Ignore,       Ignore,       SetFullscreen, Ignore,     Ignore};

void ToplevelGone(wl_resource* resource) {
    auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource));
    if (surface != nullptr) surface->toplevel = nullptr;
}

void GetToplevel(wl_client* client, wl_resource* resource, uint32_t id) {
    auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource));
    if (surface == nullptr) return;
    wl_resource* made = Make(client, &xdg_toplevel_interface, wl_resource_get_version(resource), id,
                             &kToplevel, surface, ToplevelGone);
    if (made == nullptr) return;
    surface->toplevel = made;
}

void GetPopup(wl_client*, wl_resource* resource, uint32_t id, wl_resource*, wl_resource*) {
    wl_resource_post_error(resource, 0, "popups are not offered (object %u)", id);
}

const struct xdg_surface_interface kXdgSurface = {Destroy, GetToplevel, GetPopup, IgnoreRect,
                                                  IgnoreUint};

const struct xdg_positioner_interface kPositioner = {Destroy,    IgnoreSize, IgnoreRect, IgnoreUint,
                                                     IgnoreUint, IgnoreUint, IgnoreSize, Ignore,
                                                     IgnoreSize, IgnoreUint};

void CreatePositioner(wl_client* client, wl_resource* resource, uint32_t id) {
    wl_resource* made = Make(client, &xdg_positioner_interface, wl_resource_get_version(resource),
                             id, &kPositioner);
    if (made == nullptr) return;
}

void GetXdgSurface(wl_client* client, wl_resource* resource, uint32_t id, wl_resource* of) {
    Surface* surface = Of(of);
    surface->xdgSurface = Make(client, &xdg_surface_interface, wl_resource_get_version(resource),
                               id, &kXdgSurface, surface, [](wl_resource* gone) {
                                   auto* owner =
                                       static_cast<Surface*>(wl_resource_get_user_data(gone));
                                   if (owner != nullptr) owner->xdgSurface = nullptr;
                               });
}

const struct xdg_wm_base_interface kWmBase = {Destroy, CreatePositioner, GetXdgSurface, IgnoreUint};

// wl_seat: a touchscreen; a pointer or keyboard asked for anyway is an
// object that never sends anything.
void ForgetTouch(wl_resource* resource) {
    std::erase(host.touches, resource);
}

void Release(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}
const struct wl_touch_interface kTouch = {Release};
const struct wl_pointer_interface kPointer = {
    [](wl_client*, wl_resource*, uint32_t, wl_resource*, int32_t, int32_t) {}, Release};
const struct wl_keyboard_interface kKeyboard = {Release};

void GetTouch(wl_client* client, wl_resource* resource, uint32_t id) {
    wl_resource* made = Make(client, &wl_touch_interface, wl_resource_get_version(resource), id,
                             &kTouch, nullptr, ForgetTouch);
    if (made == nullptr) return;
    host.touches.push_back(made);
}

void GetPointer(wl_client* client, wl_resource* resource, uint32_t id) {
    Make(client, &wl_pointer_interface, wl_resource_get_version(resource), id, &kPointer);
}

void GetKeyboard(wl_client* client, wl_resource* resource, uint32_t id) {
    Make(client, &wl_keyboard_interface, wl_resource_get_version(resource), id, &kKeyboard);
}

const struct wl_seat_interface kSeat = {GetPointer, GetKeyboard, GetTouch, Release};

// The globals: each with its requests.
struct Global {
    const wl_interface* interface;
    int version;
    const void* implementation;
};

void Bind(wl_client* client, void* data, uint32_t version, uint32_t id) {
    const auto* global = static_cast<const Global*>(data);
    const bool seat = global->interface == &wl_seat_interface;
    wl_resource* made = Make(client, global->interface, static_cast<int>(version), id,
                             global->implementation, nullptr,
                             seat ? [](wl_resource* gone) { std::erase(host.seats, gone); }
                                  : wl_resource_destroy_func_t{nullptr});
    if (made == nullptr) return;
    if (seat) host.seats.push_back(made);
    if (global->interface == &wl_shm_interface) {
        wl_shm_send_format(made, WL_SHM_FORMAT_ARGB8888);
        wl_shm_send_format(made, WL_SHM_FORMAT_XRGB8888);
    } else if (global->interface == &wl_seat_interface) {
        wl_seat_send_capabilities(made, WL_SEAT_CAPABILITY_TOUCH);
        if (version >= WL_SEAT_NAME_SINCE_VERSION) wl_seat_send_name(made, "touchscreen");
    }
}

const Global kGlobals[] = {{&wl_compositor_interface, 4, &kCompositor},
                           {&wl_shm_interface, 1, &kShm},
                           {&xdg_wm_base_interface, 1, &kWmBase},
                           {&wl_seat_interface, 5, &kSeat}};

// Every frame asked for is done at a steady 60 a second, as a display's
// refresh would be.
int FrameTick(void*) {
    const uint32_t now = Now();
    for (Surface* surface : host.surfaces) {
        for (wl_resource* callback : surface->frames) {
            wl_callback_send_done(callback, now);
            wl_resource_destroy(callback);
        }
        surface->frames.clear();
    }
    wl_event_source_timer_update(host.frameTimer, 16);
    return 0;
}

// The touch resources of the client that owns `surface`.
std::vector<wl_resource*> TouchesOf(wl_resource* surface) {
    std::vector<wl_resource*> found;
    for (wl_resource* touch : host.touches)
        if (wl_resource_get_client(touch) == wl_resource_get_client(surface))
            found.push_back(touch);
    return found;
}

bool Tap(int x, int y) {
    Surface* target = nullptr;
    for (Surface* surface : host.surfaces)
        if (surface->toplevel != nullptr && surface->mapped) target = surface;
    if (target == nullptr) return false;
    const std::vector<wl_resource*> touches = TouchesOf(target->resource);
    if (touches.empty()) return false;
    for (wl_resource* touch : touches) {
        wl_touch_send_down(touch, wl_display_next_serial(host.display), Now(), target->resource, 0,
                           wl_fixed_from_int(x), wl_fixed_from_int(y));
        wl_touch_send_frame(touch);
    }
    wl_display_flush_clients(host.display);
    for (wl_resource* touch : touches) {
        wl_touch_send_up(touch, wl_display_next_serial(host.display), Now(), 0);
        wl_touch_send_frame(touch);
    }
    return true;
}

int ReadCommand(int fd, uint32_t, void*) {
    static std::string buffered;
    char chunk[256];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) {
        wl_display_terminate(host.display);
        return 0;
    }
    buffered.append(chunk, static_cast<size_t>(got));
    for (size_t end; (end = buffered.find('\n')) != std::string::npos;) {
        std::istringstream line(buffered.substr(0, end));
        buffered.erase(0, end + 1);
        std::string word;
        int x = 0, y = 0;
        if (line >> word && word == "replug") {
            for (wl_resource* seat : host.seats) {
                wl_seat_send_capabilities(seat, 0);
                wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_TOUCH);
            }
            std::puts("ready");
        } else if (word == "tap" && line >> x >> y) {
            std::puts(Tap(x, y) ? "ready" : "no surface");
        } else {
            std::puts("unknown command");
        }
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tovik-test-touchscreen SOCKET WIDTH HEIGHT\n");
        return 2;
    }
    host.width = std::atoi(argv[2]);
    host.height = std::atoi(argv[3]);
    host.display = wl_display_create();
    if (host.display == nullptr || wl_display_add_socket(host.display, argv[1]) != 0) {
        std::fprintf(stderr, "tovik-test-touchscreen: cannot listen on %s in $XDG_RUNTIME_DIR\n",
                     argv[1]);
        return 1;
    }
    for (const Global& global : kGlobals)
        wl_global_create(host.display, global.interface, global.version,
                         const_cast<Global*>(&global), Bind);
    wl_event_loop* loop = wl_display_get_event_loop(host.display);
    host.frameTimer = wl_event_loop_add_timer(loop, FrameTick, nullptr);
    wl_event_source_timer_update(host.frameTimer, 16);
    wl_event_loop_add_fd(loop, STDIN_FILENO, WL_EVENT_READABLE, ReadCommand, nullptr);
    std::puts("ready");
    std::fflush(stdout);
    wl_display_run(host.display);
    wl_display_destroy_clients(host.display);
    wl_display_destroy(host.display);
    return 0;
}
