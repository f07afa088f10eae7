#ifndef TOVIK_APP_INSTANCE_H
#define TOVIK_APP_INSTANCE_H

#include <windows.h>

// The program's instance, as the task start-up handed it to WinMain.
extern HINSTANCE HInstance;

#endif
