/*
 * Runs a small Wayland compositor inside a test program, drawing nothing: of each buffer a client
 * commits it keeps the size and the box around the pixels that are not black. Clients' requests
 * arrive through the tables of functions here, and each object's user data leads back to the C++
 * object that its destroy handler frees. The program's own part hangs on the shared Host, as the
 * hooks for commits and for command lines. Those hooks are to be set before Serve, and Listen has
 * to come before AddTimer and Serve, since it creates the display they use. Everything runs on one
 * event loop, so nothing is locked.
 */
#include "tests/wayland/test_compositor.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace testhost {

namespace {

wl_event_source* frameTimer = nullptr;
// "hide": nothing is shown, so no frame is done until "show".
bool hidden = false;
std::vector<wl_event_source*> sources;  // what the loop is let go of at the end

// wl_region: whether a rectangle was ever added to it.
struct Region {
    // Never goes back to true: subtracting is ignored, so a region whose one rectangle was
    // subtracted again still counts as not empty.
    bool empty = true;
};

void AddToRegion(wl_client*, wl_resource* resource, int32_t, int32_t, int32_t width,
                 int32_t height) {
    if (width > 0 && height > 0)
        static_cast<Region*>(wl_resource_get_user_data(resource))->empty = false;
}

const struct wl_region_interface kRegion = {Destroy, AddToRegion, IgnoreRect};

// wl_shm: a pool is the client's memory, mapped for as long as the pool or
// one of its buffers lives; a buffer is a place in it.
struct Pool {
    void* data = MAP_FAILED;
    size_t size = 0;
    int fd = -1;
    // A pool with two buffers stands at 3; when the client destroys the pool's object first, it
    // drops to 2 and the memory stays mapped until both buffers are gone.
    int users = 1;  // the pool's object and each buffer made from it

    // May delete the pool, so the caller must not touch it afterwards.
    void Unuse() {
        if (--users > 0) return;
        if (data != MAP_FAILED) munmap(data, size);
        close(fd);
        delete this;
    }
};

// The numbers are kept as the client sent them; LitBox checks them before it reads any pixel.
struct Buffer {
    Pool* pool;
    int32_t offset, width, height, stride;
};

// The box around the buffer's pixels whose colour is not black, as
// left, top, right, bottom (empty for none); a buffer that does not fit its
// pool counts as black.
std::array<int32_t, 4> LitBox(wl_resource* resource) {
    // Left and top start at the largest value so that the first lit pixel replaces them. If none
    // is found, right (0) stays below left, which Commit takes as black.
    std::array<int32_t, 4> box = {INT32_MAX, INT32_MAX, 0, 0};
    const auto* buffer = static_cast<const Buffer*>(wl_resource_get_user_data(resource));
    if (buffer == nullptr || buffer->pool->data == MAP_FAILED || buffer->offset < 0 ||
        buffer->width <= 0 || buffer->height <= 0 || buffer->stride < buffer->width * 4)
        return box;
    // Widened before multiplying, so that a large stride times height does not overflow an int. A
    // buffer of 100x50 with stride 400 at offset 64 ends at 20064, and the pool must be at least
    // that long.
    const size_t end = static_cast<size_t>(buffer->offset) +
                       static_cast<size_t>(buffer->stride) * static_cast<size_t>(buffer->height);
    if (end > buffer->pool->size) return box;
    const auto* base = static_cast<const unsigned char*>(buffer->pool->data) + buffer->offset;
    for (int32_t y = 0; y < buffer->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(base + y * buffer->stride);
        for (int32_t x = 0; x < buffer->width; ++x) {
            // The top byte is alpha or unused in the two formats offered, so opaque black
            // (0xff000000) is black too.
            if ((row[x] & 0x00ffffffu) == 0) continue;
            // Right and bottom lie one past the pixel: a single lit pixel at 3, 5 gives 3, 5, 4,
            // 6, a box of 1x1.
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1),
                   std::max(box[3], y + 1)};
        }
    }
    return box;
}

const struct wl_buffer_interface kBuffer = {Destroy};

void FreeBuffer(wl_resource* resource) {
    auto* buffer = static_cast<Buffer*>(wl_resource_get_user_data(resource));
    buffer->pool->Unuse();
    delete buffer;
}

