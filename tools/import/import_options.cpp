/*
 * Turns the words of the command line into an ImportOptions, and the path of an input into a name
 * to show or to give the sequence. ParseImportOptions walks the words once, storing each value as
 * soon as it passes its check, and looks at how options depend on each other only after the last
 * word. A failure returns false with one sentence in error, which main prints above the usage
 * text. The name helpers build on each other: NameFromFile starts from ShownName, and what it
 * makes keeps to the rule GoodName applies to a name that was typed.
 */
#include "tools/import/import_options.h"

#include "platform/kernel/ascii_case.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/kernel/utf8_paths.h"

namespace importer {

// The ranges written here are repeated as literals in ParseImportOptions (64 for --step, 32767 for
// --delay, 39 for --max-frames), so a limit has to change in both places. main passes the text
// through UsageForHost before printing it.
const char* const ImportUsage =
    "usage: tovik-import [--name NAME] [--home DIR] [--no-user] [--step N]\n"
    "                    [--mode spin|random|still] [--grid CxR [--spacing N]\n"
    "                    [--margin N] [--cells LIST] [--row LIST]] [--delay MS]\n"
    "                    [--max-frames N] [--keep-blank] [--use] [--replace]\n"
    "                    FILE...\n"
    "\n"
    "Makes a ready sequence of animated GIFs, sprite sheets, frame files (PNG,\n"
    "BMP; a folder stands for the files in it, frame2 before frame10) or a\n"
    "desktop pet's animations file (eSheep's XML): Tovik/NAME.seq and its\n"
    "frames in Tovik/NAME/, each with the black margin its step needs, the\n"
    "delays turned into Speed and hold counts. Each GIF, folder, sheet (or row)\n"
    "and pet animation is an effect of its own. It then checks the sequence\n"
    "as tovik-check does and prints the line that tries it.\n"
    "\n"
    "  --name NAME   the sequence's name (default: the first file's name)\n"
    "  --home DIR    write into DIR/Tovik/ (default: the user's own folder,\n"
    "                $XDG_CONFIG_HOME/tovik, else ~/.config/tovik)\n"
    "  --no-user     with --home: check and try DIR alone, without the user's\n"
    "                folder over it\n"
    "  --step N      pixels the sprite moves a pass, 1 to 64 (default 4)\n"
    "  --mode M      spin cycles the frames, random plays them in bursts, still\n"
    "                shows the first frame only (default spin)\n"
    "  --grid CxR    each file is a sprite sheet of C columns and R rows of\n"
    "                equal cells, taken row by row\n"
    "  --spacing N   pixels between the cells of a sheet (default: none, or the\n"
    "                narrowest gutters of one colour that give equal cells)\n"
    "  --margin N    pixels around the cells of a sheet (default as --spacing)\n"
    "  --cells LIST  the cells to play, numbered row by row from 1, in order:\n"
    "                1-8,10 (with --row, numbered within each row)\n"
    "  --row LIST    one animation of each row listed (1-3, or 2,4)\n"
    "  --delay MS    how long each frame shows when the file gives no delay (all\n"
    "                but GIF files), 1 to 32767 (default 100)\n"
    "  --max-frames N  at most N frames (1 to 39), picked evenly, in one effect\n"
    "                for each animation; by default more than 39 are split into\n"
    "                several effects\n"
    "  --keep-blank  keep frames and cells that are black all over (or wholly\n"
    "                transparent); by default they are left out, and said\n"
    "  --use         make it the sequence the saver plays: Current=NAME in the\n"
    "                user's tovik.ini (with --no-user, in DIR/tovik.ini)\n"
    "  --replace     replace a sequence of that name\n"
    "  --help        this text\n"
    "\n"
    "Exit code, saying what was written: 0 the sequence, and the check has\n"
    "nothing to say; 1 the sequence, with warnings; 2 nothing (an input it\n"
    "cannot take, or the sequence could not be written); 3 nothing (a wrong\n"
    "command line); 4 the sequence, in which the check found errors (--use\n"
    "is not applied); 5 the sequence, but --use could not set Current=.\n";

namespace {

// Takes plain decimal digits only, so a sign, a space or an empty text is refused. value is
// written on success alone, which lets callers pass an option's field directly and keep its
// default on a mistake.
bool Whole(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 6)
        return false;
    // Six digits at most get here, so the largest result is 999999 and neither strtol nor the cast
    // to int can overflow. Leading zeros count: 000064 is 64, but 0000064 is refused for its
    // length.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

std::string ShownName(const std::string& path) {
    // Normalizing keeps a trailing slash, and then filename() is empty: for "art/walk/" the name
    // comes from the parent path "art/walk", giving "walk". The root folder has no name either way
    // and gives an empty string.
    const std::filesystem::path normal = platform::PathOfUtf8(path).lexically_normal();
    const std::string name = platform::Utf8OfPath(normal.filename());
    return name.empty() ? platform::Utf8OfPath(normal.parent_path().filename()) : name;
}

std::string NameFromFile(const std::string& path) {
    std::string stem = platform::Utf8OfPath(platform::PathOfUtf8(ShownName(path)).stem());
    // Works on bytes, not characters: in the C locale a two-byte UTF-8 letter becomes two
    // underscores, and "my walk.gif" gives "my_walk". The cast is needed because isalnum is
    // undefined for a negative char.
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    if (stem.size() > 64) stem.resize(64);
    return stem.empty() ? "imported" : stem;
}

// The name becomes a file name in import_run.cpp, joined to the sequence folder with an extension.
// With no dot or slash let through, it stays a single path component.
bool GoodName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// On false, options may be partly filled and should not be used. A repeated single-value option
// keeps its last value, while file names add up in the order given.
bool ParseImportOptions(int argc, char** argv, ImportOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Returns before the closing checks, so --help needs no file. A mistake in an earlier word
        // is still reported first, and later words are not read.
        if (word == "--help" || word == "-h") {
            options.help = true;
            return true;
        }
        if (word == "--use") {
            options.use = true;
        } else if (word == "--keep-blank") {
            options.keepBlank = true;
        } else if (word == "--replace") {
            options.replace = true;
        } else if (word == "--no-user") {
            options.user = false;
        } else if (word == "--name" || word == "--home" || word == "--step" || word == "--mode" ||
                   word == "--grid" || word == "--delay" || word == "--max-frames" ||
                   word == "--spacing" || word == "--margin" || word == "--cells" ||
                   word == "--row") {
            if (i + 1 >= argc) {
                error = word + " needs a value";
                return false;
            }
            // The next word is the value whatever it looks like: "--home --use" names a folder
            // "--use" and does not set use.
            const std::string value = argv[++i];
            if (word == "--name") {
                if (!GoodName(value)) {
                    error =
                        "--name wants letters, digits, - and _ (1 to 64), not \"" + value + "\"";
                    return false;
                }
                options.name = value;
            } else if (word == "--home") {
                options.home = value;
            } else if (word == "--step") {
                if (!Whole(value, 1, 64, options.step)) {
                    error = "--step wants a number from 1 to 64, not " + value;
                    return false;
                }
            } else if (word == "--mode") {
                if (value == "spin") {
                    // The capitalized spelling matters: it goes into the sequence text as it is,
                    // and Import compares it with "Still" to decode one frame only.
                    options.mode = "Spin";
                } else if (value == "random") {
                    options.mode = "Random";
                } else if (value == "still") {
                    options.mode = "Still";
                } else {
                    error = "--mode wants spin, random or still, not " + value;
                    return false;
                }
            } else if (word == "--grid") {
                // Splits at the first x, so "4x2" gives 4 and 2, while "4x2x1" leaves "2x1" for
                // the rows and is refused.
                const size_t x = value.find('x');
                if (x == std::string::npos ||
                    !Whole(value.substr(0, x), 1, 1000, options.grid.columns) ||
                    !Whole(value.substr(x + 1), 1, 1000, options.grid.rows)) {
                    error = "--grid wants COLUMNSxROWS, such as 4x2, not " + value;
                    return false;
                }
            } else if (word == "--spacing" || word == "--margin") {
                // Zero is a real value here, different from not given, which the check after the
                // loop recognizes by a negative number.
                if (!Whole(value, 0, 1000,
                           word == "--spacing" ? options.grid.spacing : options.grid.margin)) {
                    error = word + " wants pixels from 0 to 1000, not " + value;
                    return false;
                }
            } else if (word == "--cells" || word == "--row") {
                if (!ParseNumberList(
                        value, 1000000,
                        word == "--cells" ? options.grid.cells : options.grid.rowsTaken)) {
                    error = word + " wants numbers from 1 and ranges, such as 1-8,10, not " + value;
                    return false;
                }
            } else if (word == "--delay") {
                if (!Whole(value, 1, 32767, options.delay)) {
                    error = "--delay wants milliseconds from 1 to 32767, not " + value;
                    return false;
                }
            } else if (!Whole(value, 1, 39, options.maxFrames)) {
                // --max-frames has no test of its own: it is what remains of the list of options
                // with values. An option added to that list needs its branch above this one.
                error = "--max-frames wants a number from 1 to 39, not " + value;
                return false;
            }
        } else if (word.size() > 1 && word[0] == '-') {
            // A lone "-" is too short for this branch and is taken as a file. A file whose name
            // starts with a dash can be given as "./-walk.gif".
            error = "unknown option " + word;
            return false;
        } else {
            options.files.push_back(word);
        }
    }
    if (options.files.empty()) {
        error = "name a GIF, a sprite sheet, frame files or a folder of frames";
        return false;
    }
    // Checked after the loop so that --grid may follow the options that depend on it. Zero columns
    // means no --grid was given, since the parser accepts 1 or more.
    const SheetGrid& grid = options.grid;
    if (grid.columns == 0 &&
        (grid.spacing >= 0 || grid.margin >= 0 || !grid.cells.empty() || !grid.rowsTaken.empty())) {
        error = "--spacing, --margin, --cells and --row cut a sprite sheet: give its --grid CxR";
        return false;
    }
    if (!options.user && options.home.empty()) {
        error = "--no-user needs --home DIR: without it the sequence goes into the user's folder";
        return false;
    }
    return true;
}

}  // namespace importer
