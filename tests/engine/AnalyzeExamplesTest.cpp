// Hand-checked examples: exact lists, texts and the operations that matter, and
// for each the same operation log as the step-by-step reference.
#include "Examples.h"
#include "RecordingControls.h"
#include "Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Testing;

namespace {

// Lines of the log that start with `prefix`, with the prefix cut off.
std::vector<std::string> Lines(const OpLog& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

// The marks made on one list, each range spelled out.
std::vector<std::size_t> Marks(const OpLog& log, const std::string& list)
{
    std::vector<std::size_t> marks;
    for (const std::string& range : Lines(log, list + ".Mark ")) {
        const std::size_t dots = range.find("..");
        const std::size_t last = std::stoul(range.substr(dots + 2));
        for (std::size_t k = std::stoul(range.substr(0, dots)); k <= last; ++k)
            marks.push_back(k);
    }
    return marks;
}

// The exchange count of each ordering of one list.
std::vector<std::uint64_t> Orderings(const OpLog& log, const std::string& list)
{
    std::vector<std::uint64_t> counts;
    for (const std::string& line : Lines(log, list + ".Reorder "))
        counts.push_back(std::stoull(line));
    return counts;
}

std::vector<std::size_t> Upto(std::size_t count)
{
    std::vector<std::size_t> positions(count);
    for (std::size_t k = 0; k < count; ++k)
        positions[k] = k;
    return positions;
}

std::vector<std::string> AsAppends(const Strings& items)
{
    std::vector<std::string> lines;
    for (const auto& item : items)
        lines.push_back("AddItem " + Printable(item));
    return lines;
}

}  // namespace

TEST(AnalyzeExamples, ListsTextsAndOperations)
{
    for (const CheckedExample& e : CheckedExamples()) {
        SCOPED_TRACE(e.name);
        RecordingControls run;
        run.Analyze(e.data, e.key);
        if (e.patterns) {
            EXPECT_EQ(RecordingControls::Entries(run.Patterns), *e.patterns);
        }
        EXPECT_EQ(Lines(run.log, "RpPatterns.AddItem "), Lines(AsAppends(e.found), "AddItem "));
        EXPECT_EQ(RecordingControls::Entries(run.RpPatterns), e.repeating);
        EXPECT_EQ(RecordingControls::Entries(run.Use), e.useful);
        EXPECT_EQ(RecordingControls::Entries(run.KWDS), e.keywords);
        EXPECT_EQ(run.Excep.text, e.exceptions);
        EXPECT_EQ(run.RKeys.text, e.returnKeys);
        EXPECT_TRUE(run.MirrorsMatch());
        EXPECT_EQ(run.log, ReferenceLog(e.data, e.key));
    }
}

TEST(AnalyzeExamples, StartingTextsMarksRepaintsAndExchanges)
{
    RecordingControls run;
    run.Analyze(StartingData, u"6");
    const OpLog& log = run.log;

    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "Data.Text read");
    EXPECT_EQ(log[1], "KWL.Text read");
    EXPECT_EQ(log[2], "Data.Refresh");
    EXPECT_EQ(log[3], "Patterns.Clear");

    const auto patterns = RecordingControls::Entries(run.Patterns);
    ASSERT_EQ(patterns.size(), 45u);
    EXPECT_EQ(patterns[0], u"Bold__");
    EXPECT_EQ(patterns[8], u"Bold__Link__ItalicLink__ItalicLink__ItalicUnderlBold__");
    EXPECT_EQ(patterns[9], u"Link__");
    EXPECT_EQ(patterns[42], u"Underl");
    EXPECT_EQ(patterns[43], u"UnderlBold__");
    EXPECT_EQ(patterns[44], u"Bold__");

    // 45 marks on Patterns, in turn; one repaint of Patterns, after the appends.
    EXPECT_EQ(Marks(log, "Patterns"), Upto(45));
    EXPECT_EQ(Lines(log, "Patterns.Refresh").size(), 1u);

    // Each of the 8 appends to RpPatterns is followed by a repaint and a mark of it.
    std::size_t appends = 0;
    for (std::size_t k = 0; k < log.size(); ++k)
        if (log[k].rfind("RpPatterns.AddItem ", 0) == 0) {
            ASSERT_LT(k + 2, log.size());
            EXPECT_EQ(log[k + 1], "RpPatterns.Refresh");
            EXPECT_EQ(log[k + 2], "RpPatterns.Mark " + std::to_string(appends) + ".." + std::to_string(appends));
            ++appends;
        }
    EXPECT_EQ(appends, 8u);

