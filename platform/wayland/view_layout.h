// The order of the saver's Wayland views as outputs go: the first view shows
// the screen, the others black. Apart from the protocol, over any view
// record with `output` (the output it covers, null for the saver's own
// window), `closed` (the compositor closed it) and `layer` (a layer-shell
// surface, which the compositor closes when its output goes), so that the
// rules are tested without a compositor.
#ifndef TOVIK_PLATFORM_WAYLAND_VIEW_LAYOUT_H
#define TOVIK_PLATFORM_WAYLAND_VIEW_LAYOUT_H

#include <iterator>
#include <memory>
#include <vector>

namespace wayland {

enum class LayoutChange {
    None,         // the screen stays where it was
    ScreenMoved,  // the screen's view went: the next one (now first) shows it
    RunEnds,      // nothing is left to show the screen on
};

// The view of `output` goes with its output; `release` lets go of what it
// holds before it is removed. The last view of a saver is not removed but
// closed (the run ends as when the compositor closes it); a background's is
// removed, and it waits for the next output.
template <class View, class Output, class Release>
LayoutChange OutputGone(std::vector<std::unique_ptr<View>>& views, const Output* output,
                        bool background, Release release) {
    for (auto it = views.begin(); it != views.end(); ++it) {
        if ((*it)->output != output) continue;
        if (views.size() == 1 && !background) {
            (*it)->output = nullptr;
            (*it)->closed = true;
            return LayoutChange::RunEnds;
        }
        const bool first = it == views.begin();
        release(**it);
        views.erase(it);
        return first && !views.empty() ? LayoutChange::ScreenMoved : LayoutChange::None;
    }
    return LayoutChange::None;
}

// Lets go of the views the compositor closed: the others' at once; the
// screen's own layer surface when another view can take the screen over (or
// for a background, which waits for an output), as its output is going
// (its removal may come later, or not at all when it was only switched off).
// A window the compositor closed (the user closed it), or the last layer
// surface of a saver, stays: that ends the run. ScreenMoved when the
// screen's view went.
template <class View, class Release>
LayoutChange DropClosed(std::vector<std::unique_ptr<View>>& views, bool background,
                        Release release) {
    if (views.empty()) return LayoutChange::None;
    for (auto it = std::next(views.begin()); it != views.end();) {
        if ((*it)->closed) {
            release(**it);
            it = views.erase(it);
        } else {
            ++it;
        }
    }
    View& first = *views.front();
    if (!first.closed || !first.layer || (views.size() == 1 && !background))
        return LayoutChange::None;
    release(first);
    views.erase(views.begin());
    return LayoutChange::ScreenMoved;
}

}  // namespace wayland

#endif
