/*
 * Copies a ResultListView's entries to the clipboard and builds the view's context menu.
 * AttachListCopying connects the view's copy and menu signals; the menu is made once by
 * NewListMenu and refreshed by UpdateListMenu each time it opens. A copy of all entries is checked
 * against a CopyAllBound by CopyAllRefusal and joined by JoinedEntries. std::bad_alloc is caught
 * at each entry point and shown as a tooltip.
 */
#include "resultlists/ListCopy.h"

#include "engine/DigitGrouping.h"
#include "resultlists/ResultListModel.h"
#include "resultlists/ResultListView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QToolTip>

#include <memory>
#include <new>

namespace {

// The entries the view shows and the list they come from; none once the list is gone.
struct Source {
    const Engine::ResultList* list;
    std::size_t rows;
};

Source SourceOf(const ResultListView& view)
{
    const Engine::ResultList* list = view.Model().List();
    // Without a list the row count is 0, which CopyAllUnavailable relies on before it dereferences
    // the list.
    return {list, list ? static_cast<std::size_t>(view.rowsShown()) : 0};
}

// Says that a copy ran out of memory, over the view; saying it may fail too.
void TellOutOfMemory(ResultListView& view) noexcept
{
    // Building the message or showing the tooltip can allocate; the catch keeps the noexcept
    // promise.
    try {
        QToolTip::showText(view.mapToGlobal(view.rect().center()), CopyOutOfMemoryMessage(), &view);
    } catch (const std::bad_alloc&) {
    }
}

void Tell(ResultListView& view, Copied copied) noexcept
{
    if (copied == Copied::OutOfMemory)
        TellOutOfMemory(view);
}

}  // namespace

QString CopyOutOfMemoryMessage()
{
    return QObject::tr("Not enough memory to copy.");
}

QString CopyAllRefusal(const Engine::ResultList& list, std::size_t rows, CopyAllBound bound)
{
    // The entry count is checked first, so the character loop below runs at most bound.entries
    // times.
    if (rows > bound.entries)
        return QObject::tr("%1 entries; at most %2 can be copied at once").arg(QString::fromStdString(Engine::GroupDigits(rows)), QString::fromStdString(Engine::GroupDigits(bound.entries)));
    std::size_t characters = 0;
    for (std::size_t k = 0; k < rows; ++k)
        characters += list.At(k).length + 1;
    if (characters > bound.characters)
        return QObject::tr("%1 characters; at most %2 can be copied at once")
            .arg(QString::fromStdString(Engine::GroupDigits(characters)), QString::fromStdString(Engine::GroupDigits(bound.characters)));
    return {};
}

QString JoinedEntries(const Engine::ResultList& list, std::size_t rows)
{
    std::size_t characters = 0;
    for (std::size_t k = 0; k < rows; ++k)
        characters += list.At(k).length + 1;
    QString text;
    // This is the same sum as in CopyAllRefusal, so the whole text is reserved once, up front.
    text.reserve(static_cast<qsizetype>(characters));
    for (std::size_t k = 0; k < rows; ++k) {
        const std::u16string_view entry = list.List(k);
        text.append(QStringView(entry.data(), static_cast<qsizetype>(entry.size())));
        text.append(QLatin1Char('\n'));
    }
    return text;
}

Copied CopyCurrentEntry(const ResultListView& view)
{
    const QModelIndex current = view.currentIndex();
    // A current index beyond the rows shown counts as no current entry.
    if (!current.isValid() || current.row() >= view.rowsShown())
        return Copied::Nothing;
    try {
        QGuiApplication::clipboard()->setText(view.entryText(current.row()));
    } catch (const std::bad_alloc&) {
        return Copied::OutOfMemory;
    }
    return Copied::Done;
}

Copied CopyAllEntries(const ResultListView& view, CopyAllBound bound)
{
    const Source source = SourceOf(view);
    if (!source.list)
        return Copied::Nothing;
    try {
        // The refusal is built inside the try because its message allocates; a refused copy leaves
        // the clipboard as it was.
        if (!CopyAllRefusal(*source.list, source.rows, bound).isEmpty())
            return Copied::Nothing;
        QGuiApplication::clipboard()->setText(JoinedEntries(*source.list, source.rows));
    } catch (const std::bad_alloc&) {
        return Copied::OutOfMemory;
    }
    return Copied::Done;
}

