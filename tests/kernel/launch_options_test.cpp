// The launch options: which words of the command line are options and which
// the program's, the window a daemon asks for, the daemon's start without a
// switch, the values and their errors, the usage text, and --sequence
// answering the settings file's Current.
#include "platform/kernel/launch_options.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/platform_test.h"
#include "support/case_names.h"

namespace {

using platform::LaunchOptions;
using platform::ScreenKind;

// One row of the window id table. An empty id means the text must be refused. Every id in the
// table fits 32 bits, so the ul literals hold whether unsigned long has 32 bits or 64.
struct IdCase {
    const char* name;
    const char* text;
    std::optional<unsigned long> id;
};

// Adds nothing to the googletest base. It exists to give the rows their parameter type and to tie
// TEST_P to INSTANTIATE_TEST_SUITE_P, which both have to name this class.
class WindowIdTest : public testing::TestWithParam<IdCase> {};

TEST_P(WindowIdTest, Parses) {
    // Compares two optionals, so a refusal and an id of 0 are different results: returning 0 for
    // "0x0" would fail against nullopt. The text is printed in quotes so that the blank in " 12"
    // or "12 " shows in a failure.
    EXPECT_EQ(platform::ParseWindowId(GetParam().text), GetParam().id)
        << '"' << GetParam().text << '"';
}

// Decimal and Hexadecimal are the same id spelled two ways, 0x400002 being 4194306. The limits are
// tested in both bases, at 4294967295 (2^32 - 1) and one past it. Zeros may lead a decimal number,
// but the 0x prefix has to open the text, which is why "010" is 10 and "00x1" is refused.
INSTANTIATE_TEST_SUITE_P(
    Spellings, WindowIdTest,
    testing::Values(
        // Decimal, as xscreensaver's -window-id %d passes it.
        IdCase{"Decimal", "4194306", 4194306ul}, IdCase{"One", "1", 1ul},
        // Leading zeros are decimal, not octal.
        IdCase{"LeadingZeroIsDecimal", "010", 10ul},
        // Hexadecimal after 0x, in either case.
        IdCase{"Hexadecimal", "0x400002", 0x400002ul},
        IdCase{"HexadecimalCapitalX", "0X400002", 0x400002ul},
        IdCase{"HexadecimalMixedCase", "0xabcDEF", 0xABCDEFul},
        // X ids are 32-bit: the largest passes, one more does not, nor does
        // a number too long for any integer.
        IdCase{"LargestDecimal", "4294967295", 0xFFFFFFFFul},
        IdCase{"LargestHexadecimal", "0xFFFFFFFF", 0xFFFFFFFFul},
        IdCase{"DecimalPast32Bits", "4294967296", std::nullopt},
        IdCase{"HexadecimalPast32Bits", "0x100000000", std::nullopt},
        IdCase{"DecimalTooLongForAnyInteger", "99999999999999999999999999", std::nullopt},
        IdCase{"HexadecimalTooLongForAnyInteger", "0xFFFFFFFFFFFFFFFFFFFF", std::nullopt},
        // No window is 0.
        IdCase{"Zero", "0", std::nullopt}, IdCase{"HexadecimalZero", "0x0", std::nullopt},
        // Anything but the digits of an id.
        IdCase{"Empty", "", std::nullopt}, IdCase{"PrefixAlone", "0x", std::nullopt},
        IdCase{"XWithoutZero", "x12", std::nullopt}, IdCase{"Negative", "-1", std::nullopt},
        IdCase{"Plus", "+1", std::nullopt}, IdCase{"LeadingBlank", " 12", std::nullopt},
        IdCase{"TrailingBlank", "12 ", std::nullopt},
        IdCase{"TrailingLetters", "12abc", std::nullopt},
        IdCase{"HexadecimalTrailingLetter", "0x12g", std::nullopt},
        IdCase{"HexadecimalNegative", "0x-1", std::nullopt}, IdCase{"Letters", "abc", std::nullopt},
        IdCase{"TwoZerosBeforeX", "00x1", std::nullopt}),
    tovik_test::CaseNames());

// One command line and what the parser must make of it. The rows fill the fields by position and
// leave off those at the end that keep their defaults, so a new field belongs last. A row that
// expects a problem has to spell out screen and window first, which is why many of them carry a 0
// for the window.
struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;  // argv[0] first
    // Null and "" are separate inputs with the same outcome: the EmptyEnvironment row expects the
    // full screen and an empty tail, just as if the variable were unset.
    const char* daemonWindow;            // XSCREENSAVER_WINDOW, or null when unset
    // The words that are no options, joined by single blanks, with "/s" added at the end when a
    // window was asked for and none of the words is a switch. For example {"x", "--root"} leaves
    // "x", which becomes "x /s".
    std::string tail;                    // what the program's walk reads
    ScreenKind screen = ScreenKind::FullScreen;
    // Not compared when the row expects a problem: the 0x400002 in WaylandForTheDaemonsWindow is
    // there only to reach the problem field after it.
    unsigned long window = 0;  // for ScreenKind::DaemonWindow
    const char* problem = "";  // the whole problem line; empty: none
};

