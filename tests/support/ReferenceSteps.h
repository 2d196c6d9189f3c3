#pragma once

// The string steps of the procedure as it is written, shared by the literal
// reference (Reference.cpp) and the fuzzer's quicker one: 1-based positions,
// real-number starts and lengths rounded half to even.

#include <string>

namespace Testing {

// The key length read from its text as the rule is written, character by
// character: blanks (space, tab, line feed) are skipped wherever they stand;
// the number may open with one sign, then takes digits with at most one
// point; the first character that cannot continue it ends the reading. No
// digit at all reads as 0. Written apart from the engine's reader so that a
// fault in one shows against the other.
double Val(const std::u16string& text);

// x rounded to the nearest integer, halves to even.
long Round(double x);

// The piece of `text` at 1-based `start`, `length` long, both rounded; empty
// where the start falls outside the text or the length is not positive; cut
// at the text's end.
std::u16string Mid(const std::u16string& text, double start, double length);

// The 1-based position of the first occurrence of `pattern` in `text`, 0 when
// there is none; an empty pattern stands at 1.
long InStr(const std::u16string& text, const std::u16string& pattern);

// Overwrites occurrences of `pattern` in `work` with '*', one at a time and
// each searched from the start again, until none is left; a pattern of
// asterisks only (the empty one included) is searched once, since it would be
// found forever. Returns whether anything was overwritten.
bool MaskEvery(std::u16string& work, const std::u16string& pattern);

}  // namespace Testing
