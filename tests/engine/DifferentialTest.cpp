// Seeded random inputs, run through the engine and through the step-by-step
// reference: the lists, the texts and the whole operation log must agree.
#include "RecordingControls.h"
#include "Reference.h"

#include "engine/Engine.h"
#include "engine/repeats/CandidateGrid.h"
#include "engine/suffixes/StartOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Testing;

namespace {

struct Alphabet {
    const char* name;
    std::u16string units;
};

// Small alphabets so that repeats and ties abound; "!", "*", spaces, tabs,
// NUL, surrogate halves and other characters outside ASCII all appear.
const Alphabet Alphabets[] = {
    {"ab", u"ab"},
    {"abc", u"abc"},
    {"marks", u"ab!*"},
    {"stars", u"a**"},
    {"spaced", u"ab  "},
    {"wide", std::u16string(u"a\t\u00e9") + char16_t(0) + u"\u4e2d"},
    {"surrogates", std::u16string{u'a', char16_t(0xd83d), char16_t(0xde00), char16_t(0xdc00)}},
};

const std::u16string KeyTexts[] = {u"1", u"2", u"3", u"1", u"2", u"2 ", u" 3", u"1.5", u"2.5", u"0.7",
                                   u"0.6", u"1.25", u"0.5", u"0", u"", u"-1", u"x", u"1e1", u"+2"};

std::u16string RandomData(std::mt19937& random, const std::u16string& units)
{
    std::u16string data;
    const std::size_t length = random() % 28;
    for (std::size_t k = 0; k < length; ++k)
        data.push_back(units[random() % units.size()]);
    return data;
}

// Data made of whole codes from a small vocabulary, spaces between some.
std::u16string RandomCodes(std::mt19937& random, const std::u16string& units, std::size_t width)
{
    std::vector<std::u16string> vocabulary(1 + random() % 3);
    for (auto& code : vocabulary)
        for (std::size_t k = 0; k < width; ++k)
            code.push_back(units[random() % units.size()]);
    std::u16string data;
    const std::size_t codes = random() % (24 / width + 1);
    for (std::size_t k = 0; k < codes; ++k) {
        data += vocabulary[random() % vocabulary.size()];
        if (random() % 3 == 0)
            data += u' ';
    }
    if (random() % 4 == 0)
        data += units[random() % units.size()];  // a partial code
    return data;
}

// Runs `data` and `key` through the engine and the reference after another
// run, and compares every list, text and the operation log.
void ExpectSameAsReference(const std::u16string& data, const std::u16string& key, ReferenceControls& reference)
{
    RecordingControls engine;
    // A previous run's results, so that what a run leaves alone shows.
    engine.Analyze(u"ab ab", u"1");
    engine.log.clear();
    engine.Analyze(data, key);

    reference.Data = u"ab ab";
    reference.KWL = std::u16string(u"1");  // assigning the literal trips a false -Wrestrict in GCC 12
    ReferenceAnalyze(reference);
    OpLog log;
    reference.log = &log;
    reference.Data = data;
    reference.KWL = key;
    ReferenceAnalyze(reference);

    ASSERT_EQ(engine.log, log);
    ASSERT_EQ(RecordingControls::Entries(engine.Patterns), reference.Patterns.entries);
    ASSERT_EQ(RecordingControls::Entries(engine.RpPatterns), reference.RpPatterns.entries);
    ASSERT_EQ(RecordingControls::Entries(engine.Use), reference.Use.entries);
    ASSERT_EQ(RecordingControls::Entries(engine.KWDS), reference.KWDS.entries);
    ASSERT_EQ(engine.RpPatterns.SelectedIndex(), reference.RpPatterns.selected);
    ASSERT_EQ(engine.Patterns.SelectedIndex(), reference.Patterns.selected);
    ASSERT_EQ(engine.Excep.text, reference.Excep);
    ASSERT_EQ(engine.RKeys.text, reference.RKeys);
    ASSERT_TRUE(engine.MirrorsMatch());
}

}  // namespace

