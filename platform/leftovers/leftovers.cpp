/*
 * Gathers live counts and recorded violations into one LeftBehind, from which both the verdict and
 * the text are derived. ReportLeftovers takes that snapshot once, so the lines it prints and the
 * result it returns agree.
 */
#include "platform/leftovers/leftovers.h"

#include <cstdio>
#include <sstream>

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "platform/violations.h"

namespace platform {

bool LeftBehind::Clean() const {
    // One violation is enough to fail a run, even when nothing is still alive.
    return objects == ObjectCounts{} && memoryBlocks == 0 && files == 0 && windows == 0 &&
           violations.empty();
}

std::string LeftBehind::Describe() const {
    std::ostringstream text;
    text << "live objects: " << objects.bitmaps << " bitmaps, " << objects.palettes << " palettes, "
         << objects.brushes << " brushes, " << objects.memoryDCs << " memory contexts, "
         << objects.windowDCs << " window contexts, " << memoryBlocks << " memory blocks, " << files
         << " files, " << windows << " windows\n";
    for (const auto& v : violations) text << "violation: " << v << '\n';
    text << (Clean() ? "nothing left behind" : "something was left behind or a rule was broken")
         << '\n';
    return text.str();
}

LeftBehind Leftovers() {
    LeftBehind left;
    left.objects = LiveObjects();
    left.memoryBlocks = LiveGlobalBlocks();
    left.files = LiveFiles();
    left.windows = LiveWindows();
    left.violations = Violations();
    return left;
}

bool ReportLeftovers(const char* who) {
    const LeftBehind left = Leftovers();
    // The text is split at its newlines so that each line gets the prefix, including each part of
    // a violation that itself holds a newline.
    std::istringstream lines(left.Describe());
    for (std::string line; std::getline(lines, line);)
        std::fprintf(stderr, "%s: %s\n", who, line.c_str());
    return left.Clean();
}

}  // namespace platform
