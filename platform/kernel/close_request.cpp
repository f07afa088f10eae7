/*
 * Keeps one replaceable callback and asks it afresh on each query; without one, the answer is no.
 */
#include "platform/kernel/close_request.h"

namespace platform {

namespace {

bool (*closeCheck)() = nullptr;

}  // namespace

void SetCloseRequestCheck(bool (*check)()) {
    closeCheck = check;
}

bool CloseRequested() {
    return closeCheck != nullptr && closeCheck();
}

}  // namespace platform