void CreateBuffer(wl_client* client, wl_resource* resource, uint32_t id, int32_t offset,
                  int32_t width, int32_t height, int32_t stride, uint32_t) {
    auto* pool = static_cast<Pool*>(wl_resource_get_user_data(resource));
    auto* buffer = new Buffer{pool, offset, width, height, stride};
    // Counted before the object is made, so that the failure path below can give the use back with
    // the same Unuse as FreeBuffer.
    ++pool->users;
    if (Make(client, &wl_buffer_interface, 1, id, &kBuffer, buffer, FreeBuffer) == nullptr) {
        pool->Unuse();
        delete buffer;
    }
}

// The old mapping is undone with its old size, hence before the size is replaced. Buffers hold
// offsets and not addresses, so they stay valid when the memory moves. If mmap fails, data is
// MAP_FAILED and LitBox reports the pool's buffers as black.
void Map(Pool& pool, size_t size) {
    if (pool.data != MAP_FAILED) munmap(pool.data, pool.size);
    pool.size = size;
    pool.data = mmap(nullptr, size, PROT_READ, MAP_SHARED, pool.fd, 0);
}

void ResizePool(wl_client*, wl_resource* resource, int32_t size) {
    auto* pool = static_cast<Pool*>(wl_resource_get_user_data(resource));
    if (size > 0) Map(*pool, static_cast<size_t>(size));
}

const struct wl_shm_pool_interface kPool = {CreateBuffer, Destroy, ResizePool};

void CreatePool(wl_client* client, wl_resource*, uint32_t id, int32_t fd, int32_t size) {
    auto* pool = new Pool;
    // The descriptor is the pool's from here on: a resize maps it again, and Unuse closes it.
    pool->fd = fd;
    if (size > 0) Map(*pool, static_cast<size_t>(size));
    if (Make(client, &wl_shm_pool_interface, 1, id, &kPool, pool, [](wl_resource* gone) {
            static_cast<Pool*>(wl_resource_get_user_data(gone))->Unuse();
        }) == nullptr)
        pool->Unuse();
}

const struct wl_shm_interface kShm = {CreatePool};

void ShmBound(wl_resource* made, uint32_t) {
    // Both formats have four bytes a pixel with the colour in the low three, which LitBox relies
    // on; CreateBuffer therefore does not look at the format.
    wl_shm_send_format(made, WL_SHM_FORMAT_ARGB8888);
    wl_shm_send_format(made, WL_SHM_FORMAT_XRGB8888);
}

// wl_surface.
void Attach(wl_client*, wl_resource* resource, wl_resource* buffer, int32_t, int32_t) {
    Of(resource)->pending = buffer;
}

void Frame(wl_client* client, wl_resource* resource, uint32_t id) {
    wl_resource* callback = Make(client, &wl_callback_interface, 1, id, nullptr);
    if (callback == nullptr) return;
    Of(resource)->frames.push_back(callback);
}

// No region means that the whole surface takes input, so it counts as not empty. The answer is
// copied now because the client may destroy the region before it commits.
void SetInputRegion(wl_client*, wl_resource* resource, wl_resource* region) {
    Of(resource)->pendingInputEmpty =
        region != nullptr && static_cast<Region*>(wl_resource_get_user_data(region))->empty;
}

void SetBufferScale(wl_client*, wl_resource* resource, int32_t scale) {
    Of(resource)->pendingScale = scale;
}

void Commit(wl_client*, wl_resource* resource) {
    Surface* surface = Of(resource);
    // The hook runs before the pending state is taken over, so it still sees the scale, input
    // region and picture of the commit before.
    if (TheHost().committing != nullptr) TheHost().committing(*surface);
    surface->scale = surface->pendingScale;
    surface->inputEmpty = surface->pendingInputEmpty;
    if (surface->pending != nullptr) {
        // What it shows is looked at now; then the buffer is the client's again.
        const std::array<int32_t, 4> box = LitBox(surface->pending);
        surface->lit = box[2] > box[0];
        // Without a lit pixel the subtraction would give 0 - INT32_MAX, so the size is set to 0
        // instead.
        surface->litWidth = surface->lit ? box[2] - box[0] : 0;
        surface->litHeight = surface->lit ? box[3] - box[1] : 0;
        if (const auto* buffer =
                static_cast<const Buffer*>(wl_resource_get_user_data(surface->pending))) {
            surface->width = buffer->width;
            surface->height = buffer->height;
        }
        // The client may draw into the buffer again from here on, so nothing later may read its
        // pixels. Clearing pending keeps a commit without a new attach from looking at it again;
        // such a commit leaves the size and box as they were.
        wl_buffer_send_release(surface->pending);
        surface->pending = nullptr;
        surface->mapped = true;
    }
}

