#include "resultlists/LongEntryText.h"

#include <QObject>

#include <algorithm>

namespace {

// `at` moved back by one when it would split a surrogate pair.
qsizetype PairSafe(const QString& text, qsizetype at)
{
    if (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate())
        return at - 1;
    return at;
}

}  // namespace

QString CutForRow(const QString& entry, int width)
{
    const qsizetype fits = std::max(width, 1);
    if (entry.size() <= fits)
        return entry;
    return entry.left(PairSafe(entry, fits)) + QChar(0x2026);
}

QString ToolTipText(const QString& entry, qsizetype perLine, qsizetype most)
{
    const qsizetype shown = PairSafe(entry, std::min(entry.size(), most));
    QString text;
    text.reserve(shown + shown / std::max<qsizetype>(perLine, 1) + 64);
    for (qsizetype at = 0; at < shown;) {
        qsizetype end = PairSafe(entry, std::min(shown, at + perLine));
        if (end <= at)  // a line of one unit that would split a pair takes the pair
            end = std::min(shown, at + 2);
        if (at > 0)
            text += QLatin1Char('\n');
        text += QStringView(entry).mid(at, end - at);
        at = end;
    }
    if (shown < entry.size())
        text += QObject::tr("\n… and %n more characters", nullptr, static_cast<int>(entry.size() - shown));
    return text;
}
