// The saver window's procedure: its paint message runs the animation loop.
#ifndef TOVIK_ANIM_LOOP_H
#define TOVIK_ANIM_LOOP_H

#include <windows.h>

#include "anim/state/text.h"

LRESULT CALLBACK SaverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Drains the message queue; true when it found the quit message.
bool PumpMessages();
// The effect's mode as the loop reads it: a mode beginning with a capital S
// cycles the frames without end, exactly "Random" plays them in bursts, any
// other shows frame 1 only.
bool CyclesFrames(const Text& mode);
bool PlaysBursts(const Text& mode);

#endif
