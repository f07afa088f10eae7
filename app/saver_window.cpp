#include "app/saver_window.h"

#include <cstdio>
#include <cstdlib>

#include "anim/frames.h"
#include "anim/state/sequence_state.h"
#include "seqdata/numbers.h"
#include "seqdata/sequence_loader.h"
#include "seqdata/settings.h"

namespace {

// Pixels in either axis the pointer may stray from where it was at the start without ending it.
// XScreenSaver and the Windows saver library ignore small moves: a bumped desk does not unblank.
const int PointerSlack = 10;

void Create(HWND window) {
    ShowCursor(FALSE);
    OldBitmap = 0;
    OldPalette = 0;
    HomeDir = HomeDirectory(HInstance);
    RandSeed = GetTickCount();
    ScreenW = Clamp16(GetSystemMetrics(SM_CXSCREEN));
    ScreenH = Clamp16(GetSystemMetrics(SM_CYSCREEN));
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    StartCursor.X = Clamp16(cursor.x);
    StartCursor.Y = Clamp16(cursor.y);
    Seq.X = UnplacedX;
    Wander = false;
    Seq.EffectIndex = 0;
    Seq.Palette = 0;
    for (int slot = 1; slot <= MaxFrames; ++slot) Seq.Bitmaps[slot] = 0;
    LoadSequence(window, Seq);
}

void Destroy(HWND window) {
    ShowCursor(TRUE);
    ReleaseSequence(window, Seq);
    if (OldPalette != 0) {
        HDC context = GetDC(window);
        HPALETTE displaced = SelectPalette(context, OldPalette, FALSE);
        ReleaseDC(window, context);
        // The frame palette that the initial one displaces goes, exactly
        // once, even when the newest frames had none and Seq.Palette is 0.
        if (displaced != 0 && displaced != OldPalette) {
            DeleteObject(displaced);
            if (Seq.Palette == displaced) Seq.Palette = 0;
        }
    }
    if (Seq.Palette != 0) DeleteObject(Seq.Palette);
    Seq.Palette = 0;
    PostQuitMessage(0);
}

void Close(HWND window) {
    PostMessage(window, WM_CLOSE, 0, 0);
}

}  // namespace

ATOM RegisterSaverClass(WNDPROC procedure) {
    WNDCLASS saverClass = {};
    saverClass.style = CS_OWNDC;
    saverClass.lpfnWndProc = procedure;
    saverClass.hInstance = HInstance;
    saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saverClass.lpszClassName = "Tovik";
    return RegisterClass(&saverClass);
}

HWND CreateSaverWindow() {
    return CreateWindow("Tovik", nullptr, WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, 0, 0, 0, 0, 0, 0,
                        HInstance, nullptr);
}

int16_t RunSaver(WNDPROC procedure) {
    // Registering fails harmlessly when an earlier run in this process
    // already registered the class; only a window that cannot be made ends
    // the run.
    ATOM registered = RegisterSaverClass(procedure);
    HWND window = CreateSaverWindow();
    if (window == 0) {
        // Waiting for a quit message that nothing will post would hang. A
        // screen that cannot be opened the platform has named already, with
        // its reason.
        if (!registered)
            std::fputs(
                "tovik: cannot open the saver window: the window class \"Tovik\" cannot be "
                "registered\n",
                stderr);
        return SaverFailed;
    }
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) DispatchMessage(&message);
    return static_cast<int16_t>(message.wParam);
}

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            Create(window);
            return 0;
        case WM_DESTROY:
            Destroy(window);
            return 0;
        case WM_SYSCOMMAND:
            if (wParam != SC_SCREENSAVE) Close(window);
            return 0;
        case WM_ACTIVATEAPP:
            if (wParam == 0) Close(window);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
            Close(window);
            return 0;
        case WM_DISPLAYCHANGE:
            // The screen took a new size (the saver in a window the user
            // resized): the sprite bounces off the new edges.
            ScreenW = Clamp16(GetSystemMetrics(SM_CXSCREEN));
            ScreenH = Clamp16(GetSystemMetrics(SM_CYSCREEN));
            return 0;
        case WM_MOUSEMOVE: {
            POINT cursor = {0, 0};
            GetCursorPos(&cursor);
            if (std::abs(Clamp16(cursor.x) - StartCursor.X) > PointerSlack ||
                std::abs(Clamp16(cursor.y) - StartCursor.Y) > PointerSlack)
                Close(window);
            return 0;
        }
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
