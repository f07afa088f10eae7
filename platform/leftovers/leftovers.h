// What a run left behind: the objects, memory blocks, files and windows that
// are still alive, and the platform's rules that were broken. The recorder,
// the observer of the real saver, the benchmarks and the tests all judge a
// run by this one description.
#ifndef TOVIK_PLATFORM_LEFTOVERS_LEFTOVERS_H
#define TOVIK_PLATFORM_LEFTOVERS_LEFTOVERS_H

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace platform {

struct LeftBehind {
    ObjectCounts objects;  // graphics objects made by the program
    int memoryBlocks = 0;
    int files = 0;
    int windows = 0;
    std::vector<std::string> violations;

    bool Clean() const;
    // One line of live counts, one line per violation, and last one line
    // that stays the same from run to run: "nothing left behind" when
    // Clean(), else "something was left behind or a rule was broken".
    std::string Describe() const;
};

LeftBehind Leftovers();

// Writes Leftovers().Describe() to standard error, each line starting with
// "who: ". Returns true when the run was clean.
bool ReportLeftovers(const char* who);

}  // namespace platform

#endif
