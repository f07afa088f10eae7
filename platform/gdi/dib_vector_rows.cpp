// Colour-table rows by AVX-512: 64 pixels a step.
//
// 8 and 4 bits: the step's 64 colour indices sit in one register, one a
// byte. Three lookups give the blue, green and red bytes of the 64 pixels
// (an 8-bit index looks in 256 bytes: two permutes over 128 each and a
// blend on the index's top bit; a 4-bit one in 16, one byte shuffle), and
// byte and word unpacks weave them into sixteen 0x00RRGGBB pixels a
// register. The unpacks work within 16-byte lanes, so the indices are put
// in the order that makes the woven pixels come out in the row's order.
//
// 1 bit: the step's 8 bytes, their bits turned so that bit i is pixel i,
// pick one of the two colours for each pixel by blends of 16.
#include "platform/gdi/dib_vector_rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/test_support.h"

namespace platform::gdi {

namespace {

bool& VectorRowsAllowed() {
    static bool allowed = true;
    return allowed;
}

}  // namespace

ColourPlanes::ColourPlanes(const ColourTable& colours) {
    for (size_t i = 0; i < colours.size(); ++i) {
        blue[i] = static_cast<uint8_t>(colours[i]);
        green[i] = static_cast<uint8_t>(colours[i] >> 8);
        red[i] = static_cast<uint8_t>(colours[i] >> 16);
    }
}

#if defined(__x86_64__)

#define TOVIK_VECTOR_ROWS __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

constexpr int kStep = 64;
// Every byte of a register. The masked forms of the intrinsics below are
// used with it because GCC 12 warns of the undefined register the unmasked
// forms start from.
constexpr __mmask64 kAll = ~__mmask64{0};

// Byte p of the plane registers holds the pixel that the unpacks put at
// register p / 4 % 4, lane p / 16, place p % 4: pixel 16 * (p / 4 % 4) +
// 4 * (p / 16) + p % 4.
constexpr int WovenPixel(int p) {
    return 16 * (p / 4 % 4) + 4 * (p / 16) + p % 4;
}

struct WovenOrder {
    alignas(64) uint8_t pixel[kStep];
    // For 4 bits: where in its 64-bit lane pixel WovenPixel(p)'s nibble
    // starts, after its byte has been moved to byte p.
    alignas(64) uint8_t nibbleShift[kStep];
    constexpr WovenOrder() : pixel(), nibbleShift() {
        for (int p = 0; p < kStep; ++p) {
            pixel[p] = static_cast<uint8_t>(WovenPixel(p));
            // The left pixel of a byte is its high nibble.
            nibbleShift[p] = static_cast<uint8_t>(8 * (p % 8) + (WovenPixel(p) % 2 == 0 ? 4 : 0));
        }
    }
};
constexpr WovenOrder kOrder;

// The byte moved to place p of the source register for 4 bits: the byte
// that holds pixel WovenPixel(p).
struct NibbleBytes {
    alignas(64) uint8_t byte[kStep];
    constexpr NibbleBytes() : byte() {
        for (int p = 0; p < kStep; ++p) byte[p] = static_cast<uint8_t>(WovenPixel(p) / 2);
    }
};
constexpr NibbleBytes kNibbleBytes;

TOVIK_VECTOR_ROWS inline void Weave(__m512i blue, __m512i green, __m512i red, uint32_t* dst) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i blueGreenLow = _mm512_unpacklo_epi8(blue, green);
    const __m512i blueGreenHigh = _mm512_unpackhi_epi8(blue, green);
    const __m512i redLow = _mm512_unpacklo_epi8(red, zero);
    const __m512i redHigh = _mm512_unpackhi_epi8(red, zero);
    _mm512_storeu_si512(dst, _mm512_unpacklo_epi16(blueGreenLow, redLow));
    _mm512_storeu_si512(dst + 16, _mm512_unpackhi_epi16(blueGreenLow, redLow));
    _mm512_storeu_si512(dst + 32, _mm512_unpacklo_epi16(blueGreenHigh, redHigh));
    _mm512_storeu_si512(dst + 48, _mm512_unpackhi_epi16(blueGreenHigh, redHigh));
}

struct Plane256 {
    __m512i quarter[4];
};

TOVIK_VECTOR_ROWS inline Plane256 LoadPlane(const std::array<uint8_t, 256>& plane) {
    Plane256 p;
    for (int i = 0; i < 4; ++i) p.quarter[i] = _mm512_load_si512(plane.data() + 64 * i);
    return p;
}

