// What the display backends' key maps share: the code of a key the platform
// names no code for, and the look-up in a driver's table of named keys.
#ifndef TOVIK_PLATFORM_BACKEND_KEY_TABLE_H
#define TOVIK_PLATFORM_BACKEND_KEY_TABLE_H

#include <cstddef>

namespace platform {

// Any key the platform has no code for: still a key (0 would be none), and
// the same code every time.
constexpr int kOtherVirtualKey = 0xFF;

// A display's key (SDL's keycode, an xkb symbol) that the platform names.
template <typename Symbol>
struct NamedKey {
    Symbol symbol;
    int virtualKey;
};

template <typename Symbol, std::size_t N>
constexpr int NamedVirtualKey(const NamedKey<Symbol> (&keys)[N], Symbol symbol) {
    for (const NamedKey<Symbol>& named : keys)
        if (named.symbol == symbol) return named.virtualKey;
    return kOtherVirtualKey;
}

}  // namespace platform

#endif
