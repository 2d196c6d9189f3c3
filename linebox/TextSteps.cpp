#include "linebox/TextSteps.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <string_view>

namespace TextSteps {

namespace {

// What a word step makes of a character: part of a word, the punctuation a
// line edit separates words with, or space (what QChar counts as space; no
// character outside the Basic Multilingual Plane is one, so code units do).
enum class WordClass : unsigned char { Letter, Separator, Space };

constexpr bool IsSpaceUnit(char16_t u)
{
    return (u >= 0x09 && u <= 0x0d) || u == 0x20 || u == 0x85 || u == 0xa0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200a) || u == 0x2028 || u == 0x2029 || u == 0x202f || u == 0x205f ||
           u == 0x3000;
}

// A word step reads every character it crosses, millions in a long word:
// each code unit's class is one look into a table built when compiling,
// without a call into Unicode's tables.
constexpr std::array<WordClass, 0x10000> Classes = [] {
    std::array<WordClass, 0x10000> classes{};
    for (const char c : std::string_view(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\"))
        classes[static_cast<unsigned char>(c)] = WordClass::Separator;
    for (std::size_t u = 0; u < classes.size(); ++u)
        if (IsSpaceUnit(static_cast<char16_t>(u)))
            classes[u] = WordClass::Space;
    return classes;
}();

WordClass ClassOf(QChar c)
{
    return Classes[c.unicode()];
}

// Characters read before a position for a character step (its cluster's
// context) and after it (its cluster, bounded).
constexpr qsizetype Context = 32;
constexpr qsizetype Reach = 256;
static_assert(Reach > 2 * MaxClusterCodePoints + Context);

qsizetype OffPair(QStringView text, qsizetype position)
{
    if (position > 0 && position < text.size() && text[position].isLowSurrogate() &&
        text[position - 1].isHighSurrogate())
        return position - 1;
    return position;
}

// `position` moved `count` code points forward (or back, for a negative
// count), clamped to the text.
qsizetype CodePointsFrom(QStringView text, qsizetype position, qsizetype count)
{
    for (; count > 0 && position < text.size(); --count)
        position += position + 1 < text.size() && text[position].isHighSurrogate() &&
                            text[position + 1].isLowSurrogate()
                        ? 2
                        : 1;
    for (; count < 0 && position > 0; ++count)
        position -= position >= 2 && text[position - 1].isLowSurrogate() && text[position - 2].isHighSurrogate()
                        ? 2
                        : 1;
    return position;
}

// The boundary after (direction > 0) or before `position`, from a finder
// over [start, end) of the text; the window's edge when it has none inside.
qsizetype FindBoundary(QStringView text, qsizetype start, qsizetype end, qsizetype position, int direction)
{
    // The finder's attributes for the window (a few bytes a character) fit
    // on the stack: nothing to allocate.
    std::array<unsigned char, 8 * (Reach + 2 * Context)> buffer{};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, reinterpret_cast<const QChar*>(text.data() + start),
                               end - start, buffer.data(), static_cast<qsizetype>(buffer.size()));
    finder.setPosition(position - start);
    const qsizetype found = direction > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (found < 0)
        return direction > 0 ? end : start;
    return start + found;
}

}  // namespace

qsizetype NextWord(QStringView text, qsizetype position)
{
    const qsizetype size = text.size();
    qsizetype p = std::clamp<qsizetype>(position, 0, size);
    if (p >= size)
        return size;
    // A run of separators, or of letters, then the spaces after it.
    const WordClass run = ClassOf(text[p]) == WordClass::Separator ? WordClass::Separator : WordClass::Letter;
    while (p < size && ClassOf(text[p]) == run)
        ++p;
    while (p < size && ClassOf(text[p]) == WordClass::Space)
        ++p;
    return p;
}

qsizetype PreviousWord(QStringView text, qsizetype position)
{
    qsizetype p = std::clamp<qsizetype>(position, 0, text.size());
    while (p > 0 && ClassOf(text[p - 1]) == WordClass::Space)
        --p;
    if (p == 0)
        return 0;
    const WordClass run = ClassOf(text[p - 1]);
    while (p > 0 && ClassOf(text[p - 1]) == run)
        --p;
    return p;
}

Span WordAt(QStringView text, qsizetype position)
{
    const qsizetype size = text.size();
    const qsizetype next = std::min(std::clamp<qsizetype>(position, 0, size) + 1, size);
    const qsizetype start = PreviousWord(text, next);
    if (start == next || ClassOf(text[next - 1]) == WordClass::Space)
        return {start, NextWord(text, start)};
    // [start, next) is one run of one class: the step on from `start` goes
    // on from `next` without reading the run again.
    const WordClass run = ClassOf(text[start]);
    qsizetype end = next;
    while (end < size && ClassOf(text[end]) == run)
        ++end;
    while (end < size && ClassOf(text[end]) == WordClass::Space)
        ++end;
    return {start, end};
}

qsizetype NextCharacter(QStringView text, qsizetype position)
{
    const qsizetype size = text.size();
    const qsizetype p = std::clamp<qsizetype>(position, 0, size);
    if (p >= size)
        return size;
    const qsizetype start = OffPair(text, std::max<qsizetype>(0, p - Context));
    const qsizetype end = OffPair(text, std::min(size, p + Reach));
    const qsizetype found = FindBoundary(text, start, end, p, 1);
    const qsizetype bound = CodePointsFrom(text, p, MaxClusterCodePoints);
    const bool cut = found >= end && end < size;
    return cut ? bound : std::min(found, bound);
}

qsizetype PreviousCharacter(QStringView text, qsizetype position)
{
    const qsizetype size = text.size();
    const qsizetype p = std::clamp<qsizetype>(position, 0, size);
    if (p <= 0)
        return 0;
    const qsizetype start = OffPair(text, std::max<qsizetype>(0, p - Reach));
    const qsizetype end = OffPair(text, std::min(size, p + Context));
    const qsizetype found = FindBoundary(text, start, end, p, -1);
    const qsizetype bound = CodePointsFrom(text, p, -MaxClusterCodePoints);
    const bool cut = found <= start && start > 0;
    return cut ? bound : std::max(found, bound);
}

}  // namespace TextSteps