    // Ordering by length marks each pass, then moves the entries; the
    // step-by-step procedure makes 13 exchanges for it, and 3 for the keywords.
    EXPECT_EQ(Orderings(log, "RpPatterns"), std::vector<std::uint64_t>{13});
    EXPECT_EQ(Orderings(log, "KWDS"), std::vector<std::uint64_t>{3});
    const auto ordering = std::find(log.begin(), log.end(), "RpPatterns.Reorder 13 exchanges");
    ASSERT_NE(ordering, log.end());
    EXPECT_EQ(*(ordering - 1), "RpPatterns.Mark 0..7");
    EXPECT_EQ(*(ordering + 1), "RpPatterns.Entries 6:Link__ 6:Bold__ 6:Italic 12:Link__Italic 12:ItalicLink__ "
                               "18:Link__ItalicLink__ 18:ItalicLink__Italic 24:Link__ItalicLink__Italic");
    EXPECT_TRUE(Marks(log, "KWDS").empty());
    EXPECT_TRUE(Lines(log, "Use.Refresh").empty());
    EXPECT_TRUE(Marks(log, "Use").empty());

    // 8 appends' marks, 8 ordering marks, 8 masking marks; the last stays.
    std::vector<std::size_t> rpMarks = Upto(8);
    for (int twice = 0; twice < 2; ++twice)
        for (std::size_t k = 0; k < 8; ++k)
            rpMarks.push_back(k);
    EXPECT_EQ(Marks(log, "RpPatterns"), rpMarks);
    EXPECT_EQ(run.RpPatterns.SelectedIndex(), 7u);
    EXPECT_EQ(run.Patterns.SelectedIndex(), 44u);

    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Excep.Text = " + Printable(run.Excep.text));
    EXPECT_EQ(log.back(), "RKeys.Text = Link__Bold__Italic");
}

TEST(AnalyzeExamples, SingleRepeatIsNotOrdered)
{
    RecordingControls run;
    run.Analyze(u"xa bx ab ab", u"2");
    // One mark for its append, one for masking; none from ordering.
    EXPECT_EQ(Marks(run.log, "RpPatterns"), (std::vector<std::size_t>{0, 0}));
    EXPECT_TRUE(Orderings(run.log, "RpPatterns").empty());
}

TEST(AnalyzeExamples, EmptyDataOnlyEmptiesTheTwoTexts)
{
    RecordingControls run;
    run.Analyze(StartingData, u"6");
    const auto patterns = RecordingControls::Entries(run.Patterns);
    const auto repeating = RecordingControls::Entries(run.RpPatterns);
    const auto useful = RecordingControls::Entries(run.Use);
    const auto keywords = RecordingControls::Entries(run.KWDS);
    run.log.clear();

    run.Analyze(u"", u"6");
    EXPECT_EQ(run.log, (OpLog{"Data.Text read", "KWL.Text read", "Excep.Text = ", "RKeys.Text = "}));
    EXPECT_EQ(RecordingControls::Entries(run.Patterns), patterns);
    EXPECT_EQ(RecordingControls::Entries(run.RpPatterns), repeating);
    EXPECT_EQ(RecordingControls::Entries(run.Use), useful);
    EXPECT_EQ(RecordingControls::Entries(run.KWDS), keywords);
    EXPECT_EQ(run.Excep.text, u"");
    EXPECT_EQ(run.RKeys.text, u"");
}

TEST(AnalyzeExamples, SecondRunReplacesEveryList)
{
    RecordingControls run;
    run.Analyze(StartingData, u"6");
    run.log.clear();
    run.Analyze(u"abab", u"2");
    EXPECT_EQ(run.log, ReferenceLog(u"abab", u"2"));
    EXPECT_EQ(RecordingControls::Entries(run.Patterns), (Strings{u"ab", u"abab", u"ab"}));
    EXPECT_EQ(RecordingControls::Entries(run.RpPatterns), Strings{u"ab"});
    EXPECT_EQ(RecordingControls::Entries(run.Use), Strings{u"ab"});
    EXPECT_EQ(RecordingControls::Entries(run.KWDS), Strings{u"ab"});
    EXPECT_TRUE(run.MirrorsMatch());
}

// Marking every candidate in turn is one range between two appends to
// RpPatterns, however many candidates lie between: the log of Patterns' marks
// grows with the repeating patterns, not with the candidates.
TEST(AnalyzeExamples, CandidateMarksLogAsRanges)
{
    struct Case {
        const char* name;
        std::u16string data, key;
    };
    std::u16string equal, mixed;
    for (int k = 0; k < 120; ++k) {
        equal += u"ab ";
        mixed += (k * 7) % 11 < 3 ? u"xy " : u"ab ";
    }
    const Case cases[] = {{"120 equal codes", equal, u"2"}, {"120 codes of two kinds", mixed, u"2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingControls run;
        run.Analyze(c.data, c.key);
        const std::size_t candidates = run.Patterns.ListCount();
        ASSERT_EQ(candidates, 120u * 121u / 2u);
        EXPECT_EQ(Marks(run.log, "Patterns"), Upto(candidates));
        const std::size_t appends = Lines(run.log, "RpPatterns.AddItem ").size();
        EXPECT_LE(Lines(run.log, "Patterns.Mark ").size(), appends + 1);
        EXPECT_TRUE(run.MirrorsMatch());
    }
}
