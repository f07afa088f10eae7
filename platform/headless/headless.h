// Controls of the headless backend: memory-only screen, virtual clock and
// scripted input. Used by the tests, the recorder and the benchmarks.
#ifndef TOVIK_PLATFORM_HEADLESS_HEADLESS_H
#define TOVIK_PLATFORM_HEADLESS_HEADLESS_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace headless {

// Back to the start: clock 0, screen 640x480 (or the size given), cursor
// (0, 0), module path of the real executable, no scripted input, answers or
// pump hook. Also resets the platform's user, graphics and kernel state.
void Reset(int screenWidth = 640, int screenHeight = 480);

void SetModulePath(const std::string& hostPath);
void SetScreenSize(int width, int height);
void SetCursor(int x, int y);

// The virtual clock moves only when the program sleeps or a test moves it.
void SetTicks(DWORD ticks);
void AdvanceClock(DWORD milliseconds);
DWORD Ticks();

// Input that arrives once the clock has reached `at`. A Motion event also
// moves the cursor when it is delivered.
void ScheduleInput(const platform::InputEvent& event, DWORD at);
// Input that arrives at once (at the current time).
void Inject(const platform::InputEvent& event);

// Called at the start of every message pump with the pump's number (1 for
// the first pump of the run).
void OnPump(std::function<void(long pump)> hook);
long PumpCount();

// Runs entry with commandLine as the only copy, the way the task start-up
// does; onPump(pump), when given, runs at the start of every message pump,
// pump 1 being the first of this run. Returns entry's exit code. The pump
// hook is gone afterwards.
int RunEntry(decltype(&WinMain) entry, const char* commandLine,
             const std::function<void(long pump)>& onPump);
// The same for the program's WinMain. Named here, in the caller's code, so
// that the caller's link takes the program's entry from the program.
inline int RunProgram(const char* commandLine,
                      const std::function<void(long pump)>& onPump = nullptr) {
    return RunEntry(WinMain, commandLine, onPump);
}
// A key press that arrives at once: it ends a running saver, as any key does.
void PressKey();

// Makes OpenScreen fail, as on a machine with no display.
void SetScreenAvailable(bool available);

struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
};
// Answers for the next message boxes, in order. When they run out, a box
// answers IDNO for MB_YESNO and IDCANCEL for MB_YESNOCANCEL.
void SetMessageBoxAnswers(const std::vector<int>& answers);
const std::vector<MessageBoxCall>& MessageBoxCalls();

const platform::Surface& Screen();
bool CursorVisible();
// Writes the screen surface as a PNG file.
bool SavePng(const std::string& path);
bool SavePng(const platform::Surface& surface, const std::string& path);

}  // namespace headless

#endif
