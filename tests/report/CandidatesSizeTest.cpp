// The size of the candidate patterns, counted over the candidate grid, is the
// number of bytes the writer writes for them, in both formats, whatever the
// key length (whole or not) and whatever the characters: several bytes,
// escapes, pairs of surrogates cut by a code or left without a partner.
#include "report/CandidatesSize.h"

#include "engine/Engine.h"
#include "engine/PlainControls.h"
#include "engine/repeats/CandidateGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Counts the bytes the writer hands over.
class Counter : public Report::Sink {
public:
    std::optional<std::size_t> Take(std::string_view bytes) override
    {
        taken += bytes.size();
        return bytes.size();
    }
    std::uint64_t taken = 0;
};

std::uint64_t Written(const Engine::PlainControls& run, Report::Format format, Report::Candidates candidates)
{
    const std::u16string excep = run.Excep.Text(), rkeys = run.RKeys.Text();
    Counter counter;
    Report::Output out(counter);
    Report::WriteResults({run.Patterns, run.RpPatterns, run.Use, run.KWDS, excep, rkeys}, format, candidates, out);
    out.Flush();
    return counter.taken;
}

const char* Name(Report::Format format)
{
    return format == Report::Format::Json ? "JSON" : "text";
}

struct Case {
    const char* name;
    std::u16string data;
    std::u16string keyLength;
};

const Case Cases[] = {
    {"letters, whole key length", u"Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__", u"6"},
    {"letters, one a code", u"abcabcab", u"1"},
    {"letters, 1.5", u"abcdefghijklmnopq", u"1.5"},
    {"letters, 2.7", u"abcdefghijklmnopqrstuvwxyz0123456789", u"2.7"},
    {"letters, 0.6: two starts on one offset", u"abcdefgh", u"0.6"},
    {"partial code before the end mark", u"Bold__Bold_", u"6"},
    {"one code", u"ab", u"2"},
    {"no code", u"abc", u"0"},
    {"two and three bytes, whole", u"\u00e4\u00f6\u00fc\u20ac\u00e4\u00f6\u00fc\u20ac\u00df", u"2"},
    {"two and three bytes, 1.5", u"\u00e4b\u00f6c\u00fc\u20ac\u00e4d\u00f6\u00fc\u20ac", u"1.5"},
    {"pairs whole, K 2", u"\U0001F600\U0001F601\U0001F600\U0001F602", u"2"},
    {"pairs cut, K 1", u"\U0001F600\U0001F601\U0001F600", u"1"},
    {"pairs cut, K 3", u"\"\U0001F600\"\"\U0001F600\"", u"3"},
    {"pairs cut, K 1.5", u"a\U0001F600b\U0001F601\U0001F600c", u"1.5"},
    {"surrogates without partner", u"\xD800" u"ab\xDC00" u"cd\xDBFF" u"e", u"1"},
    {"surrogates without partner, 1.5", u"\xDC00\xD800" u"ab\xDC00" u"cd", u"1.5"},
    {"escapes, whole", u"a\"b\\c\td\x01" u"e\x1F" u"f\nq\rr", u"2"},
    {"escapes, 2.5", u"a\"b\\c\td\x01" u"e\x1F" u"f\bq\fr\"\"\\", u"2.5"},
};

TEST(CandidatesSize, IsWhatTheWriterWrites)
{
    for (const Case& c : Cases) {
        Engine::PlainControls run(c.data, c.keyLength);
        Engine::Analyze(run.controls());
        for (const Report::Format format : {Report::Format::Text, Report::Format::Json}) {
            SCOPED_TRACE(std::string(c.name) + ", " + Name(format));
            const std::uint64_t added = Written(run, format, Report::Candidates::Write) -
                                        Written(run, format, Report::Candidates::Leave);
            const Report::SectionSize size = Report::PatternsSectionSize(run.Patterns, format);
            EXPECT_TRUE(size.exact);
            EXPECT_EQ(size.entries, run.Patterns.ListCount());
            EXPECT_EQ(size.bytes, added);
            // Counted over the grid, not entry by entry.
            if (run.Patterns.ListCount() > 0) {
                ASSERT_NE(run.Patterns.OnlyCandidates().grid, nullptr);
            }
            // Entry by entry gives the same.
            const Report::SectionSize walked = Report::ListSectionSize(run.Patterns, format, ~std::uint64_t{0});
            EXPECT_TRUE(walked.exact);
            EXPECT_EQ(walked.bytes, added);
        }
    }
}

