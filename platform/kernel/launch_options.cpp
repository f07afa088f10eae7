/*
 * Splits a command line into the platform's own options and the tail left for the program, and
 * words the help and version texts. ParseLaunchOptions matches each word against one table and
 * hands the hits to a Parser, which writes them into the LaunchOptions being built; other words
 * are joined into the tail. The choice of the window to draw in can hang on several options, so it
 * is finished only after the last word. A problem doesn't stop the reading: the first one is kept
 * in the result. The process's own options sit in one stored copy, which parsing doesn't touch.
 */
#include "platform/kernel/launch_options.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <set>

namespace platform {

namespace {

constexpr std::string_view kRoot = "--root";
constexpr std::string_view kWindowId = "--window-id";
constexpr std::string_view kWindow = "--window";
constexpr std::string_view kBackground = "--background";
constexpr std::string_view kEachMonitor = "--each-monitor";
constexpr std::string_view kOneMonitor = "--one-monitor";
constexpr std::string_view kMonitor = "--monitor";
constexpr std::string_view kSequence = "--sequence";
constexpr std::string_view kScale = "--scale";
constexpr std::string_view kHome = "--home";
constexpr std::string_view kNoUser = "--no-user";
constexpr std::string_view kBackend = "--backend";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

// The count is part of the type and grows with each new option: an entry too many doesn't compile,
// and one too few leaves an empty flag, on which SingleDashName throws. A new option also needs
// its branch in Parser::Apply.
constexpr std::array<OptionSpec, 14> kOptions = {{
    {kRoot, "", "draw in the root window, or in the window a daemon names in XSCREENSAVER_WINDOW"},
    {kWindowId, "ID",
     "draw in the X window ID (decimal or 0x hexadecimal), as a daemon's preview asks"},
    {kWindow, "[WxH]",
     "run in an ordinary resizable window, 800x600 unless given; only closing it or "
     "Escape ends it"},
    {kBackground, "",
     "run as the desktop's animated background, below every window on every monitor; no "
     "input ends it, a close signal (SIGTERM) does"},
    {kEachMonitor, "",
     "a sprite on every monitor, each its own; the default when Monitors=each in "
     "tovik.ini"},
    {kOneMonitor, "", "the sprite on the primary monitor alone, the others black (the default)"},
    {kMonitor, "N", "run on monitor N alone (1: the primary, or the first output)"},
    {kSequence, "NAME",
     "show the sequence Tovik/NAME.seq for this run, whatever Current= of tovik.ini says"},
    {kScale, "N",
     "draw each pixel as N x N pixels of the display; 1 turns scaling off; the default, "
     "auto, is the display's own density: on Wayland the output's scale factor, on X "
     "(which tells none) the display's width divided by 1920, rounded down, at least 1"},
    {kHome, "DIR",
     "read the settings and sequences of DIR in place of the installed ones, still under "
     "the user's own folder"},
    {kNoUser, "", "leave the user's own folder ($XDG_CONFIG_HOME/tovik) out"},
    {kBackend, "x11|wayland",
     "draw through this display server; by default Wayland when WAYLAND_DISPLAY is set and "
     "no X daemon's window is named, else X11"},
    {kHelp, "", "print this text and exit"},
    {kVersion, "", "print the version and exit"},
}};

constexpr int kLargestScale = 16;
constexpr int kMostMonitors = 64;
constexpr WindowSize kDefaultPreview{800, 600};
constexpr int kLargestPreviewSide = 16384;

// A whole number in [low, high] written with decimal digits only.
std::optional<int> ParseBounded(std::string_view text, int low, int high) {
    // from_chars stops at the first character it can't use, so stop must reach the end: "12a" is
    // refused. A number too large for int comes back as an error. Leading zeros pass: "007" is 7.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || text[0] == '+' || error != std::errc() || stop != end ||
        value < low || value > high)
        return std::nullopt;
    return value;
}

// Splits at the first x: "640x480" gives 640 and 480, while "640x480x2" fails on "480x2".
// ParseLaunchOptions also uses it to tell whether the word after --window is its size.
std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    auto width = ParseBounded(text.substr(0, cross), 1, kLargestPreviewSide);
    auto height = ParseBounded(text.substr(cross + 1), 1, kLargestPreviewSide);
    if (!width || !height) return std::nullopt;
    return WindowSize{*width, *height};
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Matches whole names only, with two dashes or one, so "-s" is no short form of an option and
// stays the program's switch. Null when the word is not in the table.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& option : kOptions)
        if (name == option.flag || name == SingleDashName(option)) return &option;
    return nullptr;
}

