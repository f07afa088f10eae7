/*
 * Turns a Bitmap into the bytes of a BMP file and writes them out. encode_bmp first checks the
 * frame, then describes it as a Layout whose pixel callback reads the frame on demand, and lets
 * the frame's flags pick the encoder. colour_at works from the same data but gives the colour a
 * pixel shows on black.
 */
#include "bmp_writer.h"

#include <stdexcept>
#include <string>

#include "tools/bmp/bmp_file.h"

namespace demo_art {

namespace {

// 72 dots per inch, the value most painting programs store.
constexpr std::uint32_t kPelsPerMeter = 2835;

// Packs a colour as 0x00RRGGBB, which leaves the top byte free for the opacity: {255, 128, 0}
// gives 0x00FF8000.
std::uint32_t rgb(const Rgb8& c) {
    return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

bool indexed(int bits) {
    return bits == 1 || bits == 4 || bits == 8;
}

void check(const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > 4096 || bitmap.height > 4096) {
        throw std::invalid_argument("bitmap size " + std::to_string(bitmap.width) + "x" +
                                    std::to_string(bitmap.height) + " is out of range");
    }
    // Both sides are known to lie in 1 to 4096 here, so the product is at most 16777216 and cannot
    // wrap.
    const std::size_t count =
        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    if (indexed(bitmap.bits)) {
        const std::size_t colours = std::size_t{1} << bitmap.bits;
        if (bitmap.palette.size() != colours) {
            throw std::invalid_argument(std::to_string(bitmap.bits) + "-bit bitmap needs " +
                                        std::to_string(colours) + " palette entries, has " +
                                        std::to_string(bitmap.palette.size()));
        }
        if (bitmap.indices.size() != count) {
            throw std::invalid_argument("bitmap has " + std::to_string(bitmap.indices.size()) +
                                        " indices for " + std::to_string(count) + " pixels");
        }
        // A short table narrows the valid indices although palette keeps its full size: with 8
        // bits and tableEntries 20, index 19 passes and 20 throws.
        const std::size_t stored =
            bitmap.tableEntries > 0 ? static_cast<std::size_t>(bitmap.tableEntries) : colours;
        for (std::uint8_t index : bitmap.indices) {
            if (index >= stored) {
                throw std::invalid_argument("palette index " + std::to_string(index) +
                                            " is past the " + std::to_string(stored) +
                                            "-entry palette");
            }
        }
    } else if (bitmap.bits == 16 || bitmap.bits == 24 || bitmap.bits == 32) {
        if (bitmap.pixels.size() != count) {
            throw std::invalid_argument("bitmap has " + std::to_string(bitmap.pixels.size()) +
                                        " colours for " + std::to_string(count) + " pixels");
        }
    } else {
        throw std::invalid_argument("unsupported depth of " + std::to_string(bitmap.bits) +
                                    " bits per pixel");
    }
}

}  // namespace

// x must lie in 0 to width - 1: a larger one reads from a following row, since at() only catches
// positions past the end of the array.
Rgb8 Bitmap::colour_at(int x, int y) const {
    const std::size_t at =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (!alpha.empty()) {
        const Rgb8 c = pixels.at(at);
        const unsigned a = alpha.at(at);
        // Over black the blend is just v * a / 255, and the 127 rounds it to nearest: v 100 at
        // opacity 129 gives 13027 / 255 = 51, where plain division would give 50.
        auto over = [a](std::uint8_t v) { return static_cast<std::uint8_t>((v * a + 127) / 255); };
        return {over(c.r), over(c.g), over(c.b)};
    }
    if (bits == 16) {
        // Five bits a channel, widened back to eight.
        auto five = [](std::uint8_t v) {
            const unsigned top = v >> 3u;
            // The top three of the five bits are repeated below them, so that 31 widens to 255 and
            // not 248. A channel of 200 keeps 25, which becomes 200 | 6 = 206.
            return static_cast<std::uint8_t>(top << 3u | top >> 2u);
        };
        const Rgb8 c = pixels.at(at);
        return {five(c.r), five(c.g), five(c.b)};
    }
    return bits >= 16 ? pixels.at(at) : palette.at(indices.at(at));
}

std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap) {
    check(bitmap);
    bmpfile::Layout layout;
    layout.width = bitmap.width;
    layout.height = bitmap.height;
    layout.bits = bitmap.bits;
    for (const Rgb8& c : bitmap.palette) layout.colors.push_back(rgb(c));
    // The number returned depends on the frame: 0xAARRGGBB with opacity, 0x00RRGGBB for other
    // direct colours, a palette index for indexed depths. The callback refers to bitmap without
    // owning it, so layout must not outlive this call.
    layout.pixel = [&bitmap](int x, int y) -> std::uint32_t {
        const std::size_t at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
            static_cast<std::size_t>(x);
        if (!bitmap.alpha.empty())
            return std::uint32_t{bitmap.alpha[at]} << 24 | rgb(bitmap.pixels[at]);
        return bitmap.bits >= 16 ? rgb(bitmap.pixels[at]) : bitmap.indices[at];
    };
    // A full 2^bits table stores biClrUsed as zero; a short one says how
    // many entries it holds, and the pixels follow it at once.
    if (bitmap.tableEntries > 0) {
        layout.tableEntries = bitmap.tableEntries;
        layout.clrUsed = static_cast<std::uint32_t>(bitmap.tableEntries);
    }
    layout.topDown = bitmap.topDown;
    layout.pelsPerMeter = kPelsPerMeter;
    // The order settles flags that are set together: os2 wins over opacity, opacity over v4 and v4
    // over runLength.
    if (bitmap.os2) return bmpfile::EncodeOs2File(layout);
    if (!bitmap.alpha.empty()) return bmpfile::EncodeV5File(layout);
    if (bitmap.v4) return bmpfile::EncodeV4File(layout);
    return bitmap.runLength ? bmpfile::EncodeRleFile(layout) : bmpfile::EncodeFile(layout);
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    bmpfile::WriteBytes(path, bytes);
}

// The encoding is finished before the path is touched, so a frame that fails the check leaves an
// existing file as it was.
void write_bmp(const std::filesystem::path& path, const Bitmap& bitmap) {
    write_file(path, encode_bmp(bitmap));
}

// The png flag alone decides here; a frame with opacity but without the flag goes to write_bmp.
void write_frame(const std::filesystem::path& path, const Bitmap& bitmap) {
    if (bitmap.png)
        write_png(path, bitmap);
    else
        write_bmp(path, bitmap);
}

}  // namespace demo_art
