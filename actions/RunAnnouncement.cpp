#include "actions/RunAnnouncement.h"

#include "actions/RunNotice.h"

#include "engine/DigitGrouping.h"

#include <QObject>
#include <QWidget>

QString RunSummary(const Engine::Controls& controls, RunEnd end, const QString& reason)
{
    switch (end) {
    case RunEnd::Refused:
        return QObject::tr("The analysis was refused: %1").arg(reason);
    case RunEnd::Stopped:
        return QObject::tr("The analysis stopped before its end: %1").arg(reason);
    case RunEnd::Finished:
        break;
    }
    // The lists as the window captions them, in its reading order.
    const auto count = [](const Engine::ResultList& list) { return QString::fromStdString(Engine::GroupDigits(list.ListCount())); };
    return QObject::tr("The analysis ended. Patterns: %1. Repeating patterns: %2. Usefull patterns: %3. "
                       "Correct keyword list: %4.")
        .arg(count(controls.Patterns), count(controls.RpPatterns), count(controls.Use), count(controls.KWDS));
}

void AnnounceRunEnd(QWidget& window, const Engine::Controls& controls, RunEnd end, const QString& reason)
{
    // A run that did not finish opens the window's message box, an alert
    // that screen readers read at once: the notice would say it twice.
    if (end != RunEnd::Finished)
        return;
    auto* notice = window.findChild<RunNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new RunNotice(window);
    notice->Tell(RunSummary(controls, end, reason));
}
