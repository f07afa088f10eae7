// The Wayland keyboard's keys (their unshifted keymap symbols) as the
// platform's virtual-key codes.
#include "platform/wayland/keys.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "support/case_names.h"

namespace {

struct SymbolCase {
    const char* name;
    xkb_keysym_t symbol;
    int code;
};

class WaylandVirtualKeyTest : public testing::TestWithParam<SymbolCase> {};

#define SYMBOL_CASE(symbol, code) (SymbolCase{#symbol, symbol, code})

TEST_P(WaylandVirtualKeyTest, Maps) {
    EXPECT_EQ(wayland::VirtualKey(GetParam().symbol), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Symbols, WaylandVirtualKeyTest,
                         testing::Values(
                             // Letters of either case and digits, both ends of each run.
                             SYMBOL_CASE(XKB_KEY_a, 'A'), SYMBOL_CASE(XKB_KEY_z, 'Z'),
                             SYMBOL_CASE(XKB_KEY_Q, 'Q'), SYMBOL_CASE(XKB_KEY_0, '0'),
                             SYMBOL_CASE(XKB_KEY_9, '9'),
                             // The function keys are one run, F1 to F24.
                             SYMBOL_CASE(XKB_KEY_F1, 0x70), SYMBOL_CASE(XKB_KEY_F12, 0x7B),
                             SYMBOL_CASE(XKB_KEY_F13, 0x7C), SYMBOL_CASE(XKB_KEY_F24, 0x87),
                             SYMBOL_CASE(XKB_KEY_KP_0, 0x60), SYMBOL_CASE(XKB_KEY_KP_9, 0x69),
                             SYMBOL_CASE(XKB_KEY_Escape, 0x1B), SYMBOL_CASE(XKB_KEY_Return, 0x0D),
                             SYMBOL_CASE(XKB_KEY_KP_Enter, 0x0D), SYMBOL_CASE(XKB_KEY_space, 0x20),
                             SYMBOL_CASE(XKB_KEY_Alt_L, 0x12), SYMBOL_CASE(XKB_KEY_Shift_R, 0x10),
                             SYMBOL_CASE(XKB_KEY_Left, 0x25), SYMBOL_CASE(XKB_KEY_apostrophe, 0xDE),
                             // A key the platform has no code for is still a key, never 0.
                             SYMBOL_CASE(XKB_KEY_eacute, 0xFF),
                             SYMBOL_CASE(XKB_KEY_NoSymbol, 0xFF)),
                         tovik_test::CaseNames());

TEST(WaylandEvdevKey, KnowsEscapeWithoutAKeymap) {
    EXPECT_EQ(wayland::VirtualKeyOfEvdev(KEY_ESC), 0x1B);
    EXPECT_EQ(wayland::VirtualKeyOfEvdev(KEY_A), 0xFF);
    EXPECT_EQ(wayland::VirtualKeyOfEvdev(KEY_SPACE), 0xFF);
}

}  // namespace
