/*
 * Keeps a list of black windows, each stored with the rectangle it was asked to cover, and edits
 * that list as the displays change. Open appends to it, CoverExactly matches it against a new
 * layout, and Exposed looks a window up by its SDL id and repaints it. AsDesktop has to be called
 * before Open, because its flag decides which kind of window is created and is read again at each
 * show.
 */
#include "platform/sdl/blank_windows.h"

#include <algorithm>

#include "platform/sdl/covering_window.h"

namespace sdl {

bool BlankWindows::Open(const SDL_Rect& bounds) {
    SDL_Window* window = desktop_ ? CreateDesktopWindow(bounds) : CreateCoveringWindow(bounds);
    if (window == nullptr) return false;
    ShowOwnWindow(window, desktop_);
    blanks_.push_back(Blank{window, bounds});
    Paint(window);
    return true;
}

bool BlankWindows::CoverExactly(std::span<const SDL_Rect> wanted) {
    std::vector<bool> covered(wanted.size(), false);
    std::vector<Blank> kept, spare;
    for (const Blank& blank : blanks_) {
        auto same = [&](const SDL_Rect& bounds) { return SDL_RectEquals(&bounds, &blank.bounds); };
        auto at = std::find_if(wanted.begin(), wanted.end(), same);
        auto index = static_cast<size_t>(at - wanted.begin());
        // Not found leaves index at wanted.size(), so the end test has to come before covered is
        // read. With the same rectangle wanted twice, find_if stops at the first: a second blank
        // with those bounds becomes a spare and may serve the other entry below.
        if (at != wanted.end() && !covered[index]) {
            covered[index] = true;
            kept.push_back(blank);
        } else {
            spare.push_back(blank);
        }
    }
    blanks_ = std::move(kept);
    bool changed = false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (covered[i]) continue;
        const SDL_Rect& bounds = wanted[i];
        if (!spare.empty()) {
            Blank blank = spare.back();
            spare.pop_back();
            SDL_SetWindowPosition(blank.window, bounds.x, bounds.y);
            SDL_SetWindowSize(blank.window, bounds.w, bounds.h);
            // Later calls compare against the bounds asked for here, not against where the window
            // really ended up.
            blank.bounds = bounds;
            blanks_.push_back(blank);
            // The part that grew shows what lay under it until painted.
            Paint(blank.window);
            changed = true;
        } else if (Open(bounds)) {
            // A failed Open adds nothing to the list, so the next call tries this rectangle again.
            changed = true;
        }
    }
    for (const Blank& blank : spare) DestroyOwnWindow(blank.window);
    return changed;
}

void BlankWindows::Lower() {
    for (const Blank& blank : blanks_) ShowOwnWindow(blank.window, desktop_);
}

void BlankWindows::Close() {
    for (const Blank& blank : blanks_) DestroyOwnWindow(blank.window);
    blanks_.clear();
}

SDL_Window* BlankWindows::Find(Uint32 windowId) const {
    for (const Blank& blank : blanks_)
        if (SDL_GetWindowID(blank.window) == windowId) return blank.window;
    return nullptr;
}

bool BlankWindows::Exposed(Uint32 windowId) {
    SDL_Window* window = Find(windowId);
    if (window == nullptr) return false;
    Paint(window);
    return true;
}

void BlankWindows::Paint(SDL_Window* window) {
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (pixels == nullptr) return;
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
}

}  // namespace sdl
