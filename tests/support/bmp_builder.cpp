#include "support/bmp_builder.h"

namespace tovik_test {

void Put32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Put16(std::string& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

uint32_t Get32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

std::string BuildBmp(const BmpLayout& bmp) {
    int full = bmp.bits == 24 ? 0 : 1 << bmp.bits;
    int entries = bmp.tableEntries < 0 ? full : bmp.tableEntries;
    size_t stride = (static_cast<size_t>(bmp.width) * bmp.bits + 31) / 32 * 4;
    size_t tableBytes = static_cast<size_t>(entries) * 4;
    size_t offBits = 14 + 40 + tableBytes;
    size_t total = offBits + stride * static_cast<size_t>(bmp.height);
    std::string bytes(total, '\0');
    bytes[0] = bmp.signature.size() > 0 ? bmp.signature[0] : '\0';
    bytes[1] = bmp.signature.size() > 1 ? bmp.signature[1] : '\0';
    Put32(bytes, 2, static_cast<uint32_t>(total));
    Put32(bytes, 10, static_cast<uint32_t>(offBits));
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<uint32_t>(bmp.width));
    Put32(bytes, 22, static_cast<uint32_t>(bmp.topDown ? -bmp.height : bmp.height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, static_cast<uint16_t>(bmp.bits));
    Put32(bytes, 34, static_cast<uint32_t>(stride * static_cast<size_t>(bmp.height)));
    Put32(bytes, 46, bmp.clrUsed);
    for (int i = 0; i < entries; ++i) {
        uint32_t c = i < static_cast<int>(bmp.colors.size()) ? bmp.colors[i] : 0;
        size_t at = 54 + static_cast<size_t>(i) * 4;
        bytes[at] = static_cast<char>(c & 0xFF);
        bytes[at + 1] = static_cast<char>((c >> 8) & 0xFF);
        bytes[at + 2] = static_cast<char>((c >> 16) & 0xFF);
    }
    for (int y = 0; y < bmp.height; ++y) {
        int fileRow = bmp.topDown ? y : bmp.height - 1 - y;
        size_t row = offBits + static_cast<size_t>(fileRow) * stride;
        for (int x = 0; x < bmp.width; ++x) {
            uint32_t v = bmp.pixel(x, y);
            if (bmp.bits == 24) {
                size_t at = row + static_cast<size_t>(x) * 3;
                bytes[at] = static_cast<char>(v & 0xFF);
                bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
                bytes[at + 2] = static_cast<char>((v >> 16) & 0xFF);
            } else {
                size_t bit = static_cast<size_t>(x) * bmp.bits;
                int shift = 8 - bmp.bits - static_cast<int>(bit % 8);
                auto& b = reinterpret_cast<unsigned char&>(bytes[row + bit / 8]);
                b = static_cast<unsigned char>(b | ((v & ((1u << bmp.bits) - 1)) << shift));
            }
        }
    }
    return bytes;
}

uint32_t ExpectedColor(const BmpLayout& bmp, int x, int y) {
    uint32_t v = bmp.pixel(x, y);
    if (bmp.bits == 24) return v & 0xFFFFFF;
    v &= (1u << bmp.bits) - 1;
    return v < bmp.colors.size() ? bmp.colors[v] & 0xFFFFFF : 0;
}

}  // namespace tovik_test
