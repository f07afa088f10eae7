// tovik-test-touchscreen: a Wayland compositor of the tests' own whose seat
// has a touchscreen and nothing else, for a real compositor nested in it
// (weston's wayland backend) to take its touch input from: no compositor
// the tests can run makes touch events without a touch device in the
// kernel. It offers what a nested compositor draws with (wl_compositor,
// wl_shm, xdg_wm_base) and keeps no pixels: each buffer is released as
// soon as it is committed. Its socket is SOCKET in $XDG_RUNTIME_DIR; each toplevel is
// configured WIDTH x HEIGHT, full screen.
//
// Reads lines from standard input: "tap X Y" touches the newest toplevel
// that has a buffer at X, Y and lifts the finger again; "replug" takes the
// touchscreen off the seat and puts it back. It prints "ready" once the
// socket is there and after each line was done ("no surface" when nothing
// was there to touch), and ends when its input ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/wayland/test_compositor.h"
#include "xdg-shell-server.h"

namespace {

using testhost::Destroy;
using testhost::Ignore;
using testhost::IgnoreObject;
using testhost::IgnoreRect;
using testhost::IgnoreSize;
using testhost::IgnoreString;
using testhost::IgnoreUint;
using testhost::Make;
using testhost::Surface;

int width = 0;
int height = 0;
std::vector<wl_resource*> touches;
std::vector<wl_resource*> seats;

wl_display* Display() {
    return testhost::TheHost().display;
}

// xdg_wm_base and its objects.
void Configure(Surface& surface) {
    wl_array states;
    wl_array_init(&states);
    for (uint32_t state : {XDG_TOPLEVEL_STATE_FULLSCREEN, XDG_TOPLEVEL_STATE_ACTIVATED}) {
        auto* slot = static_cast<uint32_t*>(wl_array_add(&states, sizeof state));
        *slot = state;
    }
    xdg_toplevel_send_configure(surface.role, width, height, &states);
    wl_array_release(&states);
    xdg_surface_send_configure(surface.xdgSurface, wl_display_next_serial(Display()));
    surface.configured = true;
}

void Committing(Surface& surface) {
    if (surface.role != nullptr && surface.xdgSurface != nullptr && !surface.configured)
        Configure(surface);
}

void SetFullscreen(wl_client*, wl_resource* resource, wl_resource*) {
    auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource));
    if (surface != nullptr && surface->configured) Configure(*surface);
}

void IgnoreMove(wl_client*, wl_resource*, wl_resource*, uint32_t) {}
void IgnoreResize(wl_client*, wl_resource*, wl_resource*, uint32_t, uint32_t) {}
void IgnoreMenu(wl_client*, wl_resource*, wl_resource*, uint32_t, int32_t, int32_t) {}

const struct xdg_toplevel_interface kToplevel = {
    Destroy,    IgnoreObject, IgnoreString, IgnoreString, IgnoreMenu,    IgnoreMove, IgnoreResize,
    IgnoreSize, IgnoreSize,   Ignore,       Ignore,       SetFullscreen, Ignore,     Ignore};

void ToplevelGone(wl_resource* resource) {
    auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource));
    if (surface != nullptr) surface->role = nullptr;
}

void GetToplevel(wl_client* client, wl_resource* resource, uint32_t id) {
    auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource));
    if (surface == nullptr) return;
    wl_resource* made = Make(client, &xdg_toplevel_interface, wl_resource_get_version(resource), id,
                             &kToplevel, surface, ToplevelGone);
    if (made == nullptr) return;
    surface->role = made;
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
    Make(client, &xdg_positioner_interface, wl_resource_get_version(resource), id, &kPositioner);
}

void GetXdgSurface(wl_client* client, wl_resource* resource, uint32_t id, wl_resource* of) {
    Surface* surface = testhost::Of(of);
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
void Release(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}
const struct wl_touch_interface kTouch = {Release};
const struct wl_pointer_interface kPointer = {
    [](wl_client*, wl_resource*, uint32_t, wl_resource*, int32_t, int32_t) {}, Release};
const struct wl_keyboard_interface kKeyboard = {Release};

void GetTouch(wl_client* client, wl_resource* resource, uint32_t id) {
    wl_resource* made =
        Make(client, &wl_touch_interface, wl_resource_get_version(resource), id, &kTouch, nullptr,
             [](wl_resource* gone) { std::erase(touches, gone); });
    if (made == nullptr) return;
    touches.push_back(made);
}

void GetPointer(wl_client* client, wl_resource* resource, uint32_t id) {
    Make(client, &wl_pointer_interface, wl_resource_get_version(resource), id, &kPointer);
}

void GetKeyboard(wl_client* client, wl_resource* resource, uint32_t id) {
    Make(client, &wl_keyboard_interface, wl_resource_get_version(resource), id, &kKeyboard);
}

const struct wl_seat_interface kSeat = {GetPointer, GetKeyboard, GetTouch, Release};

void SeatBound(wl_resource* made, uint32_t version) {
    seats.push_back(made);
    wl_seat_send_capabilities(made, WL_SEAT_CAPABILITY_TOUCH);
    if (version >= WL_SEAT_NAME_SINCE_VERSION) wl_seat_send_name(made, "touchscreen");
}

const testhost::Global kWmBaseGlobal = {&xdg_wm_base_interface, 1, &kWmBase};
const testhost::Global kSeatGlobal = {&wl_seat_interface, 5, &kSeat, SeatBound,
                                      [](wl_resource* gone) { std::erase(seats, gone); }};

bool Tap(int x, int y) {
    Surface* target = nullptr;
    for (Surface* surface : testhost::TheHost().surfaces)
        if (surface->role != nullptr && surface->mapped) target = surface;
    if (target == nullptr) return false;
    const std::vector<wl_resource*> fingers = testhost::OfClient(touches, target->resource);
    if (fingers.empty()) return false;
    for (wl_resource* touch : fingers) {
        wl_touch_send_down(touch, wl_display_next_serial(Display()), testhost::Now(),
                           target->resource, 0, wl_fixed_from_int(x), wl_fixed_from_int(y));
        wl_touch_send_frame(touch);
    }
    wl_display_flush_clients(Display());
    for (wl_resource* touch : fingers) {
        wl_touch_send_up(touch, wl_display_next_serial(Display()), testhost::Now(), 0);
        wl_touch_send_frame(touch);
    }
    return true;
}

bool Command(const std::string& word, std::istringstream& rest) {
    int x = 0, y = 0;
    if (word == "replug") {
        for (wl_resource* seat : seats) {
            wl_seat_send_capabilities(seat, 0);
            wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_TOUCH);
        }
        std::puts("ready");
    } else if (word == "tap" && rest >> x >> y) {
        std::puts(Tap(x, y) ? "ready" : "no surface");
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tovik-test-touchscreen SOCKET WIDTH HEIGHT\n");
        return 2;
    }
    width = std::atoi(argv[2]);
    height = std::atoi(argv[3]);
    testhost::TheHost().committing = Committing;
    testhost::TheHost().command = Command;
    if (!testhost::Listen(
            "tovik-test-touchscreen", argv[1],
            {&testhost::kCompositorGlobal, &testhost::kShmGlobal, &kWmBaseGlobal, &kSeatGlobal}))
        return 1;
    return testhost::Serve();
}
