// A message box shown by the desktop's own dialog program (zenity on GNOME
// and its kin, kdialog on KDE), where there is a display that no X11 box can
// reach: a Wayland session without Xwayland.
#ifndef TOVIK_PLATFORM_POSIX_DIALOG_PROGRAM_H
#define TOVIK_PLATFORM_POSIX_DIALOG_PROGRAM_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/message_box_buttons.h"

namespace posix {

// Whether `waylandDisplay` (WAYLAND_DISPLAY as the launch found it) names a
// compositor's socket that accepts a connection (a name without "/" is in
// XDG_RUNTIME_DIR).
bool WaylandDisplayReachable(const std::string& waylandDisplay);

// The first of zenity and kdialog found on PATH, as a path; empty when
// neither is.
std::string FindDialogProgram();

// The argument vector that asks `program` (a path whose file name is zenity
// or kdialog) the question.
std::vector<std::string> DialogArguments(const std::string& program, const std::string& text,
                                         const std::string& caption,
                                         const platform::BoxButtons& buttons);

// The button that the program's output and exit status name; nothing when
// they name none (the program could not open its window, or the box was
// closed without an answer).
std::optional<int> DialogAnswer(std::string_view program, std::string_view output, int exitStatus,
                                const platform::BoxButtons& buttons);

// Runs the program (no shell: the text reaches it as one argument) and
// returns the button pressed. Nothing when no dialog program is installed,
// when it could not show the box, or when a close signal ended it.
std::optional<int> AskWithDialogProgram(const std::string& text, const std::string& caption,
                                        const platform::BoxButtons& buttons);

}  // namespace posix

#endif
