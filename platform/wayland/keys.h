// Keys of the seat's keyboard as the program knows them: the desktop
// platform's virtual-key codes, from the key's symbol in the keymap the
// compositor gives.
#ifndef TOVIK_PLATFORM_WAYLAND_KEYS_H
#define TOVIK_PLATFORM_WAYLAND_KEYS_H

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace wayland {

// The virtual-key code of the key whose unshifted symbol is `symbol`:
// 'A'..'Z' and '0'..'9' for letters and digits, the platform's codes for the
// keys it names, and a code of its own (never 0) for any other key.
int VirtualKey(xkb_keysym_t symbol);
// The same from the key's evdev code alone, for a keyboard that gave no
// keymap: Escape is known by its code, every other key is just a key.
int VirtualKeyOfEvdev(uint32_t code);

}  // namespace wayland

#endif
