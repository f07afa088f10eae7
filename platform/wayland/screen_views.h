// The saver's surfaces: one on every output (a layer-shell overlay where the
// compositor offers it, a full-screen xdg_toplevel elsewhere), or one
// ordinary resizable xdg_toplevel for --window. The first output the
// compositor announces shows the screen surface: Wayland names no primary
// output, and compositors announce the one their layout puts first (sway:
// the first configured; mutter and KWin: the primary) before the others.
// The others show black.
#ifndef TOVIK_PLATFORM_WAYLAND_SCREEN_VIEWS_H
#define TOVIK_PLATFORM_WAYLAND_SCREEN_VIEWS_H

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/present_pacer.h"
#include "platform/backend/screen_target.h"
#include "platform/backend/surface.h"
#include "platform/posix/watchdog.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/shm_buffer.h"

namespace wayland {

struct View {
    Output* output = nullptr;  // null for the saver's own window
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    // The size the compositor gave, in surface coordinates; the one it
    // proposes for the own window until that is applied.
    int width = 0, height = 0;
    int proposedWidth = 0, proposedHeight = 0;
    bool configured = false;
    bool resized = false;  // configured anew at another size since last looked at
    bool closed = false;   // the compositor closed it (its output went, the user closed it)
    // Buffer pixels per surface coordinate (wl_surface.set_buffer_scale).
    int bufferScale = 1;
    std::array<ShmBuffer, 3> buffers;
    bool blankShown = false;
};

class ScreenViews {
public:
    ScreenViews() = default;
    ScreenViews(const ScreenViews&) = delete;
    ScreenViews& operator=(const ScreenViews&) = delete;
    ~ScreenViews() { Close(); }

    // Opens the surfaces `target` asks for and waits until the compositor
    // gave the one that shows the screen its size; the screen surface then
    // has the size that fills it, dirty all over. False, and `reason` says
    // why, when that cannot be done; nothing stays open then.
    bool Open(Connection& connection, const platform::ScreenTarget& target,
              platform::Surface& surface, std::string& reason);
    void Close();
    // A background whose last output went stays open with no surface, and
    // shows itself again on the next output that comes.
    bool IsOpen() const { return open_; }
    bool OwnWindow() const { return IsOpen() && target_.kind == platform::ScreenKind::OwnWindow; }
    const platform::ScreenTarget& Target() const { return target_; }

    // Covers an output that came, black; lets go of one that goes. When the
    // output that showed the screen went, the next one shows it: true then,
    // with the surface at its size. When the last one went, the run ends
    // (PrimaryClosed), but for a background, which waits for the next.
    void Cover(Output& output);
    bool Uncover(Output& output, platform::Surface& surface);
    // After configure events: lets go of the surfaces the compositor
    // closed (the screen's own going over to the next output), shows black
    // on the outputs configured since, and takes a new size of the screen's
    // own view into the surface (keeping what it showed), as a new scale of
    // its output that changes how the screen is shown. True when the screen
    // took a new size.
    bool Settle(platform::Surface& surface);
    // A view was closed by the compositor: the screen's own (the user
    // closed the window, or every output went) ends the run.
    bool PrimaryClosed() const;

    // Presenting: paced by the compositor's frame callbacks (the next
    // present waits until it showed the last one), into a buffer it gave
    // back, only the changed rectangle copied and damaged. A compositor that
    // does not show the surface (a hidden or covered output) sends no
    // callback, and nothing is presented until it shows it again.
    bool Pending(const platform::Surface& surface) const {
        return IsOpen() && Primary() != nullptr && Primary()->configured &&
               (surface.Dirty() || repaint_);
    }
    // When the next present is due: 0 at once, PresentPacer::kNoDeadline
    // while only the compositor can make it due (a frame callback, a buffer
    // given back), both of which come as events on the connection.
    uint64_t NextPresentAt() const;
    void PresentIfDue(platform::Surface& surface, uint64_t now);

    // A position on one of the saver's surfaces in screen-surface pixels
    // (outside the screen for the other outputs); nothing for a surface
    // that is not the saver's.
    std::optional<POINT> ToSurface(wl_surface* surface, double x, double y) const;
    bool Owns(wl_surface* surface) const;

private:
    View* Primary() const { return views_.empty() ? nullptr : views_.front().get(); }
    bool Background() const { return target_.kind == platform::ScreenKind::Background; }
    std::unique_ptr<View> MakeView(Output* output, const std::string& title);
    void DestroyView(View& view);
    // Destroys a view that is about to leave the list.
    void Release(View& view);
    void ShowBlank(View& view);
    // The screen goes over to another surface (or none): the frame callback
    // of the last one's present is not waited for.
    void ForgetFrame();
    static void FrameShown(void* data, wl_callback* callback, uint32_t);
    // The buffer scale and the scaling drawn here (up_) that show the screen
    // at the density asked for on the primary view's output, at its scale.
    std::pair<int, int> Density() const;
    // Sizes the screen's buffers and the surface for the primary view.
    void Measure(platform::Surface& surface, bool keep);
    // Measures the screen's view again if it changed and has its size.
    bool Remeasure(platform::Surface& surface);
    void CopyInto(const platform::Surface& surface, ShmBuffer& buffer,
                  const platform::PixelRect& rect) const;
    // A present waits on the compositor: for a buffer back (every one is
    // still its own), or for the frame callback of the last present. The
    // compositor is then asked to answer (a sync), which shows it still at
    // work: at once for a buffer, after a second for a frame callback (a
    // compositor that does not show the surface sends none, for as long as
    // it likes). No answer within posix::kRunningAnswerLimitMs ends the
    // saver with exit code 2 and presentWait_'s line; one that answers and
    // still holds the present back (nothing obliges it to give buffers back
    // or show the surface soon) is asked again a second later.
    void AwaitCompositor(uint64_t now, bool forBuffer);
    // When AwaitCompositor asks next, kNoDeadline while an ask is answered.
    uint64_t AskAt(bool forBuffer) const;
    bool BuffersHeld() const;
    void StopAwaiting();
    static void Answered(void* data, wl_callback* callback, uint32_t);

    Connection* connection_ = nullptr;
    platform::ScreenTarget target_;
    std::vector<std::unique_ptr<View>> views_;
    // Each screen pixel is shown as up x up buffer pixels, drawn here when
    // the compositor's buffer scale cannot do it.
    int up_ = 1;
    platform::PresentPacer pacer_;
    wl_callback* frame_ = nullptr;  // the last present's frame callback, not done yet
    bool repaint_ = false;
    bool remeasure_ = false;  // the screen's view changed since it was measured
    bool open_ = false;
    posix::RecurringWait presentWait_;
    std::optional<posix::AnswerDeadline> awaiting_;
    wl_callback* asked_ = nullptr;  // the sync not answered yet
    uint64_t askAgainAt_ = 0;
};

}  // namespace wayland

#endif
