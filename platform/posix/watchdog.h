// The process's watchdog: ends the process when the program cannot end it
// in time itself. A display server that stops answering (stopped, or a
// socket that accepts and never speaks) holds Xlib and libxcb in a wait that
// retries on every interrupted call, so neither a close signal nor any
// deadline of the program's own can reach the thread caught there. A thread
// of the watchdog's own, which takes no signal, keeps two promises instead:
//
// - A close signal ends the process within a tenth of a second: the program
//   is given kCloseGraceMs to end the clean way, and then the watchdog ends
//   it with exit code 0, as the clean way would have, its windows left to
//   the server to drop with the connection.
// - A wait on a display server marked with an AnswerDeadline ends, when the
//   server gives no answer within its limit, with exit code 2 and a line
//   that names the display and what it did not answer.
//
// The single-copy lock is an flock, released by the kernel as the process
// ends however it ends, so a new copy starts at once afterwards.
#ifndef TOVIK_PLATFORM_POSIX_WATCHDOG_H
#define TOVIK_PLATFORM_POSIX_WATCHDOG_H

#include <cstdint>
#include <string>
#include <string_view>

namespace posix {

// How long the program has to end by itself after a close signal.
constexpr int kCloseGraceMs = 50;
// How long a display server may take to answer while the program starts.
constexpr int kServerAnswerLimitMs = 5000;

// Starts the watchdog's thread, once.
void StartWatchdog();
// A close signal came: the process ends within kCloseGraceMs from now.
// Safe in a signal handler.
void CloseSignalCame();

// Writes `line` to standard error and ends the process at once with `code`,
// running no exit handlers (they would wait on a server that is gone or
// stuck). Safe in a signal handler and on any thread.
[[noreturn]] void EndProcessNow(int code, std::string_view line);
// Ends the process as a close signal that the program had no time to act on
// ends it: at once, with exit code 0. For waits of the start, before
// anything is shown, when a close signal is pending.
[[noreturn]] void EndForCloseSignal();

// While one exists, the calling thread waits on a display server in calls
// that nothing interrupts. If it still exists `limitMs` after it was made,
// the watchdog writes "tovik: " and `reason` as a line to standard error and
// ends the process with exit code 2. Nested ones: the innermost counts until
// it goes.
class AnswerDeadline {
public:
    explicit AnswerDeadline(std::string_view reason, int limitMs = kServerAnswerLimitMs);
    ~AnswerDeadline();
    AnswerDeadline(const AnswerDeadline&) = delete;
    AnswerDeadline& operator=(const AnswerDeadline&) = delete;

private:
    std::string line_;
    std::uint64_t deadlineMicros_ = 0;
    AnswerDeadline* outer_ = nullptr;
};

// The reason given when `display` (as "the X display \":0\"") gave no
// answer in time: "the X display \":0\" did not answer within 5 seconds
// (DOING)".
std::string NoAnswerReason(std::string_view display, std::string_view doing,
                           int limitMs = kServerAnswerLimitMs);

}  // namespace posix

#endif
