// Uses of the graphics API that a debugging build of the platform refuses:
// each one fails, changes nothing, and is recorded under the function's name.
#include <functional>

#include "platform/violations.h"
#include "platform/test_support.h"
#include "platform/gdi/gdi.h"
#include "gdi/gdi_test.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

// Objects a misuse case may use; whatever is left selected or alive at the
// end is cleaned up by the fixture, in an order that is always allowed.
struct Scene {
    // Borrowed from the fixture: the test sets it after construction, and the destructor leaves it
    // alone.
    HDC window = nullptr;
    // Two memory contexts, so that a case can try to share an object between them. Cases that
    // count memory contexts afterwards expect exactly these 2.
    HDC memory = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    // The one bitmap of the scene. BitmapForDeletedContext relies on that when it expects a count
    // of 1.
    HBITMAP bitmap = MakePatternBitmap(2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPALETTE palette = nullptr;

    Scene() {
        // One entry, so RealizePalette gives 1 when this palette is selected and 20 when the
        // default one is; the cases tell the two apart by that number.
        LOGPALETTE logical{0x300, 1, {{1, 2, 3, 0}}};
        palette = CreatePalette(&logical);
    }
    ~Scene() {
        // The contexts go first, because deleting them releases the bitmap, brush or palette that
        // a case left selected. In the other order those deletions would be refused. A brush left
        // in the window context is not covered by this, so the test takes it out before the scene
        // ends.
        DeleteDC(memory);
        DeleteDC(other);
        DeleteObject(bitmap);
        DeleteObject(brush);
        DeleteObject(palette);
    }
    // A handle that named an object once.
    static HBRUSH Deleted() {
        // Handles are not given out twice, so this one stays dead even when a case creates more
        // objects after it.
        HBRUSH brush = CreateSolidBrush(0);
        DeleteObject(brush);
        return brush;
    }
    static HDC DeletedDc() {
        // Made and deleted within the call, so it does not disturb the count of two memory
        // contexts.
        HDC dc = CreateCompatibleDC(nullptr);
        DeleteDC(dc);
        return dc;
    }
};

// A value that the table has not given out. It must be reported as unknown, where a handle from
// Deleted() is reported as deleted.
const HGDIOBJ kUnknown = reinterpret_cast<HGDIOBJ>(uintptr_t{0x99});

struct Misuse {
    const char* name;
    // Makes the misuse; true when the call reported failure as it should.
    std::function<bool(Scene&)> act;
    // Compared as a prefix by TakeOneViolation, which also wants the handle named somewhere in the
    // text. The cases can therefore leave out the handle's value, which they cannot know
    // beforehand.
    const char* recorded;  // the start of the violation's text
    // What must still hold afterwards (the refused call changed nothing).
    std::function<bool(Scene&)> unchanged = [](Scene&) { return true; };
};

// Each entry goes through act, then the recorded text, then unchanged. The lambdas negate the
// call's result because a call that succeeds is the failure here. Apart from the misused handle
// the arguments are valid, so nothing else can explain the refusal. Entries without a last
// function check the result and the record alone.
const Misuse kMisuses[] = {
    {"DeleteSelectedBitmap",
     [](Scene& s) {
         // Selecting is allowed and must record nothing, since the test accepts exactly one
         // violation for the whole of act.
         SelectObject(s.memory, s.bitmap);
         return !DeleteObject(s.bitmap);
     },
     "DeleteObject: bitmap is still selected",
     [](Scene& s) { return platform::BitmapSurface(s.bitmap) != nullptr; }},
    {"DeleteSelectedBrush",
     [](Scene& s) {
         // The window context is used here, so the scene's destructor cannot release the brush;
         // the check below and the end of the test both put a stock brush in its place.
         SelectObject(s.window, s.brush);
         return !DeleteObject(s.brush);
     },
     "DeleteObject: brush is still selected",
     [](Scene& s) {
         // SelectObject returns the object it replaces, so getting the brush back shows that it
         // was still selected after the refused deletion.
         HGDIOBJ back = SelectObject(s.window, GetStockObject(WHITE_BRUSH));
         return back == s.brush;
     }},
    {"DeleteSelectedPalette",
     [](Scene& s) {
         // Afterwards the context must still realise 1 entry, this palette's own, and not the 20
         // of the default palette.
         SelectPalette(s.memory, s.palette, FALSE);
         return !DeleteObject(s.palette);
     },
     "DeleteObject: palette is still selected",
     [](Scene& s) { return RealizePalette(s.memory) == 1; }},
    {"DeleteDeletedObject", [](Scene&) { return !DeleteObject(Scene::Deleted()); },
     "DeleteObject: handle of a deleted object"},
    {"DeleteUnknownObject", [](Scene&) { return !DeleteObject(kUnknown); },
     "DeleteObject: unknown handle"},
    {"DeleteObjectOnAContext", [](Scene& s) { return !DeleteObject(s.memory); },
     "DeleteObject: handle names a display context",
     [](Scene&) { return platform::LiveObjects().memoryDCs == 2; }},
    {"SelectDeletedBrush", [](Scene& s) { return !SelectObject(s.memory, Scene::Deleted()); },
     "SelectObject: handle of a deleted object"},
    {"SelectIntoDeletedContext",
     [](Scene& s) { return !SelectObject(Scene::DeletedDc(), s.brush); },
     "SelectObject: handle of a deleted object"},
    {"SelectNullObject", [](Scene& s) { return !SelectObject(s.memory, nullptr); },
     "SelectObject: null handle"},
    {"SelectBitmapIntoSecondContext",
     [](Scene& s) {
         // The first selection is valid; a bitmap can be in just one context at a time, so the
         // second is refused. The memory context must then still show the pattern: pixel (1, 1) is
         // 0x400101 on the surface and reads as COLORREF 0x010140.
         SelectObject(s.memory, s.bitmap);
         return !SelectObject(s.other, s.bitmap);
     },
     "SelectObject: bitmap is already selected",
     [](Scene& s) { return GetPixel(s.memory, 1, 1) == AsColorref(PatternPixel(1, 1)); }},
    {"SelectBitmapIntoWindowContext", [](Scene& s) { return !SelectObject(s.window, s.bitmap); },
     "SelectObject: a bitmap can only be selected into a memory context"},
    {"SelectPaletteWithSelectObject", [](Scene& s) { return !SelectObject(s.memory, s.palette); },
     "SelectObject: palettes are selected with SelectPalette",
     [](Scene& s) { return RealizePalette(s.memory) == 20; }},
    {"SelectContextIntoContext", [](Scene& s) { return !SelectObject(s.memory, s.other); },
     "SelectObject: a display context cannot be selected"},
    {"SelectBrushAsPalette",
     [](Scene& s) { return !SelectPalette(s.memory, reinterpret_cast<HPALETTE>(s.brush), FALSE); },
     "SelectPalette: handle names a brush, not a palette"},
    {"SelectPaletteIntoDeletedContext",
     [](Scene& s) { return !SelectPalette(Scene::DeletedDc(), s.palette, FALSE); },
     "SelectPalette: handle of a deleted object"},
    {"RealizeOnDeletedContext",
     [](Scene&) { return RealizePalette(Scene::DeletedDc()) == static_cast<UINT>(GDI_ERROR); },
     "RealizePalette: handle of a deleted object"},
    {"DeleteDcTwice", [](Scene&) { return !DeleteDC(Scene::DeletedDc()); },
     "DeleteDC: handle of a deleted object"},
    {"DeleteDcOnWindowContext", [](Scene& s) { return !DeleteDC(s.window); },
     "DeleteDC: a window's own context",
     [](Scene&) { return platform::LiveObjects().windowDCs == 1; }},
    {"DeleteDcOnABrush", [](Scene& s) { return !DeleteDC(reinterpret_cast<HDC>(s.brush)); },
     "DeleteDC: handle names a brush, not a display context"},
    {"DestroyWindowDcOnMemoryContext",
     [](Scene& s) {
         // The result of this call is not used, so the refusal is shown by the count: both memory
         // contexts must still be alive.
         platform::DestroyWindowDC(s.memory);
         return platform::LiveObjects().memoryDCs == 2;
     },
     "DestroyWindowDC: handle names a memory context"},
    {"CompatibleWithDeletedContext", [](Scene&) { return !CreateCompatibleDC(Scene::DeletedDc()); },
     "CreateCompatibleDC: handle of a deleted object",
     [](Scene&) { return platform::LiveObjects().memoryDCs == 2; }},
    {"BlitFromDeletedContext",
     [](Scene& s) { return !BitBlt(s.window, 0, 0, 1, 1, Scene::DeletedDc(), 0, 0, SRCCOPY); },
     "BitBlt: handle of a deleted object"},
    {"BlitFromNoContext",
     [](Scene& s) { return !BitBlt(s.window, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY); },
     "BitBlt: null handle"},
    {"BlitOntoUnknownContext",
     [](Scene& s) {
         // The source is a live context, so the violation has to come from the destination handle.
         return !BitBlt(reinterpret_cast<HDC>(kUnknown), 0, 0, 1, 1, s.memory, 0, 0, SRCCOPY);
     },
     "BitBlt: unknown handle"},
    {"FillWithUnknownBrush",
     [](Scene& s) {
         RECT r{0, 0, 2, 2};
         return !FillRect(s.window, &r, static_cast<HBRUSH>(kUnknown));
     },
     "FillRect: unknown handle"},
    {"FillWithABitmap",
     [](Scene& s) {
         // Context and rectangle are valid, so only the kind of the third handle is wrong. The
         // cast is needed because bitmap and brush handles are unrelated types in C++.
         RECT r{0, 0, 2, 2};
         return !FillRect(s.window, &r, reinterpret_cast<HBRUSH>(s.bitmap));
     },
     "FillRect: handle names a bitmap, not a brush"},
    {"FillOnDeletedContext",
     [](Scene& s) {
         RECT r{0, 0, 2, 2};
         return !FillRect(Scene::DeletedDc(), &r, s.brush);
     },
     "FillRect: handle of a deleted object"},
    {"PixelOfDeletedContext",
     [](Scene&) { return GetPixel(Scene::DeletedDc(), 0, 0) == CLR_INVALID; },
     "GetPixel: handle of a deleted object"},
    {"BitmapForDeletedContext",
     [](Scene&) {
         Dib dib = MakeDib(1, 1, 24);
         // One 24-bit pixel takes 3 bytes, and the fourth pads the row to a multiple of 4. There
         // is no colour table, so the bits start at offset 40.
         dib.bits = {1, 2, 3, 0};
         GlobalBlock block(dib.Bytes());
         const auto* info = reinterpret_cast<const BITMAPINFO*>(block.Data());
         // CreateFromBlock passes a null context, so the call is written out here to hand over a
         // deleted one. The block stays locked until the lambda returns, which keeps info and the
         // bits valid during the call.
         return !CreateDIBitmap(Scene::DeletedDc(), &info->bmiHeader, CBM_INIT,
                                block.Data() + dib.BitsOffset(), info, DIB_RGB_COLORS);
     },
     "CreateDIBitmap: handle of a deleted object",
     [](Scene&) { return platform::LiveObjects().bitmaps == 1; }},
};

// Prints a failing case by name; GoogleTest would otherwise dump the struct's bytes, function
// objects included.
void PrintTo(const Misuse& misuse, std::ostream* out) {
    *out << misuse.name;
}

class StrictCheckTest : public GdiTest, public ::testing::WithParamInterface<Misuse> {};

TEST_P(StrictCheckTest, FailsAndIsRecorded) {
    const Misuse& misuse = GetParam();
    Scene scene;
    scene.window = screenDc_;
    // Checked after the scene is built, so a violation from the setup cannot be mistaken for the
    // one that the case provokes.
    ASSERT_TRUE(platform::Violations().empty());
    EXPECT_TRUE(misuse.act(scene)) << "the call did not fail";
    // This also clears the record, and so has to come before unchanged: whatever that function or
    // the next selection records is caught by the last check.
    EXPECT_TRUE(TakeOneViolation(misuse.recorded));
    EXPECT_TRUE(misuse.unchanged(scene));
    // Frees the scene's brush from the window context, which outlives the scene. Without this the
    // destructor's DeleteObject would be refused for the cases that selected it there.
    SelectObject(screenDc_, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(platform::Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Misuses, StrictCheckTest, ::testing::ValuesIn(kMisuses),
                         tovik_test::CaseNames());

}  // namespace
}  // namespace tovik_test
