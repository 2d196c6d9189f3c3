#pragma once

// The wording shared by the command's lines on standard error: every line is
// "quorrel: " and one lower-case clause without a final full stop, which names
// what the user typed in single quotes, as typed.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace Command {

// `typed` in single quotes, unchanged inside them: "'--frobnicate'". Throws
// only std::bad_alloc.
std::string Quoted(const QString& typed);

// A sentence made a clause of the line: its first letter lower-cased when
// the first word is a plain capitalised word ("The data was ..." but not
// "UTF-8 ..."), one final full stop dropped. For messages written as
// sentences elsewhere (the engine's refusals, Qt's parser). Throws only
// std::bad_alloc.
std::string Clause(std::string_view sentence);

}  // namespace Command
