// The black windows on the displays that the saver's own window does not
// cover, one a display, laid out again when the displays change.
#ifndef TOVIK_PLATFORM_SDL_BLANK_WINDOWS_H
#define TOVIK_PLATFORM_SDL_BLANK_WINDOWS_H

#include <SDL.h>

#include <span>
#include <vector>

namespace sdl {

class BlankWindows {
public:
    BlankWindows() = default;
    BlankWindows(const BlankWindows&) = delete;
    BlankWindows& operator=(const BlankWindows&) = delete;
    ~BlankWindows() { Close(); }

    // Covers `bounds` black. A display that cannot be covered does not keep
    // the saver from running on the others: false then, and nothing opens.
    bool Open(const SDL_Rect& bounds);
    // From now on the black windows are the desktop's background, below the
    // others (CreateDesktopWindow), or covering windows above them.
    void AsDesktop(bool desktop) { desktop_ = desktop; }
    // Puts every black window of the desktop's below the others again.
    void Lower();
    // Covers exactly `wanted`, each black: a window that covers one of them
    // already stays; one that covers none any more is moved and resized onto
    // one still uncovered; each left uncovered then gets a new window; the
    // windows left over close. True when a window was opened or moved, which
    // may have put it above the saver's own window.
    bool CoverExactly(std::span<const SDL_Rect> wanted);
    void Close();

    bool Empty() const { return blanks_.empty(); }
    // The blank window of that id; null when none is.
    SDL_Window* Find(Uint32 windowId) const;
    // Paints a blank window black again after it lost what it showed; false
    // when the window is none of these.
    bool Exposed(Uint32 windowId);

private:
    struct Blank {
        SDL_Window* window = nullptr;
        SDL_Rect bounds{};
    };
    static void Paint(SDL_Window* window);

    std::vector<Blank> blanks_;
    bool desktop_ = false;
};

}  // namespace sdl

#endif
