// tovik-test-fake-input: keys and pointer moves for the Wayland tests under
// KWin, through KDE's fake-input protocol (org_kde_kwin_fake_input), which
// KWin offers to clients it trusts. Reads lines from standard input:
// "move DX DY" moves the pointer by DX, DY (relative, as a mouse does),
// "key CODE" presses and releases the key of that Linux input code (57 is
// the space bar), "click" the left button. It prints "ready" once the compositor has heard the
// program introduce itself and after each line was sent, and ends when the
// input ends.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "fake-input-client.h"

namespace {

// keyboard_key came with version 4.
constexpr uint32_t kKeysVersion = 4;

org_kde_kwin_fake_input* fakeInput = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 &&
        version >= kKeysVersion) {
        fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kKeysVersion));
    }
}
void GlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemoved};

// One request and its answer; false (said why) when the connection failed.
bool Sent(wl_display* display) {
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "tovik-test-fake-input: the compositor closed the connection\n");
        return false;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return true;
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tovik-test-fake-input: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, nullptr);
    wl_display_roundtrip(display);
    if (fakeInput == nullptr) {
        std::fprintf(stderr,
                     "tovik-test-fake-input: the compositor offers no org_kde_kwin_fake_input "
                     "of version %u or later to this program\n",
                     kKeysVersion);
        return 1;
    }
    // KWin ignores the requests of a client that has not introduced itself.
    org_kde_kwin_fake_input_authenticate(fakeInput, "Tovik tests",
                                         "sends keys and pointer moves to the saver under test");
    if (!Sent(display)) return 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command.empty()) continue;
        if (command == "move") {
            int dx = 0, dy = 0;
            words >> dx >> dy;
            org_kde_kwin_fake_input_pointer_motion(fakeInput, wl_fixed_from_int(dx),
                                                   wl_fixed_from_int(dy));
        } else if (command == "key") {
            uint32_t code = 0;
            words >> code;
            org_kde_kwin_fake_input_keyboard_key(fakeInput, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            org_kde_kwin_fake_input_keyboard_key(fakeInput, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (command == "click") {
            org_kde_kwin_fake_input_button(fakeInput, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            org_kde_kwin_fake_input_button(fakeInput, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            std::fprintf(stderr, "tovik-test-fake-input: unknown line \"%s\"\n", line.c_str());
            return 2;
        }
        if (!Sent(display)) return 1;
    }
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
