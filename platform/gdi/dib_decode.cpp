// Uncompressed device-independent bits: 1, 4 and 8 bits per pixel through the
// colour table, 24 bits as blue, green, red bytes, 16 and 32 bits through
// their channel masks, with alpha composited onto black.
//
// Each depth converts a whole row in one loop without calls or branches per
// pixel, so that the compiler can keep the loops tight (and vectorise those
// that are plain arithmetic).
#include "platform/gdi/dib_decode.h"

#include <array>
#include <bit>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gdi/dib_vector_rows.h"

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

// The pixels of every byte value of a 1- or 4-bit row (8 or 2 of them),
// for bitmaps large enough that one copy a byte pays for the table.
struct ByteTables {
    std::vector<std::array<uint32_t, 8>> eight;
    std::vector<std::array<uint32_t, 2>> two;
};
constexpr uint64_t kPixelsForByteTable = 65536;

ByteTables MakeByteTables(int bitCount, const ColourTable& colours) {
    ByteTables tables;
    if (bitCount == 1) {
        tables.eight.resize(256);
        for (size_t b = 0; b < 256; ++b) {
            const auto byte = static_cast<uint8_t>(b);
            Row1(&byte, 8, colours, tables.eight[b].data());
        }
    } else if (bitCount == 4) {
        tables.two.resize(256);
        for (size_t b = 0; b < 256; ++b) {
            const auto byte = static_cast<uint8_t>(b);
            Row4(&byte, 2, colours, tables.two[b].data());
        }
    }
    return tables;
}

// Converts the pixels of whole bytes from pixel `from` (a multiple of 8 or
// 2) on through the table, and returns the pixel where the whole bytes end.
template <size_t PixelsPerByte>
int RowByTable(const uint8_t* src, int from, int width,
               const std::vector<std::array<uint32_t, PixelsPerByte>>& table, uint32_t* dst) {
    const int per = static_cast<int>(PixelsPerByte);
    int x = from;
    for (; x + per <= width; x += per)
        std::memcpy(dst + x, table[src[x / per]].data(), sizeof table[0]);
    return x;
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
// pixels remain. Around the cache, the row must start on 16 bytes.
template <bool AroundCache>
__attribute__((target("ssse3"))) void Row24Shuffled(const uint8_t* src, int width, uint32_t* dst) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        auto* to = reinterpret_cast<__m128i*>(dst + x);
        if constexpr (AroundCache)
            _mm_stream_si128(to, _mm_shuffle_epi8(bytes, spread));
        else
            _mm_storeu_si128(to, _mm_shuffle_epi8(bytes, spread));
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

void Row24(const uint8_t* src, int width, uint32_t* dst, bool aroundCache) {
#if defined(__x86_64__)
    if (HasShuffle()) {
        if (aroundCache)
            Row24Shuffled<true>(src, width, dst);
        else
            Row24Shuffled<false>(src, width, dst);
        return;
    }
#endif
    (void)aroundCache;
    Row24From(0, src, width, dst);
}

void Row32Opaque(const uint8_t* src, int width, uint32_t* dst, bool aroundCache) {
#if defined(__x86_64__)
    // SSE2 is in every x86-64 processor.
    if (aroundCache) {
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), _mm_and_si128(pixels, colour));
        }
        for (; x < width; ++x) dst[x] = Word(src + 4 * x) & 0x00FFFFFF;
        return;
    }
#endif
    (void)aroundCache;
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

// How the rows of a 1-, 4- or 8-bit bitmap are converted: 64 pixels a step
// where the processor can, else through the byte tables for a large 1- or
// 4-bit bitmap, else pixel by pixel; the pixels a row's steps leave over
// go pixel by pixel.
class IndexedRows {
public:
    IndexedRows(int bitCount, uint64_t pixels, const ColourTable& colours)
        : bitCount_(bitCount),
          colours_(colours),
          vector_(HasVectorRows()),
          planes_(vector_ && bitCount != 1 ? colours : ColourTable{}),
          tables_(!vector_ && pixels >= kPixelsForByteTable ? MakeByteTables(bitCount, colours)
                                                            : ByteTables{}) {}

    void Convert(const uint8_t* src, int width, uint32_t* dst) const {
        int x = 0;
        if (vector_)
            x = bitCount_ == 8   ? VectorRow8(src, width, planes_, dst)
                : bitCount_ == 4 ? VectorRow4(src, width, planes_, dst)
                                 : VectorRow1(src, width, colours_, dst);
        else if (!tables_.eight.empty())
            x = RowByTable(src, 0, width, tables_.eight, dst);
        else if (!tables_.two.empty())
            x = RowByTable(src, 0, width, tables_.two, dst);
        // x is a whole number of bytes into the row.
        const uint8_t* rest = src + static_cast<size_t>(x) * static_cast<size_t>(bitCount_) / 8;
        switch (bitCount_) {
            case 1:
                Row1(rest, width - x, colours_, dst + x);
                break;
            case 4:
                Row4(rest, width - x, colours_, dst + x);
                break;
            default:
                Row8(rest, width - x, colours_, dst + x);
                break;
        }
    }

private:
    int bitCount_;
    const ColourTable& colours_;
    bool vector_;
    ColourPlanes planes_;
    ByteTables tables_;
};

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

