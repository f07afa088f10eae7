/*
 * Translates xkb key symbols into virtual-key codes by arithmetic where both numberings run in
 * step, and by a table scan for the rest. When there is no keymap to get a symbol from, the raw
 * evdev code is enough to tell Escape from everything else, and Escape has the same result either
 * way.
 */
#include "platform/wayland/keys.h"

#include <linux/input-event-codes.h>

namespace wayland {

namespace {

// Any key the platform has no code for.
constexpr int kOtherKey = 0xFF;

struct KeyCode {
    xkb_keysym_t symbol;
    int code;
};

// Several symbols may share a code (both Shift keys give 0x10, Tab and its shifted form give
// 0x09), but each symbol stands here once, so the order of the entries does not matter. None of
// them uses kOtherKey's value.
constexpr KeyCode kNamedKeys[] = {
    {XKB_KEY_BackSpace, 0x08},   {XKB_KEY_Tab, 0x09},          {XKB_KEY_ISO_Left_Tab, 0x09},
    {XKB_KEY_Return, 0x0D},      {XKB_KEY_KP_Enter, 0x0D},     {XKB_KEY_Shift_L, 0x10},
    {XKB_KEY_Shift_R, 0x10},     {XKB_KEY_Control_L, 0x11},    {XKB_KEY_Control_R, 0x11},
    {XKB_KEY_Alt_L, 0x12},       {XKB_KEY_Alt_R, 0x12},        {XKB_KEY_ISO_Level3_Shift, 0x12},
    {XKB_KEY_Pause, 0x13},       {XKB_KEY_Caps_Lock, 0x14},    {XKB_KEY_Escape, 0x1B},
    {XKB_KEY_space, 0x20},       {XKB_KEY_Prior, 0x21},        {XKB_KEY_Next, 0x22},
    {XKB_KEY_End, 0x23},         {XKB_KEY_Home, 0x24},         {XKB_KEY_Left, 0x25},
    {XKB_KEY_Up, 0x26},          {XKB_KEY_Right, 0x27},        {XKB_KEY_Down, 0x28},
    {XKB_KEY_Print, 0x2C},       {XKB_KEY_Insert, 0x2D},       {XKB_KEY_Delete, 0x2E},
    {XKB_KEY_Super_L, 0x5B},     {XKB_KEY_Super_R, 0x5C},      {XKB_KEY_Menu, 0x5D},
    {XKB_KEY_KP_Multiply, 0x6A}, {XKB_KEY_KP_Add, 0x6B},       {XKB_KEY_KP_Subtract, 0x6D},
    {XKB_KEY_KP_Decimal, 0x6E},  {XKB_KEY_KP_Divide, 0x6F},    {XKB_KEY_Num_Lock, 0x90},
    {XKB_KEY_Scroll_Lock, 0x91}, {XKB_KEY_semicolon, 0xBA},    {XKB_KEY_equal, 0xBB},
    {XKB_KEY_comma, 0xBC},       {XKB_KEY_minus, 0xBD},        {XKB_KEY_period, 0xBE},
    {XKB_KEY_slash, 0xBF},       {XKB_KEY_grave, 0xC0},        {XKB_KEY_bracketleft, 0xDB},
    {XKB_KEY_backslash, 0xDC},   {XKB_KEY_bracketright, 0xDD}, {XKB_KEY_apostrophe, 0xDE},
};

}  // namespace

// Each range test relies on the symbols in it being consecutive, so the distance from the first is
// the distance between the codes: XKB_KEY_c gives 'A' + 2, and XKB_KEY_F10 gives 0x70 + 9 = 0x79.
// Both letter cases give the same code.
int VirtualKey(xkb_keysym_t symbol) {
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z)
        return 'A' + static_cast<int>(symbol - XKB_KEY_a);
    if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z)
        return 'A' + static_cast<int>(symbol - XKB_KEY_A);
    if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9)
        return '0' + static_cast<int>(symbol - XKB_KEY_0);
    if (symbol >= XKB_KEY_KP_0 && symbol <= XKB_KEY_KP_9)
        return 0x60 + static_cast<int>(symbol - XKB_KEY_KP_0);
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F24)
        return 0x70 + static_cast<int>(symbol - XKB_KEY_F1);
    for (const KeyCode& named : kNamedKeys)
        if (named.symbol == symbol) return named.code;
    return kOtherKey;
}

// 0x1B must stay equal to the table's entry for XKB_KEY_Escape, or Escape would change its code
// with the presence of a keymap.
int VirtualKeyOfEvdev(uint32_t code) {
    return code == KEY_ESC ? 0x1B : kOtherKey;
}

}  // namespace wayland