class LaunchOptionsTest : public testing::TestWithParam<OptionCase> {};

// The whole parse is one call without side inputs: the environment variable comes in as an
// argument, so a row can play a daemon without touching the real environment. The checks are
// EXPECT, not ASSERT, so one run reports a wrong tail, screen and problem together.
TEST_P(LaunchOptionsTest, Reads) {
    const OptionCase& c = GetParam();
    LaunchOptions options = platform::ParseLaunchOptions(c.arguments, c.daemonWindow);
    EXPECT_EQ(options.tail, c.tail);
    EXPECT_EQ(options.target.kind, c.screen);
    // The id counts only for a daemon's window that was read without complaint. After a bad id
    // such as "w1" the kind is still DaemonWindow, but no row says what windowId holds then.
    if (c.screen == ScreenKind::DaemonWindow && *c.problem == '\0') {
        EXPECT_EQ(options.target.windowId, c.window);
    }
    // Checked in rows without a problem too, where it must be empty. The full wording is compared,
    // so rewording a message in the parser means changing its rows here.
    EXPECT_EQ(options.problem, c.problem);
}

// No row here has an option or a daemon's window, so each expects the full screen and a tail
// without an added "/s", even when there are no words at all. LookAlike shows that flags match
// whole and by case, and that --help, which takes no value, is no longer the option once "=1" is
// joined to it.
INSTANTIATE_TEST_SUITE_P(
    CommandTail, LaunchOptionsTest,
    testing::Values(OptionCase{"NoArguments", {"tovik"}, nullptr, ""},
                    OptionCase{"NoProgramName", {}, nullptr, ""},
                    OptionCase{"Saver", {"tovik", "/s"}, nullptr, "/s"},
                    OptionCase{"Preview", {"tovik", "/p", "1234"}, nullptr, "/p 1234"},
                    OptionCase{"Configure", {"/usr/bin/tovik", "/c:4711"}, nullptr, "/c:4711"},
                    // The program's words are kept as given: spaces inside one are not
                    // quoted, an empty one still takes its separator, and words that
                    // only look like options are the program's.
                    OptionCase{"SpacesInside", {"tovik", "/s", "a b"}, nullptr, "/s a b"},
                    OptionCase{"EmptyArgument", {"tovik", "", "/s"}, nullptr, " /s"},
                    OptionCase{"NonAscii", {"tovik", "caf\xC3\xA9"}, nullptr, "caf\xC3\xA9"},
                    OptionCase{"LookAlike",
                               {"tovik", "--window-idx=5", "--rooted", "--ROOT", "--help=1"},
                               nullptr,
                               "--window-idx=5 --rooted --ROOT --help=1"},
                    OptionCase{
                        "Unknown", {"tovik", "--speed", "3", "/s"}, nullptr, "--speed 3 /s"}),
    tovik_test::CaseNames());

