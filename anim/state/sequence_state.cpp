/*
 * Single definition of the state that the window procedure and animation loop share.
 */
#include "anim/state/sequence_state.h"

SequenceState Seq;
int16_t ScreenW;
int16_t ScreenH;
Text HomeDir;
bool Wander;
HBITMAP OldBitmap;
HPALETTE OldPalette;
Point16 StartCursor;
HDC MemDC;
uint32_t RandSeed;
HINSTANCE HInstance;
