// Exit codes of the test tools (the recorder and the observed saver) beyond
// the saver's own: 0 normally, 1 when another copy runs, 2 without a screen.
#ifndef TOVIK_TOOLS_EXIT_CODES_H
#define TOVIK_TOOLS_EXIT_CODES_H

namespace tool_exit {

// The tool's own command line was wrong, or a file it was told to write
// could not be made; the saver did not run.
constexpr int WrongCommandLine = 3;
// The saver ran but left objects, memory blocks, files or windows behind,
// or broke one of the platform's rules.
constexpr int LeftBehind = 4;

}  // namespace tool_exit

#endif
