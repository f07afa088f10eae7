/*
 * Turns the command line into a RecordOptions and writes the usage text, both by walking one
 * static table. Each table row pairs a flag with a parse function that checks the value, stores it
 * in the options and returns an error message, where an empty string means success. The parser
 * looks each word up, hands the row its value and stops at the first message. Rules that join two
 * options are checked only after the last word, since options may come in any order.
 */
#include "tools/record/record_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "tools/exit_codes.h"
#include "tools/record/trace_columns.h"

namespace {

// Accepts text only when strtol consumes it to the end, so "12k" fails. On failure value is left
// as it was, which lets callers pass an option field directly and keep its default.
bool ParseNumber(const std::string& text, long minimum, long& value) {
    // strtol reads an empty text as 0 with end already at the terminator, so without this test it
    // would pass as a number.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < minimum) return false;
    value = parsed;
    return true;
}

std::string ParseScreen(const std::string& text, RecordOptions& options) {
    // Splits at the first x: "640x480" gives "640" and "480", while "640x480x2" leaves "480x2",
    // which ParseNumber refuses.
    size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), 1, w) ||
        !ParseNumber(text.substr(x + 1), 1, h) || w > 16384 || h > 16384)
        return "--screen wants WIDTHxHEIGHT, each 1 to 16384, not " + text;
    // Both sizes are stored only once both have passed, so a bad height doesn't leave a new width
    // behind.
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
    return "";
}

std::string ParseSeed(const std::string& text, RecordOptions& options) {
    std::string wrong = "--seed wants a number from 0 to 4294967295, not " + text;
    if (text.empty()) return wrong;
    // Wider than a long, which holds 32 bits on Windows.
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || number < 0 || number > 4294967295LL) return wrong;
    // The range check above makes this cast lossless, as an unsigned long has at least 32 bits.
    options.seed = static_cast<unsigned long>(number);
    return "";
}

std::string ParsePasses(const std::string& text, RecordOptions& options) {
    if (!ParseNumber(text, 0, options.passes))
        return "--passes wants a number of 0 or more, not " + text;
    return "";
}

std::string ParsePngEvery(const std::string& text, RecordOptions& options) {
    if (!ParseNumber(text, 1, options.pngEvery))
        return "--png-every wants a number of 1 or more, not " + text;
    return "";
}

std::string ParseGifEvery(const std::string& text, RecordOptions& options) {
    if (!ParseNumber(text, 1, options.gifEvery))
        return "--every wants a number of 1 or more, not " + text;
    return "";
}

// The trace's column names, as lines of at most width characters.
std::string WrappedColumns(size_t width) {
    std::string text, line;
    const std::string columns = TraceHeader();
    for (size_t start = 0; start < columns.size();) {
        size_t comma = columns.find(',', start);
        // The comma stays with the name before it, so a wrapped line ends in a comma and none
        // starts with one.
        size_t end = comma == std::string::npos ? columns.size() : comma + 1;
        std::string word = columns.substr(start, end - start);
        // With width 54, a line of 50 takes a 4-character piece but breaks before one of 5. The
        // empty test avoids a blank line ahead of a name that is itself too long.
        if (!line.empty() && line.size() + word.size() > width) {
            text += line + '\n';
            line.clear();
        }
        line += word;
        start = end;
    }
    return text + line;
}

// Stores any value, even an empty one, and returns the success string so that a table row can do
// both in one expression.
std::string Keep(std::string& field, const std::string& value) {
    field = value;
    return "";
}

