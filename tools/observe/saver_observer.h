// Observers of the real saver for the real-screen tests and measurements,
// linked into tovik-observed only and switched on by the environment;
// without those variables they do nothing.
//
//   TOVIK_STATE_FILE=PATH   after each frame reaches the display, PATH holds
//                           one line: "x y width height frame presents
//                           first_present_ns" (the sprite's place, the frame
//                           shown, frames presented so far, and the
//                           CLOCK_REALTIME time of the first one)
//   TOVIK_OBJECT_REPORT=1   at exit, what the run left behind on standard
//                           error, last "tovik: nothing left behind" when
//                           nothing was, and exit code 4 when anything was
//   TOVIK_CLOSE_GRACE_MS=N  a close signal leaves the run N ms (1-60000) to
//                           end the clean way, in place of the shipped 50
#ifndef TOVIK_TOOLS_OBSERVE_SAVER_OBSERVER_H
#define TOVIK_TOOLS_OBSERVE_SAVER_OBSERVER_H

void StartSaverObservers();
int FinishSaverObservers(int exitCode);

#endif
