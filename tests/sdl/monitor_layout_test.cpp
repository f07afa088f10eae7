// The monitors RandR lists, as the full screen covers them: which one shows
// the saver's own window and which are covered black.
#include "platform/x11/monitors.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using x11::Monitor;
using x11::MonitorBounds;
using x11::MonitorLayout;

constexpr MonitorBounds kLeft{0, 0, 1024, 768};
constexpr MonitorBounds kRight{1024, 0, 1024, 768};
constexpr MonitorBounds kBelow{0, 768, 640, 480};
constexpr MonitorBounds kNoSize{2048, 0, 0, 0};

struct LayoutCase {
    const char* name;
    std::vector<Monitor> monitors;
    std::optional<MonitorLayout> layout;
};

class MonitorLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(MonitorLayoutTest, Covers) {
    EXPECT_EQ(x11::LayoutOf(GetParam().monitors), GetParam().layout);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, MonitorLayoutTest,
    testing::Values(LayoutCase{"None", {}, std::nullopt},
                    LayoutCase{"One", {{kLeft, true}}, MonitorLayout{kLeft, {}}},
                    // The primary shows the saver wherever RandR lists it; the others
                    // keep their order.
                    LayoutCase{"PrimaryFirst",
                               {{kLeft, true}, {kRight, false}, {kBelow, false}},
                               MonitorLayout{kLeft, {kRight, kBelow}}},
                    LayoutCase{"PrimaryLast",
                               {{kLeft, false}, {kRight, false}, {kBelow, true}},
                               MonitorLayout{kBelow, {kLeft, kRight}}},
                    LayoutCase{"NoPrimaryTakesTheFirst",
                               {{kRight, false}, {kLeft, false}},
                               MonitorLayout{kRight, {kLeft}}},
                    // A monitor of no size covers nothing, even one marked primary.
                    LayoutCase{"NoSizeLeftOut",
                               {{kNoSize, true}, {kLeft, false}, {kNoSize, false}},
                               MonitorLayout{kLeft, {}}},
                    LayoutCase{"OnlyNoSize", {{kNoSize, true}}, std::nullopt},
                    // A mirror of a monitor kept before it is covered already: one
                    // window each place.
                    LayoutCase{"MirrorOfThePrimary",
                               {{kLeft, false}, {kLeft, true}, {kRight, false}},
                               MonitorLayout{kLeft, {kRight}}},
                    LayoutCase{"MirrorOfAnother",
                               {{kLeft, true}, {kRight, false}, {kRight, false}},
                               MonitorLayout{kLeft, {kRight}}},
                    // Overlapping monitors that are not the same place are covered each.
                    LayoutCase{"Overlapping",
                               {{kLeft, true}, {{512, 0, 1024, 768}, false}},
                               MonitorLayout{kLeft, {{512, 0, 1024, 768}}}}),
    tovik_test::CaseNames());

}  // namespace
