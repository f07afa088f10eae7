#include "anim/loop.h"

#include "anim/frames.h"
#include "anim/state/sequence_state.h"
#include "app/saver_window.h"
#include "seqdata/numbers.h"
#include "seqdata/random.h"
#include "seqdata/sequence_loader.h"

namespace {

// The sprite has wandered wholly off one side: black the screen out, load a
// new effect and return the number that decides where it comes back.
double ReEnter(HWND window, HDC context) {
    RECT screen = {0, 0, ScreenW, ScreenH};
    FillRect(context, &screen, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (OldBitmap != 0) SelectObject(MemDC, OldBitmap);
    LoadSequence(window, Seq);
    return RandomReal();
}

// One pass of the loop after the pump: move, handle the edges, draw, and
// advance the frame. Every sum is taken in full and held to 16 bits.
void Pass(HWND window, HDC context) {
    Seq.X = Clamp16(Seq.MovingLeft ? long{Seq.X} - Seq.DX : long{Seq.X} + Seq.DX);
    Seq.Y = Clamp16(Seq.MovingDown ? long{Seq.Y} + Seq.DY : long{Seq.Y} - Seq.DY);

    if (PlaysBursts(Seq.Mode) && !Seq.Burst) {
        if (RandomReal() > BurstChance) Seq.Burst = true;
    }

    if (Seq.X < 0) {
        if (Wander) {
            if (long{Seq.X} + Seq.Widths[Seq.CurFrame] < 0) {
                if (ReEnter(window, context) > 0.5)
                    Seq.X = ScreenW;
                else
                    Seq.MovingLeft = false;
                Wander = false;
            }
        } else {
            Seq.X = Clamp16(long{Seq.X} + Seq.DX);
            Seq.MovingLeft = false;
            Seq.DX = Seq.Step;
            Seq.X = Clamp16(long{Seq.X} + Seq.DX);
        }
    }
    if (long{Seq.X} + Seq.Widths[1] > ScreenW) {
        if (Wander) {
            if (Seq.X > ScreenW) {
                if (ReEnter(window, context) > 0.5)
                    Seq.X = Clamp16(-long{Seq.Widths[Seq.CurFrame]});
                else
                    Seq.MovingLeft = true;
                Wander = false;
            }
        } else {
            Seq.X = Clamp16(long{Seq.X} - Seq.DX);
            Seq.MovingLeft = true;
            Seq.DX = Seq.Step;
            Seq.X = Clamp16(long{Seq.X} - Seq.DX);
        }
    }
    if (Seq.Y < 0) {
        Seq.Y = Clamp16(long{Seq.Y} + Seq.DY);
        Seq.MovingDown = true;
        Seq.DY = Seq.Step;
        Seq.Y = Clamp16(long{Seq.Y} + Seq.DY);
    }
    if (long{Seq.Y} + Seq.Heights[1] > ScreenH) {
        Seq.Y = Clamp16(long{Seq.Y} - Seq.DY);
        Seq.MovingDown = false;
        Seq.DY = Seq.Step;
        Seq.Y = Clamp16(long{Seq.Y} - Seq.DY);
    }

    if (RandomReal() > WanderChance && !Wander) Wander = true;

    if (Seq.Bitmaps[Seq.CurFrame] != 0) DrawFrame(MemDC, context, Seq, Seq.CurFrame);

    if (CyclesFrames(Seq.Mode) || Seq.Burst) {
        Seq.HoldCounter = Clamp16(long{Seq.HoldCounter} + 1);
        if (Seq.HoldCounter == Seq.HoldCount) {
            Seq.CurFrame = static_cast<int16_t>(Seq.CurFrame + 1);
            Seq.HoldCounter = 1;
        }
        if (Seq.CurFrame > Seq.FrameCount || Seq.CurFrame > MaxFrames) {
            Seq.CurFrame = 1;
            Seq.Burst = false;
        }
    }
}

LRESULT Animate(HWND window) {
    // A paint message that the loop's own pump dispatches must not start a
    // second loop inside the first: it is validated and returns.
    if (MemDC != 0) {
        ValidateRect(window, nullptr);
        return 0;
    }
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    HDC context = GetDC(window);
    MemDC = CreateCompatibleDC(context);
    while (!PumpMessages()) Pass(window, context);
    // The window is gone by now; releasing its context then does nothing.
    ReleaseDC(window, context);
    // The memory context lives as long as the loop: a second saver run in
    // the same process makes its own.
    if (OldBitmap != 0) SelectObject(MemDC, OldBitmap);
    DeleteDC(MemDC);
    MemDC = 0;
    return 0;
}

}  // namespace

bool CyclesFrames(const Text& mode) {
    return mode.Len > 0 && mode.Chars[0] == 'S';
}

bool PlaysBursts(const Text& mode) {
    return TextEquals(mode, "Random");
}

bool PumpMessages() {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return true;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return false;
}

LRESULT CALLBACK SaverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) return Animate(window);
    return CallWindowProc(WndProc, window, message, wParam, lParam);
}
