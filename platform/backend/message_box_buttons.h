// The buttons of each kind of message box, and how each kind answers when
// the user leaves it without pressing one: the desktop platform's rules,
// shared by the dialog on the display, the question on the terminal and the
// headless backend's scripted boxes.
#ifndef TOVIK_PLATFORM_BACKEND_MESSAGE_BOX_BUTTONS_H
#define TOVIK_PLATFORM_BACKEND_MESSAGE_BOX_BUTTONS_H

#include <windows.h>

#include <vector>

namespace platform {

struct BoxButton {
    int answer;         // IDYES, IDNO, IDCANCEL or IDOK
    const char* label;  // "Yes"...
    const char* word;   // what the user types on a terminal: "yes"...
};

struct BoxButtons {
    // In the platform's order; the first is the default (Return).
    std::vector<BoxButton> buttons;
    // The answer of Escape and of closing the box: Cancel where there is a
    // Cancel button, OK on a box that has only OK. 0 on a Yes/No box, which
    // can only be answered Yes or No: Escape does nothing there and a box
    // closed some other way asks again.
    int escapeAnswer = 0;
    // The answer when there is nobody to ask: the one that changes nothing.
    int unattendedAnswer = IDOK;
};

// The buttons for a MessageBox type (MB_OK, MB_OKCANCEL, MB_YESNO,
// MB_YESNOCANCEL; the icon bits do not matter). Any other kind is an OK box.
BoxButtons ButtonsFor(UINT type);

}  // namespace platform

#endif
