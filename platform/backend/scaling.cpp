#include "platform/backend/scaling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// The width a 1990s sequence was drawn for, in display pixels per sprite
// pixel at scale 1.
constexpr int kReferenceWidth = 1920;

int RoundedQuotient(int a, int b) {
    return b > 0 ? (a + b / 2) / b : 1;
}

// Writes `pixel` twice into `out` (and into `below` unless it is null).
void WritePair(uint32_t pixel, uint32_t* out, uint32_t* below) {
    const uint64_t pair = uint64_t{pixel} | uint64_t{pixel} << 32;
    std::memcpy(out, &pair, sizeof pair);
    if (below != nullptr) std::memcpy(below, &pair, sizeof pair);
}

// Writes each of the `count` pixels of `in` twice into `out`, and into
// `below` too unless it is null. Where the processor has SSE2 (every x86-64
// one), four at a time, stored past the caches (non-temporal stores, which
// need 16-byte aligned rows): the pixels are for the display, not to be
// read here again, and a cached store would first read each line of them
// from memory. Two at a time otherwise.
void DoublePixels(const uint32_t* in, uint32_t* out, uint32_t* below, int count) {
    int i = 0;
#if defined(__SSE2__)
    const auto misalignment = [](const uint32_t* p) { return reinterpret_cast<uintptr_t>(p) % 16; };
    if (misalignment(out) % 8 == 0 &&
        (below == nullptr || misalignment(below) == misalignment(out))) {
        if (count > 0 && misalignment(out) != 0) WritePair(in[i], out, below), ++i;
        for (; i + 4 <= count; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i low = _mm_unpacklo_epi32(four, four);
            const __m128i high = _mm_unpackhi_epi32(four, four);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + 2 * i), low);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + 2 * i + 4), high);
            if (below != nullptr) {
                _mm_stream_si128(reinterpret_cast<__m128i*>(below + 2 * i), low);
                _mm_stream_si128(reinterpret_cast<__m128i*>(below + 2 * i + 4), high);
            }
        }
        // Seen by whoever reads the rows next (the X server).
        _mm_sfence();
    }
#endif
    for (; i < count; ++i)
        WritePair(in[i], out + 2 * i, below != nullptr ? below + 2 * i : nullptr);
}

}  // namespace

int AutomaticScale(int displayWidth) {
    return std::max(1, displayWidth / kReferenceWidth);
}

PixelScale ChooseScale(ScreenKind kind, std::optional<int> requested, int drawableWidth,
                       int displayWidth) {
    if (drawableWidth <= 0) return PixelScale{};
    if (displayWidth <= 0) displayWidth = drawableWidth;
    int n = requested.value_or(AutomaticScale(displayWidth));
    if (kind != ScreenKind::DaemonWindow) return PixelScale{n, 1};
    int logicalWidth = std::max(1, displayWidth / n);
    // Under two thirds of the logical screen the factor rounds to 2 or more.
    int down = RoundedQuotient(logicalWidth, drawableWidth);
    if (down >= 2) return PixelScale{1, down};
    return PixelScale{std::max(1, RoundedQuotient(drawableWidth, logicalWidth)), 1};
}

void LogicalSize(PixelScale scale, int width, int height, int& logicalWidth, int& logicalHeight) {
    // At least one pixel each way, so that a scale larger than the display
    // still leaves the program a screen.
    logicalWidth = std::max(1, width * scale.down / scale.up);
    logicalHeight = std::max(1, height * scale.down / scale.up);
}

PixelRect DisplayRect(PixelScale scale, PixelRect surfaceRect) {
    if (scale.down > 1) {
        int k = scale.down;
        return PixelRect{surfaceRect.left / k, surfaceRect.top / k, (surfaceRect.right + k - 1) / k,
                         (surfaceRect.bottom + k - 1) / k};
    }
    int n = scale.up;
    return PixelRect{surfaceRect.left * n, surfaceRect.top * n, surfaceRect.right * n,
                     surfaceRect.bottom * n};
}

void ScaleInto(const Surface& from, Surface& to, PixelScale scale, PixelRect displayRect) {
    const int up = scale.up, down = scale.down;
    // Only display pixels that a whole surface pixel (or block) covers.
    int right = std::min({displayRect.right, to.width, from.width * up / down});
    int bottom = std::min({displayRect.bottom, to.height, from.height * up / down});
    int left = std::max(displayRect.left, 0), top = std::max(displayRect.top, 0);
    if (right <= left || bottom <= top) return;
    for (int y = top; y < bottom; ++y) {
        uint32_t* out = to.Row(y);
        if (down == 1) {
            // Each surface row makes `up` display rows alike: the first is
            // filled pixel by pixel, the others copied from the one above.
            if (y > top && y / up == (y - 1) / up) {
                const uint32_t* above = to.Row(y - 1);
                std::copy(above + left, above + right, out + left);
                continue;
            }
            const uint32_t* in = from.Row(y / up);
            if (up == 2) {
                // The usual scale (a 3840-pixel display): the row below
                // too, in the same stores, when it is asked for.
                uint32_t* below = y + 1 < bottom && y % 2 == 0 ? to.Row(y + 1) : nullptr;
                int x = left;
                if (x % 2 != 0 && x < right) {
                    out[x] = in[x / 2];
                    if (below != nullptr) below[x] = in[x / 2];
                    ++x;
                }
                const int pairs = (right - x) / 2;
                DoublePixels(in + x / 2, out + x, below != nullptr ? below + x : nullptr, pairs);
                x += 2 * pairs;
                if (x < right) {
                    out[x] = in[x / 2];
                    if (below != nullptr) below[x] = in[x / 2];
                }
                if (below != nullptr) ++y;
                continue;
            }
            int sourceX = left / up;
            for (int x = left; x < right; ++sourceX) {
                int end = std::min(right, (sourceX + 1) * up);
                for (uint32_t pixel = in[sourceX]; x < end; ++x) out[x] = pixel;
            }
            continue;
        }
        const uint32_t blockArea = static_cast<uint32_t>(down * down);
        for (int x = left; x < right; ++x) {
            uint32_t red = 0, green = 0, blue = 0;
            for (int dy = 0; dy < down; ++dy) {
                const uint32_t* in = from.Row(y * down + dy) + x * down;
                for (int dx = 0; dx < down; ++dx) {
                    red += (in[dx] >> 16) & 0xFFu;
                    green += (in[dx] >> 8) & 0xFFu;
                    blue += in[dx] & 0xFFu;
                }
            }
            // Rounded to the nearest, so that a block of one colour keeps it.
            red = (red + blockArea / 2) / blockArea;
            green = (green + blockArea / 2) / blockArea;
            blue = (blue + blockArea / 2) / blockArea;
            out[x] = (red << 16) | (green << 8) | blue;
        }
    }
    to.Touch(left, top, right, bottom);
}

}  // namespace platform
