// The object table: handles, the stock objects, lookups that record why a
// handle names nothing, and the selection bookkeeping.
#include "platform/gdi/object_table.h"

#include <cstdio>

#include "platform/gdi/pixel.h"
#include "platform/violations.h"

namespace platform::gdi {

namespace {

// Graphics handles start high ("GD" in the upper bytes) so that they never
// coincide with the small numbers other parts may hand out, and a handle of
// another kind passed here is caught as unknown.
constexpr uint64_t kFirstHandle = 0x47440001;

// Only the handle's numeric value is used and nothing is read through it, so a stray pointer can
// be looked up without harm.
uint64_t Key(const void* handle) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
}

// The twenty static colours a palette device always reserves: the stock
// default palette.
constexpr PALETTEENTRY kStaticColours[20] = {
    {0x00, 0x00, 0x00, 0}, {0x80, 0x00, 0x00, 0}, {0x00, 0x80, 0x00, 0}, {0x80, 0x80, 0x00, 0},
    {0x00, 0x00, 0x80, 0}, {0x80, 0x00, 0x80, 0}, {0x00, 0x80, 0x80, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0xC0, 0xDC, 0xC0, 0}, {0xA6, 0xCA, 0xF0, 0}, {0xFF, 0xFB, 0xF0, 0}, {0xA0, 0xA0, 0xA4, 0},
    {0x80, 0x80, 0x80, 0}, {0xFF, 0x00, 0x00, 0}, {0x00, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0x00, 0},
    {0x00, 0x00, 0xFF, 0}, {0xFF, 0x00, 0xFF, 0}, {0x00, 0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF, 0},
};

// WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH.
constexpr uint32_t kStockBrushPixels[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};

}  // namespace

// The stock objects take the first numbers: brushes 0 to NULL_BRUSH (5) get 0x47440001 to
// 0x47440006, the palette 0x47440007 and the bitmap 0x47440008.
Table::Table() : next_(kFirstHandle) {
    for (int i = 0; i <= NULL_BRUSH; ++i) {
        BrushData brush;
        brush.hollow = i == NULL_BRUSH;
        // The hollow brush has no entry in the five-element pixel table, so its index must not
        // reach it.
        brush.pixel = brush.hollow ? 0 : kStockBrushPixels[i];
        stock_.brushes[i] = static_cast<HBRUSH>(Add(Object{true, brush}));
    }
    PaletteData palette;
    palette.entries.assign(std::begin(kStaticColours), std::end(kStaticColours));
    stock_.palette = static_cast<HPALETTE>(Add(Object{true, std::move(palette)}));
    BitmapData bitmap;
    bitmap.surface.Resize(1, 1);
    stock_.bitmap = static_cast<HBITMAP>(Add(Object{true, std::move(bitmap)}));
}

// The counter only moves forward, so a deleted object's number is not given out again; Issued
// depends on this.
HGDIOBJ Table::Add(Object object) {
    uint64_t key = next_++;
    objects_.emplace(key, std::move(object));
    return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(key));
}

// Records nothing on a miss, unlike Lookup. The pointer dangles once the entry is erased.
Object* Table::Find(const void* handle) {
    auto it = objects_.find(Key(handle));
    return it == objects_.end() ? nullptr : &it->second;
}

void Table::Erase(const void* handle) {
    objects_.erase(Key(handle));
}

// True for live and deleted objects alike. With just the stock objects made, next_ is 0x47440009,
// so 0x47440008 counts as issued and 0x47440009 does not.
bool Table::Issued(const void* handle) const {
    uint64_t key = Key(handle);
    return key >= kFirstHandle && key < next_;
}

// next_ stays as it is, so a handle dropped here is later reported as deleted, not unknown.
void Table::DropNonStock() {
    std::erase_if(objects_, [](const auto& item) { return !item.second.stock; });
}

Table& TheTable() {
    static Table table;
    return table;
}

std::string Hex(const void* handle) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
    return text;
}

std::string HandleText(const void* handle) {
    return "handle " + Hex(handle);
}

// A null handle given to FillRect yields "FillRect: null handle (handle 0x0)".
void Violation(std::string_view function, std::string_view what, const void* handle) {
    std::string text(function);
    text += ": ";
    text += what;
    text += " (";
    text += HandleText(handle);
    text += ")";
    RecordViolation(text);
}

const char* KindName(const Object& object) {
    return std::visit([](const auto& data) { return KindName<std::decay_t<decltype(data)>>(); },
                      object.data);
}

// Null is tested first because the table search would report it as an unknown handle.
Object* Lookup(const void* handle, std::string_view function) {
    if (!handle) {
        Violation(function, "null handle", handle);
        return nullptr;
    }
    Table& table = TheTable();
    if (Object* object = table.Find(handle)) return object;
    Violation(function, table.Issued(handle) ? "handle of a deleted object" : "unknown handle",
              handle);
    return nullptr;
}

// Counts one more selection of a palette or brush. Stock objects are shared and go uncounted;
// bitmaps record their context in selectedInto instead.
void Hold(HGDIOBJ handle) {
    Object* object = TheTable().Find(handle);
    if (!object || object->stock) return;
    if (auto* palette = std::get_if<PaletteData>(&object->data)) ++palette->selections;
    if (auto* brush = std::get_if<BrushData>(&object->data)) ++brush->selections;
}

// Undoes one Hold, so calls must pair up or the count drifts. Null and deleted handles are passed
// over silently.
void Release(HGDIOBJ handle) {
    Object* object = TheTable().Find(handle);
    if (!object || object->stock) return;
    if (auto* palette = std::get_if<PaletteData>(&object->data)) --palette->selections;
    if (auto* brush = std::get_if<BrushData>(&object->data)) --brush->selections;
}

// Undoes the context's selections before its entry goes; the selected objects themselves stay in
// the table. The erase comes last because it destroys the DcData stored under dc, which data may
// refer to.
void DropContext(HDC dc, DcData& data) {
    if (data.bitmap) {
        if (Object* bitmap = TheTable().Find(data.bitmap); bitmap && !bitmap->stock)
            std::get<BitmapData>(bitmap->data).selectedInto = nullptr;
    }
    Release(data.palette);
    Release(data.brush);
    TheTable().Erase(dc);
}

}  // namespace platform::gdi