bool TakesArgument(const OptionSpec& option) {
    return !option.argument.empty();
}

// Call it only after TakesArgument said yes: front() needs a non-empty argument.
bool ArgumentOptional(const OptionSpec& option) {
    return option.argument.front() == '[';
}

// Gathers options into a LaunchOptions it refers to but doesn't own. --root and --background are
// only noted here, since they yield to --window and --window-id wherever they stand on the command
// line.
class Parser {
public:
    explicit Parser(LaunchOptions& options) : options_(options) {}

    // One option with its value (empty when it takes none or none was
    // given). Given twice, an option counts the first time.
    void Apply(const OptionSpec& option, std::string_view given, std::optional<std::string> value) {
        // The set holds the table's flag, not the spelling given, so "-scale 2 --scale 3" keeps 2.
        // An option counts as seen even when its value turns out wrong.
        if (!seen_.insert(option.flag).second) return;
        if (option.flag == kHelp) {
            options_.help = true;
        } else if (option.flag == kVersion) {
            options_.version = true;
        } else if (option.flag == kRoot) {
            rootAsked_ = true;
        } else if (option.flag == kWindowId) {
            // Of --window and --window-id the first given wins; the later one is dropped before
            // its value is looked at.
            if (options_.target.kind == ScreenKind::OwnWindow) return;
            TakeWindowId(given, *value);
        } else if (option.flag == kBackground) {
            backgroundAsked_ = true;
        } else if (option.flag == kEachMonitor || option.flag == kOneMonitor) {
            // These are two flags for one setting, and seen_ tracks them apart, so the filled
            // eachMonitor is what makes the first one win.
            if (!options_.eachMonitor) options_.eachMonitor = option.flag == kEachMonitor;
        } else if (option.flag == kMonitor) {
            if (auto monitor = ParseBounded(*value, 1, kMostMonitors)) {
                options_.target.monitor = *monitor;
            } else {
                Problem(std::string(given) + " " + Quoted(*value) +
                        ": not a monitor's number from 1 to " + std::to_string(kMostMonitors));
            }
        } else if (option.flag == kWindow) {
            if (options_.target.kind == ScreenKind::DaemonWindow) return;
            options_.target.kind = ScreenKind::OwnWindow;
            // The default goes in before the value is read, so a plain --window is complete at
            // this point.
            options_.target.size = kDefaultPreview;
            if (!value) return;
            if (auto size = ParseWindowSize(*value)) {
                options_.target.size = *size;
            } else {
                Problem(std::string(given) + " " + Quoted(*value) +
                        ": not a window size such as 800x600 (each side from 1 to " +
                        std::to_string(kLargestPreviewSide) + ")");
            }
        } else if (option.flag == kSequence) {
            if (value->empty()) {
                Problem(std::string(given) + " needs the name of a sequence");
                return;
            }
            options_.sequence = *value;
        } else if (option.flag == kHome) {
            if (value->empty()) {
                Problem(std::string(given) + " needs a folder");
                return;
            }
            options_.home = *value;
        } else if (option.flag == kNoUser) {
            options_.noUser = true;
        } else if (option.flag == kScale) {
            // auto leaves target.scale at its starting value but still counts as given, so a later
            // --scale 2 is ignored.
            if (*value == "auto") return;
            if (auto scale = ParseBounded(*value, 1, kLargestScale)) {
                options_.target.scale = *scale;
            } else {
                Problem(std::string(given) + " " + Quoted(*value) +
                        ": not a whole number from 1 to " + std::to_string(kLargestScale) +
                        ", nor auto");
            }
        } else if (option.flag == kBackend) {
            if (*value == "x11") {
                options_.backend = BackendChoice::X11;
            } else if (*value == "wayland") {
                options_.backend = BackendChoice::Wayland;
            } else {
                Problem(std::string(given) + " " + Quoted(*value) + ": neither x11 nor wayland");
            }
        }
    }

    // Also serves XSCREENSAVER_WINDOW, with that name as `source`. The target becomes the daemon's
    // window even when the id can't be read; the recorded problem then tells the caller not to
    // run.
    void TakeWindowId(std::string_view source, std::string_view text) {
        options_.target.kind = ScreenKind::DaemonWindow;
        options_.target.optionName = std::string(source);
        options_.target.optionText = std::string(text);
        if (auto id = ParseWindowId(text)) {
            options_.target.windowId = *id;
        } else {
            Problem(std::string(source) + " " + Quoted(text) +
                    ": not an X window id (a number, decimal or 0x hexadecimal)");
        }
    }

