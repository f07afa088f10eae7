/*
 * Shows a message box by running zenity or kdialog as a child process and turning its result into
 * a button's answer. AskWithDialogProgram finds the program, builds its arguments, runs it to its
 * end and reads the answer from kdialog's exit status or zenity's output. An empty result means
 * that no button was named, which leaves the caller free to ask in another way.
 */
#include "platform/posix/dialog_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix/signals.h"

namespace posix {

namespace {

// The most of a dialog program's output that is read: a button's label.
constexpr size_t kLongestOutput = 256;

std::string_view BaseName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsKdialog(std::string_view program) {
    return BaseName(program) == "kdialog";
}

std::string_view TrimLine(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

// Runs the argument vector with its output in `output`; the exit status, or
// -1 when it could not run or was killed.
int Run(const std::vector<std::string>& arguments, std::string& output) {
    // The pointers borrow the strings of `arguments`, which outlive the call. The vector is filled
    // before the fork, so the child allocates nothing before execv.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the dialog program; the copy that dup2 makes as
    // its standard output stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    pid_t child;
    {
        // The child is a dialog's: a close signal ends it (signals.h).
        DialogInProgress dialog;
        // The guard above must exist before this fork: the fork handler in signals.cpp registers a
        // child for killing only while a dialog is in progress.
        child = fork();
        if (child == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execv(argv[0], argv.data());
            // _exit leaves the parent's exit handlers and buffered output, copied by the fork,
            // alone.
            _exit(127);
        }
        // While the parent held this write end open, read would never report the end of the
        // output.
        close(pipeEnds[1]);
        if (child > 0) {
            char buffer[128];
            for (;;) {
                ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                // Output past the limit is still read but dropped, so that a talkative child does
                // not block on a full pipe. The limit is tested before appending, so up to 383
                // bytes can be kept.
                if (output.size() < kLongestOutput) output.append(buffer, static_cast<size_t>(n));
            }
        }
        close(pipeEnds[0]);
        if (child < 0) return -1;
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
}

}  // namespace

bool WaylandDisplayReachable(const std::string& waylandDisplay) {
    if (waylandDisplay.empty()) return false;
    std::string path = waylandDisplay;
    // "wayland-0" with a runtime folder of "/run/user/1000" becomes "/run/user/1000/wayland-0".
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    // A path as long as sun_path would leave no room for the terminating zero copied below.
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int result;
    do {
        result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    close(fd);
    return result == 0;
}

std::string FindDialogProgram() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    // The program is the outer loop, so a zenity in the last folder of PATH wins over a kdialog in
    // the first.
    for (const char* program : {"zenity", "kdialog"}) {
        std::string_view folders = path;
        while (true) {
            size_t colon = folders.find(':');
            std::string_view folder = folders.substr(0, colon);
            // An empty or relative entry would run a program of the current
            // folder's: only absolute folders count.
            if (!folder.empty() && folder.front() == '/') {
                std::string candidate = std::string(folder) + "/" + program;
                struct stat info;
                // A folder can pass the X_OK test too, hence the check for a regular file.
                if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                    access(candidate.c_str(), X_OK) == 0)
                    return candidate;
            }
            if (colon == std::string_view::npos) break;
            folders.remove_prefix(colon + 1);
        }
    }
    return {};
}

std::vector<std::string> DialogArguments(const std::string& program, const std::string& text,
                                         const std::string& caption,
                                         const platform::BoxButtons& buttons) {
    std::vector<std::string> arguments{program, "--title", caption};
    if (IsKdialog(program)) {
        // kdialog answers by its exit status: 0 the first button, 1 the
        // second, 2 the third.
        size_t count = buttons.buttons.size();
        arguments.push_back(count == 1 ? "--msgbox" : count == 2 ? "--yesno" : "--yesnocancel");
        arguments.push_back(text);
        if (count >= 2) {
            arguments.insert(arguments.end(), {"--yes-label", buttons.buttons[0].label,
                                               "--no-label", buttons.buttons[1].label});
        }
        return arguments;
    }
    // zenity prints the label of the button pressed. --no-markup: the text is
    // shown as it is, whatever it holds.
    arguments.insert(arguments.end(),
                     {"--question", "--switch", "--no-wrap", "--no-markup", "--text", text});
    // --switch removes zenity's own buttons, so these labels are the ones it can print.
    for (const platform::BoxButton& button : buttons.buttons)
        arguments.insert(arguments.end(), {"--extra-button", button.label});
    return arguments;
}

std::optional<int> DialogAnswer(std::string_view program, std::string_view output, int exitStatus,
                                const platform::BoxButtons& buttons) {
    if (IsKdialog(program)) {
        // The sign is tested before the cast, which would turn Run's -1 into a huge index. With
        // two buttons, status 1 gives the second one's answer, while 127 from a failed execv gives
        // none.
        if (exitStatus < 0 || static_cast<size_t>(exitStatus) >= buttons.buttons.size())
            return std::nullopt;
        return buttons.buttons[static_cast<size_t>(exitStatus)].answer;
    }
    // zenity ends the label with a newline: "Yes\n" has to become "Yes" to match. The exit status
    // plays no part here.
    std::string_view label = TrimLine(output);
    for (const platform::BoxButton& button : buttons.buttons)
        if (label == button.label) return button.answer;
    return std::nullopt;
}

std::optional<int> AskWithDialogProgram(const std::string& text, const std::string& caption,
                                        const platform::BoxButtons& buttons) {
    std::string program = FindDialogProgram();
    if (program.empty()) return std::nullopt;
    std::string output;
    int status = Run(DialogArguments(program, text, caption, buttons), output);
    // A close signal outranks whatever the box returned, even a button pressed just before it.
    if (CloseSignalPending()) return std::nullopt;
    return DialogAnswer(program, output, status, buttons);
}

}  // namespace posix
