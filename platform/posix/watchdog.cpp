#include "platform/posix/watchdog.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "platform/posix/clock.h"

namespace posix {

namespace {

// Written to by the close-signal handler and by each AnswerDeadline, so that
// the watchdog looks again at once.
int wakePipe[2] = {-1, -1};
// Set by a signal handler, read by the watchdog's thread: lock-free.
std::atomic<bool> closeSignalCame{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<int> closeGraceMs{kCloseGraceMs};

// The innermost AnswerDeadline and its line, which the watchdog reads, and
// when the watchdog looks at them next without being woken. The lock is
// held for a few stores at a time, by the watchdog once each time it
// looks: taking it costs no system call but in that rare meeting.
pthread_mutex_t deadlineLock = PTHREAD_MUTEX_INITIALIZER;
AnswerDeadline* innermost = nullptr;
uint64_t answerBy = 0;  // 0: no wait on a server is marked
const std::string* answerLine = nullptr;
constexpr uint64_t kNever = UINT64_MAX;
uint64_t looksAt = kNever;
// The limit of the last wait marked. With none marked the watchdog looks
// again that long after: a wait of the same limit marked meanwhile ends no
// sooner, so the waits of a running saver, one a frame, need not wake it.
uint64_t lastLimitMicros = 0;

void Wake() {
    if (wakePipe[1] < 0) return;
    const char byte = 0;
    // A full pipe already wakes the watchdog.
    if (::write(wakePipe[1], &byte, 1) < 0) {
    }
}

void Drain() {
    char bytes[64];
    while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

void* Watch(void*) {
    uint64_t closeBy = 0;
    for (;;) {
        uint64_t now = MonotonicMicros();
        if (closeSignalCame.load() && closeBy == 0)
            closeBy = now + static_cast<uint64_t>(closeGraceMs.load()) * 1000u;
        int timeout = -1;
        if (closeBy != 0) {
            if (now >= closeBy) EndForCloseSignal();
            timeout = MillisecondsUntil(closeBy, now);
        }
        pthread_mutex_lock(&deadlineLock);
        uint64_t next = kNever;
        if (answerBy != 0) {
            // The line is the deadline's, alive while the lock is held.
            if (now >= answerBy) EndProcessNow(kScreenUnusableExit, *answerLine);
            next = answerBy;
        } else if (lastLimitMicros != 0) {
            next = now + lastLimitMicros;
        }
        looksAt = closeBy != 0 ? std::min(next, closeBy) : next;
        pthread_mutex_unlock(&deadlineLock);
        if (next != kNever) {
            int left = MillisecondsUntil(next, now);
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        pollfd wake{wakePipe[0], POLLIN, 0};
        if (::poll(&wake, 1, timeout) > 0) Drain();
    }
}

// Marks the wait that counts now, ending by `by` (0: none) with `line`,
// with the lock held. True when the watchdog must be woken, as it would
// look too late otherwise.
bool MarkLocked(uint64_t by, const std::string* line) {
    answerBy = by;
    answerLine = line;
    return by != 0 && by < looksAt;
}

}  // namespace

void SetCloseGraceMs(int graceMs) {
    closeGraceMs.store(graceMs > 0 ? graceMs : kCloseGraceMs);
}

void StartWatchdog() {
    static const bool started = [] {
        if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
        // The thread takes no signal: every signal goes to the program's
        // own threads, and a close signal's handler runs there.
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        pthread_t thread;
        bool made = pthread_create(&thread, nullptr, Watch, nullptr) == 0;
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (made) pthread_detach(thread);
        return made;
    }();
    (void)started;
}

void CloseSignalCame() {
    closeSignalCame.store(true);
    Wake();
}

void EndProcessNow(int code, std::string_view line) {
    size_t written = 0;
    while (written < line.size()) {
        ssize_t result = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) break;
        written += static_cast<size_t>(result);
    }
    ::_exit(code);
}

void EndForUnusableScreen(std::string_view reason) {
    EndProcessNow(kScreenUnusableExit, "tovik: " + std::string(reason) + "\n");
}

void EndForCloseSignal() {
    ::_exit(0);
}

RecurringWait::RecurringWait(std::string_view reason, int limitMs)
    : line_("tovik: " + std::string(reason) + "\n"), limitMs_(limitMs) {}

AnswerDeadline::AnswerDeadline(std::string_view reason, int limitMs)
    : ownLine_("tovik: " + std::string(reason) + "\n"), line_(&ownLine_) {
    Mark(limitMs);
}

AnswerDeadline::AnswerDeadline(const RecurringWait& wait) {
    if (wait.Empty()) return;
    line_ = &wait.line_;
    Mark(wait.limitMs_);
}

void AnswerDeadline::Mark(int limitMs) {
    StartWatchdog();
    // At least a microsecond: 0 is no deadline.
    const uint64_t limitMicros =
        std::max<uint64_t>(static_cast<uint64_t>(std::max(limitMs, 0)) * 1000u, 1);
    deadlineMicros_ = MonotonicMicros() + limitMicros;
    pthread_mutex_lock(&deadlineLock);
    outer_ = innermost;
    innermost = this;
    lastLimitMicros = limitMicros;
    const bool early = MarkLocked(deadlineMicros_, line_);
    pthread_mutex_unlock(&deadlineLock);
    if (early) Wake();
}

AnswerDeadline::~AnswerDeadline() {
    if (deadlineMicros_ == 0) return;
    bool early = false;
    pthread_mutex_lock(&deadlineLock);
    if (innermost == this) {
        innermost = outer_;
        early = outer_ != nullptr ? MarkLocked(outer_->deadlineMicros_, outer_->line_)
                                  : MarkLocked(0, nullptr);
    } else {
        // Gone before one made after it (a deadline kept from call to
        // call): that one counts on, over this one's outer.
        for (AnswerDeadline* inner = innermost; inner != nullptr; inner = inner->outer_) {
            if (inner->outer_ != this) continue;
            inner->outer_ = outer_;
            break;
        }
    }
    pthread_mutex_unlock(&deadlineLock);
    if (early) Wake();
}

std::string NoAnswerReason(std::string_view display, std::string_view doing, int limitMs) {
    std::string limit = limitMs % 1000 == 0 ? std::to_string(limitMs / 1000) + " seconds"
                                            : std::to_string(limitMs) + " ms";
    return std::string(display) + " did not answer within " + limit + " (" + std::string(doing) +
           ")";
}

}  // namespace posix
