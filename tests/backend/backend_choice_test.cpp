/*
 * Checks platform::ChooseBackend against a table, one row for each combination, with a single test
 * body that compares the choice. The rows show that a backend asked for wins, that the root and a
 * daemon's window get X11 even with Wayland set, and that the full screen otherwise follows
 * waylandSet.
 */
#include "platform/backend/backend_choice.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace {

using platform::BackendChoice;
using platform::ScreenKind;

struct ChoiceCase {
    const char* name;
    // nullopt means nothing was asked for, which leaves the choice to kind and waylandSet.
    std::optional<BackendChoice> asked;
    ScreenKind kind;
    bool waylandSet;
    BackendChoice expected;
};

class BackendChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(BackendChoiceTest, FollowsTheRule) {
    const ChoiceCase& c = GetParam();
    platform::ScreenTarget target;
    target.kind = c.kind;
    EXPECT_EQ(platform::ChooseBackend(c.asked, target, c.waylandSet), c.expected);
}

// Both Forced rows set waylandSet against the request, so they fail if the session wins.
INSTANTIATE_TEST_SUITE_P(
    Rule, BackendChoiceTest,
    testing::Values(
        ChoiceCase{"WaylandSession", std::nullopt, ScreenKind::FullScreen, true,
                   BackendChoice::Wayland},
        ChoiceCase{"OwnWindowOnWayland", std::nullopt, ScreenKind::OwnWindow, true,
                   BackendChoice::Wayland},
        ChoiceCase{"X11Alone", std::nullopt, ScreenKind::FullScreen, false, BackendChoice::X11},
        ChoiceCase{"RootUnderWayland", std::nullopt, ScreenKind::Root, true, BackendChoice::X11},
        ChoiceCase{"DaemonWindowUnderWayland", std::nullopt, ScreenKind::DaemonWindow, true,
                   BackendChoice::X11},
        ChoiceCase{"ForcedX11", BackendChoice::X11, ScreenKind::FullScreen, true,
                   BackendChoice::X11},
        ChoiceCase{"ForcedWayland", BackendChoice::Wayland, ScreenKind::FullScreen, false,
                   BackendChoice::Wayland}),
    tovik_test::CaseNames());

}  // namespace
