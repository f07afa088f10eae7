// The /c conversation: what each box says, and what the settings file holds
// afterwards, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/platform_test.h"
#include "support/saver_window.h"

namespace {

// Plays the /c set-up against the headless platform: the answers are scripted beforehand, the
// program runs to its end, and the recorded boxes and the settings file are compared with what the
// case expects. The same builder makes the file before and after, so sections, comments and line
// ends that the set-up has no business with must survive unchanged. Each case starts from a reset
// platform and an empty folder. A last test runs the set-up and the saver from one command line
// and checks their order.
struct Box {
    std::string text;
    std::string caption;
    UINT type;
    // Lets whole vectors of boxes be compared at once, so number, order and wording are checked
    // together.
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this through the namespace of Box and prints readable boxes when a comparison
// fails.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "\"" << box.text << "\" / \"" << box.caption << "\" / " << box.type;
}

const char* const Palette16 = "Switch to 16 colour palette ?";
const char* const Palette256 = "Switch to 256 colour palette ?";

// Expected whenever the stored palette is anything but exactly 16col, a missing one and 16COL
// included.
Box To16() {
    return {Palette16, "Tovik Setup", MB_YESNO};
}
// Expected only for a stored 16col. The caption differs from that of the other palette question.
Box To256() {
    return {Palette256, "Tovik Palette Setup", MB_YESNO};
}
// The first speed question has again as false, and each one that follows a Yes has it as true. The
// four spaces after "again" are part of the compared text.
Box Speed(const std::string& name, bool again) {
    return {"Speed is set to " + name + " -- Toggle speed" + (again ? " again    " : ""),
            "Tovik Speed Setup", MB_YESNOCANCEL};
}

// A settings file with more in it than the setup's two keys.
std::string Settings(const std::string& palette, const std::string& speed) {
    // An empty value leaves the whole key line out, which is how a case says that the key is
    // missing.
    std::string index;
    if (!palette.empty()) index += "Palette=" + palette + "\r\n";
    if (!speed.empty()) index += "Speed=" + speed + "\r\n";
    return "; Tovik settings\r\n[Tovik]\r\nCurrent=demo\r\n\r\n[Index]\r\n" + index +
           "; written by hand\r\n\r\n[Other]\r\nKey=Value\r\n";
}

// The first answer goes to the palette box and the rest to the speed boxes, one for each box
// expected.
struct Case {
    const char* what;
    std::string before;  // empty: no settings file
    std::vector<int> answers;
    std::vector<Box> boxes;
    std::string after;
};

class Configure : public tovik_test::PlatformTest {};

TEST_F(Configure, ConversationsAndTheFileTheyLeave) {
    // Yes moves the speed on from Medium (15) to Slow (30) to Fast (01) and round again, No stores
    // the speed shown, and Cancel stores none. Four times Yes from 15 shows Slow, Fast, Medium and
    // Slow, and Cancel then leaves 15. The palette answer is kept even so. A value that is none of
    // the three counts as not set, and No leaves its text alone, whereas $F is read as 15 and No
    // writes it back as 15.
    const Case cases[] = {
        {"no settings file: Yes creates it with 16col",
         "",
         {IDYES, IDCANCEL},
         {To16(), Speed("not set", false)},
         "[Index]\r\nPalette=16col\r\n"},
        {"16col offers 256 colours",
         Settings("16col", "15"),
         {IDYES, IDCANCEL},
         {To256(), Speed("Medium", false)},
         Settings("256col", "15")},
        {"256col offers 16 colours",
         Settings("256col", "15"),
         {IDYES, IDCANCEL},
         {To16(), Speed("Medium", false)},
         Settings("16col", "15")},
        {"any other text offers 16 colours",
         Settings("16COL", "15"),
         {IDNO, IDCANCEL},
         {To16(), Speed("Medium", false)},
         Settings("16COL", "15")},
        {"No to the palette keeps it",
         Settings("16col", "15"),
         {IDNO, IDCANCEL},
         {To256(), Speed("Medium", false)},
         Settings("16col", "15")},
        {"Medium, Yes then No stores Slow",
         Settings("16col", "15"),
         {IDNO, IDYES, IDNO},
         {To256(), Speed("Medium", false), Speed("Slow", true)},
         Settings("16col", "30")},
        {"Slow and Yes wraps to Fast",
         Settings("16col", "30"),
         {IDNO, IDYES, IDNO},
         {To256(), Speed("Slow", false), Speed("Fast", true)},
         Settings("16col", "01")},
        {"Fast stored as 01, No keeps it",
         Settings("16col", "01"),
         {IDNO, IDNO},
         {To256(), Speed("Fast", false)},
         Settings("16col", "01")},
        {"Cancel after several Yes leaves the speed",
         Settings("16col", "15"),
         {IDNO, IDYES, IDYES, IDYES, IDYES, IDCANCEL},
         {To256(), Speed("Medium", false), Speed("Slow", true), Speed("Fast", true),
          Speed("Medium", true), Speed("Slow", true)},
         Settings("16col", "15")},
        {"an unknown speed is not set, and Yes starts at Fast",
         Settings("16col", "7"),
         {IDNO, IDYES, IDNO},
         {To256(), Speed("not set", false), Speed("Fast", true)},
         Settings("16col", "01")},
        {"an unknown speed that No keeps is left as it was",
         Settings("16col", "7"),
         {IDNO, IDNO},
         {To256(), Speed("not set", false)},
         Settings("16col", "7")},
        {"no speed is not set, and No writes none",
         Settings("16col", ""),
         {IDNO, IDNO},
         {To256(), Speed("not set", false)},
         Settings("16col", "")},
        {"no speed, Yes shows Fast and No stores 01",
         Settings("16col", ""),
         {IDNO, IDYES, IDNO},
         {To256(), Speed("not set", false), Speed("Fast", true)},
         "; Tovik "
         "settings\r\n[Tovik]\r\nCurrent=demo\r\n\r\n[Index]\r\nPalette=16col\r\nSpeed=01\r\n"
         "; written by hand\r\n\r\n[Other]\r\nKey=Value\r\n"},
        {"a stored 00 is not set either",
         Settings("16col", "00"),
         {IDNO, IDNO},
         {To256(), Speed("not set", false)},
         Settings("16col", "00")},
        {"a negative speed: No keeps the stored text",
         Settings("16col", "-5"),
         {IDNO, IDNO},
         {To256(), Speed("not set", false)},
         Settings("16col", "-5")},
        {"a speed past 16 bits: No keeps the stored text",
         Settings("16col", "70000"),
         {IDNO, IDNO},
         {To256(), Speed("not set", false)},
         Settings("16col", "70000")},
        {"a speed past 16 bits, then Yes, stores Fast",
         Settings("16col", "70000"),
         {IDNO, IDYES, IDNO},
         {To256(), Speed("not set", false), Speed("Fast", true)},
         Settings("16col", "01")},
        {"hexadecimal is a number too",
         Settings("16col", "$F"),
         {IDNO, IDNO},
         {To256(), Speed("Medium", false)},
         Settings("16col", "15")},
    };
    for (const auto& c : cases) {
        // Adds the case's description to any failure below, as all cases share these lines.
        SCOPED_TRACE(c.what);
        // Comes before the path and the answers are set, so that it cannot undo them.
        headless::Reset();
        auto folder = TempDir() / "case";
        // A settings file left by the case before would otherwise be read as this one's start.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // An empty text means no file at all, not an empty file.
        if (!c.before.empty()) tovik_test::WriteFile(folder / "tovik.ini", c.before);
        // No file called tovik is made. The path only tells the program which folder to look in
        // for tovik.ini.
        headless::SetModulePath((folder / "tovik").string());
        headless::SetMessageBoxAnswers(c.answers);
        EXPECT_EQ(headless::RunProgram("/c"), 0);
        std::vector<Box> shown;
        for (const auto& call : headless::MessageBoxCalls())
            shown.push_back({call.text, call.caption, call.type});
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(tovik_test::ReadFile(folder / "tovik.ini"), c.after);
        // Nothing else is left in the folder: no temporary file.
        size_t files = 0;
        // Only the number of entries matters, so the entry itself is never used.
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
            ++files;
        EXPECT_EQ(files, c.after.empty() ? 0u : 1u);
    }
}

TEST_F(Configure, SetupThenSaverRunInThatOrder) {
    headless::SetModulePath((TempDir() / "tovik").string());
    headless::SetMessageBoxAnswers({IDYES, IDNO});
    // Stands for "no pump yet". It is no likely count of boxes, and if the saver never pumps it
    // stays and fails the check for 2.
    size_t boxesAtFirstPump = 99;
    EXPECT_EQ(headless::RunProgram("/c /s",
                                   [&](long) {
                                       // Only the first pump records the count, as later ones
                                       // could not show what came before the saver.
                                       if (boxesAtFirstPump == 99)
                                           boxesAtFirstPump = headless::MessageBoxCalls().size();
                                       // Pressed on every pump, not just the first.
                                       headless::PressKey();
                                   }),
              0);
    // Two boxes at the first pump means that the palette and the speed had both been asked by
    // then.
    EXPECT_EQ(boxesAtFirstPump, 2u) << "both questions came before the saver";
    // No to a speed that is not set stores none.
    EXPECT_EQ(tovik_test::ReadFile(TempDir() / "tovik.ini"), "[Index]\r\nPalette=16col\r\n");
}

}  // namespace