const struct wl_surface_interface kSurface = {Destroy,        Attach,         IgnoreRect, Frame,
                                              IgnoreObject,   SetInputRegion, Commit,     IgnoreInt,
                                              SetBufferScale, IgnoreRect,     IgnoreSize};

// Frame callbacks still waiting go with their client; the role objects
// that may outlive the surface no longer point at it.
void FreeSurface(wl_resource* resource) {
    Surface* surface = Of(resource);
    // The destroy handlers of these objects may run later and must find null there, not a deleted
    // surface.
    if (surface->role != nullptr) wl_resource_set_user_data(surface->role, nullptr);
    if (surface->xdgSurface != nullptr) wl_resource_set_user_data(surface->xdgSurface, nullptr);
    std::erase(TheHost().surfaces, surface);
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
    // Added at the end, so the list runs from oldest to newest; whoever looks for the newest
    // surface can take the last match.
    TheHost().surfaces.push_back(surface);
}

void CreateRegion(wl_client* client, wl_resource*, uint32_t id) {
    auto* region = new Region;
    if (Make(client, &wl_region_interface, 1, id, &kRegion, region, [](wl_resource* gone) {
            delete static_cast<Region*>(wl_resource_get_user_data(gone));
        }) == nullptr)
        delete region;
}

const struct wl_compositor_interface kCompositor = {CreateSurface, CreateRegion};

// Every frame asked for is done at a steady 60 a second, as a display's
// refresh would be; none while the host shows nothing.
int FrameTick(void*) {
    const uint32_t now = Now();
    // While hidden the callbacks stay queued, and the first tick after "show" answers them all.
    for (Surface* surface : hidden ? std::vector<Surface*>{} : TheHost().surfaces) {
        for (wl_resource* callback : surface->frames) {
            wl_callback_send_done(callback, now);
            wl_resource_destroy(callback);
        }
        surface->frames.clear();
    }
    // A timer of the loop fires once, so each tick arms the next; 16 ms makes at most 62.5 ticks a
    // second.
    wl_event_source_timer_update(frameTimer, 16);
    return 0;
}