QString CopyAllUnavailable(const ResultListView& view, CopyAllBound bound)
{
    const Source source = SourceOf(view);
    if (source.rows == 0)
        return QObject::tr("the list is empty");
    return CopyAllRefusal(*source.list, source.rows, bound);
}

void UpdateListMenu(QMenu& menu, const ResultListView& view, CopyAllBound bound)
{
    if (auto* copy = menu.findChild<QAction*>(QStringLiteral("copy")))
        copy->setEnabled(view.currentIndex().isValid() && view.rowsShown() > 0);
    if (auto* all = menu.findChild<QAction*>(QStringLiteral("copyAll"))) {
        const QString why = CopyAllUnavailable(view, bound);
        // The reason is part of the entry's name, which is what a screen
        // reader says of a menu entry; the tooltip repeats it.
        all->setText(why.isEmpty() ? QObject::tr("Copy &all") : QObject::tr("Copy all (not possible: %1)").arg(why));
        all->setEnabled(why.isEmpty());
        all->setToolTip(why.isEmpty() ? QObject::tr("Copies every entry, one per line") : why);
        all->setStatusTip(all->toolTip());
    }
    // Whatever the window gave the view from outside (saving the results),
    // added once, after a separator.
    const QList<QAction*> shown = menu.actions();
    // menu.actions() includes separators. The first time only "copy" and "copyAll" are present, so
    // a separator goes before the first outside action. After that the count is above two, and
    // later actions are added straight after.
    bool separated = shown.size() > 2;
    for (QAction* action : view.actions()) {
        // Actions already in the menu are skipped, so reopening never adds one twice.
        if (shown.contains(action))
            continue;
        if (!separated)
            menu.addSeparator();
        separated = true;
        menu.addAction(action);
    }
}

QMenu* NewListMenu(ResultListView& view, CopyAllBound bound)
{
    auto* menu = new QMenu(&view);
    // Without this, the "Copy all" tooltip that says why the entry is disabled would not appear in
    // the menu.
    menu->setToolTipsVisible(true);

    QAction* copy = menu->addAction(QObject::tr("&Copy"));
    copy->setObjectName(QStringLiteral("copy"));
    copy->setShortcut(QKeySequence::Copy);
    // The view is the connection's context, so the lambda's reference to it is not used after the
    // view is destroyed.
    QObject::connect(copy, &QAction::triggered, &view, [&view] { Tell(view, CopyCurrentEntry(view)); });

    QAction* all = menu->addAction(QObject::tr("Copy &all"));
    all->setObjectName(QStringLiteral("copyAll"));
    QObject::connect(all, &QAction::triggered, &view, [&view, bound] { Tell(view, CopyAllEntries(view, bound)); });
    UpdateListMenu(*menu, view, bound);
    return menu;
}

void AttachListCopying(ResultListView& view, CopyAllBound bound)
{
    QObject::connect(&view, &ResultListView::copyRequested, &view, [&view] { Tell(view, CopyCurrentEntry(view)); });
    // One menu for the view's whole life, brought up to date each time: a
    // menu deleted as it closes leaves the accessibility bridge events about
    // entries that are gone.
    auto menu = std::make_shared<QPointer<QMenu>>();
    // The shared QPointer lives in the lambda. It turns null if the menu is destroyed, and the
    // next request then builds a new menu.
    QObject::connect(&view, &ResultListView::menuRequested, &view, [&view, bound, menu](const QPoint& at) {
        try {
            if (!*menu)
                *menu = NewListMenu(view, bound);
            else
                UpdateListMenu(**menu, view, bound);
            (*menu)->popup(at);
        } catch (const std::bad_alloc&) {
            // Making or updating the menu may throw, and in that case the popup is skipped.
            TellOutOfMemory(view);
        }
    });
}