TOVIK_VECTOR_ROWS inline __m512i Look256(const Plane256& plane, __m512i indices) {
    const __m512i low = _mm512_permutex2var_epi8(plane.quarter[0], indices, plane.quarter[1]);
    const __m512i high = _mm512_permutex2var_epi8(plane.quarter[2], indices, plane.quarter[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(indices), low, high);
}

TOVIK_VECTOR_ROWS int Row8(const uint8_t* src, int width, const ColourPlanes& planes,
                           uint32_t* dst) {
    const Plane256 blue = LoadPlane(planes.blue);
    const Plane256 green = LoadPlane(planes.green);
    const Plane256 red = LoadPlane(planes.red);
    const __m512i order = _mm512_load_si512(kOrder.pixel);
    int x = 0;
    for (; x + kStep <= width; x += kStep) {
        const __m512i indices =
            _mm512_maskz_permutexvar_epi8(kAll, order, _mm512_loadu_si512(src + x));
        Weave(Look256(blue, indices), Look256(green, indices), Look256(red, indices), dst + x);
    }
    return x;
}

// A 16-byte table in every lane of a register.
TOVIK_VECTOR_ROWS inline __m512i Lanes(const std::array<uint8_t, 256>& plane) {
    return _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane.data())));
}

TOVIK_VECTOR_ROWS int Row4(const uint8_t* src, int width, const ColourPlanes& planes,
                           uint32_t* dst) {
    const __m512i blue = Lanes(planes.blue);
    const __m512i green = Lanes(planes.green);
    const __m512i red = Lanes(planes.red);
    const __m512i bytes = _mm512_load_si512(kNibbleBytes.byte);
    const __m512i shifts = _mm512_load_si512(kOrder.nibbleShift);
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    int x = 0;
    // 32 source bytes a step, read by a masked load of 32 so that no read
    // passes the row.
    for (; x + kStep <= width; x += kStep) {
        const __m512i source = _mm512_maskz_loadu_epi8(0xFFFFFFFFu, src + x / 2);
        const __m512i spread = _mm512_maskz_permutexvar_epi8(kAll, bytes, source);
        const __m512i indices =
            _mm512_and_si512(_mm512_maskz_multishift_epi64_epi8(kAll, shifts, spread), nibble);
        Weave(_mm512_shuffle_epi8(blue, indices), _mm512_shuffle_epi8(green, indices),
              _mm512_shuffle_epi8(red, indices), dst + x);
    }
    return x;
}

// The bits of each byte of v in the opposite order.
constexpr uint64_t TurnBytes(uint64_t v) {
    v = (v >> 1 & 0x5555555555555555u) | (v & 0x5555555555555555u) << 1;
    v = (v >> 2 & 0x3333333333333333u) | (v & 0x3333333333333333u) << 2;
    return (v >> 4 & 0x0F0F0F0F0F0F0F0Fu) | (v & 0x0F0F0F0F0F0F0F0Fu) << 4;
}

TOVIK_VECTOR_ROWS int Row1(const uint8_t* src, int width, const ColourTable& colours,
                           uint32_t* dst) {
    const __m512i zero = _mm512_set1_epi32(static_cast<int>(colours[0]));
    const __m512i one = _mm512_set1_epi32(static_cast<int>(colours[1]));
    int x = 0;
    for (; x + kStep <= width; x += kStep) {
        uint64_t bits = 0;
        std::memcpy(&bits, src + x / 8, sizeof bits);
        bits = TurnBytes(bits);
        for (int i = 0; i < 4; ++i)
            _mm512_storeu_si512(
                dst + x + 16 * i,
                _mm512_mask_blend_epi32(static_cast<__mmask16>(bits >> (16 * i)), zero, one));
    }
    return x;
}

}  // namespace

bool HasVectorRows() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    }();
    return has && VectorRowsAllowed();
}

int VectorRow8(const uint8_t* src, int width, const ColourPlanes& planes, uint32_t* dst) {
    return Row8(src, width, planes, dst);
}

int VectorRow4(const uint8_t* src, int width, const ColourPlanes& planes, uint32_t* dst) {
    return Row4(src, width, planes, dst);
}

int VectorRow1(const uint8_t* src, int width, const ColourTable& colours, uint32_t* dst) {
    return Row1(src, width, colours, dst);
}

#else

bool HasVectorRows() {
    return false;
}

int VectorRow8(const uint8_t*, int, const ColourPlanes&, uint32_t*) {
    return 0;
}

int VectorRow4(const uint8_t*, int, const ColourPlanes&, uint32_t*) {
    return 0;
}

int VectorRow1(const uint8_t*, int, const ColourTable&, uint32_t*) {
    return 0;
}

#endif

}  // namespace platform::gdi

namespace platform {

void SetVectorRowsForTest(bool allowed) {
    gdi::VectorRowsAllowed() = allowed;
}

}  // namespace platform
