// The ground floor of the platform: the record of uses of the API that a
// strict debugging build of the platform would refuse (a stale handle,
// deleting a selected object, freeing a locked block...). Every part may
// record into it; it depends on nothing of the platform.
#ifndef TOVIK_PLATFORM_VIOLATIONS_H
#define TOVIK_PLATFORM_VIOLATIONS_H

#include <string>
#include <vector>

namespace platform {

// Each record names the function and what was wrong.
void RecordViolation(const std::string& what);
std::vector<std::string> Violations();
void ClearViolations();

}  // namespace platform

#endif