// Built on the first call and kept until the program ends, so pointers and spans into it stay
// valid. Row order is also the order of the usage text.
const std::vector<RecordOption>& Options() {
    static const std::vector<RecordOption> options = {
        {"--home", nullptr, "DIR",
         "folder holding tovik.ini and Tovik/ (default: the data\n"
         "of the saver beside this program)",
         [](const std::string& v, RecordOptions& o) { return Keep(o.home, v); }},
        {"--no-user", nullptr, nullptr,
         "read DIR alone; by default the user's own folder\n"
         "($XDG_CONFIG_HOME/tovik) comes first, as for the saver",
         [](const std::string&, RecordOptions& o) {
             o.user = false;
             // A plain "" would make the lambda return const char*, and it would no longer convert
             // to the parse pointer's type.
             return std::string();
         }},
        {"--sequence", nullptr, "NAME",
         "play Tovik/NAME.seq, as tovik --sequence NAME does,\n"
         "whatever Current= of tovik.ini says",
         [](const std::string& v, RecordOptions& o) {
             // An empty sequence in RecordOptions means that Current= decides, so an empty name
             // can't be taken as a choice.
             if (v.empty()) return std::string("--sequence wants the name of a sequence");
             return Keep(o.sequence, v);
         }},
        {"--screen", nullptr, "WxH", "screen size in pixels (default 640x480)", ParseScreen},
        {"--seed", nullptr, "N",
         "tick count when the window is made, so the random\n"
         "numbers start from N (default 0)",
         ParseSeed},
        {"--passes", nullptr, "N",
         "after N passes of the animation loop a key press ends\n"
         "the saver (default 1000)",
         ParsePasses},
        {"--trace", nullptr, "FILE", "CSV file, one row per finished pass:\n" + WrappedColumns(54),
         [](const std::string& v, RecordOptions& o) { return Keep(o.trace, v); }},
        {"--png-every", nullptr, "K", "every K passes write the screen as DIR/pass-NNNNNN.png,",
         ParsePngEvery},
        {"--out", nullptr, "DIR", "and DIR/final.png once the saver has ended",
         [](const std::string& v, RecordOptions& o) { return Keep(o.out, v); }},
        {"--gif", nullptr, "FILE",
         "an animated GIF of the run: the screen every K passes\n"
         "(--every), each shown as long as the saver's clock ran\n"
         "until the next (its sequence's Speed); the colours are\n"
         "each picture's own, or chosen by median cut past 256",
         [](const std::string& v, RecordOptions& o) { return Keep(o.gif, v); }},
        {"--every", nullptr, "K", "a GIF picture every K passes (default 1)", ParseGifEvery},
        {"--help", "-h", nullptr, "this text",
         [](const std::string&, RecordOptions& o) {
             o.help = true;
             return std::string();
         }},
    };
    return options;
}

// Matches whole words only, so "--seed=5" is not found. The alias is tested for null first because
// comparing a string with a null pointer is undefined.
const RecordOption* Find(const std::string& word) {
    for (const RecordOption& option : Options())
        if (word == option.flag || (option.alias && word == option.alias)) return &option;
    return nullptr;
}

}  // namespace

std::span<const RecordOption> RecordOptionTable() {
    return Options();
}

// Options before a mistake have already been stored when this returns false. A repeated option
// overwrites its earlier value, and --help only sets a flag, so later words are still checked.
bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const RecordOption* option = Find(word);
        if (!option) {
            error = (word.rfind('-', 0) == 0 ? "unknown option " : "unknown argument ") + word;
            return false;
        }
        std::string value;
        if (option->value) {
            if (i + 1 >= argc) {
                error = word + " needs a value";
                return false;
            }
            // The next word is the value even if it starts with a dash, so "--passes -1" reaches
            // ParsePasses and gets its range message.
            value = argv[++i];
        }
        error = option->parse(value, options);
        if (!error.empty()) return false;
    }
    // Zero can only be the default here, because ParsePngEvery refuses values below 1.
    if (options.pngEvery > 0 && options.out.empty()) {
        error = "--png-every needs --out DIR";
        return false;
    }
    // Only a value other than the default counts as asking for --every, so "--every 1" passes
    // without --gif.
    if (options.gifEvery != 1 && options.gif.empty()) {
        error = "--every needs --gif FILE";
        return false;
    }
    return true;
}

std::string RecordUsage() {
    const std::string indent(20, ' ');
    std::string usage = "usage: tovik-record";
    size_t line = usage.size();
    for (const RecordOption& option : Options()) {
        if (!option.value) continue;  // switches are told below
        std::string word = std::string(" [") + option.flag + " " + option.value + "]";
        // line holds the current column. A continuation gets 19 spaces, the length of "usage:
        // tovik-record", and each word brings its own leading space, so the brackets line up.
        if (line + word.size() > 76) {
            usage += "\n" + indent.substr(1);
            line = indent.size() - 1;
        }
        usage += word;
        line += word.size();
    }
    usage +=
        "\n\n"
        "Runs the Tovik saver on a screen in memory, with a virtual clock, so that\n"
        "every run with the same data and options is the same, pass for pass.\n"
        "\n";
    for (const RecordOption& option : Options()) {
        std::string name =
            std::string(option.flag) + (option.value ? std::string(" ") + option.value : "");
        // Pads to 16 but keeps at least two spaces before the help: "--home DIR" grows from 10 to
        // 16, "--sequence NAME" from 15 to 17.
        name.resize(std::max<size_t>(name.size() + 2, 16), ' ');
        usage += "  " + name;
        // Further help lines are indented by 18, the two leading spaces plus the 16 of the name
        // column.
        for (char c : option.help)
            usage += c == '\n' ? "\n" + std::string(18, ' ') : std::string(1, c);
        usage += '\n';
    }
    usage +=
        "\n"
        "At the end the live object counts, any misuse of the platform and, last,\n"
        "\"nothing left behind\" when there was neither go to standard error.\n"
        "Exit code: " +
        std::to_string(tool_exit::LeftBehind) +
        " when an object leaked or a misuse was recorded, " +
        std::to_string(tool_exit::WrongCommandLine) +
        " for a wrong\n"
        "command line, otherwise the saver's own.\n";
    return usage;
}
