// The program's executable starts here.
#include "platform/kernel/startup.h"
#include "tools/observe/saver_observer.h"

int main(int argc, char** argv) {
    StartSaverObservers();
    return FinishSaverObservers(platform::TaskStartup(argc, argv));
}
