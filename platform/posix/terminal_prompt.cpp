/*
 * Puts a message box's text and buttons on a terminal and turns a typed line into the chosen
 * button's answer. AskOnTerminal opens a Terminal for the length of one box, writes the caption
 * and text, then repeats question and reading until ParseTerminalAnswer finds a button. A failed
 * write, the end of input or a pending close signal ends the exchange with no answer, so the
 * caller must handle an empty result.
 */
#include "platform/posix/terminal_prompt.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/kernel/ascii_case.h"
#include "platform/posix/signals.h"

namespace posix {

namespace {

// Lines longer than this are no answer; the rest of such a line is dropped.
constexpr size_t kLongestLine = 256;
// How often a wait for the user looks for a close signal.
constexpr int kSignalCheckMs = 200;

// The terminal's two ends; closes /dev/tty when it opened it.
class Terminal {
public:
    Terminal() {
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
            in_ = STDIN_FILENO;
            out_ = STDOUT_FILENO;
            return;
        }
        // If the open fails, both ends become -1 and Usable() is false. owned_ is set only here,
        // so the destructor never closes standard input or output.
        owned_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        in_ = out_ = owned_;
    }
    ~Terminal() {
        if (owned_ >= 0) close(owned_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool Usable() const { return in_ >= 0; }

    bool Write(std::string_view text) const {
        while (!text.empty()) {
            ssize_t n = write(out_, text.data(), text.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            // A write may take only part of the text; the loop goes on with the rest.
            text.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    // One line without its end; nothing at the end of input, on an error or
    // after a close signal.
    std::optional<std::string> ReadLine() const {
        std::string line;
        bool tooLong = false;
        for (;;) {
            if (CloseSignalPending()) return std::nullopt;
            pollfd ready{in_, POLLIN, 0};
            int polled = poll(&ready, 1, kSignalCheckMs);
            if (polled < 0 && errno != EINTR) return std::nullopt;
            // A timeout or an interrupted poll goes back to the close signal check, so a silent
            // user delays that by about 200 ms at most.
            if (polled <= 0) continue;
            char c = 0;
            // Reading one byte at a time takes nothing past the newline, which leaves later input
            // for the next reader.
            ssize_t n = read(in_, &c, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) return std::nullopt;
            // The end of input after some text still answers with that text.
            if (n == 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
            // An overlong line comes back as a lone newline, which Trim empties, so the question
            // is asked again.
            if (c == '\n') return tooLong ? std::string("\n") : line;
            if (line.size() < kLongestLine) {
                line += c;
            } else {
                tooLong = true;
            }
        }
    }

private:
    int in_ = -1;
    int out_ = -1;
    int owned_ = -1;
};

std::string_view Trim(std::string_view text) {
    // isspace is undefined for negative values, hence the cast for bytes above 127.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Labels Yes, No, Cancel with words yes, no, cancel give "Yes, No or Cancel? [y/n/c] ". Each word
// must be non-empty.
std::string Question(const platform::BoxButtons& buttons) {
    std::string names, letters;
    for (size_t i = 0; i < buttons.buttons.size(); ++i) {
        const platform::BoxButton& button = buttons.buttons[i];
        if (i > 0) {
            names += i + 1 == buttons.buttons.size() ? " or " : ", ";
            letters += '/';
        }
        names += button.label;
        letters += button.word[0];
    }
    return names + "? [" + letters + "] ";
}

}  // namespace

std::optional<int> ParseTerminalAnswer(std::string_view line, const platform::BoxButtons& buttons) {
    line = Trim(line);
    if (line.empty()) return std::nullopt;
    const std::string lower = platform::LowerAscii(line);
    for (const platform::BoxButton& button : buttons.buttons) {
        std::string_view word = button.word;
        // Only the typed line is lowered, so words must be lower case to match. If two buttons
        // share a first letter, the earlier one wins.
        if (lower == word || (lower.size() == 1 && lower[0] == word[0])) return button.answer;
    }
    return std::nullopt;
}

std::optional<int> AskOnTerminal(const std::string& text, const std::string& caption,
                                 const platform::BoxButtons& buttons) {
    Terminal terminal;
    if (!terminal.Usable()) return std::nullopt;
    if (!terminal.Write("\n" + caption + "\n" + text + "\n")) return std::nullopt;
    if (buttons.buttons.size() == 1) {
        if (!terminal.Write("Press Enter to continue. ")) return std::nullopt;
        // Whatever line is typed counts, even an empty one.
        if (!terminal.ReadLine()) return std::nullopt;
        return buttons.buttons.front().answer;
    }
    std::string question = Question(buttons);
    for (;;) {
        if (!terminal.Write(question)) return std::nullopt;
        std::optional<std::string> line = terminal.ReadLine();
        if (!line) {
            // Ends the unanswered question's line, so later output starts on a fresh one.
            terminal.Write("\n");
            return std::nullopt;
        }
        if (std::optional<int> answer = ParseTerminalAnswer(*line, buttons)) return answer;
    }
}

}  // namespace posix
