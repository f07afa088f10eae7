// Everything the saver knows about the running animation: the one record
// Seq and the process-wide variables. All start zero, false or empty.
#ifndef TOVIK_ANIM_STATE_SEQUENCE_STATE_H
#define TOVIK_ANIM_STATE_SEQUENCE_STATE_H

#include <windows.h>

#include <cstdint>

#include "anim/state/text.h"

const int MaxFrames = 39;           // frame slots, numbered 1 to 39
const int16_t UnplacedX = -99;      // X of a sprite not placed yet
const double BurstChance = 0.99;    // threshold for starting a burst of frames
const double WanderChance = 0.998;  // threshold for letting the sprite leave sideways

struct SequenceState {
    int16_t Delay;  // milliseconds waited after every frame blit
    int16_t Step;   // pixels moved per pass on each axis
    Text Mode;      // how frames advance
    Text FrameDir;  // between HomeDir and a frame file name; always "\tovik\"
    bool Burst;
    int16_t HoldCount;
    int16_t FrameCount;
    int16_t CurFrame;  // 1-based
    int16_t EffectIndex;
    int16_t HoldCounter;
    int16_t X;
    int16_t Y;
    // Slots 1..MaxFrames; slot 0 is never used.
    HBITMAP Bitmaps[MaxFrames + 1];
    int16_t Widths[MaxFrames + 1];
    int16_t Heights[MaxFrames + 1];
    HPALETTE Palette;  // palette of the newest frame, 0 for none
    int16_t DX;
    int16_t DY;
    bool MovingLeft;
    bool MovingDown;
};

struct Point16 {
    int16_t X;
    int16_t Y;
};

extern SequenceState Seq;
extern int16_t ScreenW;
extern int16_t ScreenH;
extern Text HomeDir;
extern bool Wander;
extern HBITMAP OldBitmap;    // what MemDC held before the first frame
extern HPALETTE OldPalette;  // what the window context held before the first frame palette
extern Point16 StartCursor;
extern HDC MemDC;  // memory context of the animation loop; 0 while no loop runs
extern uint32_t RandSeed;
// The program's instance, as the task start-up handed it to WinMain.
extern HINSTANCE HInstance;

#endif
