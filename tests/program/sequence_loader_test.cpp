// Reading the sequence file, choosing an effect and loading its frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/test_support.h"
#include "anim/state/sequence_state.h"
#include "platform/headless/headless.h"
#include "seqdata/sequence_loader.h"
#include "seqdata/random.h"
#include "support/platform_test.h"
#include "support/saver_home.h"
#include "support/saver_window.h"

namespace {

using tovik_test::EffectSpec;
using tovik_test::SaverHome;
using tovik_test::SolidFrame;

// Drives the real loading path: a test writes bitmaps and a sequence file into a temporary home,
// opens the saver window, whose creation loads the sequence, and then inspects the global Seq. The
// tick count given to Open seeds the choice of effect, so a seed fixes the result. Loops over
// several cases close the window before the next Open, so that each case starts from a fresh load,
// while the test of later loads calls LoadSequence on the window already open. Str turns the
// length-counted Text into a std::string for comparison.
std::string Str(const Text& text) {
    return std::string(text.Chars, text.Len);
}

class Loader : public tovik_test::PlatformTest {
protected:
    // The base fixture is set up first and torn down last, so the home folder and the window exist
    // only within its lifetime.
    void SetUp() override {
        PlatformTest::SetUp();
        home_ = std::make_unique<SaverHome>(TempDir());
        home_->Install();
    }
    void TearDown() override {
        // A test that closes the window itself sets window_ to null, so this call never gets a
        // handle that was already closed.
        tovik_test::CloseSaverWindow(window_);
        PlatformTest::TearDown();
    }
    // Opens the saver window, whose creation runs the first load.
    void Open(DWORD seed = 0) {
        // Must come before the window is opened: the load that runs during creation takes its
        // random seed from the tick count.
        headless::SetTicks(seed);
        window_ = tovik_test::OpenSaverWindow();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(window_, nullptr);
    }
    // Frames f1.bmp .. fN.bmp of the given size.
    void Frames(int count, int width, int height, const std::string& prefix = "f") {
        // Counts from 1 to match Names and the slots of Seq. The factor gives the first frames
        // colours of their own: 0x102030, then 0x204060.
        for (int i = 1; i <= count; ++i)
            home_->WriteFrame(prefix + std::to_string(i) + ".bmp",
                              SolidFrame(width, height, 0x102030 * i));
    }
    // Builds the same names as Frames, so the prefix must agree with the one given there, or the
    // sequence lists files that do not exist.
    static std::vector<std::string> Names(int count, const std::string& prefix = "f") {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i) + ".bmp");
        return names;
    }

    std::unique_ptr<SaverHome> home_;
    HWND window_ = nullptr;
};

TEST_F(Loader, ReadsTheEffectIntoTheState) {
    Frames(3, 40, 30);
    home_->WriteSequence(25, {{"Coin", "Spin|3|4", Names(3)}});
    Open();
    EXPECT_EQ(Seq.Delay, 25);
    EXPECT_EQ(Str(Seq.Mode), "Spin");
    EXPECT_EQ(Seq.HoldCount, 3);
    EXPECT_EQ(Seq.Step, 4);
    // The single step of the effect line, 4, becomes the starting speed on both axes.
    EXPECT_EQ(Seq.DX, 4);
    EXPECT_EQ(Seq.DY, 4);
    EXPECT_EQ(Seq.FrameCount, 3);
    // With one effect the draw gives 1 or 2, and 2 is out of range and falls back to 1, so the
    // index holds for any seed.
    EXPECT_EQ(Seq.EffectIndex, 1);
    EXPECT_EQ(Seq.CurFrame, 1);
    EXPECT_EQ(Seq.HoldCounter, 1);
    EXPECT_FALSE(Seq.Burst);
    EXPECT_EQ(Str(Seq.FrameDir), "\\tovik\\");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(Seq.Bitmaps[i], nullptr) << i;
        EXPECT_EQ(Seq.Widths[i], 40);
        EXPECT_EQ(Seq.Heights[i], 30);
    }
    // The first placement centres the sprite: (640 - 40) / 2, (480 - 30) / 2.
    EXPECT_EQ(Seq.X, 300);
    EXPECT_EQ(Seq.Y, 225);
    // Exactly one live bitmap for each frame: anything else the load created and kept would raise
    // this count.
    EXPECT_EQ(platform::LiveObjects().bitmaps, 3);
}

