// Starts the kernel afresh between tests. Tests check LiveFiles() and
// LiveGlobalBlocks() before calling this, so a leak is reported there; the
// reset only makes sure one test's leak does not spill into the next.
#include "platform/kernel/folder_index.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/profile_write_failure.h"
#include "platform/test_support.h"
#include "platform/kernel/launch_options.h"

namespace platform {

void ResetProfileForTest() {
    SetWriteFailureAfter(-1);
    SetReplaceLockWaitForTest(0);
    profile::ForgetProfiles();
    ClearProfileWriteFailure();
}

void ResetKernelForTest() {
    CloseAllFiles();
    FreeAllGlobalBlocks();
    ResetProfileForTest();
    SetFolderLayers(std::nullopt);
    ForgetFolderIndexes();
    SetLaunchOptions(LaunchOptions{});
}

}  // namespace platform
