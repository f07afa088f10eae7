// What a line typed at the terminal answers: a button's first letter or its
// whole name, in any case, with blanks (and a carriage return) around.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/backend/message_box_buttons.h"
#include "platform/posix/terminal_prompt.h"
#include "support/case_names.h"

namespace {

// One typed line against one box. The same line can answer one kind of box and not another: "c" is
// IDCANCEL under MB_YESNOCANCEL and nothing under MB_YESNO.
struct AnswerCase {
    const char* name;
    UINT type;
    const char* line;
    // Empty when the line names no button of the box, which keeps "not understood" apart from
    // every real button, Cancel included.
    std::optional<int> answer;
};

class TerminalAnswerTest : public testing::TestWithParam<AnswerCase> {};

// The buttons come from platform::ButtonsFor, not from a list written here, so a changed button
// word there can change what these lines answer.
TEST_P(TerminalAnswerTest, Reads) {
    const AnswerCase& c = GetParam();
    EXPECT_EQ(posix::ParseTerminalAnswer(c.line, platform::ButtonsFor(c.type)), c.answer)
        << '"' << c.line << "\" on a box of type " << c.type;
}

// Three instantiations share the one test body. Their prefixes keep the full names apart, so
// LetterY can appear in each of them, but within one instantiation googletest needs every case
// name to be unique.
INSTANTIATE_TEST_SUITE_P(
    YesNoCancel, TerminalAnswerTest,
    testing::Values(AnswerCase{"LetterY", MB_YESNOCANCEL, "y", IDYES},
                    AnswerCase{"CapitalY", MB_YESNOCANCEL, "Y", IDYES},
                    AnswerCase{"WordYes", MB_YESNOCANCEL, "yes", IDYES},
                    AnswerCase{"MixedCaseYes", MB_YESNOCANCEL, "YeS", IDYES},
                    AnswerCase{"BlanksAround", MB_YESNOCANCEL, "  y\t", IDYES},
                    // A terminal or a pipe that ends lines with CR LF.
                    AnswerCase{"CarriageReturn", MB_YESNOCANCEL, "y\r", IDYES},
                    AnswerCase{"LetterN", MB_YESNOCANCEL, "n", IDNO},
                    AnswerCase{"CapitalNo", MB_YESNOCANCEL, "NO", IDNO},
                    AnswerCase{"LetterC", MB_YESNOCANCEL, "c", IDCANCEL},
                    AnswerCase{"WordCancel", MB_YESNOCANCEL, "Cancel", IDCANCEL},
                    // Nothing, part of a name, more than a name, two answers.
                    AnswerCase{"Empty", MB_YESNOCANCEL, "", std::nullopt},
                    AnswerCase{"BlanksOnly", MB_YESNOCANCEL, "   ", std::nullopt},
                    AnswerCase{"OtherLetter", MB_YESNOCANCEL, "x", std::nullopt},
                    AnswerCase{"PartOfName", MB_YESNOCANCEL, "ye", std::nullopt},
                    AnswerCase{"PartOfCancel", MB_YESNOCANCEL, "can", std::nullopt},
                    AnswerCase{"MoreThanName", MB_YESNOCANCEL, "yess", std::nullopt},
                    AnswerCase{"WordAfterLetter", MB_YESNOCANCEL, "nope", std::nullopt},
                    AnswerCase{"TwoAnswers", MB_YESNOCANCEL, "y n", std::nullopt},
                    AnswerCase{"Digit", MB_YESNOCANCEL, "1", std::nullopt}),
    tovik_test::CaseNames());

// A word for a button the box lacks gives no answer at all; it does not fall back to the box's
// unattended answer, which is IDNO for Yes/No.
INSTANTIATE_TEST_SUITE_P(YesNo, TerminalAnswerTest,
                         testing::Values(AnswerCase{"LetterY", MB_YESNO, "y", IDYES},
                                         AnswerCase{"WordNo", MB_YESNO, "no", IDNO},
                                         // A box without Cancel takes no Cancel.
                                         AnswerCase{"LetterC", MB_YESNO, "c", std::nullopt},
                                         AnswerCase{"WordCancel", MB_YESNO, "cancel", std::nullopt},
                                         AnswerCase{"WordOk", MB_YESNO, "ok", std::nullopt}),
                         tovik_test::CaseNames());

// Even a box with a single button wants that button named: "o" and "OK" both give IDOK, while "y"
// is not taken as agreement.
INSTANTIATE_TEST_SUITE_P(Ok, TerminalAnswerTest,
                         testing::Values(AnswerCase{"LetterO", MB_OK, "o", IDOK},
                                         AnswerCase{"CapitalOk", MB_OK, "OK", IDOK},
                                         AnswerCase{"LetterY", MB_OK, "y", std::nullopt}),
                         tovik_test::CaseNames());

}  // namespace