TEST_F(Loader, EffectLinesAndCountsAsWritten) {
    struct Case {
        const char* what;
        const char* effect;
        const char* effectItems;  // Items of the effect
        const char* mode;
        int hold, step, frames;
    };
    // The step is all that follows the second bar. "Spin|2|3|9" therefore leaves "3|9", which is
    // no number, and the step is 0. 65539 keeps its low 16 bits: 65539 - 65536 = 3.
    const Case cases[] = {
        {"only a mode", "Still", "1", "Still", 0, 0, 1},
        {"a fourth field", "Spin|2|3|9", "1", "Spin", 2, 0, 1},
        {"empty fields", "||", "1", "", 0, 0, 1},
        {"hex and sign", "Random|$10|-2", "1", "Random", 16, -2, 1},
        {"a step past 16 bits wraps as data does", "S|2|65539", "1", "S", 2, 3, 1},
        {"blanks around the value are the reader's", "S|2|3 ", "1", "S", 2, 3, 1},
        {"Items not a number", "S|2|3", "", "S", 2, 3, 0},
        {"negative Items", "S|2|3", "-4", "S", 2, 3, -4},
        {"more than 39 frames", "S|2|3", "45", "S", 2, 3, 39},
    };
    // All 45 files exist, so the limit of 39 in the last case comes from the loader and not from a
    // missing file.
    Frames(45, 8, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names = Names(45);
        // An empty effectItems is written as "x", text that is no number, which gives a frame
        // count of 0.
        home_->WriteSequence(10, {{"E", c.effect, names, c.effectItems[0] ? c.effectItems : "x"}});
        Open();
        EXPECT_EQ(Str(Seq.Mode), c.mode);
        EXPECT_EQ(Seq.HoldCount, c.hold);
        EXPECT_EQ(Seq.Step, c.step);
        EXPECT_EQ(Seq.FrameCount, c.frames);
        int loaded = 0;
        for (int i = 1; i <= MaxFrames; ++i) loaded += Seq.Bitmaps[i] != nullptr;
        // A negative Items stays in FrameCount as it is but loads nothing, so code that uses
        // FrameCount has to cope with values below zero.
        EXPECT_EQ(loaded, c.frames < 0 ? 0 : c.frames);
        // A load leaves the slots above its own count alone. The cases that expect no bitmaps
        // follow cases that loaded one, so they rely on this close and the next open to empty the
        // slots.
        tovik_test::CloseSaverWindow(window_);
        window_ = nullptr;
    }
}

TEST_F(Loader, TheEffectIsChosenByTheRoundedRandomNumber) {
    Frames(1, 8, 8);
    std::vector<EffectSpec> effects;
    for (const char* name : {"A", "B", "C"}) effects.push_back({name, "S|2|1", Names(1)});
    struct Case {
        const char* items;
        int effects;  // n as the loader sees it
    };
    // The file lists three effects each time and only Items varies. "none" stands in for the empty
    // string and, being no number, gives n = 0.
    for (const Case c : {Case{"3", 3}, Case{"1", 1}, Case{"0", 0}, Case{"", 0}, Case{"-2", -2}}) {
        home_->WriteSequence(10, effects, c.items[0] ? c.items : "none");
        for (DWORD seed : {0u, 1u, 7u, 12345u, 0x80000000u, 0xFFFFFFFFu, 3000000000u}) {
            Open(seed);
            uint32_t next = NextRandomSeed(seed);
            double r = next / 4294967296.0;
            // For n = 3, r below 1/6 gives 1, below 1/2 gives 2, below 5/6 gives 3, and the rest
            // gives 4, which becomes 1. Rounding alone would favour the middle effects; the
            // fallback brings effect 1 back to a third.
            long expected = std::lround(r * c.effects) + 1;
            // With n = 0 or n = -2 each possible draw is greater than n, so the first effect is
            // taken whatever the seed.
            if (expected < 1 || expected > c.effects) expected = 1;
            EXPECT_EQ(Seq.EffectIndex, expected) << "Items " << c.items << ", seed " << seed;
            tovik_test::CloseSaverWindow(window_);
            window_ = nullptr;
        }
    }
}

