// The process's arguments: kept for the backend, and joined into the tail
// that the program reads its mode from ("/s", "/c", "/p 1234"...).
#include "platform/kernel/startup.h"

namespace platform {

namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

}  // namespace

std::string CommandTail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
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
