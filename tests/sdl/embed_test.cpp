// Which window a daemon asks the saver to draw into: the id's spelling and
// the precedence of the command line over the environment.
#include "platform/sdl/embed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct IdCase {
    const char* text;
    std::optional<unsigned long> id;
};

class WindowIdTest : public testing::TestWithParam<IdCase> {};

TEST_P(WindowIdTest, Parses) {
    EXPECT_EQ(sdl::ParseWindowId(GetParam().text), GetParam().id) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, WindowIdTest,
    testing::Values(
        // Decimal, as xscreensaver's -window-id %d passes it.
        IdCase{"4194306", 4194306ul}, IdCase{"1", 1ul},
        // Leading zeros are decimal, not octal.
        IdCase{"010", 10ul},
        // Hexadecimal after 0x, in either case.
        IdCase{"0x400002", 0x400002ul}, IdCase{"0X400002", 0x400002ul},
        IdCase{"0xabcDEF", 0xABCDEFul},
        // X ids are 32-bit: the largest passes, one more does not, nor does
        // a number too long for any integer.
        IdCase{"4294967295", 0xFFFFFFFFul}, IdCase{"0xFFFFFFFF", 0xFFFFFFFFul},
        IdCase{"4294967296", std::nullopt}, IdCase{"0x100000000", std::nullopt},
        IdCase{"99999999999999999999999999", std::nullopt},
        IdCase{"0xFFFFFFFFFFFFFFFFFFFF", std::nullopt},
        // No window is 0.
        IdCase{"0", std::nullopt}, IdCase{"0x0", std::nullopt},
        // Anything but the digits of an id.
        IdCase{"", std::nullopt}, IdCase{"0x", std::nullopt}, IdCase{"x12", std::nullopt},
        IdCase{"-1", std::nullopt}, IdCase{"+1", std::nullopt}, IdCase{" 12", std::nullopt},
        IdCase{"12 ", std::nullopt}, IdCase{"12abc", std::nullopt}, IdCase{"0x12g", std::nullopt},
        IdCase{"0x-1", std::nullopt}, IdCase{"abc", std::nullopt}, IdCase{"00x1", std::nullopt}));

using Kind = sdl::EmbedTarget::Kind;

struct TargetCase {
    const char* name;
    std::vector<std::string> arguments;  // argv[0] first
    const char* daemonWindow;            // XSCREENSAVER_WINDOW, or null when unset
    Kind kind;
    unsigned long window;  // for Kind::Window without a problem
    const char* problem;   // a part of the problem's text; empty: no problem
};

class EmbedTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(EmbedTargetTest, Finds) {
    const TargetCase& c = GetParam();
    sdl::EmbedTarget target = sdl::FindEmbedTarget(c.arguments, c.daemonWindow);
    EXPECT_EQ(target.kind, c.kind);
    if (*c.problem == '\0') {
        EXPECT_EQ(target.problem, "");
        if (c.kind == Kind::Window) {
            EXPECT_EQ(target.window, c.window);
        }
    } else {
        EXPECT_NE(target.problem.find(c.problem), std::string::npos) << target.problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, EmbedTargetTest,
    testing::Values(
        TargetCase{"Nothing", {"tovik", "/s"}, nullptr, Kind::None, 0, ""},
        TargetCase{"EmptyEnvironment", {"tovik", "/s"}, "", Kind::None, 0, ""},
        TargetCase{"Environment", {"tovik", "/s"}, "0x400002", Kind::Window, 0x400002, ""},
        TargetCase{"BadEnvironment",
                   {"tovik", "/s"},
                   "screen",
                   Kind::Window,
                   0,
                   "XSCREENSAVER_WINDOW is not an X window id: \"screen\""},
        TargetCase{"Option", {"tovik", "/s", "--window-id", "123"}, nullptr, Kind::Window, 123, ""},
        TargetCase{
            "OptionWithEquals", {"tovik", "--window-id=0x10", "/s"}, nullptr, Kind::Window, 16, ""},
        // The command line wins over the environment, even when the id it
        // gives is wrong: the user asked for that window.
        TargetCase{"OptionOverEnvironment",
                   {"tovik", "--window-id", "123"},
                   "0x400002",
                   Kind::Window,
                   123,
                   ""},
        TargetCase{"BadOptionOverEnvironment",
                   {"tovik", "--window-id", "w1"},
                   "0x400002",
                   Kind::Window,
                   0,
                   "--window-id is not an X window id: \"w1\""},
        TargetCase{"OptionWithoutId",
                   {"tovik", "/s", "--window-id"},
                   nullptr,
                   Kind::Window,
                   0,
                   "--window-id needs"},
        TargetCase{"EmptyOptionValue",
                   {"tovik", "--window-id="},
                   nullptr,
                   Kind::Window,
                   0,
                   "--window-id is not an X window id"},
        // The first id on the command line counts.
        TargetCase{"FirstOption",
                   {"tovik", "--window-id", "5", "--window-id", "6"},
                   nullptr,
                   Kind::Window,
                   5,
                   ""},
        TargetCase{"Root", {"tovik", "--root", "/s"}, nullptr, Kind::Root, 0, ""},
        // Under a daemon its window is the root the saver is to use.
        TargetCase{"RootUnderDaemon", {"tovik", "--root"}, "77", Kind::Window, 77, ""},
        TargetCase{"OptionOverRoot",
                   {"tovik", "--root", "--window-id", "7"},
                   nullptr,
                   Kind::Window,
                   7,
                   ""},
        // The program's own name and look-alike words are no options.
        TargetCase{"ProgramName", {"--root"}, nullptr, Kind::None, 0, ""},
        TargetCase{"ProgramNameWindow", {"--window-id", "5"}, nullptr, Kind::None, 0, ""},
        TargetCase{"LookAlike",
                   {"tovik", "--window-idx=5", "--rooted", "--ROOT"},
                   nullptr,
                   Kind::None,
                   0,
                   ""}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

}  // namespace
