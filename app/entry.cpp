// The program's entry: one copy at a time, then each /s or /c switch of the
// command line in turn.
#include <windows.h>

#include "anim/loop.h"
#include "anim/state/sequence_state.h"
#include "app/saver_window.h"
#include "setup/configure.h"

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int) {
    if (hPrevInstance != 0) return 1;
    HInstance = hInstance;
    for (int i = 0; lpCmdLine && lpCmdLine[i] != '\0'; ++i) {
        if (lpCmdLine[i] != '-' && lpCmdLine[i] != '/') continue;
        ++i;
        char letter = lpCmdLine[i];
        if (letter == '\0') break;
        if (letter == 's' || letter == 'S') {
            if (RunSaver(SaverWndProc) == SaverFailed) return 2;
        } else if (letter == 'c' || letter == 'C') {
            Configure();
        }
    }
    return 0;
}
