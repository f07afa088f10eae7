// Uncompressed device-independent bits: 1, 4 and 8 bits per pixel through the
// colour table, 24 bits as blue, green, red bytes, 16 and 32 bits through
// their channel masks, with alpha composited onto black.
//
// Each depth converts a whole row in one loop without calls or branches per
// pixel, so that the compiler can keep the loops tight (and vectorise those
// that are plain arithmetic).
#include "platform/gdi/dib_decode.h"

#include <bit>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstring>
#include <vector>

#include "platform/gdi/pixel.h"

namespace platform::gdi {

uint64_t DibStride(int width, int bitCount) {
    uint64_t bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount);
    return (bits + 31) / 32 * 4;
}

namespace {

// The masks of 32-bit pixels stored as blue, green, red and a fourth byte.
constexpr uint32_t kRedByte = 0x00FF0000;
constexpr uint32_t kGreenByte = 0x0000FF00;
constexpr uint32_t kBlueByte = 0x000000FF;
constexpr uint32_t kAlphaByte = 0xFF000000;

uint32_t Word(const uint8_t* src) {
    uint32_t word;
    std::memcpy(&word, src, sizeof word);
    return word;
}

void Row1(const uint8_t* src, int width, const ColourTable& colours, uint32_t* dst) {
    // The leftmost pixel of each byte is its high bit.
    const uint32_t zero = colours[0];
    const uint32_t flip = colours[0] ^ colours[1];
    const int whole = width / 8;
    for (int i = 0; i < whole; ++i, dst += 8) {
        const uint32_t byte = src[i];
        for (int k = 0; k < 8; ++k) dst[k] = zero ^ (flip & (0u - ((byte >> (7 - k)) & 1u)));
    }
    const uint32_t last = whole < (width + 7) / 8 ? src[whole] : 0;
    for (int k = 0; k < width % 8; ++k) dst[k] = zero ^ (flip & (0u - ((last >> (7 - k)) & 1u)));
}

void Row4(const uint8_t* src, int width, const ColourTable& colours, uint32_t* dst) {
    // The left pixel of each byte is in its high nibble.
    const int pairs = width / 2;
    for (int i = 0; i < pairs; ++i) {
        dst[2 * i] = colours[src[i] >> 4];
        dst[2 * i + 1] = colours[src[i] & 0x0F];
    }
    if (width % 2) dst[width - 1] = colours[src[pairs] >> 4];
}

void Row8(const uint8_t* src, int width, const ColourTable& colours, uint32_t* dst) {
    for (int x = 0; x < width; ++x) dst[x] = colours[src[x]];
}

// Converts pixels from..width of a 24-bit row.
void Row24From(int from, const uint8_t* src, int width, uint32_t* dst) {
    // Four pixels are three little-endian words: bbggrrBB GGRRbbgg rrBBGGRR.
    // The last pixels of a row are read byte by byte, since a word may
    // reach past the bits.
    int x = from;
    src += 3 * static_cast<size_t>(x);
    for (; x + 4 < width; x += 4, src += 12) {
        const uint32_t a = Word(src);
        const uint32_t b = Word(src + 4);
        const uint32_t c = Word(src + 8);
        dst[x] = a & 0x00FFFFFF;
        dst[x + 1] = (a >> 24 | b << 8) & 0x00FFFFFF;
        dst[x + 2] = (b >> 16 | c << 16) & 0x00FFFFFF;
        dst[x + 3] = c >> 8;
    }
    for (; x < width; ++x, src += 3) dst[x] = RgbPixel(src[2], src[1], src[0]);
}

#if defined(__x86_64__)
// Four pixels at a time by one byte shuffle, on processors that have it:
// each 16-byte load uses 12 bytes, so it stops while 16 bytes of the row's
// pixels remain.
__attribute__((target("ssse3"))) void Row24Shuffled(const uint8_t* src, int width, uint32_t* dst) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_shuffle_epi8(bytes, spread));
    }
    Row24From(x, src, width, dst);
}

bool HasShuffle() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}
#endif

void Row24(const uint8_t* src, int width, uint32_t* dst) {
#if defined(__x86_64__)
    if (HasShuffle()) {
        Row24Shuffled(src, width, dst);
        return;
    }
#endif
    Row24From(0, src, width, dst);
}

void Row32Opaque(const uint8_t* src, int width, uint32_t* dst) {
    for (int x = 0; x < width; ++x) dst[x] = Word(src + 4 * x) & 0x00FFFFFF;
}

void Row32Alpha(const uint8_t* src, int width, uint32_t* dst) {
    for (int x = 0; x < width; ++x) dst[x] = PixelOverBlack(Word(src + 4 * x));
}

// One channel of a masked pixel: (pixel >> shift) & mask indexes `level`,
// which scales it to 0..255 by repeating its bits (5 bits abcde give
// abcdeabc), as image editors widen narrow channels. Channels wider than 8
// bits keep their top 8.
struct Channel {
    uint32_t shift = 0;
    uint32_t mask = 0;
    std::array<uint8_t, 256> level{};

