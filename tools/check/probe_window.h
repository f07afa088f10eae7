// A window of its own for the saver's reader to load frames into, on the
// platform as its caller started it (afresh, as a new saver finds it): the
// checker's second looks at a frame file, and the importer's reading of the
// author's art, both go through the saver's own reader this way.
#ifndef TOVIK_TOOLS_CHECK_PROBE_WINDOW_H
#define TOVIK_TOOLS_CHECK_PROBE_WINDOW_H

#include <windows.h>

#include <cstddef>
#include <string>

namespace check {

class ProbeWindow {
public:
    // Registers the window's class (a display context of its own, as the
    // saver's window has) and creates the window; Handle() is 0 when that
    // fails.
    ProbeWindow();
    ~ProbeWindow();
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

    HWND Handle() const { return window_; }
    // The bitmap the saver's reader makes of the file at hostPath, or of a
    // file's bytes in memory, without a palette of its own; 0 when it makes
    // none (or there is no window). The caller deletes it.
    HBITMAP LoadFile(const std::string& hostPath) const;
    HBITMAP LoadBytes(const BYTE* bytes, std::size_t size) const;

private:
    HWND window_ = 0;
};

}  // namespace check

#endif
