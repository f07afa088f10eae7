// The saver window's procedure: its paint message runs the animation loop.
#ifndef TOVIK_ANIM_LOOP_H
#define TOVIK_ANIM_LOOP_H

#include <windows.h>

LRESULT CALLBACK SaverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Drains the message queue; true when it found the quit message.
bool PumpMessages();

#endif
