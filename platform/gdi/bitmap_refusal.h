// Why the decoders last refused a bitmap, as stb_image keeps its failure
// reason: the header field, the size guard or the memory budget, in words.
// CreateDIBitmap starts each call with none; the first refusal of the call
// is kept. Tools read it (LastBitmapRefusal in test_support.h) to tell an
// author why a frame does not load, rather than guessing from its headers;
// the saver's line on standard error of a frame it cannot show says it too.
#ifndef TOVIK_PLATFORM_GDI_BITMAP_REFUSAL_H
#define TOVIK_PLATFORM_GDI_BITMAP_REFUSAL_H

#include <string>

namespace platform::gdi {

void ClearBitmapRefusal();
// The reason kept ("" when none is).
const std::string& KeptBitmapRefusal();
// Keeps the reason unless one is kept already.
void KeepBitmapRefusal(const std::string& reason);
// The same, returning false, so that a refusal reads `return Refuse("...")`.
inline bool Refuse(const std::string& reason) {
    KeepBitmapRefusal(reason);
    return false;
}

}  // namespace platform::gdi

#endif
