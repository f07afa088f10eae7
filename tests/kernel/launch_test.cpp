// The launch, settled once from the command line and the environment: the
// backend, the display it draws on and the lock that display's run takes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/launch.h"
#include "support/environment_variable.h"

namespace {

using platform::BackendChoice;

struct Case {
    std::vector<std::string> arguments;
    // The environment: DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET set,
    // XSCREENSAVER_WINDOW.
    std::string display;
    std::string wayland;
    bool socket;
    std::optional<std::string> daemonWindow;
    // What the launch settles.
    BackendChoice backend;
    std::string drawnOn;
    std::optional<std::string> lockName;
    std::string problem = {};
};

TEST(Launch, SettlesBackendDisplayAndLockFromOptionsAndEnvironment) {
    const std::optional<std::string> none;
    const std::vector<Case> cases = {
        {{"tovik", "/s"}, ":0", "", false, none, BackendChoice::X11, ":0", "screen-:0"},
        {{"tovik", "/s"},
         ":0",
         "wayland-1",
         false,
         none,
         BackendChoice::Wayland,
         "wayland-1",
         "screen-wayland-1"},
        {{"tovik", "/s"}, "", "", false, none, BackendChoice::X11, "", "screen-"},
        // --backend names the display the lock is for: the X display under
        // a Wayland session, the compositor without one named.
        {{"tovik", "--backend", "x11", "/s"},
         ":0",
         "wayland-1",
         false,
         none,
         BackendChoice::X11,
         ":0",
         "screen-:0"},
        {{"tovik", "--backend", "x11", "--background"},
         ":1",
         "wayland-1",
         true,
         none,
         BackendChoice::X11,
         ":1",
         "background-:1"},
        {{"tovik", "--backend", "wayland", "/s"},
         ":0",
         "",
         false,
         none,
         BackendChoice::Wayland,
         "wayland-0",
         "screen-wayland-0"},
        // An X daemon's window is drawn through X, whatever session it is in.
        {{"tovik", "--root"},
         ":0.1",
         "wayland-1",
         false,
         none,
         BackendChoice::X11,
         ":0.1",
         "root-:0.1"},
        {{"tovik"},
         ":0",
         "wayland-1",
         false,
         "0x400003",
         BackendChoice::X11,
         ":0",
         "window-:0-0x400003"},
        // A connection handed over is the Wayland backend's, and a
        // background on it is this process's alone.
        {{"tovik", "--background"},
         "",
         "",
         true,
         none,
         BackendChoice::Wayland,
         "wayland-0",
         std::nullopt},
        {{"tovik", "--window"},
         ":0",
         "wayland-1",
         false,
         none,
         BackendChoice::Wayland,
         "wayland-1",
         std::nullopt},
        {{"tovik", "--backend", "wayland", "--window-id", "5"},
         ":0",
         "wayland-1",
         false,
         none,
         BackendChoice::Wayland,
         "wayland-1",
         "window-:0-0x5",
         "--window-id names an X window, which --backend wayland cannot draw into"},
    };
    for (const Case& c : cases) {
        platform::LaunchEnvironment environment;
        environment.display = c.display;
        environment.waylandDisplay = c.wayland;
        environment.waylandSocket = c.socket;
        environment.daemonWindow = c.daemonWindow;
        const platform::Launch launch = platform::SettleLaunch(c.arguments, environment);
        std::string words;
        for (const std::string& word : c.arguments) words += word + " ";
        words += "on \"" + c.display + "\" \"" + c.wayland + "\"";
        EXPECT_EQ(launch.backend, c.backend) << words;
        EXPECT_EQ(launch.display, c.drawnOn) << words;
        EXPECT_EQ(launch.lockName, c.lockName) << words;
        EXPECT_EQ(launch.options.problem, c.problem) << words;
        // Every display the environment named stays known, for what may
        // reach it beside the backend's own (a message box on Xwayland).
        EXPECT_EQ(launch.displays.x, c.display) << words;
        EXPECT_EQ(launch.displays.wayland, c.wayland) << words;
        EXPECT_EQ(launch.displays.handedOver, c.socket) << words;
    }
}

TEST(Launch, ReadsEachVariableOfTheProcessEnvironment) {
    tovik_test::EnvironmentVariable display("DISPLAY", std::string(":7"));
    tovik_test::EnvironmentVariable wayland("WAYLAND_DISPLAY", std::string("wayland-7"));
    tovik_test::EnvironmentVariable socket("WAYLAND_SOCKET", std::nullopt);
    tovik_test::EnvironmentVariable daemon("XSCREENSAVER_WINDOW", std::string("0x7"));
    tovik_test::EnvironmentVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const platform::LaunchEnvironment environment = platform::ProcessEnvironment();
    EXPECT_EQ(environment.display, ":7");
    EXPECT_EQ(environment.waylandDisplay, "wayland-7");
    EXPECT_FALSE(environment.waylandSocket);
    EXPECT_EQ(environment.daemonWindow, "0x7");
    EXPECT_EQ(environment.runtimeFolder, std::nullopt);
    socket.Set("5");
    EXPECT_TRUE(platform::ProcessEnvironment().waylandSocket);
}

}  // namespace
