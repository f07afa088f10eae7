// What the tests' own Wayland compositors (tovik-test-touchscreen,
// tovik-test-outputs) have in common: surfaces with their buffers and frame
// callbacks, shared memory whose pixels each commit is looked at in,
// regions kept only as whether anything was added to them (a surface's
// input region told apart when it is empty), frames done at a steady 60 a
// second (none between the commands "hide" and "show", as a compositor
// that shows none of its outputs), and commands read line by line from
// standard input. Each host adds the surface roles and the globals it is
// for.
#pragma once

#include <wayland-server.h>

#include <sstream>
#include <string>
#include <vector>

namespace testhost {

struct Surface {
    wl_resource* resource = nullptr;
    wl_resource* role = nullptr;        // its xdg_toplevel or layer surface, once it has one
    wl_resource* xdgSurface = nullptr;  // its xdg_surface, for an xdg_toplevel
    int place = 0;                      // where the host shows it (its output, for a layer)
    bool configured = false;
    bool mapped = false;              // committed with a buffer
    bool lit = false;                 // the last buffer committed has a pixel that is not black
    int litWidth = 0, litHeight = 0;  // the box around such pixels, in buffer pixels
    // The last buffer committed: its size in pixels, and the buffer scale
    // that applied to it.
    int width = 0, height = 0;
    int scale = 1;
    // Its input region holds nothing: no pointer or touch input is its (the
    // default, no region set, is all of it).
    bool inputEmpty = false;
    wl_resource* pending = nullptr;
    int pendingScale = 1;
    bool pendingInputEmpty = false;
    std::vector<wl_resource*> frames;
};

struct Host {
    wl_display* display = nullptr;
    std::vector<Surface*> surfaces;  // in the order they were made
    // At each commit, before its buffer is taken: a role's first configure.
    void (*committing)(Surface& surface) = nullptr;
    // One line of standard input, its first word and the rest: prints the
    // answer ("ready" once done); false for a command it does not know.
    bool (*command)(const std::string& word, std::istringstream& rest) = nullptr;
};

Host& TheHost();

// Milliseconds of the monotonic clock, as input and frame events carry.
uint32_t Now();

// A new object of the client's with its requests; nullptr, the client told
// it is out of memory, when none could be made.
wl_resource* Make(wl_client* client, const wl_interface* interface, int version, uint32_t id,
                  const void* requests, void* data = nullptr,
                  wl_resource_destroy_func_t gone = nullptr);

Surface* Of(wl_resource* surface);

// Those of `resources` (a seat's devices) that belong to the client that
// owns `surface`.
std::vector<wl_resource*> OfClient(const std::vector<wl_resource*>& resources,
                                   wl_resource* surface);

// Requests a host has nothing to do for.
void Destroy(wl_client*, wl_resource* resource);
void Ignore(wl_client*, wl_resource*);
void IgnoreInt(wl_client*, wl_resource*, int32_t);
void IgnoreUint(wl_client*, wl_resource*, uint32_t);
void IgnoreString(wl_client*, wl_resource*, const char*);
void IgnoreObject(wl_client*, wl_resource*, wl_resource*);
void IgnoreRect(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t);
void IgnoreSize(wl_client*, wl_resource*, int32_t, int32_t);

// A global the host offers: its interface, its version, its requests, what
// to send a client that binds it, and what to do when that object goes.
struct Global {
    const wl_interface* interface;
    int version;
    const void* implementation;
    void (*bound)(wl_resource* made, uint32_t version) = nullptr;
    wl_resource_destroy_func_t gone = nullptr;
};

// The globals every host has: wl_compositor and wl_shm.
extern const Global kCompositorGlobal;
extern const Global kShmGlobal;

// Binds a client to the Global* `data`.
void Bind(wl_client* client, void* data, uint32_t version, uint32_t id);

// Listens on SOCKET in $XDG_RUNTIME_DIR with the globals; false, said on
// stderr, when it cannot.
bool Listen(const char* program, const char* socket, const std::vector<const Global*>& globals);

// A timer on the host's loop (armed with wl_event_source_timer_update),
// let go of when the host ends.
wl_event_source* AddTimer(wl_event_loop_timer_func_t done, void* data);

// Prints "ready" and runs the host's commands until standard input ends.
// Returns the process's exit code.
int Serve();

}  // namespace testhost
