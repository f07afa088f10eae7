// tovik-test-outputs: a Wayland compositor of the tests' own whose outputs
// a test can take away while a client covers them with layer surfaces
// (wlr-layer-shell), in each of the orders in which compositors tell it
// (the surfaces closed and the output's global removed in one message, or
// either some time before the other), and whose keyboard a test moves
// between those surfaces and away from them, and whose outputs change mode
// and scale, or come. It offers wl_compositor,
// wl_shm, zwlr_layer_shell_v1, a seat with a keyboard that has no keymap
// (keys are evdev codes) and one wl_output for each WIDTHxHEIGHT, side by
// side; its socket is SOCKET in $XDG_RUNTIME_DIR. With --no-seat it offers
// no seat: exactly what a layer-shell wallpaper needs, as the compositor of
// its own that a locker runs its background on (swaylock-plugin) offers.
//
// Reads lines from standard input:
//   "look N"        prints what output N's newest layer surface shows: "lit"
//                   (a pixel that is not black), "black", or "nothing" (no
//                   layer surface there has a buffer);
//   "size N"        prints the size of that surface's last buffer and its
//                   buffer scale, "WIDTHxHEIGHT@SCALE", or "nothing";
//   "sprite N"      prints the size of the box around that buffer's pixels
//                   that are not black, "WIDTHxHEIGHT" ("0x0": none);
//   "role N"        prints that surface's layer, keyboard interactivity and
//                   input region: "background none empty", "overlay
//                   exclusive all"...;
//   "plug WIDTHxHEIGHT"
//                   adds an output of that mode, right of the others;
//   "rescale N WIDTHxHEIGHT SCALE HOW"
//                   gives output N that mode and scale; its layer surfaces
//                   are configured at the new size in surface coordinates
//                   (the mode over the scale) when that changed, HOW being
//                   "output-first" or "configure-first" (which of the two
//                   the clients hear first, the other a fifth of a second
//                   later);
//   "unplug N HOW"  takes output N away, HOW being "together",
//                   "closed-first" or "removed-first" (the other step a
//                   fifth of a second later);
//   "focus N"       moves the keyboard to output N's newest layer surface
//                   (leaving the one it was on in the same message), or for
//                   0 away from every surface;
//   "key CODE"      presses and releases the key of evdev code CODE on the
//                   surface that has the keyboard;
//   "keyboard 0|1"  takes the keyboard from the seat, or gives it back;
//   "keyboards 0"   prints how many keyboard objects the clients hold.
// It prints "ready" once the socket is there and after each line was done,
// and ends when its input ends.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/wayland/test_compositor.h"
#include "wlr-layer-shell-unstable-v1-server.h"

namespace {

using testhost::Destroy;
using testhost::IgnoreInt;
using testhost::IgnoreObject;
using testhost::IgnoreRect;
using testhost::IgnoreUint;
using testhost::Make;
using testhost::Surface;

struct Output {
    int place = 0;
    int x = 0;
    int width = 0;  // the mode, in pixels
    int height = 0;
    int scale = 1;
    wl_global* global = nullptr;
    std::vector<wl_resource*> bound;  // the clients' objects for it
};

std::vector<std::unique_ptr<Output>> outputs;

wl_display* Display() {
    return testhost::TheHost().display;
}

// wl_output: what it is, told once on binding; released by the client.
const struct wl_output_interface kOutput = {Destroy};

// Its mode and scale, and the done that ends them.
void Describe(const Output& output, wl_resource* to) {
    wl_output_send_mode(to, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, output.width,
                        output.height, 60000);
    const int version = wl_resource_get_version(to);
    if (version >= WL_OUTPUT_SCALE_SINCE_VERSION) wl_output_send_scale(to, output.scale);
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(to);
}

void BindOutput(wl_client* client, void* data, uint32_t version, uint32_t id) {
    auto* output = static_cast<Output*>(data);
    wl_resource* made = Make(client, &wl_output_interface, static_cast<int>(version), id, &kOutput,
                             output, [](wl_resource* gone) {
                                 auto* owner =
                                     static_cast<Output*>(wl_resource_get_user_data(gone));
                                 std::erase(owner->bound, gone);
                             });
    if (made == nullptr) return;
    output->bound.push_back(made);
    wl_output_send_geometry(made, output->x, 0, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "tovik", "test",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    Describe(*output, made);
}

// Which output a client's wl_output stands for; the first for none.
Output* Named(wl_resource* resource) {
    if (resource == nullptr) return outputs.front().get();
    return static_cast<Output*>(wl_resource_get_user_data(resource));
}

// zwlr_layer_shell_v1 and its surfaces: each configured at its output's
// size in surface coordinates on its first commit.
void Configure(const Surface& surface, const Output& output) {
    zwlr_layer_surface_v1_send_configure(surface.role, wl_display_next_serial(Display()),
                                         static_cast<uint32_t>(output.width / output.scale),
                                         static_cast<uint32_t>(output.height / output.scale));
}

void Committing(Surface& surface) {
    if (surface.role == nullptr || surface.configured) return;
    Configure(surface, *outputs[static_cast<size_t>(surface.place)]);
    surface.configured = true;
}

void IgnoreSize(wl_client*, wl_resource*, uint32_t, uint32_t) {}

// What a layer surface asked to be: its layer and keyboard interactivity.
struct Role {
    uint32_t layer = 0;
    uint32_t keyboard = 0;
};
std::map<const Surface*, Role> roles;

void SetKeyboard(wl_client*, wl_resource* resource, uint32_t keyboard) {
    if (auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource)))
        roles[surface].keyboard = keyboard;
}

