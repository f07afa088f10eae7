// The RLE8 and RLE4 decoders on any stream, for any size of bitmap: the
// decoder never writes outside the bitmap's pixels, never reads past the
// stream, and costs time in proportion to the stream and the bitmap.
//
// The input's first three bytes choose the compression (low bit of the
// first) and the size (1 to 256 pixels each way); the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/backend/surface.h"
#include "platform/gdi/dib_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    platform::gdi::DibFormat format;
    format.compression = (data[0] & 1) ? BI_RLE4 : BI_RLE8;
    format.bitCount = (data[0] & 1) ? 4 : 8;
    format.width = data[1] + 1;
    format.height = data[2] + 1;
    platform::gdi::ColourTable colours{};
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint32_t>(i * 0x010101u);

    // One surface for every run: its memory is taken once, so a run costs
    // the clearing of its pixels and no more.
    static platform::Surface out;
    out.Resize(format.width, format.height);
    const auto* stream = reinterpret_cast<const std::byte*>(data + 3);
    platform::gdi::DecodeRle(format, colours, std::span<const std::byte>(stream, size - 3), out);
    return 0;
}
