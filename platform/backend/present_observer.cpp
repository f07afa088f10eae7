/*
 * Keeps one process-wide observer, which OnFramePresented replaces and FramePresented calls; while
 * it is empty, FramePresented does nothing.
 */
#include "platform/backend/backend.h"

namespace platform {

namespace {
std::function<void()>& Observer() {
    static std::function<void()> observer;
    return observer;
}
}  // namespace

void OnFramePresented(std::function<void()> observer) {
    Observer() = std::move(observer);
}

void FramePresented() {
    if (Observer()) Observer()();
}

}  // namespace platform