// "/s" is added when the screen is not the full screen and the remaining words hold no switch. A
// switch counts even inside a word: "x/s" has one, so nothing is added. "-x s -" has none, since x
// is no switch letter, the s has no dash before it and the last dash has no letter after it, so it
// becomes "-x s - /s". Where two different options compete, the row fixes the result for the order
// of words it gives.
INSTANTIATE_TEST_SUITE_P(
    DaemonWindow, LaunchOptionsTest,
    testing::Values(
        // With a switch of its own the walk stays exactly as it is...
        OptionCase{"RootWithSaver", {"tovik", "--root", "/s"}, nullptr, "/s", ScreenKind::Root},
        OptionCase{"WindowIdWithSaver",
                   {"tovik", "/s", "--window-id", "0x3c00007"},
                   nullptr,
                   "/s",
                   ScreenKind::DaemonWindow,
                   0x3c00007},
        OptionCase{"WindowIdJoined",
                   {"tovik", "--window-id=12", "/c", "/s"},
                   nullptr,
                   "/c /s",
                   ScreenKind::DaemonWindow,
                   12},
        OptionCase{"SetupUnderDaemon", {"tovik", "/c"}, "77", "/c", ScreenKind::DaemonWindow, 77},
        OptionCase{
            "SwitchInsideAWord", {"tovik", "-root", "x/s"}, nullptr, "x/s", ScreenKind::Root},
        // ...and without one, a daemon's window runs the saver.
        OptionCase{"Root", {"tovik", "--root"}, nullptr, "/s", ScreenKind::Root},
        OptionCase{"OldRoot", {"tovik", "-root"}, nullptr, "/s", ScreenKind::Root},
        OptionCase{"WindowId",
                   {"tovik", "--window-id", "123"},
                   nullptr,
                   "/s",
                   ScreenKind::DaemonWindow,
                   123},
        OptionCase{"OldWindowId",
                   {"tovik", "-window-id", "0x10"},
                   nullptr,
                   "/s",
                   ScreenKind::DaemonWindow,
                   16},
        OptionCase{"Window", {"tovik", "--window"}, nullptr, "/s", ScreenKind::OwnWindow},
        OptionCase{"OldWindow", {"tovik", "-window"}, nullptr, "/s", ScreenKind::OwnWindow},
        OptionCase{"Environment", {"tovik"}, "0x400002", "/s", ScreenKind::DaemonWindow, 0x400002},
        OptionCase{"OtherWordsStay", {"tovik", "x", "--root"}, nullptr, "x /s", ScreenKind::Root},
        // Only a letter right after "-" or "/" is a switch, as in the walk.
        OptionCase{
            "NoSwitch", {"tovik", "-x", "s", "-"}, "5", "-x s - /s", ScreenKind::DaemonWindow, 5},
        OptionCase{"NothingAsked", {"tovik", "x"}, nullptr, "x"},
        OptionCase{"EmptyEnvironment", {"tovik"}, "", ""},
        // The command line wins over the environment; under a daemon its
        // window is the root the saver is to use.
        OptionCase{"OptionOverEnvironment",
                   {"tovik", "--window-id", "123"},
                   "0x400002",
                   "/s",
                   ScreenKind::DaemonWindow,
                   123},
        OptionCase{
            "RootUnderDaemon", {"tovik", "--root"}, "77", "/s", ScreenKind::DaemonWindow, 77},
        OptionCase{
            "WindowOverEnvironment", {"tovik", "--window"}, "77", "/s", ScreenKind::OwnWindow},
        OptionCase{"Background", {"tovik", "--background"}, nullptr, "/s", ScreenKind::Background},
        OptionCase{
            "OldBackground", {"tovik", "-background"}, nullptr, "/s", ScreenKind::Background},
        // Asked for on the command line, a background is no daemon's hack.
        OptionCase{"BackgroundOverEnvironment",
                   {"tovik", "--background"},
                   "77",
                   "/s",
                   ScreenKind::Background},
        OptionCase{"BackgroundOverRoot",
                   {"tovik", "--root", "--background"},
                   nullptr,
                   "/s",
                   ScreenKind::Background},
        OptionCase{"WindowOverBackground",
                   {"tovik", "--background", "--window"},
                   nullptr,
                   "/s",
                   ScreenKind::OwnWindow},
        OptionCase{"OptionOverRoot",
                   {"tovik", "--root", "--window-id", "7"},
                   nullptr,
                   "/s",
                   ScreenKind::DaemonWindow,
                   7},
        // Given twice, the first counts.
        OptionCase{"FirstOption",
                   {"tovik", "--window-id", "5", "--window-id", "6"},
                   nullptr,
                   "/s",
                   ScreenKind::DaemonWindow,
                   5},
        // The program's own name is no option.
        OptionCase{"ProgramName", {"--root"}, nullptr, ""}),
    tovik_test::CaseNames());

