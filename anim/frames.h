// Putting one frame on the screen, keeping the pace, and releasing the
// frames when the window goes.
#ifndef TOVIK_ANIM_FRAMES_H
#define TOVIK_ANIM_FRAMES_H

#include <windows.h>

#include "anim/state/sequence_state.h"

void DrawFrame(HDC memoryContext, HDC windowContext, SequenceState& seq, int16_t frame);
void WaitTicks(int16_t milliseconds);
void ReleaseSequence(HWND window, SequenceState& seq);

#endif
