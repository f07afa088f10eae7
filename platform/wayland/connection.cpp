/*
 * Holds one connection to the Wayland compositor: binds the globals the backend draws and listens
 * with, keeps the table of outputs, and pumps events. Connect opens the display and makes two
 * round trips: the first brings the registry's announcements to Global, the second brings what the
 * newly bound objects report. After that the owner drives everything through Dispatch, and
 * listeners run inside that call, passing outputs and the seat on to the watcher. A failed read or
 * dispatch sets lost_, after which Dispatch and Roundtrip refuse to work until a new Connect.
 */
#include "platform/wayland/connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/posix/clock.h"
#include "platform/posix/signals.h"
#include "platform/posix/watchdog.h"

namespace wayland {

namespace {

// The versions this backend speaks; a compositor offering less is met at
// its own.
constexpr uint32_t kCompositorVersion = 4;  // wl_surface.damage_buffer
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 3;
constexpr uint32_t kWmBaseVersion = 1;
constexpr uint32_t kLayerShellVersion = 3;

// Binds at the lower of the two versions, since asking for more than was offered is a protocol
// error: offered 4 and wanted 3 gives 3, offered 2 gives 2.
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// A client that leaves pings unanswered may be treated as hung. The pong is only queued here and
// goes out with a later flush, such as the one in the next Dispatch.
void Ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {Ping};

void Geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
              const char*, int32_t) {}
// An output may list several modes; only the one flagged as current sets the size.
void Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    auto* output = static_cast<Output*>(data);
    output->width = width;
    output->height = height;
}
// Closes a batch of output events, so size and scale are read together rather than half updated.
void Done(void* data, wl_output*) {
    auto* output = static_cast<Output*>(data);
    output->owner->OutputDone(*output);
}
void Scale(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = std::max(1, static_cast<int>(factor));
}
// The last two events exist only from version 4 of wl_output; binding at most kOutputVersion keeps
// these null entries from being called.
const wl_output_listener kOutputListener = {Geometry, Mode,   Done, Scale,
                                            nullptr,  nullptr};  // name and description: not bound

const wl_registry_listener kRegistryListener = {Connection::Global, Connection::GlobalRemoved};

void SyncDone(void* data, wl_callback*, uint32_t) {
    *static_cast<bool*>(data) = true;
}
const wl_callback_listener kSyncListener = {SyncDone};

}  // namespace

bool Connection::Connect(const std::string& display, GlobalsWatcher* watcher, std::string& reason) {
    // Already connected: the call succeeds and the earlier watcher stays in place.
    if (display_ != nullptr) return true;
    name_ = display;
    // A connection handed over in WAYLAND_SOCKET is the one libwayland
    // takes, before any name.
    display_ = wl_display_connect(name_.c_str());
    if (display_ == nullptr) {
        reason = "cannot connect to the Wayland display \"" + name_ + "\": " + std::strerror(errno);
        return false;
    }
    watcher_ = watcher;
    lost_ = false;
    // While this is false, OutputDone tells the watcher nothing, so outputs found at the start are
    // only collected in the table.
    started_ = false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The globals, then what each output and the seat tell of themselves,
    // each within the same few seconds: a compositor that accepted the
    // connection may never answer, or answer only part of it.
    const char* asked[] = {"listing its globals", "describing its outputs and seat"};
    for (const char* doing : asked) {
        // Computed anew for each round trip, so the whole start may take up to twice the limit.
        // The cast widens before multiplying milliseconds into microseconds.
        uint64_t deadline =
            posix::MonotonicMicros() + static_cast<uint64_t>(posix::kServerAnswerLimitMs) * 1000u;
        if (Roundtrip(deadline)) continue;
        reason = lost_ ? "the Wayland display \"" + name_ + "\" broke the connection"
                       : NoAnswerReason(doing, posix::kServerAnswerLimitMs);
        Disconnect();
        return false;
    }
    started_ = true;
    if (compositor == nullptr || shm == nullptr) {
        reason = "the Wayland compositor offers no shared-memory surfaces (wl_compositor, wl_shm)";
        Disconnect();
        return false;
    }
    return true;
}

void Connection::Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version) {
    auto* self = static_cast<Connection*>(data);
    // Interface names arrive as C strings; the view makes == compare their text rather than their
    // addresses.
    std::string_view kind = interface;
    if (kind == wl_compositor_interface.name) {
        self->compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                               kCompositorVersion);
    } else if (kind == wl_shm_interface.name) {
        self->shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (kind == xdg_wm_base_interface.name) {
        self->wmBase =
            Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
        xdg_wm_base_add_listener(self->wmBase, &kWmBaseListener, nullptr);
    } else if (kind == zwlr_layer_shell_v1_interface.name) {
        self->layerShell = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface,
                                                     version, kLayerShellVersion);
    } else if (kind == wl_seat_interface.name && self->seat == nullptr) {
        // The first seat is the user's; a saver needs no other.
        self->seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
        self->seatName_ = name;
        // Told within the same callback, before any event of the seat can be dispatched, so a
        // listener added now misses nothing.
        if (self->watcher_ != nullptr) self->watcher_->SeatAdded(self->seat);
    } else if (kind == wl_output_interface.name) {
        self->AddOutput(name, version);
    }
}

