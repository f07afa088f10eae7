// The saver's executable starts here: the platform's task start-up runs the
// program's entry.
#include <windows.h>

#include "platform/kernel/startup.h"

int main(int argc, char** argv) {
    return platform::TaskStartup(argc, argv, WinMain);
}
