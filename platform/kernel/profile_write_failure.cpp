/*
 * First() hands out a reference to one function-local static, made on first use, so noting,
 * reading and clearing act on the same slot.
 */
#include "platform/kernel/profile_write_failure.h"

namespace platform {

namespace {

std::optional<ProfileWriteFailure>& First() {
    static std::optional<ProfileWriteFailure> first;
    return first;
}

}  // namespace

void NoteProfileWriteFailure(const std::string& file, const std::string& reason) {
    if (!First()) First() = ProfileWriteFailure{file, reason};
}

std::optional<ProfileWriteFailure> FirstProfileWriteFailure() {
    return First();
}

void ClearProfileWriteFailure() {
    First().reset();
}

}  // namespace platform