// A problem does not stop the parse: tail and screen are still filled in and checked. A wrong
// value keeps the screen that was asked for, so --window=800 is still OwnWindow, while --window-id
// with no word after it leaves the full screen. The message names the source as the user wrote it:
// the variable, the two-dash or the one-dash form. "0x600" as a window size is 0 by 600, not a
// hexadecimal number.
INSTANTIATE_TEST_SUITE_P(
    Problems, LaunchOptionsTest,
    testing::Values(
        OptionCase{"BadEnvironment",
                   {"tovik", "/s"},
                   "screen",
                   "/s",
                   ScreenKind::DaemonWindow,
                   0,
                   "XSCREENSAVER_WINDOW \"screen\": not an X window id (a number, decimal or 0x "
                   "hexadecimal)"},
        // The user asked for that window, even when the id is wrong.
        OptionCase{"BadOptionOverEnvironment",
                   {"tovik", "--window-id", "w1"},
                   "0x400002",
                   "/s",
                   ScreenKind::DaemonWindow,
                   0,
                   "--window-id \"w1\": not an X window id (a number, decimal or 0x hexadecimal)"},
        OptionCase{"OldSpellingNamed",
                   {"tovik", "-window-id", "0"},
                   nullptr,
                   "/s",
                   ScreenKind::DaemonWindow,
                   0,
                   "-window-id \"0\": not an X window id (a number, decimal or 0x hexadecimal)"},
        OptionCase{"EmptyOptionValue",
                   {"tovik", "--window-id="},
                   nullptr,
                   "/s",
                   ScreenKind::DaemonWindow,
                   0,
                   "--window-id \"\": not an X window id (a number, decimal or 0x hexadecimal)"},
        OptionCase{"OptionWithoutId",
                   {"tovik", "/s", "--window-id"},
                   nullptr,
                   "/s",
                   ScreenKind::FullScreen,
                   0,
                   "--window-id needs ID: --window-id ID"},
        OptionCase{"ScaleWithoutValue",
                   {"tovik", "--scale"},
                   nullptr,
                   "",
                   ScreenKind::FullScreen,
                   0,
                   "--scale needs N: --scale N"},
        OptionCase{"ScaleZero",
                   {"tovik", "--scale", "0"},
                   nullptr,
                   "",
                   ScreenKind::FullScreen,
                   0,
                   "--scale \"0\": not a whole number from 1 to 16, nor auto"},
        OptionCase{"ScaleWords",
                   {"tovik", "--scale=two", "/s"},
                   nullptr,
                   "/s",
                   ScreenKind::FullScreen,
                   0,
                   "--scale \"two\": not a whole number from 1 to 16, nor auto"},
        OptionCase{"ScaleTooLarge",
                   {"tovik", "--scale", "17"},
                   nullptr,
                   "",
                   ScreenKind::FullScreen,
                   0,
                   "--scale \"17\": not a whole number from 1 to 16, nor auto"},
        OptionCase{"UnknownBackend",
                   {"tovik", "--backend", "mir", "/s"},
                   nullptr,
                   "/s",
                   ScreenKind::FullScreen,
                   0,
                   "--backend \"mir\": neither x11 nor wayland"},
        OptionCase{"WaylandForTheRoot",
                   {"tovik", "--backend=wayland", "--root"},
                   nullptr,
                   "/s",
                   ScreenKind::Root,
                   0,
                   "--root names an X window, which --backend wayland cannot draw into"},
        OptionCase{"WaylandForTheDaemonsWindow",
                   {"tovik", "--backend", "wayland"},
                   "0x400002",
                   "/s",
                   ScreenKind::DaemonWindow,
                   0x400002,
                   "XSCREENSAVER_WINDOW names an X window, which --backend wayland cannot draw "
                   "into"},
        OptionCase{"EmptySequence",
                   {"tovik", "--sequence="},
                   nullptr,
                   "",
                   ScreenKind::FullScreen,
                   0,
                   "--sequence needs the name of a sequence"},
        OptionCase{"BadWindowSize",
                   {"tovik", "--window=800"},
                   nullptr,
                   "/s",
                   ScreenKind::OwnWindow,
                   0,
                   "--window \"800\": not a window size such as 800x600 (each side from 1 to "
                   "16384)"},
        OptionCase{"WindowSizeZero",
                   {"tovik", "--window=0x600"},
                   nullptr,
                   "/s",
                   ScreenKind::OwnWindow,
                   0,
                   "--window \"0x600\": not a window size such as 800x600 (each side from 1 to "
                   "16384)"}),
    tovik_test::CaseNames());

