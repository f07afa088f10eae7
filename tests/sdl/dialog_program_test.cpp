// What a dialog program's output and exit status answer: zenity prints the
// label of the button pressed, kdialog exits with the button's place. A
// program that could not open its window, or a box closed without a button,
// answers nothing, so that the setup asks at the terminal instead of asking
// the same way again.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend/message_box_buttons.h"
#include "platform/posix/dialog_program.h"
#include "support/case_names.h"

namespace {

struct DialogCase {
    const char* name;
    const char* program;
    UINT type;
    const char* output;
    int exitStatus;
    std::optional<int> answer;
};

class DialogAnswerTest : public testing::TestWithParam<DialogCase> {};

TEST_P(DialogAnswerTest, Reads) {
    const DialogCase& c = GetParam();
    EXPECT_EQ(posix::DialogAnswer(c.program, c.output, c.exitStatus, platform::ButtonsFor(c.type)),
              c.answer)
        << c.program << " printed \"" << c.output << "\" and exited " << c.exitStatus;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DialogAnswerTest,
    testing::Values(
        DialogCase{"ZenityYes", "/usr/bin/zenity", MB_YESNO, "Yes\n", 1, IDYES},
        DialogCase{"ZenityNo", "/usr/bin/zenity", MB_YESNO, "No\n", 1, IDNO},
        DialogCase{"ZenityCancel", "/usr/bin/zenity", MB_YESNOCANCEL, "Cancel\n", 1, IDCANCEL},
        DialogCase{"ZenityOk", "/usr/bin/zenity", MB_OK, "OK\n", 1, IDOK},
        // "cannot open display": nothing printed, exit 1.
        DialogCase{"ZenityThatCouldNotOpen", "/usr/bin/zenity", MB_YESNO, "", 1, std::nullopt},
        DialogCase{"ZenityClosedWithoutAButton", "/usr/bin/zenity", MB_YESNO, "", 5, std::nullopt},
        DialogCase{"ZenityLabelOfNoButton", "/usr/bin/zenity", MB_YESNO, "Cancel\n", 1,
                   std::nullopt},
        DialogCase{"ZenityKilled", "/usr/bin/zenity", MB_YESNO, "", -1, std::nullopt},
        DialogCase{"KdialogFirstButton", "/usr/bin/kdialog", MB_YESNOCANCEL, "", 0, IDYES},
        DialogCase{"KdialogSecondButton", "/usr/bin/kdialog", MB_YESNOCANCEL, "", 1, IDNO},
        DialogCase{"KdialogThirdButton", "/usr/bin/kdialog", MB_YESNOCANCEL, "", 2, IDCANCEL},
        DialogCase{"KdialogPastTheButtons", "/usr/bin/kdialog", MB_YESNO, "", 2, std::nullopt},
        DialogCase{"KdialogThatCouldNotRun", "/usr/bin/kdialog", MB_YESNO, "", 127, std::nullopt}),
    tovik_test::CaseNames());

// The program's text reaches zenity as it is: one argument, no shell, no
// Pango markup read into it.
TEST(DialogArguments, ZenityGetsTheTextAsOneArgumentWithoutMarkup) {
    const std::string text = "Speed is set to <b>Fast</b> -- Toggle; $(rm -rf ~)";
    auto arguments = posix::DialogArguments("/usr/bin/zenity", text, "Tovik Speed Setup",
                                            platform::ButtonsFor(MB_YESNOCANCEL));
    std::vector<std::string> wanted{"/usr/bin/zenity",
                                    "--title",
                                    "Tovik Speed Setup",
                                    "--question",
                                    "--switch",
                                    "--no-wrap",
                                    "--no-markup",
                                    "--text",
                                    text,
                                    "--extra-button",
                                    "Yes",
                                    "--extra-button",
                                    "No",
                                    "--extra-button",
                                    "Cancel"};
    EXPECT_EQ(arguments, wanted);
}

}  // namespace
