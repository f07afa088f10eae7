/*
 * Shows the saver's picture on Wayland surfaces and follows the compositor as outputs, sizes and
 * scales change. The listeners acknowledge events and record them in a View; Settle acts on them
 * later, outside the callbacks. The front of views_ carries the picture and the views behind it
 * are black, so removing the front one moves the screen and calls for a new measurement. Measure
 * sizes the drawing surface and asks for a full repaint, and PresentIfDue copies changes into a
 * free buffer and commits it. While a frame callback or a buffer is outstanding, a sync request
 * checks that the compositor still answers.
 */
#include "platform/wayland/screen_views.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/posix/clock.h"
#include "platform/posix/signals.h"
#include "platform/posix/watchdog.h"
#include "platform/wayland/view_geometry.h"
#include "platform/wayland/view_layout.h"

namespace wayland {

namespace {

// How long the compositor may take to give the screen's surface its size.
constexpr uint64_t kConfigureWaitMicros = 5000000;
// How long a present waits for a frame callback before the compositor is
// asked whether it answers, and how soon one that answered and still holds
// the present back (no callback, every buffer kept) is asked again.
constexpr uint64_t kAskAgainGap = 1000000;

// A first configure does not count as a resize: Open measures the screen's view itself, and Settle
// draws a black view because blankShown is still false. Only a later configure with another size
// sets resized; one that repeats the size changes nothing.
void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                    uint32_t height) {
    auto* view = static_cast<View*>(data);
    // The protocol wants the configure acknowledged before the commit that answers it, and no
    // buffer may be attached before the first acknowledgement.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    int w = static_cast<int>(width), h = static_cast<int>(height);
    if (view->configured && (w != view->width || h != view->height)) view->resized = true;
    view->width = w;
    view->height = h;
    view->configured = true;
}
void LayerClosed(void* data, zwlr_layer_surface_v1*) {
    static_cast<View*>(data)->closed = true;
}
const zwlr_layer_surface_v1_listener kLayerListener = {LayerConfigure, LayerClosed};

// Only a proposal: xdg-shell ends each group of configure events with xdg_surface.configure, and
// SurfaceConfigure applies the size then.
void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto* view = static_cast<View*>(data);
    view->proposedWidth = width;
    view->proposedHeight = height;
}
void ToplevelClose(void* data, xdg_toplevel*) {
    static_cast<View*>(data)->closed = true;
}
// The null entries stand for configure_bounds and wm_capabilities, which xdg_toplevel sends from
// versions 4 and 5 on. libwayland aborts on an event whose handler is null, so xdg_wm_base has to
// be bound below version 4, or handlers added here first.
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, nullptr,
                                                 nullptr};

void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* view = static_cast<View*>(data);
    xdg_surface_ack_configure(surface, serial);
    // 0 leaves the size to the client: the output's, or the window's own.
    int w = view->proposedWidth, h = view->proposedHeight;
    // The mode is in pixels, the view in surface coordinates, hence the division: a 3840x2160 mode
    // at scale 2 gives 1920x1080. The saver's own window has no output and skips this step.
    if ((w <= 0 || h <= 0) && view->output != nullptr && view->output->width > 0) {
        w = view->output->width / view->output->scale;
        h = view->output->height / view->output->scale;
    }
    // Still no size: the view keeps the one it has. For the own window that is at first the
    // target's size, which Open stores before any event is dispatched.
    if (w <= 0 || h <= 0) {
        w = view->width;
        h = view->height;
    }
    if (view->configured && (w != view->width || h != view->height)) view->resized = true;
    view->width = w;
    view->height = h;
    view->configured = true;
}
const xdg_surface_listener kXdgSurfaceListener = {SurfaceConfigure};

// An inverted rectangle counts as empty too.
bool Empty(const platform::PixelRect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

}  // namespace