TEST_F(Loader, LaterLoadsKeepThePositionAndReplaceOnlyTheSlotsTheyLoad) {
    Frames(5, 40, 30, "small");
    Frames(2, 100, 90, "large");
    home_->WriteSequence(10, {{"Five", "S|2|1", Names(5, "small")}});
    Open();
    // Slots are numbered from 1, hence one element more than MaxFrames; element 0 is not used.
    HBITMAP first[MaxFrames + 1];
    for (int i = 1; i <= MaxFrames; ++i) first[i] = Seq.Bitmaps[i];
    // Centring would give 300, 225 for the small frames and 270, 195 for the large ones, so 17, 23
    // can only survive if the load leaves the position alone.
    Seq.X = 17;
    Seq.Y = 23;
    home_->WriteSequence(10, {{"Two", "S|2|1", Names(2, "large")}});
    // Called directly, with the window still open, because closing and reopening it would not show
    // what a later load keeps.
    LoadSequence(window_, Seq);
    EXPECT_EQ(Seq.X, 17) << "only an unplaced sprite is centred";
    EXPECT_EQ(Seq.Y, 23);
    EXPECT_EQ(Seq.FrameCount, 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NE(Seq.Bitmaps[i], first[i]);
        EXPECT_EQ(Seq.Widths[i], 100);
    }
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(Seq.Bitmaps[i], first[i]) << "slot " << i << " is left for later";
        EXPECT_EQ(Seq.Widths[i], 40);
    }
    // Two new bitmaps plus the three left in slots 3 to 5. If the load did not free the two it
    // replaced, this would be 7.
    EXPECT_EQ(platform::LiveObjects().bitmaps, 5);
    // X exactly -99 is centred again.
    Seq.X = UnplacedX;
    LoadSequence(window_, Seq);
    // Only X was reset, yet Y moves as well, from 23 to 195: X alone decides whether both are
    // placed again.
    EXPECT_EQ(Seq.X, (640 - 100) / 2);
    EXPECT_EQ(Seq.Y, (480 - 90) / 2);
}

TEST_F(Loader, AFrameThatCannotBeOpenedInheritsTheSizeBeforeIt) {
    home_->WriteFrame("a.bmp", SolidFrame(40, 30, 0xFFFFFF));
    home_->WriteSequence(10, {{"E", "S|2|1", {"missing.bmp", "a.bmp", "gone.bmp"}}});
    Open();
    EXPECT_EQ(Seq.Bitmaps[1], nullptr);
    EXPECT_EQ(Seq.Widths[1], 0) << "no earlier frame: 0 x 0";
    EXPECT_EQ(Seq.Heights[1], 0);
    EXPECT_NE(Seq.Bitmaps[2], nullptr);
    EXPECT_EQ(Seq.Bitmaps[3], nullptr);
    EXPECT_EQ(Seq.Widths[3], 40);
    EXPECT_EQ(Seq.Heights[3], 30);
    // Centring uses the size of frame 1, here 0 x 0, so the position is the middle of the 640 x
    // 480 screen itself.
    EXPECT_EQ(Seq.X, 320);
    EXPECT_EQ(Seq.Y, 240);
}

TEST_F(Loader, NamesAreFoundAsDataForCaseBlindFileSystemsWritesThem) {
    home_->WriteFrame("coin/frame01.bmp", SolidFrame(12, 10, 0xFFD700));
    home_->WriteSequence(10, {{"E", "S|2|1", {"COIN\\FRAME01.BMP"}}});
    tovik_test::WriteFile(TempDir() / "tovik.ini", "[TOVIK]\r\ncurrent = TEST\r\n");
    // The settings say TEST and the file is now Test.SEQ, so no exact match exists on a file
    // system that tells case apart, and the lookup has to ignore case.
    std::filesystem::rename(TempDir() / "tovik" / "test.seq", TempDir() / "tovik" / "Test.SEQ");
    Open();
    EXPECT_NE(Seq.Bitmaps[1], nullptr);
    EXPECT_EQ(Seq.Widths[1], 12);
}

// The folder's path ends in a separator already, so a name that begins with
// one still names a file inside the folder.
TEST_F(Loader, NamesBeginningWithASeparatorAreReadInsideTheFolder) {
    home_->WriteFrame("coin01.bmp", SolidFrame(12, 10, 0xFFD700));
    home_->WriteFrame("coin/coin02.bmp", SolidFrame(14, 10, 0xFFD700));
    home_->WriteSequence(10, {{"E", "S|2|1", {"\\coin01.bmp", "/coin/coin02.bmp"}}});
    Open();
    EXPECT_NE(Seq.Bitmaps[1], nullptr);
    // The two files differ in width, 12 and 14, so the widths show which file reached which slot.
    EXPECT_EQ(Seq.Widths[1], 12);
    EXPECT_NE(Seq.Bitmaps[2], nullptr);
    EXPECT_EQ(Seq.Widths[2], 14);
}

