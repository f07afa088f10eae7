// The budget of all live device bitmaps together. A sequence of frames is
// as many bitmaps: with it, a pack whose every frame claims the largest size
// fills the budget after a few and the rest fail to load, instead of taking
// all the memory there is.
#include "platform/gdi/bitmap_budget.h"

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/test_support.h"
#include "platform/gdi/object_table.h"

namespace platform::gdi {

namespace {

constexpr uint64_t kScreensInBudget = 64;
constexpr uint64_t kLeastBudget = uint64_t{256} << 20;

uint64_t& BudgetForTest() {
    static uint64_t bytes = 0;
    return bytes;
}

uint64_t Budget() {
    if (BudgetForTest() != 0) return BudgetForTest();
    const Surface& screen = TheBackend().Screen();
    return BitmapBudgetOfScreen(screen.width, screen.height);
}

}  // namespace

uint64_t LiveBitmapBytes() {
    uint64_t live = 0;
    for (const auto& [key, object] : TheTable().Objects()) {
        if (object.stock) continue;
        if (const auto* bitmap = std::get_if<BitmapData>(&object.data))
            live += bitmap->surface.pixels.size() * sizeof(uint32_t);
    }
    return live;
}

uint64_t BitmapBytesLeft() {
    const uint64_t live = LiveBitmapBytes();
    const uint64_t budget = Budget();
    return live < budget ? budget - live : 0;
}

}  // namespace platform::gdi

namespace platform {

uint64_t BitmapBudgetOfScreen(int width, int height) {
    const uint64_t screenBytes =
        static_cast<uint64_t>(std::max(width, 0)) * static_cast<uint64_t>(std::max(height, 0)) * 4;
    return std::max(gdi::kLeastBudget, gdi::kScreensInBudget * screenBytes);
}

void SetBitmapBudgetForTest(uint64_t bytes) {
    gdi::BudgetForTest() = bytes;
}

}  // namespace platform
