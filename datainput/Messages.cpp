/*
 * Builds the pieces of the command's error lines: a typed value in quotes, and another message's
 * sentence made a clause.
 */
#include "datainput/Messages.h"

namespace Command {

std::string Quoted(const QString& typed)
{
    std::string quoted(1, '\'');
    quoted += typed.toStdString();
    quoted += '\'';
    return quoted;
}

std::string Clause(std::string_view sentence)
{
    std::string clause(sentence);
    if (clause.ends_with('.'))
        clause.pop_back();
    const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    // "UTF-8 ..." keeps its capital, since its second letter is not lower case.
    if (clause.size() >= 2 && isUpper(clause[0]) && isLower(clause[1]))
        clause[0] = static_cast<char>(clause[0] - 'A' + 'a');
    return clause;
}

}  // namespace Command
