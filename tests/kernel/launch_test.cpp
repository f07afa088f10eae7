// The launch, settled once from the command line and the environment: the
// backend, the display it draws on and the lock that display's run takes.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/launch.h"
#include "support/environment_variable.h"

namespace {

using platform::BackendChoice;

struct Case {
    std::vector<std::string> arguments;
    // The environment, as "NAME=value" words: DISPLAY, WAYLAND_DISPLAY,
    // WAYLAND_SOCKET, XSCREENSAVER_WINDOW.
    std::string environment;
    // What the launch settles.
    BackendChoice backend;
    std::string drawnOn;
    std::optional<std::string> lockName;
    std::string problem = {};
};

platform::LaunchEnvironment EnvironmentOf(const std::string& words) {
    platform::LaunchEnvironment environment;
    std::istringstream in(words);
    for (std::string word; in >> word;) {
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals), value = word.substr(equals + 1);
        if (name == "DISPLAY") environment.display = value;
        if (name == "WAYLAND_DISPLAY") environment.waylandDisplay = value;
        if (name == "WAYLAND_SOCKET") environment.waylandSocket = true;
        if (name == "XSCREENSAVER_WINDOW") environment.daemonWindow = value;
    }
    return environment;
}

TEST(Launch, SettlesBackendDisplayAndLockFromOptionsAndEnvironment) {
    using enum BackendChoice;
    const std::string both = "DISPLAY=:0 WAYLAND_DISPLAY=wayland-1";
    const std::vector<Case> cases = {
        {{"tovik", "/s"}, "DISPLAY=:0", X11, ":0", "screen-:0"},
        {{"tovik", "/s"}, both, Wayland, "wayland-1", "screen-wayland-1"},
        {{"tovik", "/s"}, "", X11, "", "screen-"},
        // --backend names the display the lock is for: the X display under
        // a Wayland session, the compositor without one named.
        {{"tovik", "--backend", "x11", "/s"}, both, X11, ":0", "screen-:0"},
        {{"tovik", "--backend", "x11", "--background"},
         "DISPLAY=:1 WAYLAND_DISPLAY=wayland-1 WAYLAND_SOCKET=5",
         X11,
         ":1",
         "background-:1"},
        {{"tovik", "--backend", "wayland", "/s"},
         "DISPLAY=:0",
         Wayland,
         "wayland-0",
         "screen-wayland-0"},
        // An X daemon's window is drawn through X, whatever session it is in.
        {{"tovik", "--root"}, "DISPLAY=:0.1 WAYLAND_DISPLAY=wayland-1", X11, ":0.1", "root-:0.1"},
        {{"tovik"}, both + " XSCREENSAVER_WINDOW=0x400003", X11, ":0", "window-:0-0x400003"},
        // A connection handed over is the Wayland backend's, and a
        // background on it is this process's alone.
        {{"tovik", "--background"}, "WAYLAND_SOCKET=5", Wayland, "wayland-0", std::nullopt},
        {{"tovik", "--window"}, both, Wayland, "wayland-1", std::nullopt},
        {{"tovik", "--backend", "wayland", "--window-id", "5"},
         both,
         Wayland,
         "wayland-1",
         "window-:0-0x5",
         "--window-id names an X window, which --backend wayland cannot draw into"},
    };
    for (const Case& c : cases) {
        const platform::LaunchEnvironment environment = EnvironmentOf(c.environment);
        const platform::Launch launch = platform::SettleLaunch(c.arguments, environment);
        std::string words;
        for (const std::string& word : c.arguments) words += word + " ";
        words += "with " + c.environment;
        EXPECT_EQ(launch.backend, c.backend) << words;
        EXPECT_EQ(launch.display, c.drawnOn) << words;
        EXPECT_EQ(launch.lockName, c.lockName) << words;
        EXPECT_EQ(launch.options.problem, c.problem) << words;
        // Every display the environment named stays known, for what may
        // reach it beside the backend's own (a message box on Xwayland).
        EXPECT_EQ(launch.displays.x, environment.display) << words;
        EXPECT_EQ(launch.displays.wayland, environment.waylandDisplay) << words;
        EXPECT_EQ(launch.displays.handedOver, environment.waylandSocket) << words;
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