    void Problem(std::string text) {
        // Keeping the first means that problems of the words come before those of the environment
        // or of the backend, which are checked later.
        if (options_.problem.empty()) options_.problem = std::move(text);
    }

    bool RootAsked() const { return rootAsked_; }
    bool BackgroundAsked() const { return backgroundAsked_; }

private:
    LaunchOptions& options_;
    std::set<std::string_view> seen_;
    bool rootAsked_ = false;
    bool backgroundAsked_ = false;
};

}  // namespace

std::span<const OptionSpec> OptionTable() {
    return kOptions;
}

std::string_view SingleDashName(const OptionSpec& option) {
    return option.flag.substr(1);
}

std::optional<unsigned long> ParseWindowId(std::string_view text) {
    int base = 10;
    // A bare "0x" is too short for the prefix, stays decimal and fails at the x. "0x1a00003" is
    // read as 27262979.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    // 64 bits leave room to see a number just over 32 bits and refuse it below; one past 64 bits
    // fails in from_chars, as does a minus sign, since the type is unsigned.
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end) return std::nullopt;
    if (value == 0 || value > UINT32_MAX) return std::nullopt;
    return static_cast<unsigned long>(value);
}

bool TailHasModeSwitch(std::string_view tail) {
    // The same steps as the program's walk: a switch letter counts right
    // after "-" or "/", and is stepped over with it.
    for (size_t i = 0; i < tail.size(); ++i) {
        if (tail[i] != '-' && tail[i] != '/') continue;
        // In "--scan" the second dash is taken as the letter, so the s after it doesn't count. The
        // dash or slash may stand anywhere in a word: "a/s" has a switch.
        ++i;
        if (i >= tail.size()) break;
        char letter = tail[i];
        if (letter == 's' || letter == 'S' || letter == 'c' || letter == 'C') return true;
    }
    return false;
}

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& arguments,
                                 const char* daemonWindow) {
    LaunchOptions options;
    Parser parser(options);
    bool first = true;
    for (size_t i = 1; i < arguments.size(); ++i) {
        std::string_view word = arguments[i];
        std::string_view name = word;
        std::optional<std::string> value;
        size_t equals = word.find('=');
        const OptionSpec* option = FindOption(word);
        // Only the first "=" divides, so "--home=/a=b" gives the folder "/a=b". "--root=1" gives a
        // value to an option that takes none, and the whole word goes to the tail.
        if (option == nullptr && equals != std::string_view::npos) {
            option = FindOption(word.substr(0, equals));
            if (option != nullptr && TakesArgument(*option)) {
                name = word.substr(0, equals);
                value = std::string(word.substr(equals + 1));
            } else {
                option = nullptr;
            }
        }
        if (option == nullptr) {
            // Everything else is the program's, and its walk skips what it
            // does not know.
            if (!first) options.tail += ' ';
            first = false;
            options.tail += word;
            continue;
        }
        if (TakesArgument(*option) && !value) {
            bool more = i + 1 < arguments.size();
            // "--window /s" must leave "/s" to the program, so an optional argument is taken only
            // when it reads as a size. A required one takes the next word whatever it looks like.
            // In both cases ++i keeps the loop from reading that word again.
            if (ArgumentOptional(*option)) {
                if (more && ParseWindowSize(arguments[i + 1])) value = arguments[++i];
            } else if (more) {
                value = arguments[++i];
            } else {
                // Gives, for example, "--scale needs N: --scale N". Apply must be skipped, because
                // it reads the value of a required argument without testing for it.
                parser.Problem(std::string(name) + " needs " + std::string(option->argument) +
                               ": " + std::string(name) + " " + std::string(option->argument));
                continue;
            }
        }
        parser.Apply(*option, name, value);
    }
    // The daemon's window, named in the environment, is its root: what
    // --root means under a daemon, and where it runs a saver started with no
    // words of its own.
    bool daemon = daemonWindow != nullptr && *daemonWindow != '\0';
    // Still FullScreen here means that neither --window nor --window-id took effect. Then
    // --background ranks first, the daemon's variable second and --root last: with
    // XSCREENSAVER_WINDOW=0x1a00003, --root draws in that window, and without the variable in the
    // root window.
    ScreenTarget& target = options.target;
    // A background asked for on the command line is no daemon's hack, even
    // where a daemon's variable is left in the environment.
    if (target.kind == ScreenKind::FullScreen && parser.BackgroundAsked()) {
        target.kind = ScreenKind::Background;
        target.optionName = std::string(kBackground);
    } else if (target.kind == ScreenKind::FullScreen && daemon) {
        parser.TakeWindowId("XSCREENSAVER_WINDOW", daemonWindow);
    } else if (target.kind == ScreenKind::FullScreen && parser.RootAsked()) {
        target.kind = ScreenKind::Root;
        target.optionName = std::string(kRoot);
    }
    // An X daemon's window can only be drawn into through X.
    if (options.backend == BackendChoice::Wayland && target.DaemonOwned())
        parser.Problem(target.optionName +
                       " names an X window, which --backend wayland cannot "
                       "draw into");
    // Daemons start a saver without a /s: asked for a window to draw in, it
    // runs as the saver. With a switch of its own the walk is left as it is.
    if (target.kind != ScreenKind::FullScreen && !TailHasModeSwitch(options.tail))
        options.tail += options.tail.empty() ? "/s" : " /s";
    return options;
}