void SetLayer(wl_client*, wl_resource* resource, uint32_t layer) {
    if (auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource)))
        roles[surface].layer = layer;
}

const struct zwlr_layer_surface_v1_interface kLayerSurface = {IgnoreSize, IgnoreUint,  IgnoreInt,
                                                              IgnoreRect, SetKeyboard, IgnoreObject,
                                                              IgnoreUint, Destroy,     SetLayer};

void DescribeRole(const Surface& surface) {
    static constexpr const char* kLayers[] = {"background", "bottom", "top", "overlay"};
    static constexpr const char* kKeyboards[] = {"none", "exclusive", "on-demand"};
    const Role role = roles[&surface];
    std::printf("%s %s %s\n", role.layer < 4 ? kLayers[role.layer] : "?",
                role.keyboard < 3 ? kKeyboards[role.keyboard] : "?",
                surface.inputEmpty ? "empty" : "all");
}

void GetLayerSurface(wl_client* client, wl_resource* resource, uint32_t id, wl_resource* of,
                     wl_resource* on, uint32_t layer, const char*) {
    Surface* surface = testhost::Of(of);
    Output* output = Named(on);
    wl_resource* made =
        Make(client, &zwlr_layer_surface_v1_interface, wl_resource_get_version(resource), id,
             &kLayerSurface, surface, [](wl_resource* gone) {
                 auto* owner = static_cast<Surface*>(wl_resource_get_user_data(gone));
                 if (owner != nullptr) owner->role = nullptr;
             });
    if (made == nullptr) return;
    surface->role = made;
    surface->place = output != nullptr ? output->place : 0;
    roles[surface] = Role{layer, 0};
}

const struct zwlr_layer_shell_v1_interface kLayerShell = {GetLayerSurface, Destroy};
const testhost::Global kLayerShellGlobal = {&zwlr_layer_shell_v1_interface, 3, &kLayerShell};

// wl_seat: a keyboard without a keymap, which a test may take away; the
// surface it is on, if any.
std::vector<wl_resource*> seats;
std::vector<wl_resource*> keyboards;
bool hasKeyboard = true;
wl_resource* focused = nullptr;

const struct wl_keyboard_interface kKeyboard = {Destroy};

void GetKeyboard(wl_client* client, wl_resource* resource, uint32_t id) {
    wl_resource* made =
        Make(client, &wl_keyboard_interface, wl_resource_get_version(resource), id, &kKeyboard,
             nullptr, [](wl_resource* gone) { std::erase(keyboards, gone); });
    if (made == nullptr) return;
    keyboards.push_back(made);
    const int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    wl_keyboard_send_keymap(made, WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP, none, 0);
    close(none);
}

void NoDevice(wl_client*, wl_resource* resource, uint32_t id) {
    wl_resource_post_error(resource, WL_SEAT_ERROR_MISSING_CAPABILITY,
                           "the seat has only a keyboard (object %u)", id);
}

