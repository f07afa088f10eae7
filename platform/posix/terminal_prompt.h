// A message box with no display: the question on the terminal the program
// runs in.
#ifndef TOVIK_PLATFORM_POSIX_TERMINAL_PROMPT_H
#define TOVIK_PLATFORM_POSIX_TERMINAL_PROMPT_H

#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/message_box_buttons.h"

namespace posix {

// Prints the caption and the text and reads the answer: the first letter or
// the whole name of a button ("y", "yes", "n", "c"...; any case), asking again
// after anything else; a box with only OK waits for Enter. Uses standard
// input and output when both are the terminal, otherwise /dev/tty. Nothing
// when there is no terminal, or when it ends (end of file, a close signal)
// before an answer.
std::optional<int> AskOnTerminal(const std::string& text, const std::string& caption,
                                 const platform::BoxButtons& buttons);

// The button a typed line names, if any.
std::optional<int> ParseTerminalAnswer(std::string_view line, const platform::BoxButtons& buttons);

}  // namespace posix

#endif
