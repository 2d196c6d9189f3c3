// What a run does where the step-by-step procedure would hang, fail or run
// out of room: key lengths of 0.5 or less, key lengths that are not whole,
// patterns of asterisks, lists beyond 32,767 entries, data beyond the limit.
#include "BoundCases.h"
#include "RecordingControls.h"
#include "Reference.h"

#include "engine/repeats/CandidateGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>
#include <string>
#include <vector>

using namespace Testing;
using Strings = std::vector<std::u16string>;

TEST(Decisions, KeyLengthOfHalfOrLessFindsNoCandidate)
{
    const std::u16string keys[] = {u"", u"abc", u"0", u"-2", u"0.5", u"0.3", u"-0.4", u"- 6"};
    for (const auto& key : keys) {
        SCOPED_TRACE("key \"" + Printable(key) + "\"");
        RecordingControls run;
        run.Analyze(StartingData, u"6");  // leaves every list filled
        run.log.clear();
        run.Analyze(u"ab ab", key);
        EXPECT_EQ(run.log, (OpLog{"Data.Text read", "KWL.Text read", "Data.Refresh", "Patterns.Clear",
                                  "Patterns.Refresh", "RpPatterns.Clear", "Use.Clear", "KWDS.Clear",
                                  "Excep.Text = abab!", "RKeys.Text = "}));
        EXPECT_EQ(run.log, ReferenceLog(u"ab ab", key));
        EXPECT_EQ(run.Patterns.ListCount(), 0u);
        EXPECT_EQ(run.RpPatterns.ListCount(), 0u);
        EXPECT_EQ(run.Use.ListCount(), 0u);
        EXPECT_EQ(run.KWDS.ListCount(), 0u);
    }
}

