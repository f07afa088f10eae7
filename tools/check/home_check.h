// Checks a saver's home folder by running the saver's own loader on the
// headless platform, once for each effect, and looking at what it read.
#ifndef TOVIK_TOOLS_CHECK_HOME_CHECK_H
#define TOVIK_TOOLS_CHECK_HOME_CHECK_H

#include <string>

#include "tools/check/check_report.h"

namespace check {

struct CheckOptions {
    std::string home;  // folder holding tovik.ini and the sequence folder
    int screenWidth = 1920;
    int screenHeight = 1080;
    // The user's own folder ($XDG_CONFIG_HOME/tovik) read over home, as the
    // saver reads it; false: home alone.
    bool userLayer = true;
    // The sequence to check in place of the settings' Current=, as the
    // saver's --sequence NAME plays it; empty: Current=.
    std::string sequence;
};

Report CheckHome(const CheckOptions& options);

// The tick count at which the saver's first load picks effect k of n: the
// loader draws one number, r, and takes round(r * n) + 1.
unsigned long SeedForEffect(int k, int n);

}  // namespace check

#endif
