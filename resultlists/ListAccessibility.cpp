/*
 * Presents a ResultListView to assistive technology as a one-column table. A factory installed at
 * startup answers Qt's lookup for ResultListView with a ListAccessible. That object makes
 * RowAccessible objects lazily in cellAt, registers them with QAccessible and keeps their ids by
 * row in rows_. modelChange renumbers or deletes those objects as rows move, and DropRows deletes
 * them all.
 */
#include "resultlists/ListAccessibility.h"

#include "resultlists/ResultListView.h"
#include "resultlists/RowDescription.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>

#include <algorithm>

namespace {

// One row of a ListAccessible. Holds the view and its row number only.
class RowAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The view is held through a QPointer, so once the view is destroyed isValid turns false and
    // every query answers empty instead of touching it.
    RowAccessible(ResultListView* view, int row) : view_(view), row_(row) {}

    // Called only by ListAccessible::modelChange when rows before this one are inserted or
    // removed.
    void SetRow(int row) { row_ = row; }

    bool isValid() const override { return view_ && row_ >= 0 && row_ < view_->rowsShown(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return view_->entryText(row_);
        case QAccessible::Description:
            // The description combines the row's place among the rows shown with the view's note
            // for that row, as RowDescription composes them.
            return RowDescription(static_cast<qulonglong>(row_), static_cast<qulonglong>(view_->rowsShown()),
                                  view_->rowNote(row_));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Only the part inside the viewport counts, so a row scrolled out of sight has an empty
        // rectangle.
        const QRect shown = view_->visualRect(Index()).intersected(view_->viewport()->rect());
        return shown.isEmpty() ? QRect() : QRect(view_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // As QListView's rows report themselves: the current row is the
        // focused one, and a row outside the view is invisible.
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        s.focused = view_->currentIndex() == Index();
        // visualRect is in viewport coordinates, so it is shifted by the viewport's position
        // before it is compared with the view's own rect.
        const QRect place = view_->visualRect(Index()).translated(view_->viewport()->pos());
        if (!view_->rect().intersects(place) || !view_->isVisible())
            s.invisible = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return isValid() && view_->selectionModel()->isSelected(Index()); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Rows are looked up in column 0 under the view's root index, the same index that selectRow
    // and unselectRow use.
    QModelIndex Index() const { return view_->model()->index(row_, 0, view_->rootIndex()); }

    QPointer<ResultListView> view_;
    int row_;
};

// Qt passes each installed factory an object's class name; anything but a ResultListView is left
// to other factories and to Qt's defaults.
QAccessibleInterface* ListFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("ResultListView"))
        return nullptr;
    auto* view = qobject_cast<ResultListView*>(object);
    return view ? new ListAccessible(view) : nullptr;
}

}  // namespace

void InstallListAccessibility()
{
    // The static's initializer runs only once, so installFactory is called a single time however
    // often the startup hook and the window call this.
    static const bool installed = [] {
        QAccessible::installFactory(ListFactory);
        return true;
    }();
    (void)installed;
}

Q_COREAPP_STARTUP_FUNCTION(InstallListAccessibility)

QString NameFromCaption(const QString& caption)
{
    // Matches a trailing run of spaces and colons around an optional arrow of dashes and '>'. It
    // takes " -->" from "Correct keyword list -->" and ":" from "Patterns:". Mnemonic '&'
    // characters are removed first.
    static const QRegularExpression trailing(QStringLiteral("[\\s:]*(-*>)?[\\s:]*$"));
    return QString(caption).remove(QChar('&')).remove(trailing);
}

ListAccessible::ListAccessible(ResultListView* view) : QAccessibleWidget(view, QAccessible::List) {}

ListAccessible::~ListAccessible()
{
    // Deletes the registered row objects, whose parent() is this list, before the list goes.
    DropRows();
}

ResultListView* ListAccessible::view() const
{
    return static_cast<ResultListView*>(widget());
}

void ListAccessible::DropRows()
{
    for (QAccessible::Id id : std::as_const(rows_))
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
}

