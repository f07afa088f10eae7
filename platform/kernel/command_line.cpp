// The process's arguments: kept for the backend, and joined into the tail
// that the program reads its mode from ("/s", "/c", "/p 1234"...).
#include "platform/kernel/startup.h"

#include <string_view>

namespace platform {

namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

}  // namespace

std::string CommandTail(int argc, char** argv) {
    std::string tail;
    bool first = true;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        std::string_view word = argv[i];
        // The words by which a screen-saver daemon hands the display its own
        // window belong to the display, not to the program's /s and /c walk.
        if (word == "--root" || word.rfind("--window-id=", 0) == 0) continue;
        if (word == "--window-id") {
            if (i + 1 < argc && argv[i + 1] != nullptr) ++i;
            continue;
        }
        if (!first) tail += ' ';
        first = false;
        tail += word;
    }
    return tail;
}

const std::vector<std::string>& ProgramArguments() {
    return Arguments();
}

void SetProgramArguments(int argc, char** argv) {
    Arguments().clear();
    for (int i = 0; i < argc && argv[i] != nullptr; ++i) Arguments().emplace_back(argv[i]);
}

}  // namespace platform
