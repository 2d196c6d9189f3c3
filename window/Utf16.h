#pragma once

// The one conversion between Qt's strings and the engine's. Both hold UTF-16
// code units, so text passes through unchanged, lone surrogates and NUL
// included.

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

inline QString ToQString(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

inline std::u16string ToU16(const QString& text)
{
    return text.toStdU16String();
}