TEST_F(Loader, NamesThatLeaveTheSequenceFolderReadAsMissing) {
    // A frame and a sequence outside tovik/ that a careless or hostile
    // sequence file points at.
    home_->WriteFrame("ok.bmp", SolidFrame(10, 10, 0xFFFFFF));
    home_->WriteRaw("outside.bmp", tovik_test::BuildBmp(SolidFrame(10, 10, 0xFF0000)));
    std::string outsideAbsolute = (TempDir() / "outside.bmp").string();
    home_->WriteSequence(
        10, {{"E", "S|2|1", {"..\\outside.bmp", outsideAbsolute, "ok.bmp", "C:\\outside.bmp"}}});
    Open();
    // FrameCount comes from Items, so names that load nothing still take up a frame, and a refused
    // name does not stop the ones after it from loading.
    EXPECT_EQ(Seq.FrameCount, 4);
    EXPECT_EQ(Seq.Bitmaps[1], nullptr);
    EXPECT_EQ(Seq.Bitmaps[2], nullptr);
    EXPECT_NE(Seq.Bitmaps[3], nullptr);
    EXPECT_EQ(Seq.Bitmaps[4], nullptr);
    tovik_test::CloseSaverWindow(window_);
    window_ = nullptr;

    // The settings file naming a sequence outside the folder.
    tovik_test::WriteFile(TempDir() / "evil.seq",
                          "[Index]\r\nSpeed=10\r\nItems=1\r\n01=E\r\n[E]\r\nEffect=S|2|1\r\nItems="
                          "1\r\n01=tovik\\ok.bmp\r\n");
    const std::string absolute = (TempDir() / "evil").string();
    // evil.seq is well formed and would give a delay of 10 and one frame. The zeros below show
    // that it was not read, and also that nothing is left of the load before, which had 10 and 4.
    for (const std::string& current : {std::string("..\\evil"), std::string("../evil"), absolute}) {
        tovik_test::WriteFile(TempDir() / "tovik.ini",
                              std::string("[Tovik]\r\nCurrent=") + current + "\r\n");
        Open();
        EXPECT_EQ(Seq.FrameCount, 0) << current;
        EXPECT_EQ(Seq.Delay, 0) << current;
        tovik_test::CloseSaverWindow(window_);
        window_ = nullptr;
    }
}

// A hostile pack: 39 frames, each a 60-byte RLE8 file whose header claims
// 16384x4096 (a 256 MiB bitmap). None loads, and the effect takes no
// memory; before, the effect took 39 such bitmaps.
TEST_F(Loader, APackOfHugeClaimsInTinyFilesTakesNoMemory) {
    // 64 GiB is far above the 39 x 256 MiB = 9.75 GiB the headers claim, so the budget cannot be
    // what turns these frames away.
    platform::SetBitmapBudgetForTest(uint64_t{64} << 30);
    tovik_test::BmpLayout bmp = SolidFrame(1, 1, 0);
    bmp.bits = 8;
    bmp.colors = {0};
    bmp.tableEntries = 1;
    bmp.clrUsed = 1;
    // Keeps the file header (14), the info header (40) and one colour entry (4), 58 bytes in all;
    // the two bytes of RLE data added below make 60.
    std::string bytes = tovik_test::BuildBmp(bmp).substr(0, 14 + 40 + 4);
    tovik_test::Put32(bytes, 18, 16384);
    tovik_test::Put32(bytes, 22, 4096);
    tovik_test::Put32(bytes, 30, BI_RLE8);
    // The explicit length is needed because the first byte is NUL, which would otherwise end the
    // string at once.
    bytes += std::string("\x00\x01", 2);
    // Patched last, since the size in the header has to include the two bytes just added.
    tovik_test::Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    ASSERT_EQ(bytes.size(), 60u);
    for (int i = 1; i <= 39; ++i) home_->WriteRaw("h" + std::to_string(i) + ".bmp", bytes);
    home_->WriteSequence(10, {{"E", "S|2|1", Names(39, "h")}});
    Open();
    for (int i = 1; i <= 39; ++i) EXPECT_EQ(Seq.Bitmaps[i], nullptr) << i;
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

// Frames past the budget of all bitmaps read as unloadable: their slots
// stay empty and, as for a file that cannot be opened, they take the size
// of the frame before.
TEST_F(Loader, FramesPastTheMemoryBudgetAreUnloadable) {
    // A 40 x 30 frame takes 40 * 30 * 4 = 4800 bytes. Three take 14400 of the 14500 allowed, and
    // the 100 left are too few for a fourth.
    platform::SetBitmapBudgetForTest(3 * 40 * 30 * 4 + 100);
    Frames(5, 40, 30);
    home_->WriteSequence(10, {{"E", "S|2|1", Names(5)}});
    Open();
    for (int i = 1; i <= 3; ++i) EXPECT_NE(Seq.Bitmaps[i], nullptr) << i;
    for (int i = 4; i <= 5; ++i) {
        EXPECT_EQ(Seq.Bitmaps[i], nullptr) << i;
        EXPECT_EQ(Seq.Widths[i], 40) << i;
    }
}

}  // namespace
