// The program's executable starts here.
#include "platform/kernel/startup.h"

int main(int argc, char** argv) {
    return platform::TaskStartup(argc, argv);
}
