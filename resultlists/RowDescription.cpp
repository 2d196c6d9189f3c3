/*
 * Builds a list row's accessible description from its zero-based place and the row count, both
 * digit-grouped, then adds the note when there is one.
 */
#include "resultlists/RowDescription.h"

#include "engine/DigitGrouping.h"

#include <QObject>

QString RowDescription(qulonglong row, qulonglong rows, const QString& note)
{
    QString description = QObject::tr("Entry %1 of %2").arg(QString::fromStdString(Engine::GroupDigits(row + 1)), QString::fromStdString(Engine::GroupDigits(rows)));
    // An empty note adds nothing, so there is no trailing period after the count.
    if (!note.isEmpty())
        description += QStringLiteral(". ") + note;
    return description;
}
