// The task start-up, linked into the program's executable only: it calls the
// program's WinMain.
#include "platform/kernel/startup.h"

#include <windows.h>

#include "platform/backend/backend.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/instance_lock.h"

namespace platform {

namespace {

// The handles WinMain receives. The program only compares them with NULL, so
// each is the address of an object of its own: fixed, non-null and never
// mistaken for anything else.
HINSTANCE__ thisTask{};
HINSTANCE__ otherTask{};

}  // namespace

int TaskStartup(int argc, char** argv) {
    SetProgramArguments(argc, argv);
    SetFolderLayers(StandardFolderLayers(TheBackend().ModulePath()));
    std::string tail = CommandTail(argc, argv);
    // A lock that cannot be had at all says nothing about other copies: the
    // program runs as the only one.
    HINSTANCE previous = TakeInstanceLock() == InstanceLock::HeldElsewhere ? &otherTask : nullptr;
    return WinMain(&thisTask, previous, tail.data(), 1);
}

}  // namespace platform
