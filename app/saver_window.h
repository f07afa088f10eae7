// The saver window: its class, its creation, the outer message loop, and
// every message but painting.
#ifndef TOVIK_APP_SAVER_WINDOW_H
#define TOVIK_APP_SAVER_WINDOW_H

#include <windows.h>

#include <cstdint>

// What RunSaver returns when the saver window could not be made at all.
const int16_t SaverFailed = -1;

int16_t RunSaver(WNDPROC procedure);
// The class "Tovik" (own display context, black background) and its
// maximised pop-up window, as every saver run makes them.
ATOM RegisterSaverClass(WNDPROC procedure);
HWND CreateSaverWindow();
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
