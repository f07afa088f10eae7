// Bitmap files in memory for tests, made by the one bitmap writer: any depth
// the saver reads, with full or short colour tables, bottom-up or top-down
// rows.
#ifndef TOVIK_TESTS_SUPPORT_BMP_BUILDER_H
#define TOVIK_TESTS_SUPPORT_BMP_BUILDER_H

#include <cstdint>
#include <string>

#include "tools/bmp/bmp_file.h"

namespace tovik_test {

using BmpLayout = bmpfile::Layout;

// The file as the tests handle it: a string of bytes.
std::string BuildBmp(const BmpLayout& bmp);

// Little-endian field access for tests that break files on purpose.
void Put32(std::string& bytes, size_t offset, uint32_t value);
void Put16(std::string& bytes, size_t offset, uint16_t value);
uint32_t Get32(const std::string& bytes, size_t offset);

}  // namespace tovik_test

#endif
