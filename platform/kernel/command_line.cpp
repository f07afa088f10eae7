// The process's arguments, kept for the backend. The tail the program reads
// its mode from ("/s", "/c", "/p 1234"...) is made of them by the launch
// options, which take their own words out.
#include "platform/kernel/startup.h"

namespace platform {

namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

}  // namespace

const std::vector<std::string>& ProgramArguments() {
    return Arguments();
}

void SetProgramArguments(int argc, char** argv) {
    Arguments().clear();
    for (int i = 0; i < argc && argv[i] != nullptr; ++i) Arguments().emplace_back(argv[i]);
}

}  // namespace platform
