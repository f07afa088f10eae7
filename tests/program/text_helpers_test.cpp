// The small text, number and random helpers that read the data files.
#include <gtest/gtest.h>

#include <string>

#include "anim/state/sequence_state.h"
#include "seqdata/fields.h"
#include "seqdata/numbers.h"
#include "seqdata/random.h"
#include "seqdata/text.h"

namespace {

// Pins down the edge cases of the helpers between the data files and the animation: bounded text,
// number parsing, field splitting, 16-bit narrowing and the random generator. Most are plain
// functions of their arguments, but NextField shortens the line it is given and RandomReal
// advances the global RandSeed, so the order of calls matters for these two.
std::string Str(const Text& text) {
    return std::string(text.Chars, text.Len);
}

TEST(Text, KeepsTheFirst255CharactersAndAlwaysEndsInNul) {
    std::string longer(300, 'a');
    Text text = MakeText(longer.c_str());
    EXPECT_EQ(text.Len, 255);
    EXPECT_EQ(text.Chars[255], '\0');
    // Only five places are left after 250 characters, so "12345" is kept and the rest is dropped
    // without an error.
    Text joined = Join(MakeText(std::string(250, 'b').c_str()), "1234567890");
    EXPECT_EQ(Str(joined), std::string(250, 'b') + "12345");
    EXPECT_TRUE(TextEquals(MakeText("Random"), "Random"));
    EXPECT_FALSE(TextEquals(MakeText("Random"), "random"));
    EXPECT_FALSE(TextEquals(MakeText("Randoms"), "Random"));
}

struct ParseCase {
    const char* text;
    int32_t value;
};

TEST(ParseInt, ReadsDecimalAndDollarHexOrGivesZero) {
    // The sign comes before the dollar, as in "-$10". Values out of range give 0 instead of
    // wrapping, so a caller cannot tell an error from a real zero.
    const ParseCase cases[] = {
        {"42", 42},
        {" 42", 42},
        {"42 ", 0},  // trailing blanks are an error
        {"-7", -7},
        {"+7", 7},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"", 0},
        {"+", 0},
        {"-", 0},
        {"$", 0},
        {"   ", 0},
        {"1F", 0},
        {"12a", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", 0},
        {"99999999999999999999", 0},
        {"0030", 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt(MakeText(c.text)), c.value) << "\"" << c.text << "\"";
}

TEST(TwoDigits, WritesAtLeastTwoDigits) {
    // Two digits are a minimum, not a limit: 7 is padded to "07", while 100 keeps all three.
    const std::pair<uint16_t, const char*> cases[] = {
        {0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {15, "15"}, {100, "100"}, {65535, "65535"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(Str(TwoDigits(n)), text) << n;
}

struct FieldCase {
    const char* line;
    const char* field;
    const char* rest;
};

TEST(NextField, SplitsAtTheFirstBar) {
    const FieldCase cases[] = {
        {"Sway|3|4", "Sway", "3|4"},
        {"3|4", "3", "4"},
        {"A|", "A", ""},
        {"|5", "", "5"},
        {"A", "A", ""},
        {"", "", ""},
        {"||", "", "|"},
        {"a|b|c|d", "a", "b|c|d"},
    };
    for (const auto& c : cases) {
        Text line = MakeText(c.line);
        // The call also cuts the field and its bar off line, which is why each case works on its
        // own copy. "||" leaves "|", so a second call would find another empty field.
        Text field = NextField(line);
        EXPECT_EQ(Str(field), c.field) << c.line;
        EXPECT_EQ(Str(line), c.rest) << c.line;
    }
}

TEST(Narrowing, DataKeepsTheLow16BitsAndTheAnimationStopsAtTheLimits) {
    // Narrow16 wraps where Clamp16 stops: 32768 becomes -32768 here but 32767 below, and 70000
    // becomes 70000 - 65536 = 4464.
    const std::pair<int32_t, int16_t> narrow[] = {{0, 0},       {32767, 32767}, {32768, -32768},
                                                  {65535, -1},  {65536, 0},     {-32769, 32767},
                                                  {70000, 4464}};
    for (const auto& [in, out] : narrow) EXPECT_EQ(Narrow16(in), out) << in;
    const std::pair<long, int16_t> clamp[] = {{0, 0},          {32767, 32767},   {32768, 32767},
                                              {100000, 32767}, {-32768, -32768}, {-40000, -32768}};
    for (const auto& [in, out] : clamp) EXPECT_EQ(Clamp16(in), out) << in;
}

// The one test that writes the step out: everything else takes it from
// seqdata/random.h.
TEST(RandomReal, FollowsTheLinearCongruentialStep) {
    RandSeed = 12345;
    uint64_t seed = 12345;
    for (int i = 0; i < 5; ++i) {
        // Worked out in 64 bits: a 32-bit seed times the multiplier stays below 2^60, so the
        // product is whole before the remainder is taken.
        seed = (seed * 134775813u + 1u) % 4294967296u;
        double expected = static_cast<double>(seed) / 4294967296.0;
        EXPECT_DOUBLE_EQ(RandomReal(), expected);
        EXPECT_EQ(RandSeed, seed);
    }
    RandSeed = 0;
    // Both functions work on their argument and must leave RandSeed at 0, because the next draw is
    // expected to be 0 * 134775813 + 1 = 1 over 2^32.
    for (uint32_t any : {0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(PreviousRandomSeed(NextRandomSeed(any)), any) << any;
    EXPECT_DOUBLE_EQ(RandomReal(), 1.0 / 4294967296.0);
    EXPECT_EQ(RandSeed, 1u);
    EXPECT_DOUBLE_EQ(RandomReal(), 134775814.0 / 4294967296.0);
    // The largest seed stays below 1.
    RandSeed = 0xFFFFFFFFu - 1u;
    for (int i = 0; i < 1000; ++i) {
        double r = RandomReal();
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

}  // namespace