// Every failure returns with no view left: the early ones come before a view is added, and the
// last one calls Close. The connection is kept by pointer and used again by Close, even from the
// destructor, so it must outlive this object.
bool ScreenViews::Open(Connection& connection, const platform::ScreenTarget& target,
                       platform::Surface& surface, std::string& reason) {
    // Must come before target_ is set, since Close resets it. It also lets an object that is
    // already open be opened again.
    Close();
    connection_ = &connection;
    target_ = target;
    // Prepared once for the whole run: AwaitCompositor starts a new deadline from it each time it
    // asks.
    presentWait_ = posix::RecurringWait(
        connection.NoAnswerReason("presenting a frame", posix::kRunningAnswerLimitMs),
        posix::kRunningAnswerLimitMs);
    if (target.kind == platform::ScreenKind::OwnWindow) {
        if (connection.wmBase == nullptr) {
            reason = "the Wayland compositor offers no windows (xdg_wm_base)";
            return false;
        }
        auto view = MakeView(nullptr, "Tovik");
        view->width = target.size.width;
        view->height = target.size.height;
        views_.push_back(std::move(view));
    } else {
        if (Background() && connection.layerShell == nullptr) {
            reason =
                "the Wayland compositor offers no layer-shell (zwlr_layer_shell_v1), which a "
                "background needs";
            return false;
        }
        if (connection.layerShell == nullptr && connection.wmBase == nullptr) {
            reason = "the Wayland compositor offers neither layer-shell nor xdg-shell surfaces";
            return false;
        }
        if (connection.outputs.empty()) {
            reason = "the Wayland compositor has no output to show the saver on";
            return false;
        }
        // One output asked for (in the order the compositor announced
        // them): that one alone, the others left as they are.
        if (target.monitor) {
            // Monitors are counted from 1: 2 picks outputs[1], and 3 with two outputs fails with
            // "has no output 3: it has 2".
            const auto shown = static_cast<size_t>(*target.monitor);
            if (shown > connection.outputs.size()) {
                reason = "the Wayland compositor has no output " + std::to_string(shown) +
                         ": it has " + std::to_string(connection.outputs.size());
                return false;
            }
            views_.push_back(MakeView(connection.outputs[shown - 1].get(), "Tovik"));
        }
        for (auto& output : connection.outputs)
            if (!target.monitor) views_.push_back(MakeView(output.get(), "Tovik"));
    }
    connection.Flush();
    uint64_t deadline = posix::MonotonicMicros() + kConfigureWaitMicros;
    // Dispatch runs the listeners, which set configured or closed on the view. Only the screen's
    // own view is waited for; the others are blackened by Settle whenever their size arrives.
    while (!Primary()->configured && !Primary()->closed) {
        // Nothing is shown yet: a close signal ends the start at once.
        if (posix::CloseSignalPending()) posix::EndForCloseSignal();
        uint64_t now = posix::MonotonicMicros();
        if (now >= deadline || !connection.Dispatch(posix::MillisecondsUntil(deadline, now))) break;
    }
    // Reached by success, a timeout, a closed surface or a lost connection alike. A configure of
    // 0x0 also fails, as there would be nothing to measure.
    if (!Primary()->configured || Primary()->width <= 0 || Primary()->height <= 0) {
        reason = connection.Lost() ? "the Wayland compositor broke the connection"
                                   : "the Wayland compositor gave the saver's surface no size";
        Close();
        return false;
    }
    // Further configures may have come in the same dispatch. Measure takes the latest size anyway,
    // so clearing the flag keeps Settle from measuring a second time.
    Primary()->resized = false;
    // Set before Settle, which does nothing while the views are not open.
    open_ = true;
    Measure(surface, false);
    Settle(surface);
    pacer_.PaceByDisplay();
    ForgetFrame();
    return true;
}