TEST(LaunchOptionValues, AreRead) {
    // Each option takes the word after it as its value, and "640x480" goes to --window because it
    // reads as a size. Of the seven words after the program's name only "/s" is left for the tail.
    LaunchOptions options = platform::ParseLaunchOptions(
        {"tovik", "--sequence", "stars", "--scale", "3", "--window", "640x480", "/s"}, nullptr);
    EXPECT_EQ(options.problem, "");
    EXPECT_EQ(options.sequence, "stars");
    EXPECT_EQ(options.target.scale, 3);
    // The parentheses around WindowSize are needed: the preprocessor does not group by braces, and
    // the comma in {640, 480} would split the macro's argument in two.
    EXPECT_EQ(options.target.size, (platform::WindowSize{640, 480}));
    EXPECT_EQ(options.tail, "/s");

    // The joined form keeps everything after the "=", blank included. An explicit auto gives the
    // same empty scale as no --scale at all, so later code cannot tell the two apart.
    options = platform::ParseLaunchOptions({"tovik", "--sequence=a b", "--scale=auto"}, nullptr);
    EXPECT_EQ(options.sequence, "a b");
    EXPECT_EQ(options.target.scale, std::nullopt) << "auto is the default";

    // Without a size the window is 800x600, and the next word is the
    // program's unless it is a size.
    options = platform::ParseLaunchOptions({"tovik", "--window", "/s"}, nullptr);
    EXPECT_EQ(options.target.size, (platform::WindowSize{800, 600}));
    EXPECT_EQ(options.tail, "/s");
    // The word after the one-dash form is taken as a size as well, and the X between the sides may
    // be a capital.
    options = platform::ParseLaunchOptions({"tovik", "-window", "1024X768"}, nullptr);
    EXPECT_EQ(options.target.size, (platform::WindowSize{1024, 768}));

    options = platform::ParseLaunchOptions({"tovik", "--backend", "wayland", "--window"}, nullptr);
    EXPECT_EQ(options.backend, platform::BackendChoice::Wayland);
    options = platform::ParseLaunchOptions({"tovik", "--backend=x11", "/s"}, nullptr);
    // The backend choice alone names no screen, and its value joined with "=" must not leak into
    // the tail.
    EXPECT_EQ(options.backend, platform::BackendChoice::X11);
    EXPECT_EQ(options.tail, "/s");

    // The folders: --home DIR and --no-user, out of the program's walk.
    options =
        platform::ParseLaunchOptions({"tovik", "--home", "/tmp/try", "--no-user", "/s"}, nullptr);
    EXPECT_EQ(options.home, "/tmp/try");
    EXPECT_TRUE(options.noUser);
    EXPECT_EQ(options.tail, "/s");
    options = platform::ParseLaunchOptions({"tovik", "/s"}, nullptr);
    // An empty optional means --home was not given. A folder given as an empty string is a problem
    // instead of a third state, as the "--home=" check below shows.
    EXPECT_EQ(options.home, std::nullopt);
    EXPECT_FALSE(options.noUser);
    EXPECT_EQ(platform::ParseLaunchOptions({"tovik", "--home="}, nullptr).problem,
              "--home needs a folder");

    // The two flags are independent: the first does not end the parse, so the second is still
    // seen. Neither asks for a window, so the tail stays empty with no "/s" added.
    options = platform::ParseLaunchOptions({"tovik", "--version", "--help"}, nullptr);
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.version);
    EXPECT_EQ(options.tail, "");
}

