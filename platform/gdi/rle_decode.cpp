// Run-length encoded bits (RLE8 for 8-bit, RLE4 for 4-bit bitmaps).
//
// The stream is a series of byte pairs. A pair (n > 0, c) paints n pixels of
// colour c (in RLE4, c holds two colours used in turn, high nibble first).
// A pair (0, e) is an escape: e = 0 ends the line, e = 1 ends the bitmap,
// e = 2 moves right and up by the next two bytes, and e >= 3 starts an
// absolute run of e pixels in the following bytes, padded to an even number
// of bytes. Rows go from the bottom of the bitmap up.
//
// How this decoder treats streams that do not fit the bitmap:
// - Pixels past the right edge of a row are dropped (clipped), as are moves
//   past it: painting resumes only after an end of line or a move up.
// - The position may go just past the last row (by an end of line or a
//   move), so that the customary end of line after the last row is fine;
//   painting there, a further end of line, or a move beyond it, is malformed.
// - A stream that stops inside a pair, an escape or an absolute run is
//   malformed; only the pad byte after a final absolute run may be missing.
// - A stream that stops between pairs without the end-of-bitmap marker keeps
//   what it painted.
#include <algorithm>

#include "platform/gdi/dib_decode.h"

namespace platform::gdi {

namespace {

class Stream {
public:
    explicit Stream(std::span<const std::byte> bytes) : bytes_(bytes) {}
    bool Take(uint8_t& byte) {
        if (pos_ == bytes_.size()) return false;
        byte = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    size_t Left() const { return bytes_.size() - pos_; }
    const uint8_t* Here() const { return reinterpret_cast<const uint8_t*>(bytes_.data()) + pos_; }
    void Skip(size_t count) { pos_ += std::min(count, Left()); }

private:
    std::span<const std::byte> bytes_;
    size_t pos_ = 0;
};

// The position in the bitmap, with x from the left and y in rows from the
// bottom, and the painting at it.
class Painter {
public:
    Painter(Surface& out, const ColourTable& colours) : out_(out), colours_(colours) {}

    bool OnBitmap() const { return y_ < out_.height; }

    // Paints count pixels of colour index high, low, high, ... (the same
    // index twice for RLE8), clipped at the right edge.
    void Run(int count, uint8_t high, uint8_t low) {
        const uint32_t pair[2] = {colours_[high], colours_[low]};
        uint32_t* row = Here(count);
        for (int i = 0; i < count; ++i) row[i] = pair[i & 1];
    }

    // Paints count pixels of the indices in data: one a byte, or two a byte
    // (high nibble first) for RLE4, clipped at the right edge.
    void Absolute(int count, const uint8_t* data, bool four) {
        uint32_t* row = Here(count);
        if (four) {
            for (int i = 0; i < count; ++i)
                row[i] = colours_[(data[i >> 1] >> (4 - 4 * (i & 1))) & 0x0F];
        } else {
            for (int i = 0; i < count; ++i) row[i] = colours_[data[i]];
        }
    }

    bool NextLine() {
        if (!OnBitmap()) return false;
        x_ = 0;
        ++y_;
        return true;
    }

    bool Move(uint8_t right, uint8_t up) {
        if (up > out_.height - y_) return false;
        x_ = std::min(x_ + right, out_.width);
        y_ += up;
        return true;
    }

private:
    // Where the next pixel goes; count is cut to what fits before the right
    // edge, and the position moves on by that much.
    uint32_t* Here(int& count) {
        count = std::min(count, out_.width - x_);
        uint32_t* row = out_.Row(out_.height - 1 - y_) + x_;
        x_ += count;
        return row;
    }

    Surface& out_;
    const ColourTable& colours_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace

bool RleCanFill(uint64_t pixels, size_t bytes) {
    // Bitmaps up to this size are taken whatever their stream, as a stream
    // may leave much of a bitmap to black by ends of line and moves.
    constexpr uint64_t kAnyStream = uint64_t{1} << 22;
    return pixels <= kAnyStream || pixels <= uint64_t{bytes} * 255 / 2;
}

bool DecodeRle(const DibFormat& format, const ColourTable& colours,
               std::span<const std::byte> stream, Surface& out) {
    const bool four = format.compression == BI_RLE4;
    Stream in(stream);
    Painter painter(out, colours);
    for (;;) {
        uint8_t count = 0;
        uint8_t value = 0;
        if (!in.Take(count)) return true;
        if (!in.Take(value)) return false;
        if (count > 0) {
            if (!painter.OnBitmap()) return false;
            if (four)
                painter.Run(count, value >> 4, value & 0x0F);
            else
                painter.Run(count, value, value);
            continue;
        }
        switch (value) {
            case 0:
                if (!painter.NextLine()) return false;
                break;
            case 1:
                return true;
            case 2: {
                uint8_t right = 0;
                uint8_t up = 0;
                if (!in.Take(right) || !in.Take(up)) return false;
                if (!painter.Move(right, up)) return false;
                break;
            }
            default: {
                size_t bytes = four ? (value + 1u) / 2 : value;
                if (in.Left() < bytes || !painter.OnBitmap()) return false;
                painter.Absolute(value, in.Here(), four);
                in.Skip(bytes + (bytes & 1));
                break;
            }
        }
    }
}

}  // namespace platform::gdi
