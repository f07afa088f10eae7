// How the C heap treats the large blocks of frame loads (heap_policy.cpp).
#ifndef TOVIK_PLATFORM_KERNEL_HEAP_POLICY_H
#define TOVIK_PLATFORM_KERNEL_HEAP_POLICY_H

namespace platform {

// Sets it; the global heap does, once, when it is first used.
void SetHeapPolicy();

}  // namespace platform

#endif
