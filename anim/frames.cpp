#include "anim/frames.h"

void DrawFrame(HDC memoryContext, HDC windowContext, SequenceState& seq, int16_t frame) {
    HGDIOBJ previous = SelectObject(memoryContext, seq.Bitmaps[frame]);
    if (OldBitmap == 0) OldBitmap = static_cast<HBITMAP>(previous);
    BitBlt(windowContext, seq.X, seq.Y, seq.Widths[frame], seq.Heights[frame], memoryContext, 0, 0,
           SRCCOPY);
    WaitTicks(seq.Delay);
}

void WaitTicks(int16_t milliseconds) {
    if (milliseconds <= 0) return;
    // Sleeps instead of spinning, so that the saver leaves the processor
    // idle. The elapsed time is an unsigned difference, so the wrap of the
    // 32-bit clock changes nothing.
    DWORD wanted = static_cast<DWORD>(milliseconds);
    DWORD start = GetCurrentTime();
    for (;;) {
        DWORD elapsed = GetCurrentTime() - start;
        if (elapsed >= wanted) return;
        // A key, a click or a move waiting in the queue ends the wait, and
        // the loop handles it at once: a long Speed never keeps the saver on
        // the screen after the user is back.
        if (GetInputState()) return;
        // One sleep for the rest of the wait, which input arriving cuts
        // short.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wanted - elapsed, QS_INPUT);
    }
}

void ReleaseSequence(HWND window, SequenceState& seq) {
    HDC context = GetDC(window);
    RECT screen = {0, 0, ScreenW, ScreenH};
    FillRect(context, &screen, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Everything goes, whatever FrameCount says: an effect without frames
    // still leaves the bitmaps of the longer effects before it in the slots.
    if (OldBitmap != 0 && MemDC != 0) SelectObject(MemDC, OldBitmap);
    for (int slot = 1; slot <= MaxFrames; ++slot) {
        if (seq.Bitmaps[slot] != 0) DeleteObject(seq.Bitmaps[slot]);
        seq.Bitmaps[slot] = 0;
    }
    seq.FrameCount = 0;
    ReleaseDC(window, context);
}
