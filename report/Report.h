#pragma once

#include "report/Output.h"

#include "engine/ResultList.h"

#include <string_view>

namespace Report {

enum class Format { Text, Json };

// Whether the candidate list (Patterns) is written. It holds n(n+1)/2 entries
// for n codes, so it is left out unless asked for.
enum class Candidates { Leave, Write };

// What one run leaves to be written: the four lists and the two texts, as the
// controls of the same names hold them.
struct Results {
    const Engine::ResultList& Patterns;
    const Engine::ResultList& RpPatterns;
    const Engine::ResultList& Use;
    const Engine::ResultList& KWDS;
    std::u16string_view Excep;
    std::u16string_view RKeys;
};

// Writes `results` in the window's reading order: Patterns (when asked for),
// Repeating patterns, Usefull patterns, Exceptions, Return keys, Correct
// keyword list.
//
// Text: each section is headed by the window's caption on a line of its own,
// followed by one line per list entry, or by the one line of a text (empty
// when the text is); an empty line separates sections.
//
// Json: one object with the arrays "patterns" (when asked for),
// "repeatingPatterns", "usefulPatterns", "keywordList" and the strings
// "exceptions" and "returnKeys", in UTF-8 (see WriteJsonString for escapes).
//
// In both, a surrogate without its partner is written as U+FFFD. Entries are
// encoded straight into `out` one by one; no list is ever built as one
// string. Writing stops early once the reader has gone. The output is not
// flushed. Throws what Output throws.
void WriteResults(const Results& results, Format format, Candidates candidates, Output& out);

}  // namespace Report
