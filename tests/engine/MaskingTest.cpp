// Masking searches by looking until that has cost as much as building the
// index would, and by the index after: both, and the switch between them in
// the middle of a run, must mask exactly as searching again from the start does.
#include "OpLog.h"
#include "engine/selection/Masking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

// The definition: find the pattern from the start of the work string,
// overwrite it with "*", and again until it is gone; a pattern of "*" alone
// is looked for once.
bool MaskByDefinition(std::u16string& work, std::u16string_view pattern)
{
    if (std::all_of(pattern.begin(), pattern.end(), [](char16_t c) { return c == u'*'; }))
        return work.find(pattern) != std::u16string::npos;
    bool masked = false;
    for (std::size_t at; (at = work.find(pattern)) != std::u16string::npos; masked = true)
        std::fill_n(work.begin() + static_cast<std::ptrdiff_t>(at), pattern.size(), u'*');
    return masked;
}

std::u16string RandomText(std::mt19937& random, std::size_t size, std::u16string_view letters)
{
    std::u16string text;
    for (std::size_t k = 0; k < size; ++k)
        text += letters[random() % letters.size()];
    return text + u'!';
}

}  // namespace

TEST(Masking, LookingAndTheIndexMaskAsTheDefinitionDoes)
{
    const std::u16string_view alphabets[] = {u"ab", u"abc", u"a*", u"ab*", u"abcdefgh"};
    std::mt19937 random(1214);
    for (int round = 0; round < 400; ++round) {
        const std::u16string prepared =
            RandomText(random, 1 + random() % 300, alphabets[random() % std::size(alphabets)]);
        // Never by looking, always by looking, and a switch somewhere in between.
        const std::size_t budgets[] = {0, std::size_t{1} << 40, random() % (prepared.size() * 8)};
        SCOPED_TRACE("round " + std::to_string(round) + ", data \"" + Testing::Printable(prepared) +
                     "\", switching after " + std::to_string(budgets[2]));
        std::vector<Engine::Masking> maskings;
        for (const std::size_t budget : budgets)
            maskings.emplace_back(prepared, nullptr, budget);
        std::u16string work = prepared;
        // Short patterns first, as a run masks them, with a few long ones.
        for (int step = 0; step < 40; ++step) {
            const std::size_t most = std::min<std::size_t>(prepared.size(), step < 30 ? 1 + step / 6 : 40);
            const std::size_t length = 1 + random() % most;
            const std::size_t begin = random() % (prepared.size() - length + 1);
            const bool expected = MaskByDefinition(work, std::u16string_view(prepared).substr(begin, length));
            for (std::size_t m = 0; m < maskings.size(); ++m) {
                SCOPED_TRACE("budget " + std::to_string(budgets[m]) + ", pattern at " + std::to_string(begin) +
                             " of " + std::to_string(length));
                ASSERT_EQ(maskings[m].Mask(begin, length), expected);
                ASSERT_EQ(maskings[m].Work(), work);
            }
        }
        // First positions in the prepared data, of stretches of it and of text it lacks.
        for (int step = 0; step < 10; ++step) {
            const std::size_t length = 1 + random() % std::min<std::size_t>(prepared.size(), 6);
            const std::size_t begin = random() % (prepared.size() - length + 1);
            std::u16string piece = prepared.substr(begin, length);
            if (step % 3 == 0)
                piece.back() = u'z';
            const std::size_t at = prepared.find(piece);
            const std::uint64_t expected = at == std::u16string::npos ? 0 : at + 1;
            for (Engine::Masking& masking : maskings)
                ASSERT_EQ(masking.FirstPosition(piece), expected);
        }
    }
}
