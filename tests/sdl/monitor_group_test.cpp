// The command line of each monitor's copy of the saver: the run's own
// sequence, scale, folders and kind of screen, on that monitor alone,
// through the display the first one uses.
#include "platform/posix/monitor_group.h"

#include <gtest/gtest.h>

namespace {

using platform::BackendChoice;
using platform::ParseLaunchOptions;

TEST(MonitorCopyArguments, CarryTheRunsOptions) {
    struct Case {
        std::vector<std::string> arguments;
        BackendChoice backend;
        int monitor;
        std::vector<std::string> copy;
    };
    const std::vector<Case> cases = {
        {{"tovik", "/s", "--each-monitor"},
         BackendChoice::X11,
         2,
         {"/s", "--monitor", "2", "--backend", "x11"}},
        {{"tovik", "/c", "/s", "--sequence", "big", "--scale=3", "--home", "/srv/t", "--no-user",
          "--each-monitor"},
         BackendChoice::Wayland,
         3,
         {"/s", "--monitor", "3", "--backend", "wayland", "--sequence", "big", "--scale", "3",
          "--home", "/srv/t", "--no-user"}},
        {{"tovik", "--background", "--each-monitor"},
         BackendChoice::Wayland,
         2,
         {"/s", "--monitor", "2", "--backend", "wayland", "--background"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(posix::MonitorCopyArguments(ParseLaunchOptions(c.arguments, nullptr), c.backend,
                                              c.monitor),
                  c.copy)
            << c.arguments.back();
}

// Only a full screen or a background of the whole display, asked for every
// monitor, starts copies: not a copy itself, nor a daemon's or own window.
TEST(WantsMonitorGroup, OnlyForTheWholeDisplay) {
    auto wants = [](const std::vector<std::string>& arguments, const char* daemon = nullptr) {
        return posix::WantsMonitorGroup(ParseLaunchOptions(arguments, daemon));
    };
    EXPECT_TRUE(wants({"tovik", "/s", "--each-monitor"}));
    EXPECT_TRUE(wants({"tovik", "--background", "--each-monitor"}));
    EXPECT_FALSE(wants({"tovik", "/s"}));
    EXPECT_FALSE(wants({"tovik", "/s", "--one-monitor"}));
    EXPECT_FALSE(wants({"tovik", "/s", "--each-monitor", "--monitor", "2"}));
    EXPECT_FALSE(wants({"tovik", "--root", "--each-monitor"}));
    EXPECT_FALSE(wants({"tovik", "--each-monitor"}, "0x400002"));
    EXPECT_FALSE(wants({"tovik", "--window", "--each-monitor"}));
}

}  // namespace
