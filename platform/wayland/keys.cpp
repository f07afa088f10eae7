/*
 * Turns xkb key symbols into Windows virtual-key codes. VirtualKey handles the contiguous runs
 * (letters, digits, keypad digits, function keys) by arithmetic and leaves the rest to the
 * kNamedKeys table. VirtualKeyOfEvdev works without a keymap and tells apart only Escape.
 */
#include "platform/wayland/keys.h"

#include <linux/input-event-codes.h>
#include <windows.h>

#include "platform/backend/key_table.h"

namespace wayland {

namespace {

// Several symbols may share one code: left and right Shift both give VK_SHIFT, and ISO_Left_Tab,
// which Shift+Tab produces, is still VK_TAB. The two Super keys stay apart. Punctuation is listed
// by its unshifted symbol, so a shifted one such as XKB_KEY_colon has no row.
constexpr platform::NamedKey<xkb_keysym_t> kNamedKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU},
    {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Caps_Lock, VK_CAPITAL},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Super_L, VK_LWIN},
    {XKB_KEY_Super_R, VK_RWIN},
    {XKB_KEY_Menu, VK_APPS},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY},
    {XKB_KEY_KP_Add, VK_ADD},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT},
    {XKB_KEY_KP_Decimal, VK_DECIMAL},
    {XKB_KEY_KP_Divide, VK_DIVIDE},
    {XKB_KEY_Num_Lock, VK_NUMLOCK},
    {XKB_KEY_Scroll_Lock, VK_SCROLL},
    {XKB_KEY_semicolon, VK_OEM_1},
    {XKB_KEY_equal, VK_OEM_PLUS},
    {XKB_KEY_comma, VK_OEM_COMMA},
    {XKB_KEY_minus, VK_OEM_MINUS},
    {XKB_KEY_period, VK_OEM_PERIOD},
    {XKB_KEY_slash, VK_OEM_2},
    {XKB_KEY_grave, VK_OEM_3},
    {XKB_KEY_bracketleft, VK_OEM_4},
    {XKB_KEY_backslash, VK_OEM_5},
    {XKB_KEY_bracketright, VK_OEM_6},
    {XKB_KEY_apostrophe, VK_OEM_7},
};

}  // namespace

// The virtual-key codes of letters and digits equal their ASCII capitals and digits, so an offset
// into the run is enough: XKB_KEY_c is 2 past XKB_KEY_a and gives 'A' + 2, 'C'.
int VirtualKey(xkb_keysym_t symbol) {
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z)
        return 'A' + static_cast<int>(symbol - XKB_KEY_a);
    // Capitals fold onto the same codes, so the result does not depend on Shift or Caps Lock.
    if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z)
        return 'A' + static_cast<int>(symbol - XKB_KEY_A);
    if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9)
        return '0' + static_cast<int>(symbol - XKB_KEY_0);
    // Keypad digits keep codes of their own, apart from the digit row: XKB_KEY_KP_5 gives
    // VK_NUMPAD0 + 5.
    if (symbol >= XKB_KEY_KP_0 && symbol <= XKB_KEY_KP_9)
        return VK_NUMPAD0 + static_cast<int>(symbol - XKB_KEY_KP_0);
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F24)
        return VK_F1 + static_cast<int>(symbol - XKB_KEY_F1);
    return platform::NamedVirtualKey(kNamedKeys, symbol);
}

int VirtualKeyOfEvdev(uint32_t code) {
    return code == KEY_ESC ? VK_ESCAPE : platform::kOtherVirtualKey;
}

}  // namespace wayland