QString ListAccessible::text(QAccessible::Text t) const
{
    // An accessible name set on the view is returned unchanged; only the fallback taken from the
    // buddy label is cleaned by NameFromCaption.
    if (t == QAccessible::Name && view()->accessibleName().isEmpty()) {
        // QAccessibleWidget names a widget after its buddy label as written.
        return NameFromCaption(QAccessibleWidget::text(t));
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State ListAccessible::state() const
{
    // As QListView reports itself: a widget's states, one entry selectable
    // at a time.
    QAccessible::State s = QAccessibleWidget::state();
    s.multiSelectable = false;
    return s;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> ListAccessible::relations(
    QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    bool labelled = false;
    // Keeps only the first Label relation whose source is static text. Suppose a group box, a
    // QLabel and a second QLabel are all reported as Label: the group box goes because of its
    // role, the first QLabel stays and sets labelled, and the second goes because labelled is
    // already set. Relations other than Label pass through.
    const auto extraLabel = [&labelled](const std::pair<QAccessibleInterface*, QAccessible::Relation>& relation) {
        if (!(relation.second & QAccessible::Label))
            return false;
        // The buddy label comes first; any other label goes.
        const bool extra = labelled || !relation.first || relation.first->role() != QAccessible::StaticText;
        labelled = labelled || !extra;
        return extra;
    };
    found.erase(std::remove_if(found.begin(), found.end(), extraLabel), found.end());
    return found;
}

int ListAccessible::childCount() const
{
    return rowCount();
}

int ListAccessible::rowCount() const
{
    return view()->rowsShown();
}

QAccessibleInterface* ListAccessible::child(int index) const
{
    return cellAt(index, 0);
}

QAccessibleInterface* ListAccessible::cellAt(int row, int column) const
{
    if (column != 0 || row < 0 || row >= rowCount())
        return nullptr;
    // A kept id is reused only while QAccessible still resolves it. Otherwise a new object is
    // made, and its id overwrites the old entry.
    if (const auto known = rows_.constFind(row); known != rows_.cend())
        if (QAccessibleInterface* made = QAccessible::accessibleInterface(*known))
            return made;
    // registerAccessibleInterface takes the new object and returns the id kept in rows_, which is
    // mutable so that this const method can fill it.
    auto* made = new RowAccessible(view(), row);
    rows_.insert(row, QAccessible::registerAccessibleInterface(made));
    return made;
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A row's parent() is this list's interface for the view, so the comparison rejects rows that
    // belong to another list.
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
        return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell ? cell->rowIndex() : -1;
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const
{
    // The point arrives in global coordinates while indexAt needs viewport coordinates; a point
    // outside every row gives no child.
    const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(inViewport);
    return index.isValid() ? cellAt(index.row(), 0) : nullptr;
}

QAccessibleInterface* ListAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? cellAt(current.row(), 0) : nullptr;
}

void* ListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QList<int> ListAccessible::selectedRows() const
{
    // One entry at most is selected; the ranges are walked anyway, but never
    // further than the first thousand rows, whatever a caller selected.
    QList<int> rows;
    const int shown = rowCount();
    for (const QItemSelectionRange& range : view()->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom() && row < shown && rows.size() < 1000; ++row)
            rows << row;
    return rows;
}

int ListAccessible::selectedRowCount() const
{
    int count = 0;
    const int shown = rowCount();
    for (const QItemSelectionRange& range : view()->selectionModel()->selection())
        count += std::max(0, std::min(range.bottom(), shown - 1) - range.top() + 1);
    return count;
}

int ListAccessible::selectedCellCount() const
{
    return selectedRowCount();
}

QList<QAccessibleInterface*> ListAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
        cells << cellAt(row, 0);
    return cells;
}

QString ListAccessible::columnDescription(int column) const
{
    return column == 0 ? text(QAccessible::Name) : QString();
}

bool ListAccessible::isRowSelected(int row) const
{
    return row >= 0 && row < rowCount() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
}

bool ListAccessible::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    view()->setCurrentIndex(view()->model()->index(row, 0, view()->rootIndex()));
    return true;
}

bool ListAccessible::unselectRow(int row)
{
    if (!isRowSelected(row))
        return false;
    view()->selectionModel()->select(view()->model()->index(row, 0, view()->rootIndex()),
                                     QItemSelectionModel::Deselect);
    return true;
}

void ListAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // With no row objects made, there is nothing to renumber or delete.
    if (rows_.isEmpty())
        return;
    const int first = event->firstRow();
    const int count = event->lastRow() - first + 1;
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::ModelReset:
        DropRows();
        break;
    case QAccessibleTableModelChangeEvent::RowsInserted:
    case QAccessibleTableModelChangeEvent::RowsRemoved: {
        // Rows after the change move by `shift`; removed rows go.
        const bool inserted = event->modelChangeType() == QAccessibleTableModelChangeEvent::RowsInserted;
        const int shift = inserted ? count : -count;
        QHash<int, QAccessible::Id> renumbered;
        for (auto at = rows_.cbegin(); at != rows_.cend(); ++at) {
            int row = at.key();
            // Suppose rows 2, 5 and 9 have objects. Removing rows 4..6 deletes 5's object and
            // moves 9 to 6. Inserting rows 4..5 moves 5 to 7 and 9 to 11. Row 2 stays in both
            // cases.
            if (!inserted && row >= first && row < first + count) {
                QAccessible::deleteAccessibleInterface(at.value());
                continue;
            }
            if (row >= first)
                row += shift;
            // Ids whose object QAccessible no longer knows are left out. The cast holds because
            // rows_ only receives ids of RowAccessible objects made in cellAt.
            if (auto* cell = static_cast<RowAccessible*>(QAccessible::accessibleInterface(at.value()))) {
                cell->SetRow(row);
                renumbered.insert(row, at.value());
            }
        }
        // The new keys go into a separate map that is then swapped in, so shifted keys never
        // collide with keys not yet visited.
        rows_.swap(renumbered);
        break;
    }
    default:
        // Rows read their entries when asked; nothing is stale.
        break;
    }
}