// Monitors: a sprite on each, or on one, as asked first; left to the
// settings when not asked; one monitor alone by its number.
TEST(LaunchOptionValues, MonitorsAreRead) {
    // Three states: empty when neither option is given, true for --each-monitor, false for
    // --one-monitor. Code that reads it has to test for the empty state before the value, or an
    // unset option would pass for false.
    EXPECT_EQ(platform::ParseLaunchOptions({"tovik", "/s"}, nullptr).eachMonitor, std::nullopt);
    EXPECT_EQ(platform::ParseLaunchOptions({"tovik", "--each-monitor", "/s"}, nullptr).eachMonitor,
              true);
    // Both options set the same field and the first one counts, so the later --each-monitor does
    // not turn false into true. The one-dash spelling takes part on equal terms.
    EXPECT_EQ(platform::ParseLaunchOptions({"tovik", "-one-monitor", "--each-monitor"}, nullptr)
                  .eachMonitor,
              false);
    LaunchOptions options = platform::ParseLaunchOptions({"tovik", "--monitor", "2"}, nullptr);
    EXPECT_EQ(options.target.monitor, 2);
    EXPECT_EQ(options.tail, "") << "one monitor is the full screen's, which runs nothing unasked";
    // 0 and 65 are the nearest numbers outside the range on either side, so these two checks pin
    // both ends of 1 to 64.
    EXPECT_EQ(platform::ParseLaunchOptions({"tovik", "--monitor=0"}, nullptr).problem,
              "--monitor \"0\": not a monitor's number from 1 to 64");
    EXPECT_EQ(platform::ParseLaunchOptions({"tovik", "--monitor", "65"}, nullptr).problem,
              "--monitor \"65\": not a monitor's number from 1 to 64");
}

// The daemons' one-dash forms are the options too, taken out before the
// program's walk, which would read "-sequence" and "-scale" as its /s.
TEST(LaunchOptionValues, AreReadInTheDaemonsOneDashStyle) {
    LaunchOptions options = platform::ParseLaunchOptions(
        {"tovik", "--window", "640x480", "-sequence", "big", "-scale", "2"}, nullptr);
    EXPECT_EQ(options.problem, "");
    EXPECT_EQ(options.sequence, "big");
    EXPECT_EQ(options.target.scale, 2);
    EXPECT_EQ(options.target.kind, ScreenKind::OwnWindow);
    // This "/s" was not on the command line. All the words were options and their values, and
    // since --window asks for a window, the parser added the switch that runs the saver.
    EXPECT_EQ(options.tail, "/s");

    options = platform::ParseLaunchOptions({"tovik", "-sequence=stars", "-scale", "9x"}, nullptr);
    EXPECT_EQ(options.sequence, "stars");
    // The whole word has to be a number: "9x" is refused, not read as 9. The sequence given before
    // it is kept, and the message repeats the one-dash spelling.
    EXPECT_EQ(options.problem, "-scale \"9x\": not a whole number from 1 to 16, nor auto");
    // No window was asked for here, so unlike the --window case above nothing is added and the
    // tail is empty.
    EXPECT_EQ(options.tail, "");

    options = platform::ParseLaunchOptions({"tovik", "-help", "-version"}, nullptr);
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.version);

    // What is no option stays the program's, whose walk reads its switch.
    options = platform::ParseLaunchOptions({"tovik", "-count", "3"}, nullptr);
    EXPECT_EQ(options.tail, "-count 3");
}

