// Numbers as the data files hold them, and the 16-bit arithmetic of the
// animation.
#ifndef TOVIK_SEQDATA_NUMBERS_H
#define TOVIK_SEQDATA_NUMBERS_H

#include <cstdint>

#include "seqdata/text.h"

// Decimal, or hexadecimal after "$", with leading spaces and an optional
// sign; anything else, or a value past the 32-bit range, gives 0.
int32_t ParseInt(const Text& text);
// The decimal digits of n, at least two of them: 0 gives 00, 15 gives 15.
Text TwoDigits(uint16_t n);
// The low 16 bits of a number, read as a signed value (data files).
int16_t Narrow16(int32_t value);
// A number held to the 16-bit range: the animation's values stop at the
// limits of their type instead of wrapping.
int16_t Clamp16(long value);

#endif
