// Global memory: handles, locks, the blocks graphics code reads through
// BlockFrom, and the failures a program must survive.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/violations.h"
#include "platform/test_support.h"
#include "platform/kernel/kernel.h"
#include "support/platform_test.h"

namespace {

using tovik_test::PlatformTest;

using MemoryTest = PlatformTest;

// Copies the log before clearing it, so each call returns only what was recorded since the
// previous one and a test can tie a count to the calls just made.
std::vector<std::string> TakeViolations() {
    std::vector<std::string> all = platform::Violations();
    platform::ClearViolations();
    return all;
}

TEST_F(MemoryTest, BlocksStartZeroedWhateverTheFlags) {
    // GMEM_FIXED and GMEM_MOVEABLE do not ask for zeroed memory, yet the same zeros are expected
    // of them as of GMEM_ZEROINIT and GHND.
    for (UINT flags : {GMEM_FIXED, GMEM_MOVEABLE, GMEM_ZEROINIT, GHND}) {
        HGLOBAL handle = GlobalAlloc(flags, 300);
        ASSERT_NE(handle, nullptr) << flags;
        EXPECT_EQ(GlobalSize(handle), 300u);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(handle));
        ASSERT_NE(bytes, nullptr);
        EXPECT_TRUE(std::all_of(bytes, bytes + 300, [](unsigned char b) { return b == 0; }));
        // Dirties the block before it is freed, so a later round that gets the same memory back
        // would find 0xAB unless the allocation clears it.
        std::memset(bytes, 0xAB, 300);
        GlobalUnlock(handle);
        EXPECT_EQ(GlobalFree(handle), nullptr);
    }
}

TEST_F(MemoryTest, BlockFromReachesTheEndOfItsBlockOnly) {
    HGLOBAL first = GlobalAlloc(GHND, 16);
    HGLOBAL second = GlobalAlloc(GHND, 40);
    auto* a = static_cast<std::byte*>(GlobalLock(first));
    auto* b = static_cast<std::byte*>(GlobalLock(second));
    ASSERT_TRUE(a && b);
    // A pointer and the bytes left from it to the end of its block: b + 1 in the block of 40
    // leaves 39. Zero stands for an empty span, as for a stack address or null.
    struct Case {
        const void* p;
        size_t bytes;
    };
    int outside = 0;
    const std::vector<Case> cases = {
        {a, 16}, {a + 15, 1}, {b, 40}, {b + 39, 1}, {b + 1, 39}, {&outside, 0}, {nullptr, 0},
    };
    for (const Case& c : cases) {
        auto span = platform::BlockFrom(c.p);
        EXPECT_EQ(span.size(), c.bytes);
        if (!span.empty()) {
            EXPECT_EQ(span.data(), c.p);
        }
    }
    // Just past the end belongs to no block unless another starts exactly there.
    if (a + 16 != b) {
        EXPECT_TRUE(platform::BlockFrom(a + 16).empty());
    }
    GlobalUnlock(first);
    GlobalUnlock(second);
    GlobalFree(first);
    // From here a and b serve only as addresses to look up; their memory must not be read once its
    // block is freed.
    EXPECT_TRUE(platform::BlockFrom(a).empty()) << "a freed block is no block";
    EXPECT_EQ(platform::BlockFrom(b).size(), 40u);
    GlobalFree(second);
    EXPECT_TRUE(platform::BlockFrom(b).empty());
}

TEST_F(MemoryTest, EmptyAndAbsurdSizes) {
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalLock(empty), nullptr);  // like a discarded block
    EXPECT_EQ(GlobalFree(empty), nullptr);

    // The last size is 1073741825, one byte more than 1 GiB.
    for (DWORD bytes : {DWORD{0xFFFFFFFF}, DWORD{0x80000000}, DWORD{(1u << 30) + 1}})
        EXPECT_EQ(GlobalAlloc(GHND, bytes), nullptr) << bytes;
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0);
}

