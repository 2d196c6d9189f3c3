#pragma once

#include "Output.h"
#include "PlainControls.h"

namespace Command {

enum class Format { Text, Json };

// Whether the candidate list (Patterns) is written. It holds n(n+1)/2 entries
// for n codes, so it is left out unless asked for.
enum class Candidates { Leave, Write };

// Writes the results a run left in `controls`, in the window's reading order:
// Patterns (when asked for), Repeating patterns, Usefull patterns,
// Exceptions, Return keys, Correct keyword list.
//
// Text: each section is headed by the window's caption on a line of its own,
// followed by one line per list entry, or by the one line of a text (empty
// when the text is); an empty line separates sections. A surrogate without
// its partner is written as U+FFFD.
//
// Json: one object with the arrays "patterns" (when asked for),
// "repeatingPatterns", "usefulPatterns", "keywordList" and the strings
// "exceptions" and "returnKeys", in UTF-8; see WriteJsonString for escapes.
//
// Entries are encoded straight into `out` one by one; no list is ever built
// as one string. Writing stops early once the reader has gone. Throws what
// Output throws.
void WriteResults(const PlainControls& controls, Format format, Candidates candidates, Output& out);

}  // namespace Command
