#include "tools/record/record_options.h"

#include <cerrno>
#include <cstdlib>

const char* const RecordUsage =
    "usage: tovik-record --home DIR [--screen WxH] [--seed N] [--passes N]\n"
    "                    [--trace FILE] [--png-every K --out DIR]\n"
    "\n"
    "Runs the Tovik saver on a screen in memory, with a virtual clock, so that\n"
    "every run with the same data and options is the same, pass for pass.\n"
    "\n"
    "  --home DIR      folder holding tovik.ini and tovik/ (default: the bundled\n"
    "                  demo data next to this program)\n"
    "  --screen WxH    screen size in pixels (default 640x480)\n"
    "  --seed N        tick count when the window is made, so the random\n"
    "                  numbers start from N (default 0)\n"
    "  --passes N      after N passes of the animation loop a key press ends\n"
    "                  the saver (default 1000)\n"
    "  --trace FILE    CSV file, one row per finished pass: pass,x,y,dx,dy,\n"
    "                  moving_left,moving_down,cur_frame,hold_counter,\n"
    "                  frame_count,effect_index,wander,burst,rand_seed\n"
    "  --png-every K   every K passes write the screen as DIR/pass-NNNNNN.png,\n"
    "  --out DIR       and DIR/final.png once the saver has ended\n"
    "  --help          this text\n"
    "\n"
    "At the end the live object counts and any misuse of the platform are\n"
    "printed to standard error. Exit code: 4 when an object leaked or a misuse\n"
    "was recorded, 3 for a wrong command line, otherwise the saver's own.\n";

namespace {

bool ParseNumber(const std::string& text, long minimum, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < minimum) return false;
    value = parsed;
    return true;
}

bool ParseScreen(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), 1, w) ||
        !ParseNumber(text.substr(x + 1), 1, h) || w > 16384 || h > 16384)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = word.rfind("--", 0) == 0 ? word + " needs a value" : "unknown argument " + word;
            return false;
        }
        std::string value = argv[++i];
        long number = 0;
        if (word == "--home") {
            options.home = value;
        } else if (word == "--screen") {
            if (!ParseScreen(value, options.width, options.height)) {
                error = "--screen wants WIDTHxHEIGHT, each 1 to 16384, not " + value;
                return false;
            }
        } else if (word == "--seed") {
            if (!ParseNumber(value, 0, number) || number > 4294967295L) {
                error = "--seed wants a number from 0 to 4294967295, not " + value;
                return false;
            }
            options.seed = static_cast<unsigned long>(number);
        } else if (word == "--passes") {
            if (!ParseNumber(value, 0, number)) {
                error = "--passes wants a number of 0 or more, not " + value;
                return false;
            }
            options.passes = number;
        } else if (word == "--trace") {
            options.trace = value;
        } else if (word == "--png-every") {
            if (!ParseNumber(value, 1, number)) {
                error = "--png-every wants a number of 1 or more, not " + value;
                return false;
            }
            options.pngEvery = number;
        } else if (word == "--out") {
            options.out = value;
        } else {
            error = "unknown option " + word;
            return false;
        }
    }
    if (options.pngEvery > 0 && options.out.empty()) {
        error = "--png-every needs --out DIR";
        return false;
    }
    return true;
}
