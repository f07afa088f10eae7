// The two instance handles of the task start-up.
#include "platform/kernel/startup.h"

namespace platform {

namespace {
HINSTANCE__ thisTask{};
HINSTANCE__ otherTask{};
}  // namespace

HINSTANCE ThisTask() {
    return &thisTask;
}

HINSTANCE OtherTask() {
    return &otherTask;
}

}  // namespace platform
