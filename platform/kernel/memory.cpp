// Global memory. Both GMEM_FIXED and GMEM_MOVEABLE give a handle that
// GlobalLock turns into a pointer; blocks never move, so a pointer stays good
// until the block is freed. Handles come from a counter and are never reused
// within a run: a stale handle can then never name someone else's block.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "platform/violations.h"
#include "platform/kernel/heap_policy.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/test_support.h"

namespace platform {

namespace {

// No single request above this reaches the allocator: sizes this large come
// from corrupt data, and the sanitizers abort on them instead of failing.
constexpr size_t kLargestBlock = size_t{1} << 30;

struct Block {
    std::unique_ptr<std::byte[]> bytes;  // null for a block of no bytes
    size_t size = 0;
    unsigned long locks = 0;
};

struct Heap {
    Heap() { SetHeapPolicy(); }
    std::map<uintptr_t, Block> byHandle;
    // Start address of each block of one byte or more to its handle: lets
    // BlockFrom find the block holding a pointer in logarithmic time.
    std::map<uintptr_t, uintptr_t> byStart;
    size_t liveBytes = 0;
    size_t limit = 0;  // 0: no limit but kLargestBlock
    uintptr_t nextHandle = 0x1000;
};

Heap& TheHeap() {
    static Heap heap;
    return heap;
}

std::string Describe(HGLOBAL handle) {
    std::ostringstream text;
    text << "handle " << handle;
    return text.str();
}

Block* Find(HGLOBAL handle, const char* function) {
    Heap& heap = TheHeap();
    auto it = heap.byHandle.find(reinterpret_cast<uintptr_t>(handle));
    if (it != heap.byHandle.end()) return &it->second;
    RecordViolation(std::string(function) + ": " + Describe(handle) + " is not a live block");
    return nullptr;
}

uintptr_t Address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

}  // namespace

std::span<const std::byte> BlockFrom(const void* p) {
    const Heap& heap = TheHeap();
    uintptr_t address = Address(p);
    auto it = heap.byStart.upper_bound(address);
    if (it == heap.byStart.begin()) return {};
    --it;
    const Block& block = heap.byHandle.at(it->second);
    uintptr_t end = it->first + block.size;
    if (address >= end) return {};
    return {static_cast<const std::byte*>(p), end - address};
}

int LiveGlobalBlocks() {
    return static_cast<int>(TheHeap().byHandle.size());
}

void SetGlobalMemoryLimit(size_t bytes) {
    TheHeap().limit = bytes;
}

void FreeAllGlobalBlocks() {
    Heap& heap = TheHeap();
    heap.byHandle.clear();
    heap.byStart.clear();
    heap.liveBytes = 0;
    heap.limit = 0;
    // nextHandle goes on counting: a handle kept from before the reset must
    // not come to name a new block.
}

}  // namespace platform

// Every block starts zeroed, asked for or not, so that a run never depends on
// what the allocator happened to leave in memory. A block of no bytes is a
// live handle whose GlobalLock gives NULL, as a discarded block's does.
HGLOBAL WINAPI GlobalAlloc(UINT uFlags, DWORD dwBytes) {
    (void)uFlags;
    platform::Heap& heap = platform::TheHeap();
    size_t size = dwBytes;
    if (size > platform::kLargestBlock) return nullptr;
    if (heap.limit != 0 && size > heap.limit - std::min(heap.limit, heap.liveBytes)) return nullptr;
    platform::Block block;
    block.size = size;
    if (size > 0) {
        block.bytes.reset(new (std::nothrow) std::byte[size]());
        if (!block.bytes) return nullptr;
    }
    uintptr_t handle = heap.nextHandle;
    heap.nextHandle += 0x10;
    if (size > 0) heap.byStart.emplace(platform::Address(block.bytes.get()), handle);
    heap.liveBytes += size;
    heap.byHandle.emplace(handle, std::move(block));
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    platform::Block* block = platform::Find(hMem, "GlobalLock");
    if (block == nullptr || !block->bytes) return nullptr;
    ++block->locks;
    return block->bytes.get();
}

// TRUE while the block stays locked, FALSE once the count reaches zero.
BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    platform::Block* block = platform::Find(hMem, "GlobalUnlock");
    if (block == nullptr) return FALSE;
    if (block->locks == 0) {
        platform::RecordViolation("GlobalUnlock: " + platform::Describe(hMem) + " is not locked");
        return FALSE;
    }
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

// Freeing a locked block frees it, as the desktop platform did, but is
// recorded: a pointer from the lock is still in use somewhere.
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    if (hMem == nullptr) return nullptr;
    platform::Block* block = platform::Find(hMem, "GlobalFree");
    if (block == nullptr) return hMem;
    if (block->locks > 0)
        platform::RecordViolation("GlobalFree: " + platform::Describe(hMem) + " is still locked");
    platform::Heap& heap = platform::TheHeap();
    if (block->bytes) heap.byStart.erase(platform::Address(block->bytes.get()));
    heap.liveBytes -= block->size;
    heap.byHandle.erase(reinterpret_cast<uintptr_t>(hMem));
    return nullptr;
}

DWORD WINAPI GlobalSize(HGLOBAL hMem) {
    platform::Block* block = platform::Find(hMem, "GlobalSize");
    return block == nullptr ? 0 : static_cast<DWORD>(block->size);
}