// Walks the same table that describes the options, so an option added there without its line in
// the usage text fails here with no change to the test.
TEST(LaunchOptionUsage, ListsEveryOptionOfTheTable) {
    std::string usage = platform::UsageText();
    for (const platform::OptionSpec& option : platform::OptionTable()) {
        // Builds the start of the line as the usage text must print it. An entry with the flag
        // --scale and the argument N is looked for as "  --scale N, " followed by its one-dash
        // name; an entry without an argument has the comma right after the flag.
        std::string line = "  " + std::string(option.flag);
        if (!option.argument.empty()) line += " " + std::string(option.argument);
        line += ", " + std::string(platform::SingleDashName(option));
        EXPECT_NE(usage.find(line), std::string::npos) << line;
        // The first words of the help follow on the same line or the next.
        std::string start(option.help.substr(0, option.help.find(' ')));
        // The search starts at the option's own line, so the same word in an earlier entry does
        // not count. If the line was not found, the start is npos and this check fails too, giving
        // two failures for one missing option.
        EXPECT_NE(usage.find(start, usage.find(line)), std::string::npos) << start;
    }
    // Measures the longest line in bytes, without its newline. For "ab\ncdef\n" the loop sees 0 to
    // 2 and then 3 to 7, so longest is 4. Text after the last newline is not measured.
    size_t longest = 0, begin = 0;
    for (size_t end; (end = usage.find('\n', begin)) != std::string::npos; begin = end + 1)
        longest = std::max(longest, end - begin);
    // Keeps each line within an 80-column terminal. The message prints the whole text, since the
    // length alone would not tell which line is too long.
    EXPECT_LE(longest, 78u) << usage;
    // The newlines on both sides make this a match for a complete line, one that is not the first
    // of the version text.
    EXPECT_NE(platform::VersionText().find("\nSCRNSAVE: Tovik\n"), std::string::npos);
}

class SequenceOption : public tovik_test::PlatformTest {
protected:
    // Reads one value the way the program would, through the profile API, so the tests see the
    // answer with the launch options applied and not just the bytes of the file. A missing section
    // or key gives the empty default. The buffer holds 63 characters and the terminator; a longer
    // value would come back cut short.
    std::string Read(const char* section, const char* key, const std::string& file) {
        char value[64] = "";
        GetPrivateProfileString(section, key, "", value, sizeof value, file.c_str());
        return value;
    }
};

// The override has to match on file, section and key together. After the match itself is shown,
// each later check changes one of the three and expects the file's own answer.
TEST_F(SequenceOption, AnswersCurrentOfTheSettingsFileOnly) {
    // Puts the program in the temporary folder under the name tovik, so that tovik.ini beside it
    // is its settings file. other.ini has the same section and key and differs only in its name.
    headless::SetModulePath((TempDir() / "tovik").string());
    tovik_test::WriteFile(TempDir() / "tovik.ini", "[Tovik]\r\nCurrent=demo\r\nOther=1\r\n");
    tovik_test::WriteFile(TempDir() / "other.ini", "[Tovik]\r\nCurrent=demo\r\n");
    std::string folder = TempDir().string();
    // The profile calls get a Windows path with backslashes, while the files are written and read
    // back through TempDir() directly. Both have to lead to the same file.
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const std::string settings = folder + "\\tovik.ini";

    // Must run before SetLaunchOptions: it shows that the path is right and that demo really comes
    // from the file, without which the later "stars" would prove less.
    EXPECT_EQ(Read("Tovik", "Current", settings), "demo") << "no option given";
    LaunchOptions options;
    options.sequence = "stars";
    // The options are handed over once and kept by the platform; the reads that follow pass
    // nothing about them and still get the new answer.
    platform::SetLaunchOptions(options);
    EXPECT_EQ(Read("Tovik", "Current", settings), "stars");
    // The names as the platform compares them: without regard to case.
    EXPECT_EQ(Read("TOVIK", "current", folder + "\\TOVIK.INI"), "stars");
    // Same file and section with another key: the file's value comes through untouched.
    EXPECT_EQ(Read("Tovik", "Other", settings), "1");
    // The file has no Index section, so the empty default is the right answer. An override that
    // looked at the key alone would return "stars" here.
    EXPECT_EQ(Read("Index", "Current", settings), "");
    // Same section and key in another file of the same folder, so the file name has to be part of
    // the match.
    EXPECT_EQ(Read("Tovik", "Current", folder + "\\other.ini"), "demo");
    // The file itself is left as it was.
    EXPECT_EQ(tovik_test::ReadFile(TempDir() / "tovik.ini"),
              "[Tovik]\r\nCurrent=demo\r\nOther=1\r\n");
}

}  // namespace
