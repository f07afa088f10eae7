// The message queue: PostMessage, PostQuitMessage, GetMessage, GetInputState,
// MsgWaitForMultipleObjects, PeekMessage, TranslateMessage and
// DispatchMessage.
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/missing_data.h"
#include "platform/user/user_state.h"

namespace platform::user {

namespace {

MSG Stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = TheBackend().Ticks();
    msg.pt = TheBackend().CursorPos();
    return msg;
}

bool InRange(UINT message, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
}

void DeliverPendingInput() {
    InputEvent event;
    while (TheBackend().PollInput(event)) ConvertInput(event);
}

// Finds the next message in the platform's order: posted messages and input
// as they arrived; then, only when none of those is left, the quit request;
// then painting. WM_PAINT is never taken out: it is made afresh while the
// window stays invalid.
bool Retrieve(MSG& out, HWND filter, UINT min, UINT max, bool remove) {
    State& s = TheState();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if ((filter && it->hwnd != filter) || !InRange(it->message, min, max)) continue;
        out = *it;
        if (remove) s.queue.erase(it);
        return true;
    }
    // The quit request belongs to no window and passes every filter, so a
    // filtered loop still ends.
    if (s.quit) {
        out = Stamped(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
        if (remove) s.quit = false;
        return true;
    }
    if (!InRange(WM_PAINT, min, max)) return false;
    for (const auto& w : s.windows) {
        if ((filter && w->handle != filter) || !NeedsPaint(*w)) continue;
        out = Stamped(w->handle, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

[[noreturn]] void WaitForever() {
    std::fputs(
        "GetMessage: the queue is empty and nothing can ever arrive; the program would wait "
        "forever\n",
        stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void Enqueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TheState().queue.push_back(Stamped(hwnd, message, wParam, lParam));
}

void EnqueueFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const MSG& from) {
    MSG msg = from;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    TheState().queue.push_front(msg);
}

}  // namespace platform::user

using platform::user::LastRetrieval;
using platform::user::TheState;

BOOL WINAPI PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // A null window posts a message to the task itself.
    if (hWnd && !platform::user::LookUp(hWnd)) return FALSE;
    platform::user::Enqueue(hWnd, Msg, wParam, lParam);
    return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
    auto& s = TheState();
    s.quit = true;
    s.quitCode = nExitCode;
}

BOOL WINAPI GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    platform::SettleFileReads();
    platform::TheBackend().PumpStarted(false);
    TheState().last = LastRetrieval::Get;
    if (!lpMsg) return -1;
    // Filtering on a handle that names no window is an error, not a wait.
    if (hWnd && !platform::user::LookUp(hWnd)) return -1;
    for (;;) {
        platform::user::DeliverPendingInput();
        if (platform::user::Retrieve(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        platform::InputEvent event;
        // Hanging here would freeze a test or the recorder with no sign of
        // why; the backend knows when nothing can ever come.
        if (!platform::TheBackend().WaitInput(event)) platform::user::WaitForever();
        platform::user::ConvertInput(event);
    }
}

namespace {

// Whether the queue holds keyboard or mouse input of the kinds `mask` names,
// or the desktop's request to close (a close signal): that one ends every
// wait for input as the user's own input does, so that a long wait between
// frames never keeps the program from ending.
bool InputQueued(DWORD mask) {
    for (const MSG& message : platform::user::TheState().queue) {
        const UINT m = message.message;
        if (m == WM_SYSCOMMAND && message.wParam == SC_CLOSE) return true;
        if ((mask & QS_KEY) && (m == WM_KEYDOWN || m == WM_SYSKEYDOWN)) return true;
        if ((mask & QS_MOUSEMOVE) && m == WM_MOUSEMOVE) return true;
        if ((mask & QS_MOUSEBUTTON) &&
            (m == WM_LBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_RBUTTONDOWN))
            return true;
    }
    return false;
}

}  // namespace

BOOL WINAPI GetInputState(void) {
    // Input the display has for the program counts as soon as it is there;
    // asking starts no pump.
    platform::user::DeliverPendingInput();
    return InputQueued(QS_INPUT) ? TRUE : FALSE;
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                       DWORD dwMilliseconds, DWORD dwWakeMask) {
    (void)pHandles;
    (void)fWaitAll;
    if (nCount != 0) return WAIT_FAILED;
    platform::Backend& backend = platform::TheBackend();
    const DWORD start = backend.Ticks();
    for (;;) {
        if (InputQueued(dwWakeMask)) return WAIT_OBJECT_0 + nCount;
        DWORD left = dwMilliseconds;
        if (dwMilliseconds != INFINITE) {
            DWORD elapsed = backend.Ticks() - start;
            if (elapsed >= dwMilliseconds) return WAIT_TIMEOUT;
            left = dwMilliseconds - elapsed;
        }
        // Whatever came (input of other kinds too) goes into the queue, as
        // it would at the next pump.
        if (backend.SleepUntilInput(left)) platform::user::DeliverPendingInput();
    }
}

BOOL WINAPI PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                        UINT wRemoveMsg) {
    auto& s = TheState();
    // A pump starts where peeking starts again: after a GetMessage, after a
    // peek that found the queue empty, and at the very first peek.
    if (s.last != LastRetrieval::PeekFound) {
        platform::SettleFileReads();
        platform::TheBackend().PumpStarted(true);
    }
    platform::user::DeliverPendingInput();
    const bool found = lpMsg && (!hWnd || platform::user::LookUp(hWnd)) &&
                       platform::user::Retrieve(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax,
                                                (wRemoveMsg & PM_REMOVE) != 0);
    s.last = found ? LastRetrieval::PeekFound : LastRetrieval::PeekEmpty;
    return found ? TRUE : FALSE;
}

namespace {

// The character a key makes with no shift key down; 0 for keys that make
// none.
WPARAM CharacterOf(WPARAM key) {
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    if (key >= '0' && key <= '9') return key;
    switch (key) {
        case 0x20:  // space
        case 0x0D:  // return
        case 0x1B:  // escape
            return key;
        default:
            return 0;
    }
}

}  // namespace

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg) return FALSE;
    UINT charMessage;
    switch (lpMsg->message) {
        case WM_KEYDOWN:
            charMessage = WM_CHAR;
            break;
        case WM_SYSKEYDOWN:
            charMessage = WM_SYSCHAR;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
    const WPARAM ch = CharacterOf(lpMsg->wParam);
    // The character comes next, ahead of anything queued after the key.
    if (ch != 0 && (!lpMsg->hwnd || platform::user::LookUp(lpMsg->hwnd)))
        platform::user::EnqueueFront(lpMsg->hwnd, charMessage, ch, lpMsg->lParam, *lpMsg);
    return TRUE;
}

LRESULT WINAPI DispatchMessage(const MSG* lpMsg) {
    // A message can outlive its window (WM_CLOSE posted twice): it is then
    // dropped, as are messages for the task itself.
    if (!lpMsg || !lpMsg->hwnd) return 0;
    const platform::user::Window* w = platform::user::LookUp(lpMsg->hwnd);
    if (!w) return 0;
    return w->proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
