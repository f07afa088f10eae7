/*
 * Translates SDL keycodes into virtual-key codes and sorts system keys from ordinary ones.
 * VirtualKey computes letters, digits and function keys from their offset in a consecutive run,
 * and leaves the rest to a lookup in the table. SystemKey builds on VirtualKey and hands the
 * decision to the shared input policy.
 */
#include "platform/sdl/keys.h"

#include <windows.h>

#include "platform/backend/input_policy.h"
#include "platform/backend/key_table.h"

namespace sdl {

namespace {

// Several keys may share a code: both Shift keys give VK_SHIFT, and Return and the keypad's Enter
// both give VK_RETURN, so the program cannot tell them apart. Keypad digits have codes of their
// own, unlike the digit row.
constexpr platform::NamedKey<SDL_Keycode> kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD1},
    {SDLK_KP_2, VK_NUMPAD2},
    {SDLK_KP_3, VK_NUMPAD3},
    {SDLK_KP_4, VK_NUMPAD4},
    {SDLK_KP_5, VK_NUMPAD5},
    {SDLK_KP_6, VK_NUMPAD6},
    {SDLK_KP_7, VK_NUMPAD7},
    {SDLK_KP_8, VK_NUMPAD8},
    {SDLK_KP_9, VK_NUMPAD9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

}  // namespace

int VirtualKey(SDL_Keycode key) {
    // SDL names letter keys by their lowercase character, virtual keys by the uppercase one:
    // SDLK_c is 2 past SDLK_a, which gives 'A' + 2, or 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // F1-F12 and F13-F24 are two runs in SDL and one in the platform.
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    // SDLK_F15, for example, is 2 past SDLK_F13 and gives VK_F15; counted from SDLK_F1 it would
    // land far off, because SDL's two runs do not adjoin.
    if (key >= SDLK_F13 && key <= SDLK_F24) return VK_F13 + (key - SDLK_F13);
    return platform::NamedVirtualKey(kNamedKeys, key);
}

bool SystemKey(SDL_Keycode key, Uint16 modifiers) {
    // KMOD_CTRL and KMOD_ALT each combine the left and right key's bits, so either side counts as
    // held.
    return platform::SystemKey(
        platform::KeyPress{VirtualKey(key), key == SDLK_LALT || key == SDLK_RALT,
                           (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0});
}

}  // namespace sdl