TEST(Differential, EngineMatchesTheStepByStepProcedure)
{
    std::mt19937 random(1211);
    // Rounds whose reference run reached each later step with something to
    // do: the comparison means little if the random data seldom gets there.
    int repeating = 0, masking = 0, ordering = 0;
    for (int round = 0; round < 4000; ++round) {
        const Alphabet& alphabet = Alphabets[random() % std::size(Alphabets)];
        std::u16string key = KeyTexts[random() % std::size(KeyTexts)];
        const std::size_t width = 1 + random() % 3;
        std::u16string data;
        if (round % 2 == 0) {
            data = RandomData(random, alphabet.units);
        } else {
            data = RandomCodes(random, alphabet.units, width);
            key = std::u16string(1, static_cast<char16_t>(u'0' + width));
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", alphabet " + alphabet.name + ", data \"" +
                     Printable(data) + "\", key \"" + Printable(key) + "\"");

        ReferenceControls reference;
        ExpectSameAsReference(data, key, reference);
        if (HasFatalFailure())
            return;
        repeating += reference.RpPatterns.entries.size() > 1;
        masking += !reference.Use.entries.empty();
        ordering += reference.KWDS.entries.size() > 1;
    }
    // A quarter of the rounds at least (today 2,329, 2,773 and 1,573 of 4,000).
    EXPECT_GE(repeating, 1000) << "rounds with two or more repeating patterns";
    EXPECT_GE(masking, 1000) << "rounds where a pattern masked something";
    EXPECT_GE(ordering, 1000) << "rounds with two or more keyword pieces to order";
}

// Long keys over a few hundred characters: few starts, which a run orders by
// comparing their text instead of indexing it. A stretch copied elsewhere
// gives long repeats, and so patterns to mask and keywords to order.
TEST(Differential, LongKeysMatchTheStepByStepProcedure)
{
    const std::u16string keys[] = {u"40.5", u"50.5", u"61.25", u"75.5", u"99.5", u"45"};
    std::mt19937 random(1213);
    int compared = 0, repeating = 0, masking = 0;
    for (int round = 0; round < 300; ++round) {
        const std::u16string& key = keys[random() % std::size(keys)];
        std::u16string data;
        const std::size_t length = 400 + random() % 200;
        const std::size_t letters = 2 + random() % 5;
        for (std::size_t k = 0; k < length; ++k)
            data += static_cast<char16_t>(u'a' + random() % letters);
        const double K = Engine::ReadKeyLength(key);
        const Engine::CandidateGrid starts = Engine::MakeCandidateGrid(length + 1, K);
        if (random() % 4 != 0 && starts.starts.size() > 2) {
            // From one start to another, so that equal candidates follow.
            const std::size_t from = starts.starts[random() % (starts.starts.size() - 1)];
            const std::size_t to = starts.starts[random() % (starts.starts.size() - 1)];
            const std::size_t copied = std::min(length - std::max(from, to), static_cast<std::size_t>(K * 2.5));
            data.replace(to, copied, data.substr(from, copied));
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", data \"" + Printable(data) + "\", key \"" +
                     Printable(key) + "\"");

        ReferenceControls reference;
        ExpectSameAsReference(data, key, reference);
        if (HasFatalFailure())
            return;
        const std::u16string prepared = Engine::PrepareData(data);
        const Engine::CandidateGrid grid = Engine::MakeCandidateGrid(prepared.size(), K);
        compared += !grid.whole && Engine::OrderOverCharacters(prepared, grid).index == nullptr;
        repeating += reference.RpPatterns.entries.size() > 1;
        masking += !reference.Use.entries.empty();
    }
    // Most rounds take the comparing order, and many find what to mask
    // (today 220, 102 and 136 of 300).
    EXPECT_GE(compared, 150) << "rounds ordered by comparing";
    EXPECT_GE(repeating, 60) << "rounds with two or more repeating patterns";
    EXPECT_GE(masking, 75) << "rounds where a pattern masked something";
}
