// What a line typed at the terminal answers: a button's first letter or its
// whole name, in any case, with blanks (and a carriage return) around.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/backend/message_box_buttons.h"
#include "platform/posix/terminal_prompt.h"

namespace {

struct AnswerCase {
    UINT type;
    const char* line;
    std::optional<int> answer;
};

class TerminalAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(TerminalAnswerTest, Reads) {
    const AnswerCase& c = GetParam();
    EXPECT_EQ(posix::ParseTerminalAnswer(c.line, platform::ButtonsFor(c.type)), c.answer)
        << '"' << c.line << "\" on a box of type " << c.type;
}

INSTANTIATE_TEST_SUITE_P(YesNoCancel, TerminalAnswerTest,
                         testing::Values(AnswerCase{MB_YESNOCANCEL, "y", IDYES},
                                         AnswerCase{MB_YESNOCANCEL, "Y", IDYES},
                                         AnswerCase{MB_YESNOCANCEL, "yes", IDYES},
                                         AnswerCase{MB_YESNOCANCEL, "YeS", IDYES},
                                         AnswerCase{MB_YESNOCANCEL, "  y\t", IDYES},
                                         // A terminal or a pipe that ends lines with CR LF.
                                         AnswerCase{MB_YESNOCANCEL, "y\r", IDYES},
                                         AnswerCase{MB_YESNOCANCEL, "n", IDNO},
                                         AnswerCase{MB_YESNOCANCEL, "NO", IDNO},
                                         AnswerCase{MB_YESNOCANCEL, "c", IDCANCEL},
                                         AnswerCase{MB_YESNOCANCEL, "Cancel", IDCANCEL},
                                         // Nothing, part of a name, more than a name, two answers.
                                         AnswerCase{MB_YESNOCANCEL, "", std::nullopt},
                                         AnswerCase{MB_YESNOCANCEL, "   ", std::nullopt},
                                         AnswerCase{MB_YESNOCANCEL, "x", std::nullopt},
                                         AnswerCase{MB_YESNOCANCEL, "ye", std::nullopt},
                                         AnswerCase{MB_YESNOCANCEL, "can", std::nullopt},
                                         AnswerCase{MB_YESNOCANCEL, "yess", std::nullopt},
                                         AnswerCase{MB_YESNOCANCEL, "nope", std::nullopt},
                                         AnswerCase{MB_YESNOCANCEL, "y n", std::nullopt},
                                         AnswerCase{MB_YESNOCANCEL, "1", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(YesNo, TerminalAnswerTest,
                         testing::Values(AnswerCase{MB_YESNO, "y", IDYES},
                                         AnswerCase{MB_YESNO, "no", IDNO},
                                         // A box without Cancel takes no Cancel.
                                         AnswerCase{MB_YESNO, "c", std::nullopt},
                                         AnswerCase{MB_YESNO, "cancel", std::nullopt},
                                         AnswerCase{MB_YESNO, "ok", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(Ok, TerminalAnswerTest,
                         testing::Values(AnswerCase{MB_OK, "o", IDOK},
                                         AnswerCase{MB_OK, "OK", IDOK},
                                         AnswerCase{MB_OK, "y", std::nullopt}));

}  // namespace
