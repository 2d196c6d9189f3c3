/*
 * Builds the fixture's result list and its view, and shows that view. Entries reach the view only
 * through the pacer, and the view is shown either alone or inside an owned window above a line
 * edit.
 */
#include "ListInView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <string>

namespace {

// Patterns in the window.
constexpr int ListWidth = 121;
constexpr int ListHeight = 82;

}  // namespace

ListInView::ListInView(const QStringList& entries)
    : ownPacer_(std::make_unique<RepaintScheduler>(std::chrono::hours(1))), pacer(*ownPacer_), view(list, pacer)
{
    for (const QString& entry : entries)
        list.AddItem(entry.toStdU16String());
    Publish();
}

ListInView::ListInView(RepaintScheduler& shared) : pacer(shared), view(list, pacer) {}

void ListInView::AddNumbered(int count)
{
    for (int k = 0; k < count; ++k)
        list.AddItem(QString::number(k).toStdU16String());
}

void ListInView::Show()
{
    view.resize(ListWidth, ListHeight);
    view.show();
    // QVERIFY returns from this function when the window is not exposed, so the event processing
    // below is then skipped.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
}

// The view is a member, so it goes before the window that holds it and
// leaves it on its own.
void ListInView::ShowAboveALineEdit()
{
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    layout->addWidget(&view);
    lineEdit_ = new QLineEdit(window_.get());
    layout->addWidget(lineEdit_);
    // A fixed size stops the layout from stretching the view, so rows fit as they do in Show.
    view.setFixedSize(ListWidth, ListHeight);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

bool ListInView::InView(int row) const
{
    // A row cut off by the viewport's edge counts as out of view.
    return view.viewport()->rect().contains(view.visualRect(Index(row)));
}

int ListInView::FirstInView() const
{
    // A point just inside the top-left corner hits the top row; row() is -1 when no row lies
    // there.
    return view.indexAt(QPoint(1, 1)).row();
}
