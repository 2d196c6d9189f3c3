#include "linebox/TextSteps.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace TextSteps {

namespace {

// The punctuation between which a line edit's word steps stop.
bool IsWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'.': case u',': case u'?': case u'!': case u'@': case u'#': case u'$': case u':':
    case u';': case u'-': case u'<': case u'>': case u'[': case u']': case u'(': case u')':
    case u'{': case u'}': case u'=': case u'/': case u'+': case u'%': case u'&': case u'^':
    case u'*': case u'\'': case u'"': case u'`': case u'~': case u'|': case u'\\':
        return true;
    default:
        return false;
    }
}

// What a word step counts as space: what QChar counts (no character outside
// the Basic Multilingual Plane is one).
bool IsSpace(QChar c)
{
    return c.isSpace();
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
    if (IsWordSeparator(text[p])) {
        while (p < size && IsWordSeparator(text[p]))
            ++p;
    } else {
        while (p < size && !IsSpace(text[p]) && !IsWordSeparator(text[p]))
            ++p;
    }
    while (p < size && IsSpace(text[p]))
        ++p;
    return p;
}

qsizetype PreviousWord(QStringView text, qsizetype position)
{
    qsizetype p = std::clamp<qsizetype>(position, 0, text.size());
    while (p > 0 && IsSpace(text[p - 1]))
        --p;
    if (p > 0 && IsWordSeparator(text[p - 1])) {
        while (p > 0 && IsWordSeparator(text[p - 1]))
            --p;
    } else {
        while (p > 0 && !IsSpace(text[p - 1]) && !IsWordSeparator(text[p - 1]))
            --p;
    }
    return p;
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
