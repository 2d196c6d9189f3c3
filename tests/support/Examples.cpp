/*
 * Holds the shared table of example runs. One part is hand-checked runs with every expected result
 * list, and the other is edge inputs that give only a name, data and key text. Each table is a
 * function-local static that is built on the first call and returned by reference, so every caller
 * reads the same vector. AllExampleInputs puts both into one list of name, data and key, with the
 * checked examples first.
 */
#include "Examples.h"

#include "Reference.h"

namespace Testing {

namespace {

// The starting data as a u16string, shared by the first checked example and by the key-text edge
// inputs.
const std::u16string Starting(StartingData);

}  // namespace

const std::vector<CheckedExample>& CheckedExamples()
{
    // The fields in order are name, data, key text, patterns when spelled out, found, repeating,
    // useful, keywords, exceptions and return keys. For example, "abab" at key length 2 gives
    // patterns ab, abab and ab. Only ab repeats, and the exceptions text stars all four characters
    // before the closing '!'.
    static const std::vector<CheckedExample> examples = {
        {"starting-texts", Starting, u"6", std::nullopt,
         {u"Bold__", u"Link__", u"Link__Italic", u"Link__ItalicLink__", u"Link__ItalicLink__Italic", u"Italic",
          u"ItalicLink__", u"ItalicLink__Italic"},
         {u"Link__", u"Bold__", u"Italic", u"Link__Italic", u"ItalicLink__", u"Link__ItalicLink__",
          u"ItalicLink__Italic", u"Link__ItalicLink__Italic"},
         {u"Link__", u"Bold__", u"Italic"}, {u"Bold__", u"Link__", u"Italic"},
         std::u16string(42, u'*') + u"Underl" + std::u16string(6, u'*') + u"!", u"Link__Bold__Italic"},
        {"equal-lengths-decide", u"ab ab ba ba ba", u"2", std::nullopt, {u"ab", u"ba", u"baba"},
         {u"ba", u"ab", u"baba"}, {u"ba"}, {u"ba"}, u"a**b******!", u"ba"},
        {"mask-covers-end-marker", u"b!b!b", u"2", Strings{u"b!", u"b!b!", u"b!"}, {u"b!"}, {u"b!"}, {u"b!"},
         {u"b!"}, u"******", u"b!"},
        {"mask-across-codes", u"xa bx ab ab", u"2", std::nullopt, {u"ab"}, {u"ab"}, {u"ab"}, {u"ab"},
         u"x**x****!", u"ab"},
        {"first-position-across-codes", u"aa bc ab ab bc", u"2", std::nullopt, {u"bc", u"ab"}, {u"bc", u"ab"},
         {u"bc", u"ab"}, {u"ab", u"bc"}, u"aa********!", u"bcab"},
        {"no-repeat", u"Bold__ Link__", u"6", Strings{u"Bold__", u"Bold__Link__", u"Link__"}, {}, {}, {}, {},
         u"Bold__Link__!", u""},
        {"aaa", u"aaa", u"1", Strings{u"a", u"aa", u"aaa", u"a", u"aa", u"a"}, {u"a", u"aa"}, {u"a", u"aa"},
         {u"a"}, {u"a"}, u"***!", u"a"},
        {"abab", u"abab", u"2", Strings{u"ab", u"abab", u"ab"}, {u"ab"}, {u"ab"}, {u"ab"}, {u"ab"}, u"****!",
         u"ab"},
        {"marker-then-space", u"ab! ", u"1", Strings{u"a", u"ab", u"ab!", u"b", u"b!", u"!"}, {}, {}, {}, {},
         u"ab!!", u""},
        {"marker-typed", u"ab!", u"1", Strings{u"a", u"ab", u"b"}, {}, {}, {}, {}, u"ab!", u""},
        {"partial-code", u"Bold__Bold_", u"6", Strings{u"Bold__"}, {}, {}, {}, {}, u"Bold__Bold_!", u""},
        {"case-counts", u"ABab", u"1", Strings{u"A", u"AB", u"ABa", u"ABab", u"B", u"Ba", u"Bab", u"a", u"ab", u"b"},
         {}, {}, {}, {}, u"ABab!", u""},
        {"spaces-only", u"      ", u"6", Strings{}, {}, {}, {}, {}, u"!", u""},
    };
    // The vector is built once, on the first call, and the same object is returned every time
    // after that.
    return examples;
}

const std::vector<ExampleInput>& EdgeInputs()
{
    // Only the inputs are given here: the step-by-step reference decides their results, so there
    // are no expected fields to keep in step.
    static const std::vector<ExampleInput> inputs = {
        {"empty-data", u"", u"6"},
        // The key texts, on the starting data.
        {"key-blanks-around", Starting, u" 6 "},
        {"key-trailing-letters", Starting, u"6abc"},
        {"key-blank-inside", Starting, u"1 2"},
        {"key-2.5", Starting, u"2.5"},
        {"key-empty", Starting, u""},
        {"key-abc", Starting, u"abc"},
        // Further edges of this system's own choosing.
        {"key-1.5", u"ab ab ab ba ba", u"1.5"},
        {"key-0.7", u"abababab", u"0.7"},
        {"key-0.5", u"abab", u"0.5"},
        {"key-0", u"abab", u"0"},
        {"key-negative", u"abab", u"-1"},
        {"key-negative-half", u"abab", u"-0.5"},
        {"stars-only", u"********", u"1"},
        {"stars-and-codes", u"a* a* ** a* **", u"2"},
        {"tabs-and-nul", std::u16string(u"a\tb\0a\tb\0!", 9), u"2"},
        {"surrogates", u"\U0001F600\U0001F600\xD800\xD800\xDC00\xDC00", u"1"},
        {"surrogate-halves", std::u16string{0xD83D, 0xDE00, 0xDE00, 0xD83D, 0xD83D, 0xDE00}, u"2"},
        {"wide-marks", u"\xFF01\xFF0A\xFF01\xFF0A\x00E9\x00E9", u"1"},
    };
    return inputs;
}

std::vector<ExampleInput> AllExampleInputs()
{
    std::vector<ExampleInput> all;
    // Only the input fields of a checked example are copied; its expected results are left behind.
    for (const CheckedExample& e : CheckedExamples())
        all.push_back({e.name, e.data, e.key});
    for (const ExampleInput& e : EdgeInputs())
        all.push_back(e);
    // A fresh vector on every call, so callers may change it without touching the static tables.
    return all;
}

}  // namespace Testing
