// tovik-observed: the saver as shipped, with the observers of the real-window
// tests and the measurements around its task start-up.
#include <windows.h>

#include "platform/kernel/startup.h"
#include "tools/observe/saver_observer.h"

int main(int argc, char** argv) {
    StartSaverObservers();
    return FinishSaverObservers(platform::TaskStartup(argc, argv, WinMain));
}
