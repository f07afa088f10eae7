// Runs one of the project's command-line tools as a user would, capturing
// what it prints and its exit code.
#ifndef TOVIK_TESTS_SUPPORT_TOOL_RUN_H
#define TOVIK_TESTS_SUPPORT_TOOL_RUN_H

#include <string>

namespace tovik_test {

struct ToolResult {
    int code = -1;       // the exit code; -1 when it did not exit normally
    std::string output;  // standard output and error
};

// Runs "executable arguments" through the shell, with XDG_CONFIG_HOME set
// to configHome when it is given. The executable and configHome are paths
// (quoted here: the build may lie in a folder with spaces); arguments are
// shell words as they stand, so a path in them goes through Quoted.
ToolResult RunTool(const std::string& executable, const std::string& arguments,
                   const std::string& configHome = {});

// PATH as one shell word.
std::string Quoted(const std::string& path);

}  // namespace tovik_test

#endif