const struct wl_seat_interface kSeat = {NoDevice, GetKeyboard, NoDevice, Destroy};

void SendCapabilities(wl_resource* seat) {
    wl_seat_send_capabilities(seat, hasKeyboard ? WL_SEAT_CAPABILITY_KEYBOARD : 0);
}

void SeatBound(wl_resource* made, uint32_t) {
    seats.push_back(made);
    SendCapabilities(made);
}

const testhost::Global kSeatGlobal = {&wl_seat_interface, 5, &kSeat, SeatBound,
                                      [](wl_resource* gone) { std::erase(seats, gone); }};

// Whether the surface the keyboard was on is still there: its client may
// have destroyed it, or gone.
bool FocusedAlive() {
    for (const Surface* surface : testhost::TheHost().surfaces)
        if (surface->resource == focused) return focused != nullptr;
    return false;
}

void Focus(wl_resource* surface) {
    wl_array none;
    wl_array_init(&none);
    if (FocusedAlive())
        for (wl_resource* keyboard : testhost::OfClient(keyboards, focused))
            wl_keyboard_send_leave(keyboard, wl_display_next_serial(Display()), focused);
    focused = surface;
    if (focused != nullptr)
        for (wl_resource* keyboard : testhost::OfClient(keyboards, focused))
            wl_keyboard_send_enter(keyboard, wl_display_next_serial(Display()), focused, &none);
    wl_array_release(&none);
}

bool Press(uint32_t code) {
    if (!FocusedAlive()) return false;
    for (wl_resource* keyboard : testhost::OfClient(keyboards, focused))
        for (uint32_t state : {WL_KEYBOARD_KEY_STATE_PRESSED, WL_KEYBOARD_KEY_STATE_RELEASED})
            wl_keyboard_send_key(keyboard, wl_display_next_serial(Display()), testhost::Now(), code,
                                 state);
    return true;
}

// Taking an output away: its layer surfaces are closed, its global removed
// (the clients' objects for it stay until they release them).
void CloseLayers(Output& output) {
    for (Surface* surface : testhost::TheHost().surfaces)
        if (surface->role != nullptr && surface->place == output.place)
            zwlr_layer_surface_v1_send_closed(surface->role);
}

void RemoveGlobal(Output& output) {
    if (output.global != nullptr) wl_global_remove(output.global);
}

// The second step of an unplug done apart, and its output.
void (*later)(Output&) = nullptr;
Output* laterFor = nullptr;
wl_event_source* laterTimer = nullptr;

int DoLater(void*) {
    later(*laterFor);
    later = nullptr;
    std::puts("ready");
    std::fflush(stdout);
    return 0;
}

// Two steps done apart: the first now, the second a fifth of a second
// later, "ready" then.
void InTwoSteps(Output& output, void (*first)(Output&), void (*second)(Output&)) {
    first(output);
    wl_display_flush_clients(Display());
    later = second;
    laterFor = &output;
    wl_event_source_timer_update(laterTimer, 200);
}

bool Unplug(Output& output, const std::string& how) {
    if (how == "together") {
        CloseLayers(output);
        RemoveGlobal(output);
        std::puts("ready");
        return true;
    }
    if (how == "closed-first")
        InTwoSteps(output, CloseLayers, RemoveGlobal);
    else if (how == "removed-first")
        InTwoSteps(output, RemoveGlobal, CloseLayers);
    else
        return false;
    return true;
}

// A new mode and scale for the output, and a configure of its layer
// surfaces when their size changes, the one that HOW names first.
void DescribeToAll(Output& output) {
    for (wl_resource* bound : output.bound) Describe(output, bound);
}

void ConfigureLayers(Output& output) {
    for (Surface* surface : testhost::TheHost().surfaces)
        if (surface->role != nullptr && surface->place == output.place) Configure(*surface, output);
}