// An opaque 16-bit format whose three channels are each 4 to 8 bits wide
// (5-5-5 and 5-6-5 among them): a channel's bits v of width w widen to
// v << (8 - w) | v >> (2w - 8), the same bits its level table repeats, so
// the pixels are plain shifts that the compiler vectorises.
struct WideningShifts {
    uint32_t shift[3] = {};  // red, green, blue: where the channel starts
    uint32_t mask[3] = {};
    uint32_t up[3] = {};    // 8 - w
    uint32_t down[3] = {};  // 2w - 8
};

bool Widening(const MaskedChannels& c, WideningShifts& out) {
    if (!c.opaque) return false;
    const Channel* channels[3] = {&c.red, &c.green, &c.blue};
    for (int i = 0; i < 3; ++i) {
        const auto width = static_cast<uint32_t>(std::bit_width(channels[i]->mask));
        if (width < 4 || width > 8) return false;
        out.shift[i] = channels[i]->shift;
        out.mask[i] = channels[i]->mask;
        out.up[i] = 8 - width;
        out.down[i] = 2 * width - 8;
    }
    return true;
}

void Row16Widened(const uint8_t* src, int width, const WideningShifts& w, uint32_t* dst) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = Pixel16(src + 2 * x);
        uint32_t pixel = 0;
        for (int i = 0; i < 3; ++i) {
            const uint32_t v = (p >> w.shift[i]) & w.mask[i];
            pixel = pixel << 8 | (v << w.up[i] | v >> w.down[i]);
        }
        dst[x] = pixel;
    }
}

// Whether any 32-bit pixel of the bits has a high byte other than 0: eight
// bytes (two pixels) a step, which the compiler vectorises.
bool AnyHighByte(const uint8_t* bits, size_t bytes) {
    uint64_t seen = 0;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t pair;
        std::memcpy(&pair, bits + i, sizeof pair);
        seen |= pair;
    }
    for (; i + 4 <= bytes; i += 4) seen |= Word(bits + i);
    return (seen & 0xFF000000FF000000u) != 0;
}

}  // namespace

void DecodeRgb(const DibFormat& format, const ColourTable& colours, std::span<const std::byte> bits,
               Surface& out, bool aroundCache) {
    const auto* base = reinterpret_cast<const uint8_t*>(bits.data());
    const size_t stride = static_cast<size_t>(DibStride(format.width, format.bitCount));
    const uint64_t pixels = uint64_t(format.width) * uint64_t(format.height);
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
    WideningShifts shifts;
    const bool widened = format.bitCount == 16 && Widening(channels, shifts);
    const bool tabled = format.bitCount == 16 && !widened && pixels >= kPixelsForTable16;
    const std::vector<uint32_t> table16 = tabled ? Table16(channels) : std::vector<uint32_t>();
    std::optional<IndexedRows> indexed;
    if (format.bitCount <= 8) indexed.emplace(format.bitCount, pixels, colours);
    // Writes around the cache go 16 bytes at a time to 16-byte boundaries:
    // every row starts on one when the first does and a row is a multiple
    // of 16 bytes.
    const bool around =
        aroundCache && format.width % 4 == 0 && reinterpret_cast<uintptr_t>(out.Row(0)) % 16 == 0;
    // Top row first, whatever the order of the bits: the pixels are written
    // in the order of their memory, which the processor streams much faster
    // (two to three times, measured) than rows written from the bottom up.
    for (int y = 0; y < format.height; ++y) {
        // Bottom-up bits start with the bottom row.
        const int row = format.topDown ? y : format.height - 1 - y;
        const uint8_t* src = base + static_cast<size_t>(row) * stride;
        uint32_t* dst = out.Row(y);
        switch (format.bitCount) {
            case 1:
            case 4:
            case 8:
                indexed->Convert(src, format.width, dst);
                break;
            case 16:
                if (widened)
                    Row16Widened(src, format.width, shifts, dst);
                else if (tabled)
                    Row16Table(src, format.width, table16.data(), dst);
                else
                    RowMasked<2>(src, format.width, channels, dst);
                break;
            case 24:
                Row24(src, format.width, dst, around);
                break;
            default:  // 32
                if (!plain32)
                    RowMasked<4>(src, format.width, channels, dst);
                else if (masks.alpha == 0)
                    Row32Opaque(src, format.width, dst, around);
                else
                    Row32Alpha(src, format.width, dst);
                break;
        }
    }
#if defined(__x86_64__)
    // Writes around the cache are ordered with the ones after them.
    if (around) _mm_sfence();
#endif
}

}  // namespace platform::gdi
