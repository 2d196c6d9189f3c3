#pragma once

#include "resultlists/TypeAhead.h"

#include "engine/ResultList.h"

#include <QAbstractItemView>
#include <QElapsedTimer>

#include <functional>
#include <string_view>

class RepaintScheduler;
class QHelpEvent;
class ResultListModel;

// A list box showing one ResultList through its own ResultListModel: one
// column of plain rows of one height, at most one entry selected, no sorting,
// no editing.
//
// Qt's own views keep state for every row (QListView lays all rows out again
// after a change, QTableView's header holds an item per row and walks them
// all), which costs more than the analysis itself when a run lists millions
// of entries. With rows of one height, every row's place follows from its
// number, so this view keeps nothing per row and takes any change in
// constant time; the scroll bar counts rows. For the same reason typing the
// start of an entry finds it through FindEntryStartingWith rather than by
// asking the model row by row. Rows are placed in 64-bit arithmetic and
// clamped to what Qt's int geometry carries, so that the last of 2^31 rows
// has a place too.
//
// The view reads its entries only through its model, which follows the list
// safely. It knows nothing of copying or of screen readers: it offers what
// they need (entryText, rowsShown, the copy and menu signals) and they attach
// themselves (ListCopy.h, ListAccessibility.h).
class ResultListView : public QAbstractItemView {
    Q_OBJECT

public:
    // A line about an entry, added to its tooltip.
    using RowNote = std::function<QString(std::u16string_view entry)>;

    // Shows `list` through a model of its own, paced by `pacer`; neither is
    // kept, and either may go before the view.
    ResultListView(Engine::ResultList& list, RepaintScheduler& pacer, QWidget* parent = nullptr);

    ResultListModel& Model() const { return model_; }

    // What type-ahead may rely on; EntryOrder::Any unless told.
    void setEntryOrder(EntryOrder order) { entryOrder_ = order; }
    void setRowNote(RowNote note) { rowNote_ = std::move(note); }

    // Rows that both the views and the list have.
    int rowsShown() const;
    // The tooltip of a row: its whole entry (see ToolTipText) and its note.
    // May throw std::bad_alloc.
    QString rowToolTip(int row) const;
    // The note on a row (RowNote), empty when it has none.
    QString rowNote(int row) const;
    // The entry at `row` as the list holds it.
    QString entryText(int row) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Selects the next entry that begins with what was typed (see
    // FindEntryStartingWith): keys typed within the keyboard input interval
    // add up, a new start or one letter typed again looks from the row after
    // the current one, and no match leaves the current row as it is.
    void keyboardSearch(const QString& search) override;

    void reset() override;

signals:
    // The copy key was pressed in the list.
    void copyRequested();
    // The context menu was asked for, to open at `at` (global); the current
    // row is already the one it acts on.
    void menuRequested(const QPoint& at);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ShowMark(const QModelIndex& index);
    void TellFocusedRow();
    void ShowToolTip(const QHelpEvent& help);
    int Rows() const;
    int FirstRow() const;
    int VisibleRows() const;
    int PageRows() const;
    int RowAt(int y) const;
    QRect RowRect(int row) const;

    ResultListModel& model_;  // a child of the view
    int rowHeight_;
    EntryOrder entryOrder_ = EntryOrder::Any;
    RowNote rowNote_;
    QString typed_;
    QElapsedTimer typedClock_;
};
