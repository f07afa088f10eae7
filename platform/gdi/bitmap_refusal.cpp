/*
 * One reason string serves the whole process: the first refusal after a clear is kept, and later
 * ones are dropped until ClearBitmapRefusal empties it again.
 */
#include "platform/gdi/bitmap_refusal.h"

#include "platform/test_support.h"

namespace platform::gdi {

namespace {

std::string& Kept() {
    static std::string reason;
    return reason;
}

}  // namespace

void ClearBitmapRefusal() {
    Kept().clear();
}

void KeepBitmapRefusal(const std::string& reason) {
    if (Kept().empty()) Kept() = reason;
}

const std::string& KeptBitmapRefusal() {
    return Kept();
}

}  // namespace platform::gdi

namespace platform {

std::string LastBitmapRefusal() {
    return gdi::KeptBitmapRefusal();
}

}  // namespace platform
