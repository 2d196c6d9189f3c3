#pragma once

#include "TypeAhead.h"

#include <ResultList.h>

#include <QAbstractItemView>
#include <QElapsedTimer>

#include <functional>
#include <string_view>

class PaintPacer;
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
// asking the model row by row, and screen readers get the rows through
// ListAccessible (ListAccessibility.h), which makes row objects only when
// asked for them.
class ResultListView : public QAbstractItemView {
    Q_OBJECT

public:
    // A line about an entry, added to its tooltip.
    using RowNote = std::function<QString(std::u16string_view entry)>;

    ResultListView(Engine::ResultList& list, PaintPacer& pacer, QWidget* parent = nullptr);

    ResultListModel& Model() const { return model_; }
    const Engine::ResultList& List() const { return list_; }

    // What type-ahead may rely on; EntryOrder::Any unless told.
    void setEntryOrder(EntryOrder order) { entryOrder_ = order; }
    void setRowNote(RowNote note) { rowNote_ = std::move(note); }

    // Rows that both the views and the list have.
    int rowsShown() const;
    // The tooltip of a row: its whole entry (see ToolTipText) and its note.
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
    int Rows() const;
    int FirstRow() const;
    int VisibleRows() const;
    int RowAt(int y) const;
    QRect RowRect(int row) const;

    Engine::ResultList& list_;
    ResultListModel& model_;
    int rowHeight_;
    EntryOrder entryOrder_ = EntryOrder::Any;
    RowNote rowNote_;
    QString typed_;
    QElapsedTimer typedClock_;
};
