#pragma once

// A result list shown in a view, as the window shows each of its lists: the
// fixture of the tests of the view and of what attaches to it.

#include "engine/ResultList.h"
#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListView.h"

#include <QModelIndex>
#include <QStringList>

#include <memory>

class QLineEdit;
class QWidget;

class ListInView {
    // Declared first: built before, and gone after, the list and the view.
    std::unique_ptr<RepaintScheduler> ownPacer_;
    std::unique_ptr<QWidget> window_;

public:
    // Paced by a pacer of its own whose frame no test outlasts, so that the
    // view shows only what Publish passed on. `entries` are appended and
    // published.
    explicit ListInView(const QStringList& entries = {});
    // Paced by `pacer`, which the caller keeps and may share; nothing
    // appended.
    explicit ListInView(RepaintScheduler& pacer);
    ListInView(const ListInView&) = delete;
    ListInView& operator=(const ListInView&) = delete;

    // Appends "0", "1", … up to `count` - 1; published by the next Publish.
    void AddNumbered(int count);
    // The end of a run: the pacer tells the view every change.
    void Publish() { pacer.Finish(); }

    // On screen alone, the size of the window's Patterns list, first painted.
    void Show();
    // On screen in an active window, above a line edit (LineEdit) that can
    // take the focus from it.
    void ShowAboveALineEdit();
    QLineEdit* LineEdit() const { return lineEdit_; }

    QModelIndex Index(int row) const { return view.model()->index(row, 0); }
    // Whether all of `row` lies in the viewport.
    bool InView(int row) const;
    // The row at the top of the viewport.
    int FirstInView() const;

    RepaintScheduler& pacer;
    Engine::ResultList list;
    ResultListView view;

private:
    QLineEdit* lineEdit_ = nullptr;  // a child of window_
};
