/*
 * Lends the saver's bitmap reader a hidden window: the constructor resets the shared OldPalette
 * before creating it, and both loaders pass it on, or return 0 without one.
 */
#include "tools/check/probe_window.h"

#include "anim/state/sequence_state.h"
#include "seqdata/dib_file.h"
#include "seqdata/text.h"

namespace check {

ProbeWindow::ProbeWindow() {
    // No frame's palette is selected yet in a fresh platform.
    OldPalette = 0;
    WNDCLASS probeClass = {};
    probeClass.style = CS_OWNDC;
    probeClass.lpfnWndProc = DefWindowProc;
    probeClass.hInstance = HInstance;
    probeClass.lpszClassName = "TovikProbe";
    // A failure here surfaces below: without the class CreateWindow returns 0, which the loaders
    // and the destructor test for.
    RegisterClass(&probeClass);
    // Zero-sized and without WS_VISIBLE, so nothing appears on the screen.
    window_ = CreateWindow("TovikProbe", nullptr, WS_POPUP, 0, 0, 0, 0, 0, 0, HInstance, nullptr);
}

ProbeWindow::~ProbeWindow() {
    if (window_) DestroyWindow(window_);
}

HBITMAP ProbeWindow::LoadFile(const std::string& hostPath) const {
    if (!window_) return 0;
    HPALETTE palette = 0;
    LONG width = 0, height = 0;
    return LoadDIBFile(MakeText(hostPath.c_str()), window_, palette, width, height, false);
}

HBITMAP ProbeWindow::LoadBytes(const BYTE* bytes, std::size_t size) const {
    if (!window_) return 0;
    // The reader's call needs these, but their values are dropped on return.
    HPALETTE palette = 0;
    LONG width = 0, height = 0;
    return LoadDIBImage(bytes, static_cast<DWORD>(size), window_, palette, width, height, false);
}

}  // namespace check
