#pragma once

#include <QString>

// A list row's accessible description: its place, digits grouped, and the
// note its tooltip adds (how often and where a pattern occurs), so that a
// screen reader hears what a pointer shows: "Entry 3 of 3. Occurs 2 times in
// the data, first at code 3." The row's name is its entry.
QString RowDescription(qulonglong row, qulonglong rows, const QString& note);
