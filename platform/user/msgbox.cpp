// MessageBox: the backend asks the user.
#include "platform/backend/backend.h"

int WINAPI MessageBox(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    return platform::TheBackend().MessageBox(lpText ? lpText : "", lpCaption ? lpCaption : "",
                                             uType);
}
