// A tool's command line as UTF-8 on every host: Windows hands main() its
// arguments in the ANSI code page, which holds few of the characters a
// folder's name may have, and keeps them whole in its wide command line.
#ifndef TOVIK_TOOLS_LAYERS_UTF8_ARGUMENTS_H
#define TOVIK_TOOLS_LAYERS_UTF8_ARGUMENTS_H

#include <string>
#include <vector>

namespace toollayers {

class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int Count() const { return static_cast<int>(texts_.size()); }
    // argv's form, valid while this object lives.
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

}  // namespace toollayers

#endif
