// Whether a sprite moving by a given step ever shows on the screen. The
// animation moves each axis on its own: a step a pass, and at an edge a step
// back, the direction turned and a step the new way, every sum held to 16
// bits. With a step near the limits of 16 bits the sprite can bounce between
// the limits without ever being drawn inside the screen.
#ifndef TOVIK_TOOLS_CHECK_SCREEN_REACH_H
#define TOVIK_TOOLS_CHECK_SCREEN_REACH_H

namespace check {

// One axis: the sprite of `size` pixels starts at `start` on a screen of
// `screen` pixels and moves `step` a pass. True when, for one first direction
// or the other, some pass draws part of it inside the screen.
bool AxisEverOnScreen(int start, int size, int screen, int step);

}  // namespace check

#endif
