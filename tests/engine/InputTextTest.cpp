/*
 * These tests check how the engine reads and reshapes typed text. ReadKeyLength is checked against
 * a table of texts and, in the same loop, against Testing::Val, a second reader written
 * separately; the two are then compared bit for bit on random texts. PrepareData and OneLine are
 * checked against tables of expected results. Each case runs under SCOPED_TRACE with the text made
 * printable, so a failure names the text that caused it.
 */
#include "OpLog.h"
#include "ReferenceSteps.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

TEST(ReadKeyLength, ReadsTheNumberTheTextBeginsWith)
{
    struct Case {
        std::u16string text;
        double expected;
    };
    // The table pins down the reader's rules. Leading spaces, tabs and newlines are skipped, and
    // so are spaces inside the number, so "1 2" and "\t1\n2" both give 12. A sign may be followed
    // by a space, as in "- 2". Reading stops at the first other character, so "6e2" gives 6 and
    // "1.2.3" gives 1.2. A leading "\r" and a non-ASCII digit both give 0.
    const Case cases[] = {
        {u"6", 6},        {u" 6 ", 6},       {u"6abc", 6},     {u"1 2", 12},    {u"2.5", 2.5},
        {u"", 0},         {u"abc", 0},       {u".5", 0.5},     {u"5.", 5},      {u".", 0},
        {u"-3", -3},      {u"+4", 4},        {u"- 2", -2},     {u"\t1\n2", 12}, {u"1.2.3", 1.2},
        {u"6e2", 6},      {u"0x10", 0},      {u"--1", 0},      {u"3-1", 3},     {u"\r6", 0},
        {u"007", 7},      {u"1,5", 1},       {u"\u0661", 0},   {u"+", 0},       {u"  .25x", 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Testing::Printable(c.text));
        EXPECT_EQ(Engine::ReadKeyLength(c.text), c.expected);
        // Both readers must meet the same expectation, so a failure shows which reader departs
        // from the table.
        EXPECT_EQ(Testing::Val(c.text), c.expected) << "the reference's reader";
    }
}

TEST(ReadKeyLength, DigitsBeyondADoubleGiveInfinity)
{
    const std::u16string huge(400, u'9');
    // The unary plus turns the captureless lambda into a plain function pointer. That gives it the
    // same type as &Testing::Val, so both can sit in one braced list.
    for (double (*read)(const std::u16string&) :
         {+[](const std::u16string& t) { return Engine::ReadKeyLength(t); }, &Testing::Val}) {
        EXPECT_EQ(read(huge), std::numeric_limits<double>::infinity());
        EXPECT_EQ(read(u"-" + huge), -std::numeric_limits<double>::infinity());
        // A one that follows 400 zeros after the point is below the smallest double, so it reads
        // as 0.0.
        EXPECT_EQ(read(u"0." + std::u16string(400, u'0') + u"1"), 0.0);
    }
}

// The engine's reader and the reference's, written apart, agree bit for bit
// (the sign of zero included) on texts made of what a number may hold.
TEST(ReadKeyLength, AgreesWithTheReferenceOnRandomTexts)
{
    // The '.' and ' ' characters appear twice, so they are drawn twice as often. The letters and
    // the comma end a number or stop one from starting.
    const std::u16string alphabet = u"0123456789..+-  \t\nae,x";
    std::mt19937 random(20261212);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), size(0, 30);
    for (int round = 0; round < 20000; ++round) {
        std::u16string text(size(random), u' ');
        for (char16_t& ch : text)
            ch = alphabet[pick(random)];
        SCOPED_TRACE(Testing::Printable(text));
        // ASSERT_EQ stops at the first text where the readers differ, and the trace prints that
        // text.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(Engine::ReadKeyLength(text)),
                  std::bit_cast<std::uint64_t>(Testing::Val(text)));
    }
}

TEST(PrepareData, AddsTheEndMarkerAndDropsOnlySpaces)
{
    struct Case {
        std::u16string text, expected;
    };
    // Only U+0020 is dropped; tabs, newlines and no-break spaces stay. The marker '!' is added
    // unless the text as given ends with '!'. So "ab! " gains a second '!', and a text of spaces
    // alone becomes "!".
    const Case cases[] = {
        {u"Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__",
         u"Bold__Link__ItalicLink__ItalicLink__ItalicUnderlBold__!"},
        {u"ab!", u"ab!"},
        {u"ab! ", u"ab!!"},  // the marker test sees the text as typed
        {u"      ", u"!"},
        {u"a\tb\nc\u00a0d", u"a\tb\nc\u00a0d!"},
        {u"!", u"!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Testing::Printable(c.text));
        EXPECT_EQ(Engine::PrepareData(c.text), c.expected);
    }
}

TEST(OneLine, TurnsEachLineBreakAndTabIntoOneSpace)
{
    struct Case {
        std::u16string text, expected;
    };
    // CR LF counts as one break, while a lone CR or LF is one break each. So "\n\r" gives two
    // spaces, and "\r\r\n" also gives two: a CR, then a CR LF.
    const Case cases[] = {
        {u"ab\nab\nba\nba\nba", u"ab ab ba ba ba"},
        {u"ab\r\nab\r\n", u"ab ab "},
        {u"ab\rab", u"ab ab"},
        {u"ab\n\rab", u"ab  ab"},  // LF then CR: two breaks
        {u"ab\r\r\nab", u"ab  ab"},
        {u"a\tb\t\tc", u"a b  c"},
        {u"\r", u" "},
        {u"", u""},
        {u"a\u2028b\u000bc\u00a0d!", u"a\u2028b\u000bc\u00a0d!"},  // only CR, LF and tab change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Testing::Printable(c.text));
        EXPECT_EQ(Engine::OneLine(c.text), c.expected);
    }
}
