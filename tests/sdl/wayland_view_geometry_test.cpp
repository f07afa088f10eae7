// The arithmetic of the saver's Wayland surfaces, without a compositor: the
// density the screen is shown at on an output of each scale, and the screen
// pixel under a position on each of its surfaces.
#include "platform/wayland/view_geometry.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/case_names.h"

namespace {

using wayland::ViewDensity;

struct DensityCase {
    const char* name;
    int outputScale;
    std::optional<int> wanted;
    ViewDensity density;
};

class ViewDensityTest : public testing::TestWithParam<DensityCase> {};

TEST_P(ViewDensityTest, LeavesToTheCompositorWhatItCanScale) {
    const DensityCase& c = GetParam();
    EXPECT_EQ(wayland::ChooseViewDensity(c.outputScale, c.wanted), c.density);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ViewDensityTest,
    testing::Values(
        // Automatic: the output's own factor, which the compositor applies.
        DensityCase{"AutomaticOnScaleOne", 1, std::nullopt, {1, 1}},
        DensityCase{"AutomaticOnScaleTwo", 2, std::nullopt, {1, 1}},
        DensityCase{"AutomaticOnScaleThree", 3, std::nullopt, {1, 1}},
        // One output pixel a screen pixel on a dense output: a full-density
        // buffer.
        DensityCase{"OneOnScaleTwo", 2, 1, {2, 1}}, DensityCase{"OneOnScaleFour", 4, 1, {4, 1}},
        DensityCase{"TwoOnScaleFour", 4, 2, {2, 1}},
        // More than the output's factor: the saver draws the rest.
        DensityCase{"TwoOnScaleOne", 1, 2, {1, 2}}, DensityCase{"FourOnScaleTwo", 2, 4, {1, 2}},
        DensityCase{"ThreeOnScaleTwo", 2, 3, {1, 1}},
        // A factor that does not divide the output's.
        DensityCase{"TwoOnScaleThree", 3, 2, {1, 1}},
        // A compositor's nonsense scale counts as 1, never a division by 0.
        DensityCase{"ZeroScaleAutomatic", 0, std::nullopt, {1, 1}},
        DensityCase{"NegativeScaleTwo", -2, 2, {1, 2}}, DensityCase{"ZeroWanted", 2, 0, {2, 1}}),
    tovik_test::CaseNames());

struct PointCase {
    const char* name;
    double x, y;
    size_t index;
    ViewDensity density;
    int screenWidth;
    LONG screenX, screenY;
};

class ScreenPointTest : public testing::TestWithParam<PointCase> {};

TEST_P(ScreenPointTest, FindsTheScreenPixel) {
    const PointCase& c = GetParam();
    POINT point = wayland::ScreenPoint(c.x, c.y, c.index, c.density, c.screenWidth);
    EXPECT_EQ(point.x, c.screenX);
    EXPECT_EQ(point.y, c.screenY);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ScreenPointTest,
    testing::Values(PointCase{"Plain", 10.5, 20.25, 0, {1, 1}, 1920, 10, 20},
                    // A full-density buffer: two screen pixels a coordinate.
                    PointCase{"BufferScaleTwo", 10.5, 20.25, 0, {2, 1}, 960, 21, 40},
                    // The saver's own doubling: half a screen pixel a coordinate.
                    PointCase{"DrawnTwice", 11.0, 21.0, 0, {1, 2}, 1920, 5, 10},
                    PointCase{
                        "FractionBelowZeroIsLeftOfTheScreen", -0.5, -0.25, 0, {1, 1}, 1920, -1, -1},
                    // The other outputs lie right of the screen; their buffers are at
                    // the surface's own density, the saver's doubling still counted.
                    PointCase{"SecondOutput", 3.0, 4.0, 1, {2, 1}, 960, 963, 4},
                    PointCase{"ThirdOutput", 3.0, 4.0, 2, {1, 2}, 1920, 3841, 2}),
    tovik_test::CaseNames());

}  // namespace
