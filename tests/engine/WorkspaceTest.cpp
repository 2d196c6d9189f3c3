// The workspace a window lends to run after run: results as from fresh
// memory, blocks kept for a run of the usual size and given back after an
// unusually large one, idle blocks counted toward the bound, and a refusal
// from the data's length read through a view without a copy.

#include "RecordingControls.h"
#include "engine/Engine.h"
#include "engine/memory/Budget.h"
#include "engine/memory/Workspace.h"
#include "engine/PlainControls.h"
#include "engine/repeats/CandidateGrid.h"
#include "engine/suffixes/StartOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Whether the same 8,000 letters are written at every 20th start.
enum class Planted { No, Yes };

// Random letters a-h, the same each time. Planted letters make those starts
// share long prefixes, too long to order the starts by comparing: the run
// then builds the suffix index, whose arrays of several megabytes the
// workspace keeps.
std::u16string RandomLetters(std::size_t characters, unsigned seed, double K = 0, Planted planted = Planted::No)
{
    std::mt19937 rng(seed);
    std::u16string data(characters, u'a');
    for (auto& letter : data)
        letter = static_cast<char16_t>(u'a' + rng() % 8);
    if (planted == Planted::Yes) {
        const std::u16string phrase = data.substr(0, 8'000);
        for (std::size_t start = 20;; start += 20) {
            const auto at = static_cast<std::size_t>(std::nearbyint(static_cast<double>(start) * K));
            if (at + phrase.size() > data.size())
                break;
            data.replace(at, phrase.size(), phrase);
        }
    }
    return data;
}

// The candidates are the grid's, computed without the workspace, and would
// be too many strings to copy: only their count is compared.
struct Lists {
    std::size_t candidates = 0;
    std::vector<std::u16string> repeats, use, keywords;
    std::u16string exceptions, returnKeys;
    bool operator==(const Lists&) const = default;
};

Lists Read(const Testing::RecordingControls& run)
{
    using Testing::RecordingControls;
    return {run.Patterns.ListCount(),                 RecordingControls::Entries(run.RpPatterns),
            RecordingControls::Entries(run.Use),      RecordingControls::Entries(run.KWDS),
            run.Excep.text,                           run.RKeys.text};
}

Lists Fresh(const std::u16string& data, const std::u16string& keyLength)
{
    Testing::RecordingControls run(Testing::Logging::Off);
    run.Data.text = data;
    run.KWL.text = keyLength;
    Engine::Analyze(run.controls());
    return Read(run);
}

// Mostly large runs, with a small one between them that must not be served
// stale blocks' contents. Planted letters send the order of the starts to the
// suffix index, whose arrays pass the bulk threshold of 4 MB from about a
// million characters; without them only masking's arrays do.
TEST(WorkspaceTest, RunsOnLentBlocksGiveWhatFreshOnesGive)
{
    struct Case {
        std::size_t characters;
        unsigned seed;
        const char16_t* keyLength;
        Planted planted;
    };
    const Case cases[] = {
        {1'200'000, 1, u"1000.5", Planted::Yes}, {300, 3, u"2", Planted::No},
        {1'100'000, 4, u"999.5", Planted::Yes},  {1'200'000, 5, u"1000.5", Planted::No},
        {1'200'000, 6, u"1000.5", Planted::Yes},
    };
    Testing::RecordingControls reused(Testing::Logging::Off);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characters << " characters, seed " << c.seed);
        const std::u16string data =
            RandomLetters(c.characters, c.seed, Engine::ReadKeyLength(c.keyLength), c.planted);
        reused.Analyze(data, c.keyLength);
        EXPECT_EQ(Read(reused), Fresh(data, c.keyLength));
        const std::u16string prepared = Engine::PrepareData(data);
        const Engine::CandidateGrid grid =
            Engine::MakeCandidateGrid(prepared.size(), Engine::ReadKeyLength(c.keyLength));
        const bool indexed = !grid.whole && Engine::OrderOverCharacters(prepared, grid).index != nullptr;
        EXPECT_EQ(indexed, c.planted == Planted::Yes) << "planted letters, and only they, need the index";
        if (c.characters > 1'000'000) {
            EXPECT_GT(reused.workspace.IdleBytes(), 0u) << "a large run leaves its blocks for the next";
        }
    }
}

// Blocks lent in a scope, as a run's arrays take them.
void LendAndReturn(Engine::Workspace& workspace, std::size_t bytes)
{
    const Engine::WorkspaceInUse inUse(workspace);
    void* block = Engine::TakeBulkBlock(bytes);
    Engine::GiveBulkBlock(block, bytes);
}

TEST(WorkspaceTest, KeepsWhatUsualRunsNeedAndGivesBackAfterALargeOne)
{
    constexpr std::size_t Usual = 8u << 20;
    constexpr std::size_t Large = 256u << 20;  // never touched: costs no pages
    Engine::Workspace workspace;
    for (int run = 0; run < 4; ++run)
        LendAndReturn(workspace, Usual);
    EXPECT_GE(workspace.IdleBytes(), Usual) << "a usual run's block stays for the next";
    EXPECT_LT(workspace.IdleBytes(), 2 * Usual) << "the same block each time, not a new one";

    LendAndReturn(workspace, Large);
    EXPECT_LT(workspace.IdleBytes(), Large) << "a run much larger than usual gives its blocks back";

    workspace.GiveBack();
    EXPECT_EQ(workspace.IdleBytes(), 0u);
}

