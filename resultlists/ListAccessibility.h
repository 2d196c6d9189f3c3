#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class ResultListView;

// Makes every ResultListView reach screen readers as a list: installs, once,
// an accessibility factory for the class name "ResultListView". Runs by
// itself as the application starts, in every program that links this file;
// the window calls it too, so that no view of it is ever asked for without
// it. The view knows nothing of it.
void InstallListAccessibility();

// A ResultListView as assistive technology sees it: role List, named after
// its caption, one column, one child per row (role ListItem, named by its
// entry), the current row as focus child, and the view's selection.
//
// A list may hold 2^31 rows, so a row object is made only when one is asked
// for (child, cellAt, selectedCells, focusChild) and is kept, under an id, so
// that the same row gives the same object; the view's model reset drops them
// all, and inserted or removed rows renumber the ones after them. A row
// object reads its entry, state and place from the view each time, so it
// never shows stale text.
class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListAccessible(ResultListView* view);
    ~ListAccessible() override;

    ResultListView* view() const;

    // The accessible name the view was given, or else its caption label's
    // text (the label whose buddy it is) without a trailing colon or arrow.
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    // The relations QAccessibleWidget finds, but labelled by the caption
    // alone: the frame around the list names a group, not the list.
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    void DropRows();

    mutable QHash<int, QAccessible::Id> rows_;  // row objects made so far, by row
};

// The caption as a name: "Patterns:" reads "Patterns", "Correct keyword
// list -->" reads "Correct keyword list".
QString NameFromCaption(const QString& caption);
