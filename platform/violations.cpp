/*
 * Appends violations to one process-wide list in call order, duplicates included; readers get a
 * copy, which later clearing leaves intact.
 */
#include "platform/violations.h"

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

}  // namespace platform