    Channel(uint32_t bits, uint8_t absent) {
        if (bits == 0) {
            level[0] = absent;
            return;
        }
        shift = static_cast<uint32_t>(std::countr_zero(bits));
        mask = bits >> shift;
        int width = static_cast<int>(std::bit_width(mask));
        if (width > 8) {
            shift += static_cast<uint32_t>(width - 8);
            mask >>= width - 8;
            width = 8;
        }
        for (uint32_t v = 0; v <= mask; ++v) {
            uint32_t wide = 0;
            for (int at = 8 - width; at > -width; at -= width) wide |= at >= 0 ? v << at : v >> -at;
            level[v] = static_cast<uint8_t>(wide);
        }
    }
    uint32_t Of(uint32_t pixel) const { return level[(pixel >> shift) & mask]; }
};

struct MaskedChannels {
    Channel red, green, blue, alpha;
    bool opaque;
    explicit MaskedChannels(const ChannelMasks& m)
        : red(m.red, 0),
          green(m.green, 0),
          blue(m.blue, 0),
          alpha(m.alpha, 0xFF),
          opaque(m.alpha == 0) {}
};

uint32_t Pixel16(const uint8_t* src) {
    return static_cast<uint32_t>(src[0]) | static_cast<uint32_t>(src[1]) << 8;
}

template <int Bytes>
uint32_t MaskedPixel(const uint8_t* src, int x) {
    if constexpr (Bytes == 2)
        return Pixel16(src + 2 * x);
    else
        return Word(src + 4 * x);
}

template <int Bytes>
void RowMaskedOpaque(const uint8_t* src, int width, const MaskedChannels& c, uint32_t* dst) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = MaskedPixel<Bytes>(src, x);
        dst[x] = c.red.Of(p) << 16 | c.green.Of(p) << 8 | c.blue.Of(p);
    }
}

template <int Bytes>
void RowMaskedAlpha(const uint8_t* src, int width, const MaskedChannels& c, uint32_t* dst) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = MaskedPixel<Bytes>(src, x);
        const uint32_t a = c.alpha.Of(p);
        dst[x] = OverBlack(c.red.Of(p), a) << 16 | OverBlack(c.green.Of(p), a) << 8 |
                 OverBlack(c.blue.Of(p), a);
    }
}

template <int Bytes>
void RowMasked(const uint8_t* src, int width, const MaskedChannels& c, uint32_t* dst) {
    if (c.opaque)
        RowMaskedOpaque<Bytes>(src, width, c, dst);
    else
        RowMaskedAlpha<Bytes>(src, width, c, dst);
}

// Every 16-bit pixel's colour, for bitmaps large enough that one lookup a
// pixel pays for the table.
std::vector<uint32_t> Table16(const MaskedChannels& c) {
    std::vector<uint32_t> colour(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        const uint8_t pair[2] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8)};
        RowMasked<2>(pair, 1, c, &colour[p]);
    }
    return colour;
}

void Row16Table(const uint8_t* src, int width, const uint32_t* table, uint32_t* dst) {
    for (int x = 0; x < width; ++x) dst[x] = table[Pixel16(src + 2 * x)];
}
constexpr uint64_t kPixelsForTable16 = 65536;

// Whether any 32-bit pixel of the bits has a high byte other than 0.
bool AnyHighByte(const uint8_t* bits, size_t bytes) {
    uint32_t seen = 0;
    for (size_t i = 3; i < bytes; i += 4) seen |= bits[i];
    return seen != 0;
}

}  // namespace

void DecodeRgb(const DibFormat& format, const ColourTable& colours, std::span<const std::byte> bits,
               Surface& out) {
    const auto* base = reinterpret_cast<const uint8_t*>(bits.data());
    const size_t stride = static_cast<size_t>(DibStride(format.width, format.bitCount));
    ChannelMasks masks = format.masks;
    if (format.alphaUnlessAllZero &&
        !AnyHighByte(base, stride * static_cast<size_t>(format.height)))
        masks.alpha = 0;
    const bool plain32 = format.bitCount == 32 && masks.red == kRedByte &&
                         masks.green == kGreenByte && masks.blue == kBlueByte &&
                         (masks.alpha == 0 || masks.alpha == kAlphaByte);
    // Built once per bitmap, and only for the depths that use it.
    const MaskedChannels channels(
        format.bitCount == 16 || (format.bitCount == 32 && !plain32) ? masks : ChannelMasks{});
    const bool tabled = format.bitCount == 16 &&
                        uint64_t(format.width) * uint64_t(format.height) >= kPixelsForTable16;
    const std::vector<uint32_t> table16 = tabled ? Table16(channels) : std::vector<uint32_t>();
    for (int row = 0; row < format.height; ++row) {
        // Bottom-up bits start with the bottom row.
        const int y = format.topDown ? row : format.height - 1 - row;
        const uint8_t* src = base + static_cast<size_t>(row) * stride;
        uint32_t* dst = out.Row(y);
        switch (format.bitCount) {
            case 1:
                Row1(src, format.width, colours, dst);
                break;
            case 4:
                Row4(src, format.width, colours, dst);
                break;
            case 8:
                Row8(src, format.width, colours, dst);
                break;
            case 16:
                if (tabled)
                    Row16Table(src, format.width, table16.data(), dst);
                else
                    RowMasked<2>(src, format.width, channels, dst);
                break;
            case 24:
                Row24(src, format.width, dst);
                break;
            default:  // 32
                if (!plain32)
                    RowMasked<4>(src, format.width, channels, dst);
                else if (masks.alpha == 0)
                    Row32Opaque(src, format.width, dst);
                else
                    Row32Alpha(src, format.width, dst);
                break;
        }
    }
}

}  // namespace platform::gdi
