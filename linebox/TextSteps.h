#pragma once

// Where the cursor goes one character or one word forward or back, found by
// reading the text around the position only, so that a step costs the same
// whatever the text's length.
//
// Word steps are those of a line edit (QTextLayout's SkipWords): a run of
// the punctuation a line edit separates words with, or a run of anything
// else up to a space or such punctuation, then the spaces after it. They
// need no layout: a step reads the characters it crosses and no more.
//
// Character steps go from one grapheme cluster to the next, as Unicode's
// boundaries say, read over a small window around the position. A cluster
// longer than MaxClusterCodePoints code points is crossed that many code
// points at a time (Unicode's stream-safe text format bounds a run of
// non-starters to 30, so no real text comes near it): one step never reads
// more than a few hundred characters, whatever follows.

#include <QStringView>

namespace TextSteps {

// A base and the 30 non-starters the stream-safe format allows after it.
inline constexpr qsizetype MaxClusterCodePoints = 31;

// The position one word after `position` (clamped to the text); the text's
// end when none is. Reads only the characters crossed. Throws nothing.
qsizetype NextWord(QStringView text, qsizetype position);
// The position one word before `position` (clamped to the text); 0 when
// none is. Reads only the characters crossed. Throws nothing.
qsizetype PreviousWord(QStringView text, qsizetype position);

// The word a double click at `position` selects, as a line edit finds it:
// from the word step back from just after `position` to the word step on
// from there (spaces after the word included). Reads the word once. Throws
// nothing.
struct Span {
    qsizetype start = 0, end = 0;
};
Span WordAt(QStringView text, qsizetype position);

// The next grapheme cluster boundary after `position` (clamped to the
// text), at most MaxClusterCodePoints code points on. Throws only what an
// allocation throws when memory runs out.
qsizetype NextCharacter(QStringView text, qsizetype position);
// The previous grapheme cluster boundary before `position`, at most
// MaxClusterCodePoints code points back. Throws as NextCharacter.
qsizetype PreviousCharacter(QStringView text, qsizetype position);

}  // namespace TextSteps
