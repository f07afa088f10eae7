// The Win32 port: what the program's task start-up and the few entries of
// the real API that the port answers itself share.
#ifndef TOVIK_PLATFORM_WIN32_PORT_H
#define TOVIK_PLATFORM_WIN32_PORT_H

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/utf16.h"

namespace win32 {

// The system's own entry of a DLL the image imports from, for the port's
// answers to call on: the program's calls of that name reach the port.
template <typename Function>
Function SystemEntry(const char* module, const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA(module), name)));
}

// The window that "/p HWND" names: the saver then draws a miniature of
// itself into it. 0 while the saver runs full screen.
extern HWND PreviewParent;

// The window that "/c:HWND" names, the desktop's settings dialog: the
// setup's boxes belong to it. 0 when the setup was started otherwise.
extern HWND SettingsOwner;

// The start of the command line that the platform hands a program: what
// follows the program's own name and the blanks after it.
const char* CommandTail(const char* commandLine);

// For a tail whose first switch is "/p" or "-p" (either case), the window
// number after it ("/p 1234" or "/p:1234"); the text of that number is
// returned in word even when it is not one.
bool IsPreviewTail(const char* tail, std::string_view& word);
// For a tail whose first switch is "/c:NUMBER" (or "-c:", either case), the
// text of that number.
bool IsOwnedSetupTail(const char* tail, std::string_view& word);
// A tail of blanks only: the program was started without an argument.
bool IsEmptyTail(const char* tail);
std::optional<UINT_PTR> WindowNumber(std::string_view word);

using CreateWindowExFunction = HWND(WINAPI*)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND,
                                             HMENU, HINSTANCE, LPVOID);

// Creates the saver's window, through the system's create, as a child that
// fills PreviewParent: input over it does not end it, and it ends when
// PreviewParent goes.
HWND CreatePreviewWindow(CreateWindowExFunction create, DWORD exStyle, LPCSTR className,
                         LPCSTR title, DWORD style, HMENU menu, HINSTANCE instance,
                         LPVOID parameter);

// Text in the system's ANSI code page (UTF-8 where the manifest is
// honoured) and back.
std::wstring Wide(std::string_view ansi);
// nullopt when a character of the text has no ANSI form.
std::optional<std::string> Ansi(std::wstring_view wide);

// The name by which the program's ANSI calls reach the file or folder at
// path: the long name when every character of it has an ANSI form and it
// fits in limit characters, else the short (8.3) name that the file system
// keeps for it (for a file not made yet, its folder's short name and its
// own name). nullopt when neither does.
std::optional<std::string> AnsiName(const std::wstring& path, size_t limit);

// The module path that the program is given for itself: its long name while
// the folder leaves ProgramNameRoom characters of the program's 255 for
// the names it builds below it, else the short name.
constexpr size_t ProgramTextLimit = 255;
constexpr size_t ProgramNameRoom = 64;
std::optional<std::string> ProgramModulePath();

// The user's own folder over the program's, as the program's files are
// read and written: a read of a name in the program's folder finds the
// user's copy (%APPDATA%\Tovik\NAME) first, a write always goes to the
// user's. Names outside the program's folder, or when no user folder is
// known, stay as they are.
// The user's file for a name in the program's folder; nullopt for others.
std::optional<std::wstring> UserFile(const char* name);
// The name a read of name opens: the user's copy when there is one.
std::string ReadName(const char* name);
// Before a write of name to the user's file: makes the user's folder and
// those below it down to the file's own, and starts the file as a copy of
// the program's when the user has none yet.
void PrepareUserFile(const char* name, const std::wstring& file);

// The program's folder, in the program's own ANSI terms, and the user's
// (%APPDATA%\Tovik; empty when none is known).
const std::string& ProgramFolder();
const std::wstring& UserFolder();
// The part of name below the program's folder ("TOVIK\DEMO.SEQ"), or
// nullopt for a name elsewhere or when the user's folder is unknown.
std::optional<std::string> BelowProgram(const char* name);

// The saver's word about its data (data_problems.cpp): once the saver's
// window is open, each file of the program's folder that a read finds
// missing or unreadable, and each frame opened of which no bitmap is made
// before the next file is opened or the next message pump starts, is said
// once in the saver's log.
void NoteSaverScreenOpen();
// A profile read of name, which found the file found (the user's or the
// program's).
void NoteProfileRead(const char* name, const std::string& found);
// An _lopen of name for reading, which opened it or not.
void NoteFileOpened(const char* name, bool opened);
void NoteBitmapMade();
void SettleFileReads();

