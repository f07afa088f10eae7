// The screen surface's pixels lent to memory of the display's (a window's
// framebuffer) and taken back: what it shows moves with them both ways.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/surface.h"

namespace tovik_test {
namespace {

TEST(Surface, ANewSurfaceIsBlack) {
    platform::Surface surface;
    surface.Resize(64, 48);
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) ASSERT_EQ(surface.At(x, y), 0u) << x << "," << y;
}

TEST(Surface, LentPixelsMoveThereAndBack) {
    platform::Surface surface;
    surface.Resize(3, 2);
    surface.Row(1)[2] = 0x123456;
    std::vector<uint32_t> framebuffer(6, 0xFFFFFF);
    surface.LendTo(framebuffer.data());
    EXPECT_EQ(surface.lent, framebuffer.data());
    EXPECT_EQ(framebuffer[5], 0x123456u);
    EXPECT_EQ(framebuffer[0], 0u);
    // Drawing goes straight into the lent memory.
    surface.Row(0)[1] = 0xABCDEF;
    EXPECT_EQ(framebuffer[1], 0xABCDEFu);
    surface.TakeBack();
    EXPECT_EQ(surface.lent, nullptr);
    framebuffer.assign(6, 0x777777);
    EXPECT_EQ(surface.At(1, 0), 0xABCDEFu);
    EXPECT_EQ(surface.At(2, 1), 0x123456u);
}

TEST(Surface, ANewSizeEndsTheLoan) {
    platform::Surface surface;
    surface.Resize(2, 2);
    std::vector<uint32_t> framebuffer(4, 0x111111);
    surface.LendTo(framebuffer.data());
    surface.ResizeKeeping(3, 2);
    EXPECT_EQ(surface.lent, nullptr);
    EXPECT_EQ(surface.At(1, 1), 0u);
    EXPECT_EQ(surface.At(2, 1), 0u);
    surface.Row(0)[0] = 0x222222;
    EXPECT_EQ(framebuffer[0], 0u) << "the old memory was written after the loan ended";
}

}  // namespace
}  // namespace tovik_test
