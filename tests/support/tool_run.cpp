/*
 * Runs a command through popen and gathers its output until the pipe closes, then takes the exit
 * status.
 */
#include "support/tool_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace tovik_test {

ToolResult RunTool(const std::string& executable, const std::string& arguments) {
    const std::string command = executable + " " + arguments + " 2>&1";
    ToolResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit code, hence -1.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace tovik_test
