// Keys as the program knows them: the desktop platform's virtual-key codes.
#ifndef TOVIK_PLATFORM_SDL_KEYS_H
#define TOVIK_PLATFORM_SDL_KEYS_H

#include <SDL_keyboard.h>

namespace sdl {

// The virtual-key code of a key of the current layout: 'A'..'Z' and '0'..'9'
// for letters and digits, the platform's codes for the keys it names, and a
// code of its own (never 0) for any other key.
int VirtualKey(SDL_Keycode key);
// Whether the key goes to the program as a system key: while Alt is held
// without Ctrl (Ctrl+Alt is AltGr on many layouts, an ordinary key), Alt
// itself, and F10, the platform's menu key.
bool SystemKey(SDL_Keycode key, Uint16 modifiers);

}  // namespace sdl

#endif
