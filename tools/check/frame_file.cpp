#include "tools/check/frame_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "tools/bmp/little_endian.h"

namespace check {

namespace {

uint32_t Get32(const std::vector<unsigned char>& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Get16(const std::vector<unsigned char>& b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t Get32Big(const std::vector<unsigned char>& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | static_cast<uint32_t>(b[at + 3]);
}

const char* HeaderName(uint32_t size) {
    switch (size) {
        case 12:
            return "OS/2 1.x header";
        case 40:
            return "40-byte header";
        case 52:
            return "52-byte V2 header";
        case 56:
            return "56-byte V3 header";
        case 64:
            return "OS/2 2.x header";
        case 108:
            return "108-byte V4 header";
        case 124:
            return "124-byte V5 header";
        default:
            return nullptr;
    }
}

const char* CompressionName(uint32_t compression) {
    switch (compression) {
        case 0:
            return "uncompressed";
        case 1:
            return "RLE8";
        case 2:
            return "RLE4";
        case 3:
            return "BI_BITFIELDS";
        case 4:
            return "JPEG inside";
        case 5:
            return "PNG inside";
        case 6:
            return "BI_ALPHABITFIELDS";
        default:
            return "unknown compression";
    }
}

const char* PngColourName(int type) {
    switch (type) {
        case 0:
            return "grey";
        case 2:
            return "RGB";
        case 3:
            return "indexed";
        case 4:
            return "grey with alpha";
        case 6:
            return "RGBA";
        default:
            return "unknown colour type";
    }
}

// Picture formats the saver's reader does not take, by their first bytes.
std::string ForeignFormat(const std::vector<unsigned char>& head) {
    const auto starts = [&head](std::string_view magic, size_t at = 0) {
        return head.size() >= at + magic.size() &&
               std::equal(
                   magic.begin(), magic.end(), head.begin() + static_cast<long>(at),
                   [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
    };
    if (starts("GIF87a") || starts("GIF89a")) return "GIF";
    if (starts("\xFF\xD8\xFF")) return "JPEG";
    if (starts("RIFF") && starts("WEBP", 8)) return "WebP";
    if (starts("II*", 0) || starts("MM\x00*")) return "TIFF";
    if (starts("ftypavif", 4) || starts("ftypavis", 4)) return "AVIF";
    if (starts("qoif")) return "QOI";
    return "";
}

}  // namespace

FrameFileFacts DescribeFrameFile(const std::string& hostPath) {
    FrameFileFacts facts;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return facts;
    // The headers are at most 14 + 124 bytes; a PNG's first chunk follows its
    // 8-byte signature.
    std::vector<unsigned char> head(14 + 124);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    in.clear();
    in.seekg(0, std::ios::end);
    facts.fileSize = static_cast<uint64_t>(in.tellg());
    facts.read = true;

    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (head.size() >= 8 && std::equal(pngSignature, pngSignature + 8, head.begin())) {
        facts.png = true;
        facts.width = static_cast<int32_t>(Get32Big(head, 16));
        facts.height = static_cast<int32_t>(Get32Big(head, 20));
        facts.depth = head.size() > 24 ? head[24] : 0;
        const int type = head.size() > 25 ? head[25] : -1;
        const bool interlaced = head.size() > 28 && head[28] == 1;
        facts.description = "PNG, " + std::string(PngColourName(type)) + ", " +
                            std::to_string(facts.depth) + " bits per sample" +
                            (interlaced ? ", interlaced" : "");
        return facts;
    }
    facts.foreignFormat = ForeignFormat(head);
    if (!facts.foreignFormat.empty()) {
        facts.description = "a " + facts.foreignFormat + " file";
        return facts;
    }
    if (head.size() < 18) {
        facts.description = "a file of " + std::to_string(facts.fileSize) +
                            " bytes, too short for a bitmap's headers";
        return facts;
    }
    facts.bmSignature = head[0] == 'B' && head[1] == 'M';
    facts.declaredSize = Get32(head, 2);
    facts.bitsAt = Get32(head, 10);
    facts.headerSize = Get32(head, 14);
    std::string header;
    if (facts.headerSize == 12) {
        facts.width = Get16(head, 18);
        facts.height = static_cast<int16_t>(Get16(head, 20));
        facts.depth = Get16(head, 24);
    } else {
        facts.width = static_cast<int32_t>(Get32(head, 18));
        facts.height = static_cast<int32_t>(Get32(head, 22));
        facts.depth = Get16(head, 28);
        facts.compression = Get32(head, 30);
        facts.colorsUsed = Get32(head, 46);
    }
    const char* headerName = HeaderName(facts.headerSize);
    std::string text =
        std::string(facts.bmSignature ? "BMP" : "no BM signature") + " (" +
        (headerName ? headerName : std::to_string(facts.headerSize) + "-byte header") + "), " +
        std::to_string(facts.depth) + "-bit";
    if (facts.headerSize != 12) text += std::string(", ") + CompressionName(facts.compression);
    if (facts.depth >= 1 && facts.depth <= 8) {
        const uint32_t entrySize = facts.headerSize == 12 ? 3 : 4;
        const uint32_t tableStart = 14 + facts.headerSize;
        if (facts.bitsAt > tableStart)
            facts.tableEntries = static_cast<int>((facts.bitsAt - tableStart) / entrySize);
        text += ", " + std::to_string(facts.tableEntries) + "-colour table";
    }
    if (facts.height < 0) text += ", rows top-down";
    facts.description = text;
    return facts;
}

std::string RefusalReason(const FrameFileFacts& facts, const std::string& fileName) {
    if (!facts.read) return "cannot be read";
    if (facts.foreignFormat == "GIF")
        return "it is a GIF; the saver reads BMP and PNG frames: tovik-import " + fileName +
               " makes a sequence of it";
    if (!facts.foreignFormat.empty())
        return "it is a " + facts.foreignFormat +
               " file; the saver reads BMP and PNG frames: convert it to PNG first (convert " +
               fileName + " frame.png)";
    if (!facts.png && facts.fileSize >= 14 && facts.declaredSize > facts.fileSize)
        return "truncated at " + std::to_string(facts.fileSize) + " of " +
               std::to_string(facts.declaredSize) + " bytes (its header's bfSize)";
    if (!facts.png && facts.fileSize >= 14 && facts.declaredSize < 14 + 40)
        return "its header's bfSize of " + std::to_string(facts.declaredSize) +
               " bytes is too small for a bitmap";
    const uint32_t full = facts.depth >= 1 && facts.depth <= 8 ? 1u << facts.depth : 0;
    if (!facts.png && full > 0 && facts.headerSize >= 40 &&
        static_cast<uint32_t>(facts.tableEntries) < full &&
        facts.colorsUsed != static_cast<uint32_t>(facts.tableEntries))
        return "its colour table holds " + std::to_string(facts.tableEntries) +
               " entries and biClrUsed says " + std::to_string(facts.colorsUsed) +
               ": the reader then takes a full table of " + std::to_string(full) +
               " entries and the pixels after it, which run past the end (write a full table, "
               "or biClrUsed = " +
               std::to_string(facts.tableEntries) + ")";
    if (!facts.png && facts.headerSize > 12 && facts.compression == 0 && facts.width > 0 &&
        facts.depth > 0 && facts.bitsAt > 0) {
        const uint64_t stride =
            (static_cast<uint64_t>(facts.width) * static_cast<uint64_t>(facts.depth) + 31) / 32 * 4;
        const uint64_t rows = static_cast<uint64_t>(facts.height < 0 ? -int64_t{facts.height}
                                                                     : int64_t{facts.height});
        const uint64_t have =
            facts.declaredSize > facts.bitsAt ? facts.declaredSize - facts.bitsAt : 0;
        if (stride * rows > have)
            return "its pixel rows need " + std::to_string(stride * rows) + " bytes, only " +
                   std::to_string(have) + " follow the headers";
    }
    return "the saver's reader does not read it: " + facts.description;
}

std::vector<std::uint8_t> MeantLayout(const std::string& hostPath, const FrameFileFacts& facts) {
    if (!facts.read || facts.png || facts.headerSize < 40 || facts.headerSize > 124) return {};
    if (facts.depth != 1 && facts.depth != 4 && facts.depth != 8 && facts.depth != 24) return {};
    const uint32_t full = facts.depth == 24 ? 0 : 1u << facts.depth;
    const uint32_t tableAt = 14 + facts.headerSize;
    // The bytes read are bfSize's: the pixels must start inside them.
    if (facts.bitsAt == tableAt + 4 * full || facts.bitsAt < tableAt ||
        facts.bitsAt >= facts.fileSize || facts.declaredSize > facts.fileSize ||
        facts.bitsAt >= facts.declaredSize)
        return {};
    std::ifstream in(hostPath, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(facts.declaredSize));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return {};
    uint32_t meant = facts.colorsUsed > 0 && facts.colorsUsed <= full ? facts.colorsUsed : full;
    meant = std::min(meant, (facts.bitsAt - tableAt) / 4);
    const auto at = [&bytes](uint64_t offset) {
        return bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    };
    std::vector<std::uint8_t> copy(bytes.begin(), at(tableAt));
    copy.insert(copy.end(), at(tableAt), at(tableAt + uint64_t{4} * meant));
    copy.resize(tableAt + size_t{4} * full, 0);
    copy.insert(copy.end(), at(facts.bitsAt), bytes.end());
    bmpfile::Put32At(copy, 2, static_cast<uint32_t>(copy.size()));
    bmpfile::Put32At(copy, 10, tableAt + 4 * full);
    bmpfile::Put32At(copy, 46, 0);
    return copy;
}

}  // namespace check
