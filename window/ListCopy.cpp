/*
 * Copies result list entries to the clipboard, either the current one or all shown rows, and
 * builds the list's context menu around that. CopyAllRefusal tests a copy-all against two bounds,
 * first the entry count and then the total characters, and returns an empty string when the copy
 * is allowed. CopyAllEntries and NewListMenu both rely on that one test, so the menu's caption,
 * tooltip and enabled state match what triggering it does. In the copied text each entry is
 * followed by a line feed.
 */
#include "ListCopy.h"

#include "ResultListView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>

QString CopyAllRefusal(const Engine::ResultList& list, std::size_t rows, CopyAllBound bound)
{
    const QLocale locale;
    // The count is checked before the sum, so a list that is too long is refused without walking
    // its entries.
    if (rows > bound.entries)
        return QObject::tr("%1 entries; at most %2 can be copied at once")
            .arg(locale.toString(static_cast<qulonglong>(rows)), locale.toString(static_cast<qulonglong>(bound.entries)));
    std::size_t characters = 0;
    // Each entry counts its length plus one for the line feed JoinedEntries appends: entries of 3
    // and 5 units give 10 characters.
    for (std::size_t k = 0; k < rows; ++k)
        characters += list.At(k).length + 1;
    if (characters > bound.characters)
        return QObject::tr("%1 characters; at most %2 can be copied at once")
            .arg(locale.toString(static_cast<qulonglong>(characters)),
                 locale.toString(static_cast<qulonglong>(bound.characters)));
    return {};
}

QString JoinedEntries(const Engine::ResultList& list, std::size_t rows)
{
    std::size_t characters = 0;
    for (std::size_t k = 0; k < rows; ++k)
        characters += list.At(k).length + 1;
    QString text;
    // Reserves exactly the total computed just above, the same sum as in CopyAllRefusal, so the
    // appends below do not reallocate.
    text.reserve(static_cast<qsizetype>(characters));
    for (std::size_t k = 0; k < rows; ++k) {
        const std::u16string_view entry = list.List(k);
        text.append(QStringView(entry.data(), static_cast<qsizetype>(entry.size())));
        text.append(QLatin1Char('\n'));
    }
    return text;
}

void CopyCurrentEntry(const ResultListView& view)
{
    const QModelIndex current = view.currentIndex();
    // A current index at or past rowsShown copies nothing.
    if (current.isValid() && current.row() < view.rowsShown())
        QGuiApplication::clipboard()->setText(view.entryText(current.row()));
}

bool CopyAllEntries(const ResultListView& view, CopyAllBound bound)
{
    const auto rows = static_cast<std::size_t>(view.rowsShown());
    if (!CopyAllRefusal(view.List(), rows, bound).isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(JoinedEntries(view.List(), rows));
    return true;
}

QMenu* NewListMenu(ResultListView& view, CopyAllBound bound)
{
    auto* menu = new QMenu(&view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);

    QAction* copy = menu->addAction(QObject::tr("&Copy"));
    copy->setObjectName(QStringLiteral("copy"));
    copy->setShortcut(QKeySequence::Copy);
    // Copy needs a current index and at least one shown row.
    copy->setEnabled(view.currentIndex().isValid() && view.rowsShown() > 0);
    QObject::connect(copy, &QAction::triggered, &view, [&view] { CopyCurrentEntry(view); });

    const auto rows = static_cast<std::size_t>(view.rowsShown());
    const QString refusal = CopyAllRefusal(view.List(), rows, bound);
    QAction* all = menu->addAction(refusal.isEmpty() ? QObject::tr("Copy &all")
                                                     : QObject::tr("Copy all (not possible: %1)").arg(refusal));
    all->setObjectName(QStringLiteral("copyAll"));
    // An empty list draws no refusal but still leaves Copy all disabled.
    all->setEnabled(refusal.isEmpty() && rows > 0);
    all->setToolTip(refusal.isEmpty() ? QObject::tr("Copies every entry, one per line") : refusal);
    // CopyAllEntries repeats the bound check when triggered, against the rows shown at that
    // moment.
    QObject::connect(all, &QAction::triggered, &view, [&view, bound] { CopyAllEntries(view, bound); });
    return menu;
}
