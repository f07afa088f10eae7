// What the window-manager tests share: a window procedure that records every
// message it gets (and can be told how to answer), and a fixture with a
// registered recording class and a few ways to make windows.
#ifndef TOVIK_TESTS_USER_USER_TEST_H
#define TOVIK_TESTS_USER_USER_TEST_H

#include <windows.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/headless/headless.h"
#include "platform/test_support.h"
#include "platform/user/user.h"
#include "platform/violations.h"
#include "support/platform_test.h"

namespace tovik_test {

struct Received {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const Received&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Received& r) {
    return out << "{" << r.hwnd << ", 0x" << std::hex << r.message << ", 0x" << r.wParam << ", 0x"
               << r.lParam << std::dec << "}";
}

// An answer for one message; nullopt hands the message to DefWindowProc.
using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct Recording {
    std::vector<Received> log;
    Answer answer;
};

inline Recording& TheRecording() {
    static Recording recording;
    return recording;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Recording& r = TheRecording();
    r.log.push_back(Received{hwnd, message, wParam, lParam});
    if (r.answer) {
        if (std::optional<LRESULT> result = r.answer(hwnd, message, wParam, lParam)) return *result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The messages of a log, without their parameters.
inline std::vector<UINT> MessagesOf(const std::vector<Received>& log) {
    std::vector<UINT> messages;
    for (const auto& r : log) messages.push_back(r.message);
    return messages;
}

inline constexpr DWORD kFullScreen = WS_POPUP | WS_VISIBLE | WS_MAXIMIZE;
inline constexpr UINT kPrivate = 0x0400;  // the first message number free for programs

inline LPARAM PackedLong(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(lo)) |
                               (static_cast<DWORD>(static_cast<WORD>(hi)) << 16));
}

class UserTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        TheRecording() = Recording{};
        ASSERT_NE(Register("Recorder", CS_OWNDC), 0);
        ASSERT_NE(Register("Shared", 0), 0);
    }

    void TearDown() override {
        // Windows a test leaves open are closed here so that the leak checks
        // look at what the window manager itself left behind.
        TheRecording().answer = nullptr;
        for (HWND w : windows_)
            if (IsWindow(w)) DestroyWindow(w);
        TheRecording() = Recording{};
        PlatformTest::TearDown();
    }

    ATOM Register(const char* name, UINT style,
                  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
                  WNDPROC proc = RecordingProc) {
        WNDCLASS c = {};
        c.style = style;
        c.lpfnWndProc = proc;
        c.hbrBackground = brush;
        c.lpszClassName = name;
        return RegisterClass(&c);
    }

    HWND Make(const char* cls, DWORD style, int x = 0, int y = 0, int w = 0, int h = 0,
              HWND parent = nullptr) {
        HWND hwnd =
            CreateWindow(cls, nullptr, style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        if (hwnd) windows_.push_back(hwnd);
        return hwnd;
    }
    // The saver's kind of window: own context, covering the screen.
    HWND FullScreen() { return Make("Recorder", kFullScreen); }

    std::vector<Received>& Log() { return TheRecording().log; }
    void Answer(::tovik_test::Answer answer) { TheRecording().answer = std::move(answer); }

    // Takes everything the queue holds now (WM_PAINT included, once per
    // window that needs it) without dispatching it.
    std::vector<Received> Drain() {
        std::vector<Received> taken;
        MSG msg;
        while (taken.size() < 100 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(Received{msg.hwnd, msg.message, msg.wParam, msg.lParam});
            if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
        }
        return taken;
    }

private:
    std::vector<HWND> windows_;
};

}  // namespace tovik_test

#endif
