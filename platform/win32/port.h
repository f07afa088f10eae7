// The Win32 port: what the program's task start-up and the few entries of
// the real API that the port answers itself share.
#ifndef TOVIK_PLATFORM_WIN32_PORT_H
#define TOVIK_PLATFORM_WIN32_PORT_H

#include <windows.h>

#include <optional>
#include <string_view>

namespace win32 {

// The window that "/p HWND" names: the saver then draws a miniature of
// itself into it. 0 while the saver runs full screen.
extern HWND PreviewParent;

// The start of the command line that the platform hands a program: what
// follows the program's own name and the blanks after it.
const char* CommandTail(const char* commandLine);

// For a tail whose first switch is "/p" or "-p" (either case), the window
// number after it ("/p 1234" or "/p:1234"); the text of that number is
// returned in word even when it is not one.
bool IsPreviewTail(const char* tail, std::string_view& word);
std::optional<UINT_PTR> WindowNumber(std::string_view word);

using CreateWindowExFunction = HWND(WINAPI*)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND,
                                             HMENU, HINSTANCE, LPVOID);

// Creates the saver's window, through the system's create, as a child that
// fills PreviewParent: input over it does not end it, and it ends when
// PreviewParent goes.
HWND CreatePreviewWindow(CreateWindowExFunction create, DWORD exStyle, LPCSTR className,
                         LPCSTR title, DWORD style, HMENU menu, HINSTANCE instance,
                         LPVOID parameter);

}  // namespace win32

#endif
