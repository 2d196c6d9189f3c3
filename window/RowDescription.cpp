#include "RowDescription.h"

#include "Grouped.h"

#include <QObject>

// `row` counts from zero: row 0 of 12 reads "Entry 1 of 12", then ". " and any note.
QString RowDescription(qulonglong row, qulonglong rows, const QString& note)
{
    QString description = QObject::tr("Entry %1 of %2").arg(Grouped(row + 1), Grouped(rows));
    if (!note.isEmpty())
        description += QStringLiteral(". ") + note;
    return description;
}
