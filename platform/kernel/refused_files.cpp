#include "platform/kernel/refused_files.h"

#include <cstdio>
#include <map>

namespace platform {

namespace {

// A hostile pack may name any number of files: past this many, refusals are
// no longer recorded one by one, and a last line says so.
constexpr size_t kMostRecorded = 256;

struct Refusals {
    std::map<std::string, std::string> reasons;  // by host path
    bool saying = false;
    bool overflowed = false;
};

Refusals& State() {
    static Refusals refusals;
    return refusals;
}

}  // namespace

void NoteRefusedFile(const std::string& hostPath, const std::string& reason) {
    Refusals& state = State();
    if (state.reasons.count(hostPath) != 0) return;
    if (state.reasons.size() >= kMostRecorded) {
        if (state.saying && !state.overflowed)
            std::fprintf(stderr, "tovik: more files refused; the rest are not named\n");
        state.overflowed = true;
        return;
    }
    state.reasons.emplace(hostPath, reason);
    if (state.saying) std::fprintf(stderr, "tovik: %s: %s\n", hostPath.c_str(), reason.c_str());
}

std::optional<std::string> RefusalOf(const std::string& hostPath) {
    const auto found = State().reasons.find(hostPath);
    if (found == State().reasons.end()) return std::nullopt;
    return found->second;
}

void SayRefusedFiles(bool on) {
    State().saying = on;
}

void ForgetRefusedFiles() {
    State().reasons.clear();
    State().overflowed = false;
}

}  // namespace platform
