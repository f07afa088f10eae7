/*
 * Builds one shell command line, runs it through popen and reads the pipe to its end before taking
 * the exit status.
 */
#include "support/tool_run.h"

#include <sys/wait.h>

#include <cstdio>

#include "tools/shell_word.h"

namespace tovik_test {

std::string Quoted(const std::string& path) {
    return tools::ShellWord(path);
}

ToolResult RunTool(const std::string& executable, const std::string& arguments,
                   const std::string& configHome) {
    const std::string environment =
        configHome.empty() ? "" : "XDG_CONFIG_HOME=" + Quoted(configHome) + " ";
    const std::string command = environment + Quoted(executable) + " " + arguments + " 2>&1";
    ToolResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit; for a signal, or for pclose failing
    // with -1, the code is -1.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace tovik_test