// The saver's log (saver_log.cpp): line (UTF-8) goes to the debugger as
// "tovik: LINE" and is appended, with the time, to SaverLogPath(), which is
// kept small (the oldest lines go).
void SayInLog(const std::string& line);
std::wstring SaverLogPath();

// The first settings write that failed, kept for the report at the end of
// the task.
void NoteFailedWrite(const std::wstring& file, DWORD error);
// Shows the one box that says which file could not be saved and why; false
// when no write failed.
bool ReportFailedWrite();

// The saver's full-screen window: it covers every monitor (the virtual
// screen), or a copy's own monitor alone; the program's screen is the
// primary monitor, or the copy's, each of its pixels shown as Scale x Scale
// of the display's.
struct SaverScreen {
    RECT window;   // what the window covers, in the display's pixels
    RECT monitor;  // the monitor that the program's screen is, likewise
    int scale;     // 1, or the monitor's width / 1920 above 150 % (144 dpi)
    int width;     // the program's screen: the monitor / scale
    int height;
};
SaverScreen MeasureSaverScreen();
// Points the window's own display context at the program's monitor, scaled.
void PresentOnMonitor(HWND window, const SaverScreen& screen);
// Clips the window's own display context to the program's monitor's part of
// the window (monitor_clip.cpp): what the program draws beyond that
// monitor's edges is cut there.
void ClipToMonitor(HDC context, const SaverScreen& screen);
// The window's background erased on every monitor it covers, the clip
// lifted while the program's procedure erases it: the answer to
// WM_ERASEBKGND (wParam the context).
LRESULT EraseEveryMonitor(WNDPROC program, HWND window, WPARAM wParam, LPARAM lParam);
// From now on, a change of the display resizes the window to the new
// virtual screen and points its display context anew before the program
// hears of it.
void FollowDisplayChanges(HWND window);

// The monitors (monitor_list.cpp): the primary first, then the others in
// the order the system lists them. The saver's monitor N is the Nth.
std::vector<RECT> MonitorAreas();

// A sprite on every monitor (monitor_group.cpp). With Monitors=each in
// [Tovik] of tovik.ini, the saver on the primary starts a copy of the
// program for each other monitor ("/s --monitor N"), whose screen is that
// monitor; one input anywhere ends them all.
// The monitor a copy runs on, from "--monitor N" (CopyMonitorSwitch); 0
// when this run is no copy.
extern int SaverMonitor;
// Takes "--monitor N" from the tail, which then holds the rest: N, 0 when
// the tail names no monitor, or -1 when what follows is no number from 1 to
// MostMonitors (the text is then in word).
constexpr int MostMonitors = 64;
int TakeMonitorSwitch(std::string& tail, std::string_view& word);
// Monitors=each in [Tovik] of the settings file (the user's tovik.ini, or
// the program's).
bool EachMonitorSetting();
// Asks for the copies once the saver's window is made (StartMonitorGroup).
void WantMonitorGroup();
// Starts a copy for each monitor after the primary, in a job that ends them
// with this process; the first copy to end makes window close. Nothing
// when the group was not asked for or there is one monitor.
void StartMonitorGroup(HWND window);
// Whether this run is one of a group of monitors' savers: a copy, or the
// first with copies running.
bool InMonitorGroup();
// Whether the activation went to a saver's window of the group (a window of
// the class "Tovik" that is not a preview), owned by the thread named by
// WM_ACTIVATEAPP or now in the foreground: that is no user leaving.
bool IsSaverActivation(DWORD thread);
// The first saver takes the activation back from a copy that took it as
// its window opened, so that the keyboard stays with the first saver's
// window, as with one saver: KeepForeground asks for it after the current
// message, and IsKeepForeground answers that request (true: it was one).
void KeepForeground(HWND window);
bool IsKeepForeground(UINT message);
// Ends every copy still running, waiting for them within a bound; the run's
// exit code: the program's own, unless that was 0 and the first copy that
// ended by itself ended with another.
int EndMonitorGroup(int programCode);

}  // namespace win32

#endif