namespace {

// Built at the first call, so the defaults are there before anything is set. SetLaunchOptions
// assigns into this same object, so a reference got earlier from TheLaunchOptions stays valid and
// shows the new values.
LaunchOptions& StoredOptions() {
    static LaunchOptions options;
    return options;
}

}  // namespace

const LaunchOptions& TheLaunchOptions() {
    return StoredOptions();
}

void SetLaunchOptions(const LaunchOptions& options) {
    StoredOptions() = options;
}

std::string UsageText() {
    std::string text =
        "Usage: tovik [/s] [/c] [OPTION]...\n"
        "A data-driven sprite screen saver.\n"
        "\n"
        "  /s                 run the saver\n"
        "  /c                 set it up: two yes/no questions, stored in your tovik.ini\n"
        "                     (~/.config/tovik/); the saver reads only Current= there\n"
        "Several switches run in turn, left to right. Asked for a daemon's window\n"
        "(--root, --window-id, --window, --background or XSCREENSAVER_WINDOW) with no\n"
        "switch, it runs the saver.\n"
        "\n";
    for (const OptionSpec& option : kOptions) {
        std::string names = "  " + std::string(option.flag);
        if (!option.argument.empty()) names += " " + std::string(option.argument);
        names += ", " + std::string(SingleDashName(option));
        constexpr size_t kColumn = 21;
        // "  --scale N, -scale" is 19 long and gets 2 spaces; the names of --sequence take 28, so
        // its help starts on the next line.
        if (names.size() < kColumn)
            names += std::string(kColumn - names.size(), ' ');
        else
            names += "\n" + std::string(kColumn, ' ');
        // The help wraps at about 78 columns, under its own column.
        std::string_view help = option.help;
        size_t width = 0;
        while (!help.empty()) {
            size_t space = help.find(' ');
            std::string_view word = help.substr(0, space);
            // Beside the 21 columns of indent, 57 characters of help fit. A word that starts a
            // line is never wrapped, so one too long for the line is written whole.
            if (width > 0 && kColumn + width + 1 + word.size() > 78) {
                names += "\n" + std::string(kColumn, ' ');
                width = 0;
            } else if (width > 0) {
                names += ' ';
                ++width;
            }
            names += word;
            width += word.size();
            // Without the npos test the loop would not end: npos + 1 wraps to 0, and substr(0)
            // gives the last word again.
            help = space == std::string_view::npos ? std::string_view() : help.substr(space + 1);
        }
        text += names + "\n";
    }
    text +=
        "\n"
        "Exit status: 0 normally, 1 when another copy runs on the same screen or\n"
        "window, 2 when the screen or a window asked for cannot be used or an option\n"
        "is wrong, 3 when the setup's answers could not be saved.\n";
    return text;
}

// A TOVIK_VERSION defined by the build must be text, since it is joined to a string.
std::string VersionText() {
#ifndef TOVIK_VERSION
#define TOVIK_VERSION "unknown"
#endif
    return std::string("tovik ") + TOVIK_VERSION + "\nSCRNSAVE: Tovik\n";
}

}  // namespace platform