// One read may bring part of a line or several lines, so the rest waits in buffered: "look 1\nsi"
// runs "look 1" and keeps "si". End of input or a failed read stops the loop, which lets Serve
// return; a last line without its newline is not run.
int ReadCommand(int fd, uint32_t, void*) {
    static std::string buffered;
    char chunk[256];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) {
        wl_display_terminate(TheHost().display);
        return 0;
    }
    buffered.append(chunk, static_cast<size_t>(got));
    for (size_t end; (end = buffered.find('\n')) != std::string::npos;) {
        std::istringstream line(buffered.substr(0, end));
        buffered.erase(0, end + 1);
        std::string word;
        line >> word;
        // Answered here for every host, so these two words never reach the command hook.
        if (word == "hide" || word == "show") {
            hidden = word == "hide";
            std::puts("ready");
        } else if (!TheHost().command(word, line)) {
            std::puts("unknown command");
        }
        // Standard output to a pipe is buffered in blocks, and a test waiting for its answer would
        // otherwise hang.
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

const Global kCompositorGlobal = {&wl_compositor_interface, 4, &kCompositor};
const Global kShmGlobal = {&wl_shm_interface, 1, &kShm, ShmBound};

Host& TheHost() {
    static Host host;
    return host;
}

uint32_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds from an arbitrary start: 12 s and 345678901 ns give 12345. The value wraps
    // after about 49 days, so only differences mean something.
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// On failure the destroy handler is not yet set and will not run, so the caller still owns data
// and must free it, as CreateBuffer and CreateSurface do.
wl_resource* Make(wl_client* client, const wl_interface* interface, int version, uint32_t id,
                  const void* requests, void* data, wl_resource_destroy_func_t gone) {
    wl_resource* made = wl_resource_create(client, interface, version, id);
    if (made == nullptr) {
        wl_client_post_no_memory(client);
        return nullptr;
    }
    wl_resource_set_implementation(made, requests, data, gone);
    return made;
}

Surface* Of(wl_resource* surface) {
    return static_cast<Surface*>(wl_resource_get_user_data(surface));
}

// An event that names a surface can only go to objects of the surface's own client. The surface
// must not be null and must still exist.
std::vector<wl_resource*> OfClient(const std::vector<wl_resource*>& resources,
                                   wl_resource* surface) {
    std::vector<wl_resource*> found;
    for (wl_resource* resource : resources)
        if (wl_resource_get_client(resource) == wl_resource_get_client(surface))
            found.push_back(resource);
    return found;
}

void Destroy(wl_client*, wl_resource* resource) {
    // This also runs the handler given to Make, which does the freeing; the same handler runs when
    // a client disconnects.
    wl_resource_destroy(resource);
}
void Ignore(wl_client*, wl_resource*) {}
void IgnoreInt(wl_client*, wl_resource*, int32_t) {}
void IgnoreUint(wl_client*, wl_resource*, uint32_t) {}
void IgnoreString(wl_client*, wl_resource*, const char*) {}
void IgnoreObject(wl_client*, wl_resource*, wl_resource*) {}
void IgnoreRect(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}
void IgnoreSize(wl_client*, wl_resource*, int32_t, int32_t) {}

void Bind(wl_client* client, void* data, uint32_t version, uint32_t id) {
    const auto* global = static_cast<const Global*>(data);
    wl_resource* made = Make(client, global->interface, static_cast<int>(version), id,
                             global->implementation, nullptr, global->gone);
    // Called once the requests are set, so the hook can send the object's first events, as
    // ShmBound does.
    if (made != nullptr && global->bound != nullptr) global->bound(made, version);
}

bool Listen(const char* program, const char* socket, const std::vector<const Global*>& globals) {
    Host& host = TheHost();
    host.display = wl_display_create();
    if (host.display == nullptr || wl_display_add_socket(host.display, socket) != 0) {
        std::fprintf(stderr, "%s: cannot listen on %s in $XDG_RUNTIME_DIR\n", program, socket);
        return false;
    }
    // Only the pointer is handed over, and Bind reads it whenever a client binds, so each Global
    // must live as long as the display.
    for (const Global* global : globals)
        wl_global_create(host.display, global->interface, global->version,
                         const_cast<Global*>(global), Bind);
    return true;
}

// The timer starts unarmed and does nothing until wl_event_source_timer_update gives it a delay.
// Serve removes it at the end, so callers must not.
wl_event_source* AddTimer(wl_event_loop_timer_func_t done, void* data) {
    wl_event_source* timer =
        wl_event_loop_add_timer(wl_display_get_event_loop(TheHost().display), done, data);
    sources.push_back(timer);
    return timer;
}

int Serve() {
    Host& host = TheHost();
    frameTimer = AddTimer(FrameTick, nullptr);
    wl_event_source_timer_update(frameTimer, 16);
    sources.push_back(wl_event_loop_add_fd(wl_display_get_event_loop(host.display), STDIN_FILENO,
                                           WL_EVENT_READABLE, ReadCommand, nullptr));
    // Printed only now that the socket exists and input is being watched, so a test may start its
    // client on reading it.
    std::puts("ready");
    std::fflush(stdout);
    wl_display_run(host.display);
    // Clients go while the display and the Host's list still exist, because their destroy
    // handlers, such as FreeSurface, use them.
    wl_display_destroy_clients(host.display);
    // The loop's sources are the host's to let go of; the display does not.
    for (wl_event_source* source : sources) wl_event_source_remove(source);
    sources.clear();
    wl_display_destroy(host.display);
    return 0;
}

}  // namespace testhost