bool Rescale(Output& output, std::istringstream& rest) {
    std::string mode, how;
    int width = 0, height = 0, scale = 0;
    if (!(rest >> mode >> scale >> how) ||
        std::sscanf(mode.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
        scale < 1 || (how != "output-first" && how != "configure-first"))
        return false;
    const bool resized = width / scale != output.width / output.scale ||
                         height / scale != output.height / output.scale;
    output.width = width;
    output.height = height;
    output.scale = scale;
    if (!resized) {
        DescribeToAll(output);
        std::puts("ready");
        return true;
    }
    if (how == "output-first")
        InTwoSteps(output, DescribeToAll, ConfigureLayers);
    else
        InTwoSteps(output, ConfigureLayers, DescribeToAll);
    return true;
}

// Output N's newest layer surface that has a buffer, if any.
Surface* Shown(const Output& output) {
    Surface* newest = nullptr;
    for (Surface* surface : testhost::TheHost().surfaces)
        if (surface->role != nullptr && surface->place == output.place && surface->mapped)
            newest = surface;
    return newest;
}

// A new output of the mode "WIDTHxHEIGHT", right of the others.
bool Plug(const std::string& mode) {
    auto output = std::make_unique<Output>();
    if (std::sscanf(mode.c_str(), "%dx%d", &output->width, &output->height) != 2 ||
        output->width <= 0 || output->height <= 0)
        return false;
    output->place = static_cast<int>(outputs.size());
    for (const auto& other : outputs) output->x = std::max(output->x, other->x + other->width);
    output->global = wl_global_create(Display(), &wl_output_interface, 3, output.get(), BindOutput);
    outputs.push_back(std::move(output));
    return true;
}

bool Command(const std::string& word, std::istringstream& rest) {
    size_t n = 0;
    std::string how;
    if (word == "plug") {
        if (!(rest >> how) || !Plug(how)) return false;
        std::puts("ready");
        return true;
    }
    if (!(rest >> n)) return false;
    if (word == "key") {
        std::puts(Press(static_cast<uint32_t>(n)) ? "ready" : "no focus");
        return true;
    }
    if (word == "keyboard" && n <= 1) {
        hasKeyboard = n == 1;
        if (!hasKeyboard) focused = nullptr;
        for (wl_resource* seat : seats) SendCapabilities(seat);
        std::puts("ready");
        return true;
    }
    if (word == "keyboards") {
        std::printf("%zu\n", keyboards.size());
        std::puts("ready");
        return true;
    }
    if (word == "focus" && n == 0) {
        Focus(nullptr);
        std::puts("ready");
        return true;
    }
    if (n < 1 || n > outputs.size()) return false;
    Output& output = *outputs[n - 1];
    Surface* shown = Shown(output);
    if (word == "look" || word == "size" || word == "sprite" || word == "role") {
        if (shown == nullptr)
            std::puts("nothing");
        else if (word == "role")
            DescribeRole(*shown);
        else if (word == "look")
            std::puts(shown->lit ? "lit" : "black");
        else if (word == "size")
            std::printf("%dx%d@%d\n", shown->width, shown->height, shown->scale);
        else
            std::printf("%dx%d\n", shown->litWidth, shown->litHeight);
        std::puts("ready");
        return true;
    }
    if (word == "rescale") return Rescale(output, rest);
    if (word == "focus") {
        if (shown != nullptr) Focus(shown->resource);
        std::puts(shown != nullptr ? "ready" : "no surface");
        return true;
    }
    return word == "unplug" && rest >> how && Unplug(output, how);
}

}  // namespace

int main(int argc, char** argv) {
    const bool seat = argc < 3 || std::string(argv[2]) != "--no-seat";
    const int first = seat ? 2 : 3;
    if (argc <= first) {
        std::fprintf(stderr, "usage: tovik-test-outputs SOCKET [--no-seat] WIDTHxHEIGHT...\n");
        return 2;
    }
    testhost::TheHost().committing = Committing;
    testhost::TheHost().command = Command;
    std::vector<const testhost::Global*> globals = {&testhost::kCompositorGlobal,
                                                    &testhost::kShmGlobal, &kLayerShellGlobal};
    if (seat) globals.push_back(&kSeatGlobal);
    if (!testhost::Listen("tovik-test-outputs", argv[1], globals)) return 1;
    for (int i = first; i < argc; ++i) {
        if (!Plug(argv[i])) {
            std::fprintf(stderr, "tovik-test-outputs: \"%s\" is not WIDTHxHEIGHT\n", argv[i]);
            return 2;
        }
    }
    laterTimer = testhost::AddTimer(DoLater, nullptr);
    return testhost::Serve();
}
