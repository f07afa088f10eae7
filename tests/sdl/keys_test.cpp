// SDL's keys as the platform's virtual-key codes, and which of them are
// system keys.
#include "platform/sdl/keys.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    int code;
};

class VirtualKeyTest : public testing::TestWithParam<KeyCase> {};

// A case named for its key: "SDLK_KP_ENTER".
#define KEY_CASE(key, code) (KeyCase{#key, key, code})

TEST_P(VirtualKeyTest, Maps) {
    EXPECT_EQ(sdl::VirtualKey(GetParam().key), GetParam().code) << "SDL key " << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTest,
    testing::Values(
        // Letters and digits are their upper-case characters, both ends of
        // each run.
        KEY_CASE(SDLK_a, 'A'), KEY_CASE(SDLK_z, 'Z'), KEY_CASE(SDLK_0, '0'), KEY_CASE(SDLK_9, '9'),
        // SDL's two runs of function keys make the platform's one.
        KEY_CASE(SDLK_F1, 0x70), KEY_CASE(SDLK_F10, 0x79), KEY_CASE(SDLK_F12, 0x7B),
        KEY_CASE(SDLK_F13, 0x7C), KEY_CASE(SDLK_F24, 0x87),
        // Named keys, and keys of both sides that are one to the platform.
        KEY_CASE(SDLK_RETURN, 0x0D), KEY_CASE(SDLK_KP_ENTER, 0x0D), KEY_CASE(SDLK_ESCAPE, 0x1B),
        KEY_CASE(SDLK_SPACE, 0x20), KEY_CASE(SDLK_LSHIFT, 0x10), KEY_CASE(SDLK_RSHIFT, 0x10),
        KEY_CASE(SDLK_LALT, 0x12), KEY_CASE(SDLK_RALT, 0x12), KEY_CASE(SDLK_LEFT, 0x25),
        KEY_CASE(SDLK_DELETE, 0x2E), KEY_CASE(SDLK_KP_0, 0x60), KEY_CASE(SDLK_KP_9, 0x69),
        KEY_CASE(SDLK_SEMICOLON, 0xBA), KEY_CASE(SDLK_QUOTE, 0xDE)),
    tovik_test::CaseNames());

// A key the platform has no code for still comes as a key (code 0 would be
// no key at all), and as the same code every time.
TEST(VirtualKeyOther, IsNeverZero) {
    // Printable keys other than letters and digits are not their characters:
    // '!' would be the code of Page Up.
    const SDL_Keycode others[] = {SDLK_EXCLAIM, SDLK_AT, SDLK_AUDIOMUTE, SDLK_MENU, SDLK_UNKNOWN};
    for (SDL_Keycode key : others) {
        EXPECT_NE(sdl::VirtualKey(key), 0) << "SDL key " << key;
        EXPECT_EQ(sdl::VirtualKey(key), sdl::VirtualKey(SDLK_AUDIOMUTE)) << "SDL key " << key;
    }
}

struct SystemCase {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    bool system;
};

class SystemKeyTest : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemKeyTest, Tells) {
    EXPECT_EQ(sdl::SystemKey(GetParam().key, GetParam().modifiers), GetParam().system);
}

INSTANTIATE_TEST_SUITE_P(Keys, SystemKeyTest,
                         testing::Values(SystemCase{"Plain", SDLK_x, KMOD_NONE, false},
                                         SystemCase{"Shifted", SDLK_x, KMOD_LSHIFT, false},
                                         SystemCase{"LeftAlt", SDLK_x, KMOD_LALT, true},
                                         SystemCase{"RightAlt", SDLK_x, KMOD_RALT, true},
                                         SystemCase{"AltItself", SDLK_LALT, KMOD_NONE, true},
                                         SystemCase{"RightAltItself", SDLK_RALT, KMOD_NONE, true},
                                         SystemCase{"F10", SDLK_F10, KMOD_NONE, true},
                                         SystemCase{"F9", SDLK_F9, KMOD_NONE, false},
                                         // Ctrl+Alt is AltGr: an ordinary key, and so is Ctrl+F10.
                                         SystemCase{"AltGr", SDLK_x, KMOD_LCTRL | KMOD_RALT, false},
                                         SystemCase{"CtrlF10", SDLK_F10, KMOD_RCTRL, false}),
                         tovik_test::CaseNames());

}  // namespace
