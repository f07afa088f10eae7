// The one table of graphics objects: bitmaps, palettes, brushes and display
// contexts. Every object gets a handle from a 64-bit counter that only ever
// grows, so a handle is never given out twice in a run and a stale one is
// always caught instead of silently naming a newer object.
#ifndef TOVIK_PLATFORM_GDI_OBJECT_TABLE_H
#define TOVIK_PLATFORM_GDI_OBJECT_TABLE_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/backend/surface.h"

namespace platform::gdi {

struct BitmapData {
    Surface surface;
    // The memory context holding the bitmap; a bitmap is in at most one.
    // The stock bitmap is shared by every new context and tracks none.
    HDC selectedInto = nullptr;
};

struct PaletteData {
    std::vector<PALETTEENTRY> entries;
    int selections = 0;  // contexts that hold the palette
};

struct BrushData {
    uint32_t pixel = 0;   // 0x00RRGGBB
    bool hollow = false;  // the null brush paints nothing
    int selections = 0;   // contexts that hold the brush
};

struct DcData {
    bool window = false;  // a window's own context, drawing on the screen
    HWND owner = nullptr;
    int originX = 0;
    int originY = 0;
    HBITMAP bitmap = nullptr;  // memory contexts only
    HPALETTE palette = nullptr;
    HBRUSH brush = nullptr;
};

struct Object {
    bool stock = false;
    std::variant<BitmapData, PaletteData, BrushData, DcData> data;
};

// What the table holds between resets: the stock objects live for the whole
// run and keep their handles across ResetGdiForTest.
struct StockHandles {
    HBRUSH brushes[6] = {};  // WHITE_BRUSH .. NULL_BRUSH
    HPALETTE palette = nullptr;
    HBITMAP bitmap = nullptr;  // 1x1 monochrome, held by every new memory context
};

class Table {
public:
    Table();

    HGDIOBJ Add(Object object);
    // The live object a handle names, or null.
    Object* Find(const void* handle);
    void Erase(const void* handle);
    // True for a handle this table gave out at some time (live or deleted).
    bool Issued(const void* handle) const;
    // Drops every object that is not a stock object.
    void DropNonStock();

    const StockHandles& Stock() const { return stock_; }
    std::unordered_map<uint64_t, Object>& Objects() { return objects_; }

private:
    uint64_t next_;
    std::unordered_map<uint64_t, Object> objects_;
    StockHandles stock_;
};

Table& TheTable();

// "0x..." and "handle 0x..." for violation texts.
std::string Hex(const void* handle);
std::string HandleText(const void* handle);
// Records "function: what (handle 0x...)".
void Violation(std::string_view function, std::string_view what, const void* handle);

template <class T>
constexpr const char* KindName() {
    if constexpr (std::is_same_v<T, BitmapData>) return "bitmap";
    if constexpr (std::is_same_v<T, PaletteData>) return "palette";
    if constexpr (std::is_same_v<T, BrushData>) return "brush";
    if constexpr (std::is_same_v<T, DcData>) return "display context";
}
const char* KindName(const Object& object);

// The live object a handle names; otherwise records why it names none
// (null, deleted, never made) under the calling function's name.
Object* Lookup(const void* handle, std::string_view function);

// As Lookup, and the object must be of kind T; a handle of another kind is
// recorded too.
template <class T>
T* LookupAs(const void* handle, std::string_view function, Object** object = nullptr) {
    Object* found = Lookup(handle, function);
    if (!found) return nullptr;
    T* data = std::get_if<T>(&found->data);
    if (!data) {
        Violation(function,
                  std::string("handle names a ") + KindName(*found) + ", not a " + KindName<T>(),
                  handle);
        return nullptr;
    }
    if (object) *object = found;
    return data;
}

// Selection bookkeeping for palettes and brushes: a context holding an
// object keeps it from being deleted. Stock objects are never counted.
void Hold(HGDIOBJ handle);
void Release(HGDIOBJ handle);

// Deselects everything a context holds (its objects become free, none is
// deleted) and removes the context from the table.
void DropContext(HDC dc, DcData& data);

}  // namespace platform::gdi

#endif
