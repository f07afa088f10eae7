// The state of the headless backend, shared by its backend object and the
// test controls.
#ifndef TOVIK_PLATFORM_HEADLESS_HEADLESS_STATE_H
#define TOVIK_PLATFORM_HEADLESS_HEADLESS_STATE_H

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace headless {

struct ScheduledInput {
    platform::InputEvent event;
    DWORD at = 0;
    unsigned long order = 0;  // keeps events of the same time in the order given
};

struct State {
    std::string modulePath;
    platform::Surface screen;
    bool screenOpen = false;
    bool screenAvailable = true;
    POINT cursor{0, 0};
    bool cursorVisible = true;
    DWORD ticks = 0;
    std::vector<ScheduledInput> scheduled;  // sorted by (at, order)
    unsigned long nextOrder = 0;
    std::function<void(long)> pumpHook;
    long pumps = 0;
    std::deque<int> answers;
    std::vector<MessageBoxCall> boxes;
};

State& TheState();

}  // namespace headless

#endif