TEST(CandidatesSize, AChangedListIsCountedEntryByEntry)
{
    Engine::PlainControls run(u"\u00e4b\u00f6c\u00fc\u20ac", u"1");
    Engine::Analyze(run.controls());
    run.Patterns.SetList(3, u"\"\U0001F600\"");
    ASSERT_EQ(run.Patterns.OnlyCandidates().grid, nullptr);
    for (const Report::Format format : {Report::Format::Text, Report::Format::Json}) {
        SCOPED_TRACE(Name(format));
        const std::uint64_t added =
            Written(run, format, Report::Candidates::Write) - Written(run, format, Report::Candidates::Leave);
        const Report::SectionSize size = Report::PatternsSectionSize(run.Patterns, format);
        EXPECT_TRUE(size.exact);
        EXPECT_EQ(size.bytes, added);
        // One entry short of the list: a lower bound, and said to be one.
        const std::uint64_t count = run.Patterns.ListCount();
        const Report::SectionSize cut = Report::PatternsSectionSize(run.Patterns, format, count - 1);
        EXPECT_FALSE(cut.exact);
        EXPECT_LT(cut.bytes, added);
        EXPECT_TRUE(Report::PatternsSectionSize(run.Patterns, format, count).exact);
    }
}

TEST(CandidatesSize, BeyondItsWorkANonWholeKeyLengthGivesALowerBound)
{
    const std::u16string data = u"\u00e4b\u00f6c\u00fc\u20ac\u00e4d\u00f6\u00fc\u20ac";
    Engine::PlainControls run(data, u"1.5");
    Engine::Analyze(run.controls());
    const auto source = run.Patterns.OnlyCandidates();
    ASSERT_NE(source.grid, nullptr);
    const std::uint64_t added = Written(run, Report::Format::Text, Report::Candidates::Write) -
                                Written(run, Report::Format::Text, Report::Candidates::Leave);
    // Each character of two or three bytes costs a pass over the starts.
    const auto wide = std::count_if(data.begin(), data.end(), [](char16_t c) { return c >= 0x80; });
    ASSERT_EQ(wide, 8);
    const std::uint64_t passes = static_cast<std::uint64_t>(wide) * source.grid->starts.size();
    const struct {
        std::uint64_t work;
        bool exact;
    } cases[] = {{passes, true}, {passes - 1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        const Report::SectionSize size =
            Report::CandidatesSectionSize(*source.prepared, *source.grid, Report::Format::Text, c.work);
        EXPECT_EQ(size.exact, c.exact);
        if (c.exact)
            EXPECT_EQ(size.bytes, added);
        else
            EXPECT_LT(size.bytes, added);
    }
}

// n codes of one character each: n(n+1)/2 candidates whose lengths add up to
// n(n+1)(n+2)/6, each length m taken by the n - m + 1 starts that fit it.
TEST(CandidatesSize, AtTheBoundOfTheLists)
{
    const struct {
        const char* name;
        std::uint64_t codes;
        char16_t character;
        std::uint64_t bytesEach;
    } cases[] = {
        {"the most codes, one byte", 65'535, u'a', 1},
        {"the most codes, two bytes", 65'535, u'\u00e9', 2},
        {"one code fewer", 65'534, u'a', 1},
        {"a quote: two bytes in JSON", 65'535, u'"', 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t n = c.codes;
        const std::u16string prepared = std::u16string(n, c.character) + u"!";
        const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(prepared.size(), 1.0);
        ASSERT_EQ(grid.total, n * (n + 1) / 2);
        const std::uint64_t entries = n * (n + 1) / 2;
        const std::uint64_t characters = n * (n + 1) * (n + 2) / 6;
        const std::uint64_t jsonEach = c.character == u'"' ? 2 : c.bytesEach;
        const Report::SectionSize text = Report::CandidatesSectionSize(prepared, grid, Report::Format::Text);
        const Report::SectionSize json = Report::CandidatesSectionSize(prepared, grid, Report::Format::Json);
        EXPECT_TRUE(text.exact);
        EXPECT_TRUE(json.exact);
        EXPECT_EQ(text.entries, entries);
        // "Patterns:\n", each entry and its line break, the empty line.
        EXPECT_EQ(text.bytes, 10 + c.bytesEach * characters + entries + 1);
        // The member and "[\n", each entry indented, quoted, ",\n" but the
        // last, "  ],\n".
        EXPECT_EQ(json.bytes, 16 + jsonEach * characters + 8 * entries - 1 + 5);
    }
}

TEST(CandidatesSize, TheBoundAgainstEveryEntry)
{
    // Smaller, so that every entry can be written: the grid's count against
    // the writer's bytes, with a character of each kind.
    std::u16string data;
    const char16_t kinds[] = {u'a', u'\u00e9', u'\u20ac', u'"', u'\\', u'\t'};
    for (int k = 0; k < 300; ++k)
        data += kinds[k % 6];
    for (const std::u16string keyLength : {u"1", u"1.5"}) {
        Engine::PlainControls run(data, keyLength);
        Engine::Analyze(run.controls());
        for (const Report::Format format : {Report::Format::Text, Report::Format::Json}) {
            SCOPED_TRACE(Name(format));
            const std::uint64_t added = Written(run, format, Report::Candidates::Write) -
                                        Written(run, format, Report::Candidates::Leave);
            EXPECT_EQ(Report::PatternsSectionSize(run.Patterns, format).bytes, added);
        }
    }
}

}  // namespace
