#pragma once

// What a run leaves on screen, as one value: read from the window, or made
// from what the engine alone or the command gives, to compare with another.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Everything a run shows: the four lists, the row marked in each, and the two
// output boxes.
struct Shown {
    QStringList patterns, rpPatterns, use, kwds;
    QList<int> patternsMark, rpPatternsMark, useMark, kwdsMark;
    QString excep, rkeys;
};

// What `window` shows, read from its controls found by name, as a user's
// tools find them.
Shown ShownIn(const QWidget& window);

// Whether CompareShown compares the marked rows too; what the command prints
// has none.
enum class Marks { Compared, Ignored };

// Compares field by field, so that a failure names the control.
void CompareShown(const Shown& actual, const Shown& expected, Marks marks = Marks::Compared);
