/*
 * Lists each way the one-line box is meant to depart from a line edit and gives a helper for the
 * first of them. Each Intended value names one entry of IntendedDifferences, and the enum and the
 * array keep the same order. AsOneLine applies the OneLine entry to text, so tests can predict
 * what the box holds after text is brought in.
 */
#pragma once

// Where the one-line box deliberately behaves otherwise than QLineEdit, each
// with its reason. The oracle test allows exactly these and no other
// difference: every place in it that bends the comparison names one entry.

#include <QString>

#include <array>

// Two static texts per entry: the behaviour that differs, then why the box keeps it.
struct IntendedDifference {
    const char* what;
    const char* why;
};

// Enumerators follow the array's entries one for one, so static_cast<std::size_t>(value) selects
// the matching entry. A new value needs a new entry at the same place and a larger array size.
enum class Intended {
    OneLine,
    BoundedInputMethodContext,
    WordSearchReturns,
    NoSelectionFromMinusOne,
    ComposingEndsBeforeAMove,
    LongClusters,
    LongZeroWidthRuns,
    MixedDirectionWindow,
};

// The size 8 must equal the count of Intended values. Extra initializers fail to compile, and
// missing ones would leave null what and why pointers.
inline constexpr std::array<IntendedDifference, 8> IntendedDifferences = {{
    {"each line break (CR LF, CR, LF) and each tab the user brings in (paste, drop, a key carrying "
     "text, an input method, insert()) becomes one space",
     "the box holds one line of data, which the command reads the same way; a line edit would keep "
     "the breaks, invisible, and the data would differ from what is shown"},
    {"an input method is given the text up to 1,000 characters on either side of the cursor, and "
     "positions within that stretch (Qt::ImAbsolutePosition gives the cursor's place in the whole text)",
     "a line edit hands over the whole text on every query, megabytes per keystroke in a box of "
     "millions of characters; the stretch is all an input method uses"},
    {"assistive technology asking for the word at an offset in a run of spaces or punctuation that "
     "starts the text, or at the text's end, gets that run (or nothing at the end)",
     "a line edit's word search never returns there: the program would hang"},
    {"redoing the removal of a selection leaves nothing selected, where a line edit may report a "
     "selection starting at position -1",
     "a selection outside the text is a fault: copying it or typing over it would act on text that "
     "was never selected"},
    {"a cursor key or a click while an input method composes first ends the composing, then moves "
     "in the text (the scenes compose, then move with Home or End, where both agree)",
     "a line edit measures the move or the click with the composed text still laid out, so the cursor "
     "may land inside a surrogate pair or off by the composed text's length once it is gone"},
    {"one cursor step (Left, Right, Delete) crosses at most 31 code points of a cluster: a base and "
     "the 30 non-starters that Unicode's stream-safe text format (UAX #15) allows; a longer run is "
     "crossed 31 at a time (TextStepsTest)",
     "a line edit lays out the whole cluster on every step: a letter followed by four million marks "
     "took seconds per keystroke"},
    {"zero-width characters (marks, zero-width space, joiners, U+FEFF) past the 30th in a row are not "
     "drawn, and a stretch laid out holds at most 1,024 characters (LineBoxSightTest)",
     "shaping a run of zero-width spaces costs the square of its length; nothing visible is lost"},
    {"in text of both directions the box lays out a window of the text around the cursor, so text "
     "drawn beside it but logically far away may not show; the cursor always does (LineBoxSightTest)",
     "laying out the whole line, as a line edit does, costs time in proportion to the text on every key"},
}};

// What the box makes of text the user brings in: each line break and tab one
// space (IntendedDifferences[OneLine]).
inline QString AsOneLine(const QString& text)
{
    QString line;
    // Each break counts once: the CR of a CR LF pair is skipped and its LF becomes the space. For
    // example, "a\r\nb\tc\rd" gives "a b c d". The k + 1 bound lets a CR at the very end become a
    // space without reading past the text, and empty input returns an empty string.
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c == u'\r' && k + 1 < text.size() && text.at(k + 1) == u'\n')
            continue;
        line.append(c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c);
    }
    return line;
}
