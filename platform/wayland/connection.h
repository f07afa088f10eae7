// The connection to the compositor and the globals it offers: the
// compositor, shared memory, the shells, the seat and the outputs, which may
// come and go while the saver runs.
#ifndef TOVIK_PLATFORM_WAYLAND_CONNECTION_H
#define TOVIK_PLATFORM_WAYLAND_CONNECTION_H

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace wayland {

class Connection;

struct Output {
    Connection* owner = nullptr;
    wl_output* output = nullptr;
    uint32_t name = 0;
    int scale = 1;
    // The current mode, in pixels. (Its refresh rate is not needed: the
    // compositor's frame callbacks pace the presents.)
    int width = 0, height = 0;
    bool done = false;
};

// Told of globals that come and go after the first look.
class GlobalsWatcher {
public:
    virtual ~GlobalsWatcher() = default;
    virtual void OutputAdded(Output& output) = 0;
    virtual void OutputRemoved(Output& output) = 0;
    virtual void SeatAdded(wl_seat* seat) = 0;
};

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Connects to the compositor of `display` (the launch's Wayland display,
    // or the connection handed over in WAYLAND_SOCKET) and learns its
    // globals and outputs. False, and `reason` says why, when it cannot.
    bool Connect(const std::string& display, GlobalsWatcher* watcher, std::string& reason);
    void Disconnect();
    bool Connected() const { return display_ != nullptr; }
    // The connection broke (the compositor went away).
    bool Lost() const { return lost_; }

    // Reads and handles what the compositor sent, waiting up to
    // `timeoutMs` (0: not at all) for something to arrive, or less when a
    // close signal comes. False when the connection is lost.
    bool Dispatch(int timeoutMs);
    // Waits until the compositor answered every request made so far, up to
    // `deadlineMicros` (on posix::MonotonicMicros). False when it did not
    // in time, or the connection is lost (Lost tells which).
    bool Roundtrip(uint64_t deadlineMicros);
    // Asks the compositor to answer once it has handled every request made
    // so far (wl_display_sync): `listener` is called with `data` then. The
    // callback is the caller's, to destroy.
    wl_callback* Sync(const wl_callback_listener* listener, void* data);
    // Sends what is queued without waiting: a compositor that does not read
    // leaves it queued (libwayland sends with MSG_DONTWAIT).
    void Flush();
    // The reason given when the compositor did not answer within `limitMs`
    // while the program was `doing` something ("listing its globals").
    std::string NoAnswerReason(std::string_view doing, int limitMs) const;
    // The compositor went away under the running saver: says so on
    // standard error, naming the display, and ends the process with exit
    // code 2, as a lost X display does.
    [[noreturn]] void EndAsLost() const;

    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    wl_seat* seat = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;

    // An output described itself in full.
    void OutputDone(Output& output);
    // The registry's events.
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
    static void GlobalRemoved(void* data, wl_registry* registry, uint32_t name);

private:
    void AddOutput(uint32_t name, uint32_t version);

    std::string name_;  // the display connected to, as messages name it
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    GlobalsWatcher* watcher_ = nullptr;
    uint32_t seatName_ = 0;
    bool started_ = false;
    bool lost_ = false;
};

}  // namespace wayland

#endif
