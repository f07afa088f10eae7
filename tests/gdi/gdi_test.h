// What the graphics tests share: a fixture with the screen open and a
// window context on it, global memory blocks that free themselves, and
// hand-made device-independent bitmaps.
#ifndef TOVIK_TESTS_GDI_GDI_TEST_H
#define TOVIK_TESTS_GDI_GDI_TEST_H

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/violations.h"
#include "platform/backend/backend.h"
#include "platform/backend/surface.h"
#include "platform/gdi/gdi.h"
#include "platform/test_support.h"
#include "support/platform_test.h"

namespace tovik_test {

// A locked global memory block holding a copy of some bytes; unlocked and
// freed at the end of its scope.
class GlobalBlock {
public:
    explicit GlobalBlock(const std::vector<uint8_t>& bytes)
        : handle_(GlobalAlloc(GHND, static_cast<DWORD>(bytes.size()))),
          data_(static_cast<uint8_t*>(GlobalLock(handle_))) {
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    }
    ~GlobalBlock() {
        GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    uint8_t* Data() { return data_; }

private:
    HGLOBAL handle_ = nullptr;
    uint8_t* data_ = nullptr;
};

// A device-independent bitmap laid out as a file's bitmap part: header,
// colour table, then the bits.
struct Dib {
    BITMAPINFOHEADER header{};
    std::vector<uint8_t> extraHeader;  // bytes between the 40-byte header and the table
    std::vector<RGBQUAD> colours;
    std::vector<uint8_t> bits;

    size_t BitsOffset() const {
        return sizeof header + extraHeader.size() + colours.size() * sizeof(RGBQUAD);
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes(BitsOffset());
        std::memcpy(bytes.data(), &header, sizeof header);
        std::copy(extraHeader.begin(), extraHeader.end(), bytes.begin() + sizeof header);
        if (!colours.empty())
            std::memcpy(bytes.data() + sizeof header + extraHeader.size(), colours.data(),
                        colours.size() * sizeof(RGBQUAD));
        bytes.insert(bytes.end(), bits.begin(), bits.end());
        return bytes;
    }
};

// The pixel the test colour tables give index i: never black, so a pixel
// left black stands out.
constexpr uint32_t IndexPixel(int index) {
    return 0x200080u | (static_cast<uint32_t>(index) << 8);
}

// The COLORREF (0x00BBGGRR) that GetPixel gives for a surface pixel
// (0x00RRGGBB).
constexpr COLORREF AsColorref(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// A header for width x height at bitCount bits (negative height: top-down),
// with biSize 40, one plane and, up to 8 bits, a table of 2^bitCount
// IndexPixel colours.
inline Dib MakeDib(int width, int height, int bitCount, DWORD compression = BI_RGB) {
    Dib dib;
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = static_cast<WORD>(bitCount);
    dib.header.biCompression = compression;
    if (bitCount <= 8) {
        for (int i = 0; i < (1 << bitCount); ++i) {
            uint32_t pixel = IndexPixel(i);
            dib.colours.push_back(RGBQUAD{static_cast<BYTE>(pixel), static_cast<BYTE>(pixel >> 8),
                                          static_cast<BYTE>(pixel >> 16), 0});
        }
    }
    return dib;
}

// CreateDIBitmap on a DIB held in one global block (header and table at
// its start, bits after them).
inline HBITMAP CreateFromBlock(const Dib& dib, DWORD init = CBM_INIT, UINT usage = DIB_RGB_COLORS) {
    GlobalBlock block(dib.Bytes());
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.Data());
    return CreateDIBitmap(nullptr, &info->bmiHeader, init, block.Data() + dib.BitsOffset(), info,
                          usage);
}

// A surface's rows, top first, as characters: the index whose IndexPixel it
// is ('0'-'9', 'a'-'z'), '.' for black, '?' for anything else.
inline std::vector<std::string> IndexRows(const platform::Surface& surface) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::vector<std::string> rows;
    for (int y = 0; y < surface.height; ++y) {
        std::string row;
        for (int x = 0; x < surface.width; ++x) {
            uint32_t pixel = surface.At(x, y);
            char c = pixel == 0 ? '.' : '?';
            for (int i = 0; i < 36; ++i)
                if (pixel == IndexPixel(i)) c = kDigits[i];
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// The pixel at (x, y) of a pattern bitmap: different everywhere.
constexpr uint32_t PatternPixel(int x, int y) {
    return 0x400000u | (static_cast<uint32_t>(y) << 8) | static_cast<uint32_t>(x);
}

// A device bitmap of width x height (both below 256) whose pixel (x, y) is
// PatternPixel(x, y).
inline HBITMAP MakePatternBitmap(int width, int height) {
    Dib dib = MakeDib(width, -height, 24);
    size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    dib.bits.assign(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = PatternPixel(x, y);
            uint8_t* p =
                dib.bits.data() + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
            p[0] = static_cast<uint8_t>(pixel);
            p[1] = static_cast<uint8_t>(pixel >> 8);
            p[2] = static_cast<uint8_t>(pixel >> 16);
        }
    return CreateFromBlock(dib);
}

// The one violation recorded since the last clear, which must start with
// the given text; clears the record.
inline ::testing::AssertionResult TakeOneViolation(const std::string& startsWith) {
    std::vector<std::string> all = platform::Violations();
    platform::ClearViolations();
    if (all.size() != 1) {
        auto failure = ::testing::AssertionFailure() << all.size() << " violations recorded:";
        for (const auto& v : all) failure << "\n  " << v;
        return failure;
    }
    if (all[0].rfind(startsWith, 0) != 0)
        return ::testing::AssertionFailure() << "recorded \"" << all[0] << "\"";
    if (all[0].find("(handle 0x") == std::string::npos)
        return ::testing::AssertionFailure() << "no handle named in \"" << all[0] << "\"";
    return ::testing::AssertionSuccess();
}

class GdiTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        std::string reason;
        ASSERT_TRUE(platform::TheBackend().OpenScreen(reason)) << reason;
        screenDc_ = platform::CreateWindowDC(kWindow, 0, 0);
    }
    void TearDown() override {
        platform::DestroyWindowDC(screenDc_);
        platform::TheBackend().CloseScreen();
        PlatformTest::TearDown();
    }

    // Puts one pixel value everywhere on the screen and forgets what changed.
    static void PaintScreen(uint32_t pixel) {
        platform::Surface& screen = platform::TheBackend().Screen();
        std::fill(screen.pixels.begin(), screen.pixels.end(), pixel);
        screen.ClearDirty();
    }

    // A stand-in for the window that owns screenDc_: graphics never looks
    // behind the handle.
    static inline const HWND kWindow = reinterpret_cast<HWND>(uintptr_t{0x5150});
    // The own context of that window at (0, 0), drawing on the screen.
    HDC screenDc_ = nullptr;
};

}  // namespace tovik_test

#endif