TEST(Decisions, NonWholeKeyLengthsFollowTheRealCounters)
{
    struct Case {
        std::u16string data, key;
    };
    const Case cases[] = {
        {u"abcabcabcabc", u"1.5"}, {u"aaaaaaa", u"0.6"},   {u"abababab", u"2.5"},
        {u"ab ab ab", u"0.7"},     {u"xyxyxyxy", u"1.25"}, {u"aaaa", u"3.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.data) + " / " + Printable(c.key));
        RecordingControls run;
        run.Analyze(c.data, c.key);
        EXPECT_EQ(run.log, ReferenceLog(c.data, c.key));
        EXPECT_TRUE(run.MirrorsMatch());
    }
    // Lengths rounded from 0.6, 1.2, 1.8, … repeat, so one start yields the
    // same string twice, and that alone makes it a repeating pattern.
    RecordingControls run;
    run.Analyze(u"abc", u"0.6");
    EXPECT_EQ(RecordingControls::Entries(run.Patterns).at(0), u"a");
    EXPECT_EQ(RecordingControls::Entries(run.Patterns).at(1), u"a");
    EXPECT_EQ(RecordingControls::Entries(run.RpPatterns).at(0), u"a");
}

TEST(Decisions, PatternOfAsterisksMasksOnceAndIsUseful)
{
    RecordingControls run;
    run.Analyze(u"** ** ab", u"2");
    EXPECT_EQ(RecordingControls::Entries(run.RpPatterns), Strings{u"**"});
    EXPECT_EQ(RecordingControls::Entries(run.Use), Strings{u"**"});
    EXPECT_EQ(RecordingControls::Entries(run.KWDS), Strings{u"**"});
    EXPECT_EQ(run.Excep.text, u"****ab!");
    EXPECT_EQ(run.RKeys.text, u"**");
    EXPECT_EQ(run.log, ReferenceLog(u"** ** ab", u"2"));
}

TEST(Decisions, PatternsHoldingAsterisksMaskWhatTheyMake)
{
    // Masking "a*" turns "aa*" into "a**", a new occurrence before the last.
    const std::u16string data[] = {u"aa* a* a* b", u"*a *a a* a*", u"a*a* a*a* *a*a", u"ab*b ab*b b*ab"};
    for (const auto& text : data) {
        SCOPED_TRACE(Printable(text));
        RecordingControls run;
        run.Analyze(text, u"2");
        EXPECT_EQ(run.log, ReferenceLog(text, u"2"));
    }
}

TEST(Decisions, ListsGrowPast32767Entries)
{
    // 256 equal codes: 32,896 candidates and 255 repeating patterns, one per length.
    std::u16string data;
    for (int k = 0; k < 256; ++k)
        data += u"aa ";
    RecordingControls run(Logging::Off);
    run.Analyze(data, u"2");
    ASSERT_EQ(run.Patterns.ListCount(), 32896u);
    EXPECT_EQ(run.Patterns.List(32895), u"aa");
    EXPECT_EQ(run.Patterns.List(0), u"aa");
    EXPECT_EQ(run.Patterns.List(255).size(), 512u);  // start 1 runs to the last code
    EXPECT_EQ(run.Patterns.List(256), u"aa");
    ASSERT_EQ(run.RpPatterns.ListCount(), 255u);
    for (std::size_t k = 0; k < 255; ++k)
        ASSERT_EQ(run.RpPatterns.List(k).size(), 2 * (k + 1));
    EXPECT_EQ(run.RpPatterns.SelectedIndex(), 254u);
    EXPECT_EQ(RecordingControls::Entries(run.Use), Strings{u"aa"});
    EXPECT_EQ(run.Excep.text, std::u16string(512, u'*') + u"!");
}

// Lists that no one observes are written without the steps only an
// observer could see; they must end exactly as observed ones do: the same
// entries, selections and texts.
TEST(Decisions, UnobservedListsEndAsObservedOnes)
{
    struct Case {
        const char* name;
        std::u16string data, keyLength;
    };
    std::u16string doubled;
    for (int copy = 0; copy < 2; ++copy)
        for (char16_t code = 0x100; code < 0x100 + 60; ++code)
            doubled += code;
    const Case cases[] = {
        {"starting texts", u"Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__", u"6"},
        {"doubled codes", doubled, u"1"},
        {"stars", std::u16string(40, u'*'), u"1"},
        {"nothing repeats", u"abcdefgh", u"1"},
        {"one code", u"ab", u"2"},
        {"key length not whole", u"abababcabab", u"1.5"},
        {"no candidate", u"abc", u"0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingControls observed(Logging::On), unobserved(Logging::Off);
        // A run before, so that each list also holds what a run leaves.
        observed.Analyze(u"xyxy", u"1");
        unobserved.Analyze(u"xyxy", u"1");
        observed.Analyze(c.data, c.keyLength);
        unobserved.Analyze(c.data, c.keyLength);
        const std::pair<const Engine::ResultList*, const Engine::ResultList*> lists[] = {
            {&observed.Patterns, &unobserved.Patterns},
            {&observed.RpPatterns, &unobserved.RpPatterns},
            {&observed.Use, &unobserved.Use},
            {&observed.KWDS, &unobserved.KWDS},
        };
        for (const auto& [seen, unseen] : lists) {
            EXPECT_EQ(RecordingControls::Entries(*unseen), RecordingControls::Entries(*seen));
            EXPECT_EQ(unseen->SelectedIndex(), seen->SelectedIndex());
        }
        EXPECT_EQ(unobserved.Excep.text, observed.Excep.text);
        EXPECT_EQ(unobserved.RKeys.text, observed.RKeys.text);
    }
}

TEST(Decisions, DataBeyondTheLimitStopsBeforeChangingAnything)
{
    struct Case {
        const char* name;
        std::u16string data, key;
        std::uint64_t codes, candidates, bound;
        std::vector<std::string> said;  // in the message, digits grouped
    };
    const auto text = [](std::size_t size, char16_t c) { return std::u16string(size, c); };
    const Case cases[] = {
        {"whole codes", text(70'000, u'a'), u"1", 70'000, 2'450'035'000, Engine::MaxCandidates,
         {"not analysed", "70,000 codes", "2,450,035,000 candidate", "2,147,483,647", "65,500 codes"}},
        {"codes of 1.5 characters", text(120'000, u'a'), u"1.5", 80'000, 3'200'040'000, Engine::MaxCandidates,
         {"not analysed", "80,000 codes", "3,200,040,000 candidate"}},
        {"one code too many", text(65'536, u'a') + u" !", u"1", 65'536, 2'147'516'416, Engine::MaxCandidates,
         {"65,536 codes", "2,147,516,416 candidate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingControls run;
        run.Analyze(StartingData, u"6");
        const auto patterns = RecordingControls::Entries(run.Patterns);
        const auto keywords = RecordingControls::Entries(run.KWDS);
        const std::u16string exceptions = run.Excep.text;
        run.log.clear();

        run.Data.text = c.data;
        run.KWL.text = c.key;
        try {
            Engine::Analyze(run.controls());
            ADD_FAILURE() << "the run should have stopped";
        } catch (const Engine::TooLarge& error) {
            EXPECT_EQ(error.codes, c.codes);
            EXPECT_EQ(error.candidates, c.candidates);
            EXPECT_EQ(error.bound, c.bound);
            const std::string reason = error.what();
            for (const std::string& part : c.said)
                EXPECT_NE(reason.find(part), std::string::npos) << reason;
        }
        EXPECT_EQ(run.log, (OpLog{"Data.Text read", "KWL.Text read"}));
        EXPECT_EQ(RecordingControls::Entries(run.Patterns), patterns);
        EXPECT_EQ(RecordingControls::Entries(run.KWDS), keywords);
        EXPECT_EQ(run.Excep.text, exceptions);
        EXPECT_EQ(run.Data.text, c.data);
    }
}

TEST(Decisions, KeyLengthsNotWholeAreCountedExactlyNearTheBound)
{
    // Just over 65,535 codes of a key length that is not whole: the real
    // counters decide the candidates, so the refusal names the grid's count.
    for (const std::u16string key : {u"1.5", u"2.5", u"0.7", u"0.51"}) {
        SCOPED_TRACE(Printable(key));
        const double K = Engine::ReadKeyLength(key);
        const auto length = static_cast<std::size_t>(std::ceil(65'536 * K)) + 1;  // with the "!"
        const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(length, K);
        ASSERT_GE(grid.codes, 65'536u);
        ASSERT_LE(grid.codes, 65'537u);
        RecordingControls run;
        run.Data.text = std::u16string(length - 1, u'c');
        run.KWL.text = key;
        try {
            Engine::Analyze(run.controls());
            ADD_FAILURE() << "the run should have stopped";
        } catch (const Engine::TooLarge& error) {
            EXPECT_EQ(error.codes, grid.codes);
            EXPECT_EQ(error.candidates, grid.total);
            EXPECT_GT(error.candidates, Engine::MaxCandidates);
        }
        EXPECT_EQ(run.log, (OpLog{"Data.Text read", "KWL.Text read"}));
    }
}

TEST(Decisions, DataTooLargeToKeepStopsBeforeChangingAnything)
{
    // 9,000 different codes written twice: every run of codes within the
    // first copy repeats, 9,000 · 9,001 / 2 of them.
    std::u16string twice;
    for (int copy = 0; copy < 2; ++copy)
        for (char16_t k = 0; k < 9'000; ++k)
            twice += static_cast<char16_t>(0x100 + k);
    RecordingControls run;
    run.Data.text = twice;
    run.KWL.text = std::u16string(u"1");  // assigning the literal trips a false -Wrestrict in GCC 12
    try {
        Engine::Analyze(run.controls());
        ADD_FAILURE() << "the run should have stopped";
    } catch (const Engine::TooMuchToKeep& error) {
        EXPECT_EQ(error.repeats, 9'000u * 9'001u / 2);
        Engine::RunSize size;
        size.typed = 18'000;
        size.characters = 18'001;  // with the end mark
        size.codes = 18'000;
        size.repeats = error.repeats;
        EXPECT_EQ(error.bytes, Engine::PeakBytes(size));
        EXPECT_EQ(error.bound, Engine::MaxKeptBytes);
        EXPECT_GT(error.bytes, Engine::MaxKeptBytes);
        const std::string reason = error.what();
        for (const char* part :
             {"not analysed", "18,000 codes (18,000 characters) give 40,504,500 repeating patterns", "keeps at most"})
            EXPECT_NE(reason.find(part), std::string::npos) << reason;
    }
    EXPECT_EQ(run.log, (OpLog{"Data.Text read", "KWL.Text read"}));
}

TEST(Decisions, DataWithTooManyCharactersStopsBeforeChangingAnything)
{
    struct Case {
        const char* name;
        std::u16string data, key;
        std::uint64_t characters;  // as the user gave them: without spaces, no end mark
    };
    // Long codes: few candidates, many characters.
    const std::u16string justOver(Engine::MaxCharacters + 1, u'a');
    const Case cases[] = {
        {"one character over", justOver, u"1000", Engine::MaxCharacters + 1},
        {"one over, spaces not counted", justOver + u"    ", u"1000", Engine::MaxCharacters + 1},
        {"one over with a typed end mark", justOver.substr(1) + u"!", u"1000", Engine::MaxCharacters + 1},
        // NOLINTNEXTLINE(bugprone-string-constructor): the size is what is tested
        {"fifty million characters", std::u16string(50'000'000, u'a'), u"1000", 50'000'000},
        // NOLINTNEXTLINE(bugprone-string-constructor): the size is what is tested
        {"forty million characters, key not whole", std::u16string(40'000'000, u'b'), u"2000.5", 40'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingControls run;
        run.Data.text = c.data;
        run.KWL.text = c.key;
        try {
            Engine::Analyze(run.controls());
            ADD_FAILURE() << "the run should have stopped";
        } catch (const Engine::TooLong& error) {
            EXPECT_EQ(error.characters, c.characters);
            EXPECT_EQ(error.bound, Engine::MaxCharacters);
            const std::string reason = error.what();
            for (const char* part : {"not analysed", "characters without its spaces", "at most 4,000,000"})
                EXPECT_NE(reason.find(part), std::string::npos) << reason;
        }
        EXPECT_EQ(run.log, (OpLog{"Data.Text read", "KWL.Text read"}));
    }
    // At the bound itself the data is analysed.
    RecordingControls run(Logging::Off);
    run.Analyze(std::u16string(Engine::MaxCharacters, u'a'), u"1000");
    EXPECT_EQ(run.Patterns.ListCount(), 4'000u * 4'001u / 2);
}

namespace {

// The refusal that passing each bound gives, and a word of its message.
struct Refusal {
    const std::type_info& type;
    const char* names;
};

Refusal RefusalOf(Bound bound)
{
    switch (bound) {
    case Bound::Candidates:
        return {typeid(Engine::TooLarge), "candidate patterns"};
    case Bound::Characters:
        return {typeid(Engine::TooLong), "characters without its spaces"};
    case Bound::Repeats:
        return {typeid(Engine::TooMuchToKeep), "repeating patterns"};
    case Bound::Written:
        break;
    }
    return {typeid(Engine::TooMuchToWrite), "return keys"};
}

}  // namespace

// The largest data of each bound is answered in full, with the sizes the
// budget counted it by; one code, character or repeat more is refused before
// any control changes, naming what would be too large.
TEST(Decisions, EachBoundAnswersItsLargestDataAndRefusesOneMore)
{
    for (const BoundCase& c : JustInside()) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(Engine::PeakBytes(c.size), Engine::MaxKeptBytes);
        RecordingControls run(Logging::Off);
        run.Analyze(c.data, c.keyLength);
        EXPECT_EQ(run.Patterns.ListCount(), c.candidates);
        EXPECT_EQ(run.RpPatterns.ListCount(), c.size.repeats);
        EXPECT_EQ(run.Use.ListCount(), c.size.useful);
        EXPECT_EQ(run.RKeys.text.size(), c.size.returnKeys);
        EXPECT_EQ(run.KWDS.ListCount(), c.size.keywords);
        EXPECT_EQ(run.Excep.text.size(), c.size.characters);
    }
    for (const BoundCase& c : JustBeyond()) {
        SCOPED_TRACE(c.name);
        const Refusal refusal = RefusalOf(c.bound);
        RecordingControls run;
        run.Data.text = c.data;
        run.KWL.text = c.keyLength;
        try {
            Engine::Analyze(run.controls());
            ADD_FAILURE() << "the run should have stopped";
        } catch (const Engine::TooLarge& error) {
            EXPECT_EQ(typeid(error), refusal.type) << error.what();
            EXPECT_NE(std::string(error.what()).find(refusal.names), std::string::npos) << error.what();
        }
        EXPECT_EQ(run.log, (OpLog{"Data.Text read", "KWL.Text read"}));
    }
}

// 10,000 stars at key length 1 would join 9,999 useful patterns into return
// keys of 49,995,000 characters: refused by what it would write, not by the
// candidates or repeats, which fit, and as soon as masking has found that
// much (the shortest first, lengths 1, 2, 3, ...).
TEST(Decisions, TenThousandStarsAreRefusedByTheirReturnKeys)
{
    RecordingControls run;
    run.Data.text = std::u16string(10'000, u'*');
    run.KWL.text = std::u16string(u"1");
    try {
        Engine::Analyze(run.controls());
        ADD_FAILURE() << "the run should have stopped";
    } catch (const Engine::TooMuchToWrite& error) {
        EXPECT_LT(error.useful, 9'999u);
        EXPECT_EQ(error.returnKeys, error.useful * (error.useful + 1) / 2);
        EXPECT_EQ(error.characters, 10'000u);
        EXPECT_GT(error.bytes, Engine::MaxKeptBytes);
        // One useful pattern fewer fits.
        Engine::RunSize fewer{10'000, 10'001, 10'000, 9'999, error.useful - 1, error.returnKeys - error.useful,
                              error.returnKeys - error.useful};
        EXPECT_LE(Engine::PeakBytes(fewer), Engine::MaxKeptBytes);
        const std::string reason = error.what();
        for (const std::string& part :
             {"10,000 codes (10,000 characters) give at least " + std::to_string(error.useful / 1000) + ",",
              std::string("return keys would hold at least "), std::string("keeps at most 400 MB")})
            EXPECT_NE(reason.find(part), std::string::npos) << reason;
    }
    EXPECT_EQ(run.log, (OpLog{"Data.Text read", "KWL.Text read"}));
}