// Uses a layer surface when there is both an output and a layer shell, otherwise an xdg_toplevel,
// made full-screen if an output is given. The caller has to put the view into views_ and flush the
// connection; the view has no size until its configure is dispatched.
std::unique_ptr<View> ScreenViews::MakeView(Output* output, const std::string& title) {
    auto view = std::make_unique<View>();
    view->output = output;
    view->surface = wl_compositor_create_surface(connection_->compositor);
    if (output != nullptr && connection_->layerShell != nullptr) {
        // Above every window and panel, over the whole output, the keyboard
        // its alone; or, as the background, below them all, the input
        // theirs (an empty input region, no keyboard).
        view->layer = zwlr_layer_shell_v1_get_layer_surface(
            connection_->layerShell, view->surface, output->output,
            Background() ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
            Background() ? "wallpaper" : "tovik");
        // The listener keeps the View's address. Views live on the heap behind unique_ptr, so the
        // address stays good when views_ grows or is reordered.
        zwlr_layer_surface_v1_add_listener(view->layer, &kLayerListener, view.get());
        zwlr_layer_surface_v1_set_anchor(view->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                          ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                          ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                          ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // 0x0 leaves the size to the compositor, which the protocol allows only with opposite
        // edges anchored, as all four are above.
        zwlr_layer_surface_v1_set_size(view->layer, 0, 0);
        // -1 ignores the space other surfaces reserve; with 0 the compositor would move this one
        // clear of panels.
        zwlr_layer_surface_v1_set_exclusive_zone(view->layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            view->layer, Background() ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                                      : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
        if (Background()) {
            // A surface takes input everywhere by default, so the empty region has to be set
            // explicitly. The compositor copies it, so it can be destroyed at once.
            wl_region* nothing = wl_compositor_create_region(connection_->compositor);
            wl_surface_set_input_region(view->surface, nothing);
            wl_region_destroy(nothing);
        }
    } else {
        view->xdgSurface = xdg_wm_base_get_xdg_surface(connection_->wmBase, view->surface);
        xdg_surface_add_listener(view->xdgSurface, &kXdgSurfaceListener, view.get());
        view->toplevel = xdg_surface_get_toplevel(view->xdgSurface);
        xdg_toplevel_add_listener(view->toplevel, &kToplevelListener, view.get());
        xdg_toplevel_set_title(view->toplevel, title.c_str());
        xdg_toplevel_set_app_id(view->toplevel, "tovik");
        if (output != nullptr) xdg_toplevel_set_fullscreen(view->toplevel, output->output);
    }
    // The first commit, without a buffer, asks for the configure.
    wl_surface_commit(view->surface);
    return view;
}

// Role objects go before the surface they belong to, the toplevel before its xdg_surface, as the
// protocol demands. The pointers are cleared so that a second call destroys nothing twice.
void ScreenViews::DestroyView(View& view) {
    for (ShmBuffer& buffer : view.buffers) buffer.Release();
    if (view.layer != nullptr) zwlr_layer_surface_v1_destroy(view.layer);
    if (view.toplevel != nullptr) xdg_toplevel_destroy(view.toplevel);
    if (view.xdgSurface != nullptr) xdg_surface_destroy(view.xdgSurface);
    if (view.surface != nullptr) wl_surface_destroy(view.surface);
    view.layer = nullptr;
    view.toplevel = nullptr;
    view.xdgSurface = nullptr;
    view.surface = nullptr;
}

// Works on an object that was never opened, where connection_ is null. The pending callbacks go
// first: they carry `this`, and one arriving later would reach a closed or destroyed object.
void ScreenViews::Close() {
    StopAwaiting();
    ForgetFrame();
    for (auto& view : views_) DestroyView(*view);
    views_.clear();
    if (connection_ != nullptr) connection_->Flush();
    target_ = platform::ScreenTarget{};
    open_ = false;
    repaint_ = false;
    remeasure_ = false;
}

// The own window and a chosen monitor are left alone when outputs appear. The new view goes to the
// back, so the screen stays where it is, and Settle blackens it once it is configured.
void ScreenViews::Cover(Output& output) {
    if (!IsOpen() || OwnWindow() || target_.monitor) return;
    views_.push_back(MakeView(&output, "Tovik"));
    connection_->Flush();
    // A background left with no output shows itself on this one, measured
    // once the compositor gave it its size.
    if (views_.size() == 1) {
        // The flag is needed because a first configure does not set resized. It stays set until
        // Remeasure finds the view configured.
        ForgetFrame();
        remeasure_ = true;
    }
}

// Destroying the callback ensures that FrameShown is not called for it. The pacer has to restart
// with it, or it would go on waiting for that call.
void ScreenViews::ForgetFrame() {
    if (frame_ != nullptr) wl_callback_destroy(frame_);
    frame_ = nullptr;
    pacer_.Restart();
}

// A callback fires once and is destroyed here. Clearing frame_ keeps ForgetFrame and the next
// present from destroying it again.
void ScreenViews::FrameShown(void* data, wl_callback* callback, uint32_t) {
    auto* self = static_cast<ScreenViews*>(data);
    wl_callback_destroy(callback);
    if (self->frame_ != callback) return;
    self->frame_ = nullptr;
    self->pacer_.FrameShown();
}

// The test for the screen's own view works only while the view is still at the front of views_, so
// it must be released before it is erased.
void ScreenViews::Release(View& view) {
    // The screen's own view: its last present's frame callback will not come.
    if (&view == Primary()) ForgetFrame();
    DestroyView(view);
}

// False may also mean that the screen moved to a view with no size yet. remeasure_ then stays set,
// and a later Settle finishes the move and returns true.
bool ScreenViews::Uncover(Output& output, platform::Surface& surface) {
    if (OutputGone(views_, &output, Background(), [this](View& view) { Release(view); }) !=
        LayoutChange::ScreenMoved)
        return false;
    remeasure_ = true;
    return Remeasure(surface);
}

// A background without outputs has no primary view and so does not count as closed.
bool ScreenViews::PrimaryClosed() const {
    return IsOpen() && Primary() != nullptr && Primary()->closed;
}

// Closed views are dropped first, because that decides which view is the primary one; only then
// can the rest be blackened and the screen measured.
bool ScreenViews::Settle(platform::Surface& surface) {
    if (!IsOpen() || views_.empty()) return false;
    // Surfaces the compositor closed are let go of; the screen goes over
    // to the next output when its own went.
    if (DropClosed(views_, Background(), [this](View& view) { Release(view); }) ==
        LayoutChange::ScreenMoved) {
        remeasure_ = true;
        if (views_.empty()) return false;
    }
    // Starts behind the primary view. The checks above guarantee at least one view, without which
    // begin() + 1 would be invalid.
    for (auto it = views_.begin() + 1; it != views_.end(); ++it) {
        View& view = **it;
        if (view.configured && (!view.blankShown || view.resized)) ShowBlank(view);
    }
    // An output's new scale may come before or after the size it gives
    // (or with no new size, for a mode as many times larger): each is
    // taken as it comes.
    if (Primary()->resized || Density() != std::pair(Primary()->bufferScale, up_))
        remeasure_ = true;
    return Remeasure(surface);
}

// The request is kept, not dropped, while the view waits for its configure. True tells the caller
// that the surface was refitted.
bool ScreenViews::Remeasure(platform::Surface& surface) {
    // A surface the compositor has not yet given its size waits for it.
    if (!remeasure_ || Primary() == nullptr || !Primary()->configured) return false;
    remeasure_ = false;
    Primary()->resized = false;
    Measure(surface, true);
    return true;
}

// Nothing is drawn into the buffer, and no buffer scale is set, so one buffer pixel is one surface
// coordinate. The size is at least 1x1 because a configure may give 0.
void ScreenViews::ShowBlank(View& view) {
    view.resized = false;
    view.blankShown = true;
    std::string error;
    // Black needs no detail: one buffer at the surface's size, which the
    // compositor scales to the output.
    if (!view.buffers[0].Make(connection_->shm, std::max(1, view.width), std::max(1, view.height),
                              error))
        posix::EndForUnusableScreen("the saver cannot cover an output: " + error);
    wl_surface_attach(view.surface, view.buffers[0].Buffer(), 0, 0);
    wl_surface_damage_buffer(view.surface, 0, 0, view.width, view.height);
    wl_surface_commit(view.surface);
    connection_->Flush();
}

// Needs a primary view. The own window is tied to no output and counts as scale 1.
std::pair<int, int> ScreenViews::Density() const {
    const View& view = *Primary();
    ViewDensity density =
        ChooseViewDensity(view.output != nullptr ? view.output->scale : 1, target_.scale);
    return {density.bufferScale, density.up};
}

// Goes from surface coordinates to buffer pixels to screen pixels. A view 1920 wide with buffer
// scale 2 has 3840 buffer pixels; with up_ 1 the surface is 3840 wide, with up_ 2 it is 1920.
void ScreenViews::Measure(platform::Surface& surface, bool keep) {
    View& view = *Primary();
    std::tie(view.bufferScale, up_) = Density();
    wl_surface_set_buffer_scale(view.surface, view.bufferScale);
    int bufferWidth = view.width * view.bufferScale, bufferHeight = view.height * view.bufferScale;
    // The old buffers have the old size and contents. PresentIfDue makes new ones as it needs
    // them.
    for (ShmBuffer& buffer : view.buffers) buffer.Release();
    // The division rounds down: 101 buffer pixels with up_ 2 give a surface 50 wide. The lower
    // bound of 1 keeps a very small view from getting an empty surface.
    int width = std::max(1, bufferWidth / up_), height = std::max(1, bufferHeight / up_);
    surface.Refit(width, height, keep);
    // The next present must cover everything, whatever part of the surface is marked dirty.
    repaint_ = true;
}

// `rect` is in screen pixels and must not start below 0, as only its right and bottom are clamped.
// The clamp takes the smaller of the buffer and the scaled surface, which differ when up_ does not
// divide the buffer's size.
void ScreenViews::CopyInto(const platform::Surface& surface, ShmBuffer& buffer,
                           const platform::PixelRect& rect) const {
    platform::PixelRect shown = platform::DisplayRect(platform::PixelScale{up_, 1}, rect);
    shown.right = std::min(shown.right, std::min(buffer.Width(), surface.width * up_));
    shown.bottom = std::min(shown.bottom, std::min(buffer.Height(), surface.height * up_));
    for (int y = shown.top; y < shown.bottom; ++y) {
        const uint32_t* from = surface.Row(y / up_);
        uint32_t* to = buffer.Row(y);
        if (up_ == 1) {
            std::copy(from + shown.left, from + shown.right, to + shown.left);
            continue;
        }
        // With up_ 2, columns 20 and 21 both read from[10]. Rows repeat in the same way through y
        // / up_.
        for (int x = shown.left; x < shown.right; ++x) to[x] = from[x / up_];
    }
}

bool ScreenViews::BuffersHeld() const {
    const View* view = Primary();
    return view != nullptr && std::all_of(view->buffers.begin(), view->buffers.end(),
                                          [](const ShmBuffer& buffer) { return buffer.Busy(); });
}

// When a present is due but every buffer is held, the due time is replaced by the time of the next
// ask. Returning it would make a caller that sleeps until then wake again and again with nothing
// to do.
uint64_t ScreenViews::NextPresentAt() const {
    const uint64_t due = pacer_.NextDueMicros();
    // The frame callback is awaited first; with it come, a buffer back.
    if (due == platform::PresentPacer::kNoDeadline) return AskAt(false);
    return BuffersHeld() ? AskAt(true) : due;
}

// Example for a frame callback: a present at 5000000 is asked about at 6000000. If the answer
// comes at 6010000, askAgainAt_ becomes 7010000 and wins the max. For a buffer the first ask is
// due at 0, that is, at once.
uint64_t ScreenViews::AskAt(bool forBuffer) const {
    if (asked_ != nullptr) return platform::PresentPacer::kNoDeadline;
    uint64_t at = forBuffer ? 0 : pacer_.LastPresentMicros() + kAskAgainGap;
    return std::max(at, askAgainAt_);
}

// `now` is on the clock of posix::MonotonicMicros, as Answered and the pacer's times are compared
// with it. The dirty area and repaint_ are cleared only after a commit, so a present put off here
// loses no change.
void ScreenViews::PresentIfDue(platform::Surface& surface, uint64_t now) {
    if (!Pending(surface)) return;
    if (!pacer_.Due(now)) {
        AwaitCompositor(now, false);
        return;
    }
    if (Primary() == nullptr || !Primary()->configured) return;
    View& view = *Primary();
    int bufferWidth = view.width * view.bufferScale, bufferHeight = view.height * view.bufferScale;
    ShmBuffer* free = nullptr;
    std::string error;
    // Takes the first buffer the compositor does not hold, making it if it is missing or has
    // another size. A failed Make moves on to the next buffer, so the error matters only if none
    // is found.
    for (ShmBuffer& buffer : view.buffers) {
        if (buffer.Busy()) continue;
        if (buffer.Buffer() == nullptr || buffer.Width() != bufferWidth ||
            buffer.Height() != bufferHeight) {
            if (!buffer.Make(connection_->shm, bufferWidth, bufferHeight, error)) continue;
            // A new buffer holds none of the picture yet, so all of it is marked for copying.
            buffer.Stale(platform::PixelRect{0, 0, surface.width, surface.height});
        }
        free = &buffer;
        break;
    }
    // No buffer could be made and none is the compositor's to give back:
    // the change would wait for good, so the run ends with the reason.
    const bool waiting = std::any_of(view.buffers.begin(), view.buffers.end(),
                                     [](const ShmBuffer& buffer) { return buffer.Busy(); });
    if (free == nullptr && !error.empty() && !waiting)
        posix::EndForUnusableScreen("the saver's screen can no longer be drawn: " + error);
    // Every buffer is still the compositor's: the change waits for one.
    if (free == nullptr) {
        AwaitCompositor(now, true);
        return;
    }
    // A buffer is at hand, so an ask still under way and its deadline no longer matter.
    StopAwaiting();
    platform::PixelRect changed{0, 0, surface.width, surface.height};
    if (!repaint_)
        changed = platform::PixelRect{surface.dirtyLeft, surface.dirtyTop, surface.dirtyRight,
                                      surface.dirtyBottom};
    // Each buffer remembers what changed since it was last drawn. If one frame changes P and goes
    // into the first buffer, the second still lacks P; when the next frame changes Q and uses the
    // second, both P and Q are copied into it.
    for (ShmBuffer& buffer : view.buffers)
        if (buffer.Buffer() != nullptr) buffer.Stale(changed);
    if (!Empty(free->stale)) CopyInto(surface, *free, free->stale);
    free->stale = platform::PixelRect{};
    // Damage is relative to the frame shown last, not to the buffer's old contents, so it covers
    // only this change even when more was copied.
    platform::PixelRect damage = platform::DisplayRect(platform::PixelScale{up_, 1}, changed);
    wl_surface_attach(view.surface, free->Buffer(), 0, 0);
    wl_surface_damage_buffer(view.surface, damage.left, damage.top, damage.right - damage.left,
                             damage.bottom - damage.top);
    static const wl_callback_listener shown = {FrameShown};
    if (frame_ != nullptr) wl_callback_destroy(frame_);
    // The frame request belongs to the next commit, so it has to be made before it.
    frame_ = wl_surface_frame(view.surface);
    wl_callback_add_listener(frame_, &shown, this);
    wl_surface_commit(view.surface);
    // From the commit on the compositor may read the buffer. It must not be drawn into until it is
    // given back.
    free->SetBusy();
    connection_->Flush();
    surface.ClearDirty();
    repaint_ = false;
    pacer_.Presented(now);
    platform::FramePresented();
}

// Called on each attempt that cannot present, but it asks only when AskAt allows, so one sync at
// most is under way. The flush sends the request before the deadline starts.
void ScreenViews::AwaitCompositor(uint64_t now, bool forBuffer) {
    if (now < AskAt(forBuffer)) return;
    static const wl_callback_listener listener = {Answered};
    asked_ = connection_->Sync(&listener, this);
    connection_->Flush();
    awaiting_.emplace(presentWait_);
}

// Clearing asked_ lets AskAt give a time again and keeps StopAwaiting from destroying the callback
// twice. The gap runs from the answer, not from the question.
void ScreenViews::Answered(void* data, wl_callback* callback, uint32_t) {
    auto* self = static_cast<ScreenViews*>(data);
    wl_callback_destroy(callback);
    self->asked_ = nullptr;
    self->awaiting_.reset();
    self->askAgainAt_ = posix::MonotonicMicros() + kAskAgainGap;
}

// Destroying the callback stops a late answer from reaching Answered. Resetting askAgainAt_ lets
// the next wait for a buffer ask without a pause.
void ScreenViews::StopAwaiting() {
    if (asked_ != nullptr) wl_callback_destroy(asked_);
    asked_ = nullptr;
    awaiting_.reset();
    askAgainAt_ = 0;
}

// The black views count as well, so events on the other outputs are recognized as the saver's.
bool ScreenViews::Owns(wl_surface* surface) const {
    return std::any_of(views_.begin(), views_.end(),
                       [surface](const auto& view) { return view->surface == surface; });
}

// The conversion uses the primary view's density and width for every view, since the result is in
// the screen's pixels. The index tells ScreenPoint whether the position is on the screen's view
// (0) or another. Primary() cannot be null inside the loop, as views_ then holds at least one
// view.
std::optional<POINT> ScreenViews::ToSurface(wl_surface* surface, double x, double y) const {
    for (size_t index = 0; index < views_.size(); ++index) {
        if (views_[index]->surface != surface) continue;
        return ScreenPoint(x, y, index, ViewDensity{Primary()->bufferScale, up_}, Primary()->width);
    }
    return std::nullopt;
}

}  // namespace wayland
