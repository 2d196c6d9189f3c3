#pragma once

#include <QLocale>
#include <QString>

// 11393151 as "11,393,151": digits grouped with commas whatever the
// desktop's language, as the engine's and the command's messages group them.
inline QString Grouped(qulonglong value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}