void Connection::AddOutput(uint32_t name, uint32_t version) {
    // Each output has its own allocation because the listener keeps its address, which must hold
    // while the vector grows.
    auto output = std::make_unique<Output>();
    output->owner = this;
    output->name = name;
    output->output =
        Bind<wl_output>(registry_, name, &wl_output_interface, version, kOutputVersion);
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    outputs.push_back(std::move(output));
}

void Connection::OutputDone(Output& output) {
    // A later change of mode or scale also ends in a done event; only the first one announces the
    // output.
    bool first = !output.done;
    output.done = true;
    // One that came during the run is covered once it said what it is.
    if (first && started_ && watcher_ != nullptr) watcher_->OutputAdded(output);
}

void Connection::GlobalRemoved(void* data, wl_registry*, uint32_t name) {
    auto* self = static_cast<Connection*>(data);
    for (auto it = self->outputs.begin(); it != self->outputs.end(); ++it) {
        if ((*it)->name != name) continue;
        // The watcher hears first, while the output and its proxy still exist; the reference is
        // dead after the erase below.
        if (self->watcher_ != nullptr) self->watcher_->OutputRemoved(**it);
        if (wl_output_get_version((*it)->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release((*it)->output);
        else
            wl_output_destroy((*it)->output);
        self->outputs.erase(it);
        return;
    }
    if (name == self->seatName_ && self->seat != nullptr) {
        // The seat's devices went with it; nothing more comes from it.
        self->seatName_ = 0;
    }
}

bool Connection::Roundtrip(uint64_t deadlineMicros) {
    if (display_ == nullptr || lost_) return false;
    // wl_display_roundtrip would wait for good, and retry when a signal
    // interrupts it: the same sync, waited for in bounded dispatches.
    bool answered = false;
    wl_callback* callback = Sync(&kSyncListener, &answered);
    while (!answered && !lost_) {
        // Nothing is shown yet: a close signal ends the start at once.
        if (posix::CloseSignalPending()) posix::EndForCloseSignal();
        uint64_t now = posix::MonotonicMicros();
        if (now >= deadlineMicros) break;
        Dispatch(posix::MillisecondsUntil(deadlineMicros, now));
    }
    // The callback points at the local flag, so it must go before this returns; a late answer
    // would otherwise write to a dead stack slot.
    wl_callback_destroy(callback);
    return answered;
}

wl_callback* Connection::Sync(const wl_callback_listener* listener, void* data) {
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, listener, data);
    return callback;
}

std::string Connection::NoAnswerReason(std::string_view doing, int limitMs) const {
    return posix::NoAnswerReason("the Wayland display \"" + name_ + "\"", doing, limitMs);
}

void Connection::Flush() {
    if (display_ != nullptr && !lost_) wl_display_flush(display_);
}

bool Connection::Dispatch(int timeoutMs) {
    if (display_ == nullptr || lost_) return false;
    // Reading may be prepared only when the queue is empty, so events already queued are
    // dispatched first, which runs their listeners.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            lost_ = true;
            return false;
        }
    }
    // Requests must leave before the wait, or the compositor might never send the reply being
    // waited for.
    wl_display_flush(display_);
    // A close signal ends the wait at once; the caller looks for it.
    pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {posix::CloseSignalFd(), POLLIN, 0}};
    const pollfd& fd = fds[0];
    int ready = poll(fds, 2, timeoutMs);
    // Hang-up and error count as readable so that the read fails and marks the loss. A timeout, an
    // interrupted poll or a close signal alone takes the other branch: a prepared read must be
    // either performed or cancelled.
    if (ready > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        if (wl_display_read_events(display_) < 0) lost_ = true;
    } else {
        wl_display_cancel_read(display_);
    }
    if (!lost_ && wl_display_dispatch_pending(display_) < 0) lost_ = true;
    return !lost_;
}

// Also the clean-up for a Connect that fails halfway, hence the null checks. The backend's
// CloseScreen closes its views and detaches its input before calling this.
void Connection::Disconnect() {
    if (display_ == nullptr) return;
    for (auto& output : outputs) wl_output_destroy(output->output);
    outputs.clear();
    if (seat != nullptr) wl_seat_destroy(seat);
    if (layerShell != nullptr) {
        // The destroy request exists only from a certain version; for an older object just the
        // client's proxy is freed.
        if (zwlr_layer_shell_v1_get_version(layerShell) >=
            ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(layerShell);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell));
    }
    if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
    if (shm != nullptr) wl_shm_destroy(shm);
    if (compositor != nullptr) wl_compositor_destroy(compositor);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    // Cleared so that a later Connect starts afresh: Global binds a seat only while this pointer
    // is null.
    seat = nullptr;
    layerShell = nullptr;
    wmBase = nullptr;
    shm = nullptr;
    compositor = nullptr;
    registry_ = nullptr;
    wl_display_flush(display_);
    wl_display_disconnect(display_);
    display_ = nullptr;
    watcher_ = nullptr;
    seatName_ = 0;
}

// Used by the backend once Dispatch has returned false; a loss during Connect is reported through
// its reason instead.
void Connection::EndAsLost() const {
    posix::EndForUnusableScreen("the connection to the Wayland display \"" + name_ + "\" was lost");
}

}  // namespace wayland