TEST_F(MemoryTest, LimitHookMakesAllocationsFail) {
    // The limit applies to the sum of the live blocks: 60 + 41 = 101 is refused, 60 + 40 = 100
    // just fits, and then not even 1 byte more does.
    platform::SetGlobalMemoryLimit(100);
    HGLOBAL sixty = GlobalAlloc(GHND, 60);
    ASSERT_NE(sixty, nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, 41), nullptr);
    HGLOBAL forty = GlobalAlloc(GHND, 40);
    ASSERT_NE(forty, nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, 1), nullptr);
    // Freeing gives the 60 bytes back to the allowance, so an equal block fits again beside the
    // 40.
    GlobalFree(sixty);
    HGLOBAL again = GlobalAlloc(GHND, 60);
    EXPECT_NE(again, nullptr);
    // Zero means no limit, not a limit of nothing: 1048576 bytes now succeed with 100 still held.
    platform::SetGlobalMemoryLimit(0);
    HGLOBAL large = GlobalAlloc(GHND, 1 << 20);
    EXPECT_NE(large, nullptr);
    for (HGLOBAL h : {forty, again, large}) GlobalFree(h);
}

TEST_F(MemoryTest, LocksAreCounted) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 8);
    void* p = GlobalLock(handle);
    // The second lock returns the same address and raises the count to 2, which is why the first
    // unlock below returns TRUE and the second FALSE.
    EXPECT_EQ(GlobalLock(handle), p);
    EXPECT_EQ(GlobalUnlock(handle), TRUE);   // still locked once
    EXPECT_EQ(GlobalUnlock(handle), FALSE);  // now unlocked
    // The last proper unlock and one too many both return FALSE; only the log tells them apart, so
    // it is emptied between them.
    EXPECT_TRUE(TakeViolations().empty());
    EXPECT_EQ(GlobalUnlock(handle), FALSE);
    EXPECT_EQ(TakeViolations().size(), 1u) << "unlocking an unlocked block";
    GlobalFree(handle);
}

TEST_F(MemoryTest, FreeingALockedBlockFreesItButIsRecorded) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(GlobalLock(handle), nullptr);
    // GlobalFree returns null on success, so the lock does not stop the release; it only leaves a
    // record.
    EXPECT_EQ(GlobalFree(handle), nullptr);
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0);
    auto violations = TakeViolations();
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_NE(violations[0].find("GlobalFree"), std::string::npos);
}

TEST_F(MemoryTest, StaleHandlesAreRefusedAndRecorded) {
    HGLOBAL handle = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(handle), nullptr);
    // A new block never takes the freed handle's value.
    HGLOBAL next = GlobalAlloc(GHND, 8);
    EXPECT_NE(next, handle);

    // On failure GlobalFree hands the handle back instead of null.
    EXPECT_EQ(GlobalFree(handle), handle);
    EXPECT_EQ(GlobalLock(handle), nullptr);
    EXPECT_EQ(GlobalUnlock(handle), FALSE);
    EXPECT_EQ(GlobalSize(handle), 0u);
    auto violations = TakeViolations();
    ASSERT_EQ(violations.size(), 4u);
    // Same order as the four calls above, since entry i of the log is matched with name i.
    const char* functions[] = {"GlobalFree", "GlobalLock", "GlobalUnlock", "GlobalSize"};
    for (size_t i = 0; i < violations.size(); ++i)
        EXPECT_NE(violations[i].find(functions[i]), std::string::npos) << violations[i];

    EXPECT_EQ(GlobalFree(nullptr), nullptr);  // freeing nothing is no fault
    EXPECT_TRUE(TakeViolations().empty());
    // Only next is still live; the refused calls on the stale handle left it alone.
    EXPECT_EQ(platform::LiveGlobalBlocks(), 1);
    GlobalFree(next);
}

TEST_F(MemoryTest, ResetFreesEverythingAndLiftsTheLimit) {
    // The block of 10 uses up the whole limit, so the 100 bytes after the reset can succeed only
    // if the limit is gone too.
    platform::SetGlobalMemoryLimit(10);
    HGLOBAL kept = GlobalAlloc(GHND, 10);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(GlobalLock(kept), nullptr);
    EXPECT_EQ(platform::LiveGlobalBlocks(), 1);
    // The block is still locked here, and the reset releases it all the same, so the test must not
    // free kept itself.
    platform::ResetKernelForTest();
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0);
    HGLOBAL after = GlobalAlloc(GHND, 100);
    EXPECT_NE(after, nullptr);
    // Handle values are not reused across a reset either, so a handle kept from before cannot name
    // a new block.
    EXPECT_NE(after, kept);
    GlobalFree(after);
}

}  // namespace
