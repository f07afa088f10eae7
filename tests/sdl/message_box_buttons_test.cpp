// The buttons of each kind of message box, in order, and how each kind
// answers Escape and an absent user.
#include "platform/backend/message_box_buttons.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

struct ButtonsCase {
    const char* name;
    UINT type;
    std::vector<int> answers;  // left to right; the first is the default
    std::vector<std::string> labels;
    int escapeAnswer;
    int unattendedAnswer;
};

class ButtonsTest : public testing::TestWithParam<ButtonsCase> {};

TEST_P(ButtonsTest, Buttons) {
    const ButtonsCase& c = GetParam();
    platform::BoxButtons box = platform::ButtonsFor(c.type);
    std::vector<int> answers;
    std::vector<std::string> labels;
    for (const platform::BoxButton& button : box.buttons) {
        answers.push_back(button.answer);
        labels.push_back(button.label);
    }
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(box.escapeAnswer, c.escapeAnswer);
    EXPECT_EQ(box.unattendedAnswer, c.unattendedAnswer);
}

// What the terminal takes for each button: its name in lower case, whose
// first letter no other button of the box shares.
TEST_P(ButtonsTest, TypedWords) {
    std::set<char> letters;
    for (const platform::BoxButton& button : platform::ButtonsFor(GetParam().type).buttons) {
        std::string lower;
        for (const char* c = button.label; *c != '\0'; ++c)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        EXPECT_EQ(std::string(button.word), lower);
        EXPECT_TRUE(letters.insert(button.word[0]).second) << button.word;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonsTest,
    testing::Values(
        // Yes/No has no way out but its buttons: Escape does nothing, and
        // nobody there means No.
        ButtonsCase{"YesNo", MB_YESNO, {IDYES, IDNO}, {"Yes", "No"}, 0, IDNO},
        ButtonsCase{"YesNoCancel",
                    MB_YESNOCANCEL,
                    {IDYES, IDNO, IDCANCEL},
                    {"Yes", "No", "Cancel"},
                    IDCANCEL,
                    IDCANCEL},
        ButtonsCase{"Ok", MB_OK, {IDOK}, {"OK"}, IDOK, IDOK},
        ButtonsCase{
            "OkCancel", MB_OKCANCEL, {IDOK, IDCANCEL}, {"OK", "Cancel"}, IDCANCEL, IDCANCEL},
        // The icon does not change the buttons.
        ButtonsCase{
            "YesNoQuestion", MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, {"Yes", "No"}, 0, IDNO},
        ButtonsCase{"YesNoCancelQuestion",
                    MB_YESNOCANCEL | MB_ICONQUESTION,
                    {IDYES, IDNO, IDCANCEL},
                    {"Yes", "No", "Cancel"},
                    IDCANCEL,
                    IDCANCEL},
        // A kind of box the program never asks for is an OK box.
        ButtonsCase{"AbortRetryIgnore", 0x0002, {IDOK}, {"OK"}, IDOK, IDOK},
        ButtonsCase{"RetryCancel", 0x0005, {IDOK}, {"OK"}, IDOK, IDOK}),
    tovik_test::CaseNames());

}  // namespace
