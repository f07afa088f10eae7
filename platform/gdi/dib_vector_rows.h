// Colour-table rows of 1, 4 and 8 bits converted 64 pixels at a time with
// AVX-512 byte permutes, on processors that have them (dib_vector_rows.cpp).
// Each function converts the row's first pixels in whole groups of 64 and
// returns how many it converted; the caller converts the rest.
#ifndef TOVIK_PLATFORM_GDI_DIB_VECTOR_ROWS_H
#define TOVIK_PLATFORM_GDI_DIB_VECTOR_ROWS_H

#include <array>
#include <cstdint>

#include "platform/gdi/dib_decode.h"

namespace platform::gdi {

// Whether this processor has the instructions (and the tests have not
// turned them off).
bool HasVectorRows();

// A colour table split into its blue, green and red bytes, as the permutes
// look them up.
struct ColourPlanes {
    alignas(64) std::array<uint8_t, 256> blue{};
    alignas(64) std::array<uint8_t, 256> green{};
    alignas(64) std::array<uint8_t, 256> red{};
    explicit ColourPlanes(const ColourTable& colours);
};

int VectorRow8(const uint8_t* src, int width, const ColourPlanes& planes, uint32_t* dst);
int VectorRow4(const uint8_t* src, int width, const ColourPlanes& planes, uint32_t* dst);
int VectorRow1(const uint8_t* src, int width, const ColourTable& colours, uint32_t* dst);

}  // namespace platform::gdi

#endif
