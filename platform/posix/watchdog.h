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
// Marking a wait costs no system call once the saver runs: the watchdog is
// woken only for a deadline earlier than the time it looks next anyway, and
// a wait made again and again (each frame's present) has its line made
// once (RecurringWait). In the steady run it looks about once a limit.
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
// How long it may take to answer while the saver runs (a present, a look
// at the monitors or the pointer). Longer than the start's: a server that
// was answering may be held up for a while and come back, and ending the
// saver then would only leave the daemon's black screen. A graphics card
// that hangs under the X server is given up and reset by the kernel after
// about 10 s (amdgpu's default), a server swapped out while the machine
// stood idle pages back in, a window manager grabs the server: 15 s lets
// those pass, and still frees the screen and the single-copy lock of a
// server that is gone for good.
constexpr int kRunningAnswerLimitMs = 15000;

// Sets how long the program has to end by itself after a close signal, in
// place of kCloseGraceMs. The shipped saver never calls it: the tests'
// observed saver does, as its report of what a run left behind is made only
// on the clean way, which a shared, loaded test machine may make slower.
void SetCloseGraceMs(int graceMs);

// Starts the watchdog's thread, once.
void StartWatchdog();
// A close signal came: the process ends within kCloseGraceMs (or the grace
// set) from now.
// Safe in a signal handler.
void CloseSignalCame();

// Writes `line` to standard error and ends the process at once with `code`,
// running no exit handlers (they would wait on a server that is gone or
// stuck). Safe in a signal handler and on any thread.
[[noreturn]] void EndProcessNow(int code, std::string_view line);
// The exit code of a run whose screen cannot be used.
constexpr int kScreenUnusableExit = 2;
// The one end of a run whose screen can no longer be used: "tovik: " and
// `reason` on standard error, and exit code 2, as EndProcessNow ends it.
[[noreturn]] void EndForUnusableScreen(std::string_view reason);
// Ends the process as a close signal that the program had no time to act on
// ends it: at once, with exit code 0. For waits of the start, before
// anything is shown, when a close signal is pending.
[[noreturn]] void EndForCloseSignal();

// A wait on a display server that the program makes again and again, as
// each frame's present: its limit, and its line made once, so that marking
// each wait (AnswerDeadline) allocates nothing. An empty one marks nothing
// (a display whose waits are not bounded here).
class RecurringWait {
public:
    RecurringWait() = default;
    RecurringWait(std::string_view reason, int limitMs);
    bool Empty() const { return line_.empty(); }

private:
    friend class AnswerDeadline;
    std::string line_;
    int limitMs_ = 0;
};

// While one exists, the calling thread waits on a display server in calls
// that nothing interrupts. If it still exists `limitMs` after it was made,
// the watchdog writes "tovik: " and `reason` as a line to standard error and
// ends the process with exit code 2. Nested ones, on one thread: the
// innermost counts until it goes (one that goes before an inner one leaves
// that one counting).
class AnswerDeadline {
public:
    explicit AnswerDeadline(std::string_view reason, int limitMs = kServerAnswerLimitMs);
    // A wait of `wait`'s, which outlives this deadline.
    explicit AnswerDeadline(const RecurringWait& wait);
    ~AnswerDeadline();
    AnswerDeadline(const AnswerDeadline&) = delete;
    AnswerDeadline& operator=(const AnswerDeadline&) = delete;

private:
    void Mark(int limitMs);

    std::string ownLine_;
    const std::string* line_ = nullptr;
    std::uint64_t deadlineMicros_ = 0;  // 0: marks nothing
    AnswerDeadline* outer_ = nullptr;
};

// The reason given when `display` (as "the X display \":0\"") gave no
// answer in time: "the X display \":0\" did not answer within 5 seconds
// (DOING)".
std::string NoAnswerReason(std::string_view display, std::string_view doing,
                           int limitMs = kServerAnswerLimitMs);

}  // namespace posix

#endif
