/*
 * Keeps one process-wide list of violations and joins it with the live counts of the graphics,
 * kernel and user parts into one verdict on a run. ResetPlatformForTest comes before a run and
 * ReportLiveObjects after it; the report leaves the list as it was.
 */
#include "platform/debug.h"

#include <cstdio>

namespace platform {

namespace {
std::vector<std::string>& ViolationList() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void RecordViolation(const std::string& what) {
    ViolationList().push_back(what);
}

std::vector<std::string> Violations() {
    return ViolationList();
}

void ClearViolations() {
    ViolationList().clear();
}

bool ReportLiveObjects(const char* who) {
    ObjectCounts live = LiveObjects();
    std::fprintf(stderr,
                 "%s: live objects: %d bitmaps, %d palettes, %d brushes, %d memory contexts, %d "
                 "window contexts, %d memory blocks, %d files, %d windows\n",
                 who, live.bitmaps, live.palettes, live.brushes, live.memoryDCs, live.windowDCs,
                 LiveGlobalBlocks(), LiveFiles(), LiveWindows());
    for (const auto& v : ViolationList())
        std::fprintf(stderr, "%s: violation: %s\n", who, v.c_str());
    return live == ObjectCounts{} && LiveGlobalBlocks() == 0 && LiveFiles() == 0 &&
           LiveWindows() == 0 && ViolationList().empty();
}

void ResetPlatformForTest() {
    ResetUserForTest();
    ResetGdiForTest();
    ResetKernelForTest();
    // Cleared last, so that a violation recorded during the resets above would not count against
    // the next run.
    ClearViolations();
}

}  // namespace platform
