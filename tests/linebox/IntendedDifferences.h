#pragma once

// Where the one-line box deliberately behaves otherwise than QLineEdit, each
// with its reason. The oracle test allows exactly these and no other
// difference: every place in it that bends the comparison names one entry.

#include <QString>

#include <array>

struct IntendedDifference {
    const char* what;
    const char* why;
};

enum class Intended {
    OneLine,
    BoundedInputMethodContext,
    WordSearchReturns,
    NoSelectionFromMinusOne,
};

inline constexpr std::array<IntendedDifference, 4> IntendedDifferences = {{
    {"each line break (CR LF, CR, LF) and each tab the user brings in (paste, drop, a key carrying "
     "text, an input method, insert()) becomes one space",
     "the box holds one line of data, which the command reads the same way; a line edit would keep "
     "the breaks, invisible, and the data would differ from what is shown"},
    {"an input method is given the text up to 1,000 characters on either side of the cursor, and "
     "positions within that stretch (Qt::ImAbsolutePosition gives the cursor's place in the whole text)",
     "a line edit hands over the whole text on every query, megabytes per keystroke in a box of "
     "millions of characters; the stretch is all an input method uses"},
}};

// What the box makes of text the user brings in: each line break and tab one
// space (IntendedDifferences[OneLine]).
inline QString AsOneLine(const QString& text)
{
    QString line;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c == u'\r' && k + 1 < text.size() && text.at(k + 1) == u'\n')
            continue;
        line.append(c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c);
    }
    return line;
}
