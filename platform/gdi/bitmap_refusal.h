// Why the decoders last refused a bitmap, as stb_image keeps its failure
// reason: the header field, the size guard or the memory budget, in words.
// CreateDIBitmap starts each call with none; the first refusal of the call
// is kept. Tools read it (LastBitmapRefusal in test_support.h) to tell an
// author why a frame does not load, rather than guessing from its headers.
#ifndef TOVIK_PLATFORM_GDI_BITMAP_REFUSAL_H
#define TOVIK_PLATFORM_GDI_BITMAP_REFUSAL_H

#include <string>

namespace platform::gdi {

void ClearBitmapRefusal();
// Keeps the reason unless one is kept already; returns false, so that a
// refusal reads `return Refuse("...")`.
bool Refuse(const std::string& reason);

}  // namespace platform::gdi

#endif