// A block taken with no workspace in use is freed when given back: nothing
// is kept.
TEST(WorkspaceTest, WithoutAWorkspaceBlocksAreFreed)
{
    Engine::Workspace workspace;
    void* block = Engine::TakeBulkBlock(8u << 20);
    Engine::GiveBulkBlock(block, 8u << 20);
    EXPECT_EQ(workspace.IdleBytes(), 0u);
}

// Idle blocks count toward MaxKeptBytes byte for byte, but never refuse a
// run on their own: the workspace gives them back first. 3,000,000 repeats
// are about 145 MB; 300 MB idle on top passes the bound of 400 MB.
TEST(WorkspaceTest, IdleBlocksCountButNeverRefuseARun)
{
    struct Case {
        std::size_t idle;
        std::uint64_t repeats;
        bool givenBack;
    };
    const Case cases[] = {
        {0, 3'000'000, false},
        {64u << 20, 3'000'000, false},
        {300u << 20, 1'000, false},
        {300u << 20, 3'000'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.idle << " bytes idle, " << c.repeats << " repeats");
        Engine::Workspace workspace;
        if (c.idle > 0)
            LendAndReturn(workspace, c.idle);
        const std::uint64_t idle = workspace.IdleBytes();
        ASSERT_GE(idle, c.idle);
        Engine::Budget budget(u"abcabc", 1.0, &workspace);
        EXPECT_EQ(budget.Size().workspace, idle);
        EXPECT_NO_THROW(budget.CountRepeats(c.repeats));
        EXPECT_EQ(workspace.IdleBytes(), c.givenBack ? 0u : idle);
        EXPECT_EQ(budget.Size().workspace, c.givenBack ? 0u : idle);
        Engine::RunSize own = budget.Size();
        own.workspace = 0;
        EXPECT_EQ(budget.Bytes(), Engine::PeakBytes(own) + (c.givenBack ? 0 : idle));
    }
}

// A box that gives its text as a view, or not at all, and counts copies.
class CountingBox : public Engine::TextBox {
public:
    enum class Gives { View, TextOnly };
    CountingBox(std::u16string text, Gives gives) : text_(std::move(text)), gives_(gives) {}
    std::u16string Text() const override
    {
        ++copies;
        return text_;
    }
    std::optional<std::u16string_view> View() const override
    {
        if (gives_ == Gives::TextOnly)
            return std::nullopt;
        return std::u16string_view(text_);
    }
    void SetText(std::u16string_view text) override { text_ = text; }
    void Refresh() override {}
    mutable int copies = 0;

private:
    std::u16string text_;
    Gives gives_;
};

// The characters are counted as the user gave them, spaces dropped and no
// end mark, from the view where there is one: just inside the bound and
// beyond it, with spaces and a typed end mark.
TEST(WorkspaceTest, RefusalFromALengthReadsTheViewOnly)
{
    const std::size_t bound = Engine::MaxCharacters;
    struct Case {
        const char* name;
        std::u16string data;
        std::optional<std::uint64_t> refusedAt;  // the characters named, if refused
    };
    const Case cases[] = {
        {"at the bound", std::u16string(bound, u'a'), std::nullopt},
        {"at the bound with a typed end mark and spaces",
         std::u16string(bound - 1, u'a') + std::u16string(1000, u' ') + u"!", std::nullopt},
        {"one beyond", std::u16string(bound + 1, u'a'), bound + 1},
        {"one beyond with a typed end mark", std::u16string(bound, u'a') + u"!", bound + 1},
        {"one beyond, spaces between", std::u16string(bound / 2, u'a') + u" " + std::u16string(bound / 2 + 1, u'b'),
         bound + 1},
    };
    for (const Case& c : cases) {
        for (const CountingBox::Gives gives : {CountingBox::Gives::View, CountingBox::Gives::TextOnly}) {
            SCOPED_TRACE(testing::Message() << c.name << (gives == CountingBox::Gives::View ? ", view" : ", text"));
            CountingBox data(c.data, gives);
            Engine::PlainTextBox keyLength(u"0");  // no candidates: an accepted run stays cheap
            Engine::PlainControls others(u"", u"");
            const Engine::Controls controls{data,          keyLength,        others.Patterns, others.RpPatterns,
                                            others.Use,    others.KWDS,      others.Excep,    others.RKeys};
            std::optional<std::uint64_t> refusedAt;
            try {
                Engine::Analyze(controls);
            } catch (const Engine::TooLong& refused) {
                refusedAt = refused.characters;
            }
            EXPECT_EQ(refusedAt, c.refusedAt);
            EXPECT_EQ(data.copies, gives == CountingBox::Gives::View ? 0 : 1);
        }
    }
}

}  // namespace
