#include "ResultListModel.h"

#include "PaintPacer.h"
#include "Utf16.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <utility>

ResultListModel::ResultListModel(Engine::ResultList& list, PaintPacer& pacer, QObject* parent)
    : QAbstractListModel(parent), subscription_(list.Subscribe(*this)), pacer_(&pacer), shown_(ListRows())
{
    pacer.Track(*this);
}

int ResultListModel::ListRows() const
{
    // A view counts rows in int; the engine stops below that.
    const Engine::ResultList* list = subscription_.List();
    return list ? static_cast<int>(std::min<std::size_t>(list->ListCount(), INT_MAX)) : 0;
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Between a change and its Publish, a view may ask for a row the list no
    // longer has, or the list may be gone.
    const Engine::ResultList* list = subscription_.List();
    if (!list || row >= list->ListCount())
        return {};
    return ToQString(list->List(row));
}

void ResultListModel::Publish()
{
    if (cleared_ || (!subscription_.List() && shown_ > 0)) {
        beginResetModel();
        shown_ = ListRows();
        cleared_ = false;
        first_.reset();
        last_.reset();
        endResetModel();
    } else if (const int rows = ListRows(); rows > shown_) {
        beginInsertRows(QModelIndex(), shown_, rows - 1);
        shown_ = rows;
        endInsertRows();
    }
    if (first_) {
        emit dataChanged(index(static_cast<int>(*first_)), index(static_cast<int>(*last_)), {Qt::DisplayRole});
        first_.reset();
        last_.reset();
    }
    if (mark_) {
        const auto row = static_cast<int>(*mark_);
        mark_.reset();
        emit marked(index(row));
    }
}

bool ResultListModel::TakeRepaintRequest()
{
    return std::exchange(repaint_, false);
}

void ResultListModel::RequestRepaint()
{
    repaint_ = true;
    if (pacer_)
        pacer_->NoteRequest();
}

void ResultListModel::NoteIfPending()
{
    // A change that asks for no repaint still gives a waiting one its chance.
    if (pacer_ && pacer_->Pending())
        pacer_->NoteRequest();
}

void ResultListModel::Touch(std::size_t first, std::size_t last)
{
    // Rows the views do not know yet arrive with their insertion.
    if (cleared_ || first >= static_cast<std::size_t>(shown_))
        return;
    last = std::min(last, static_cast<std::size_t>(shown_) - 1);
    first_ = first_ ? std::min(*first_, first) : first;
    last_ = last_ ? std::max(*last_, last) : last;
}

void ResultListModel::Appended(std::size_t, std::size_t)
{
    NoteIfPending();
}

void ResultListModel::Written(std::size_t pos)
{
    Touch(pos, pos);
    NoteIfPending();
}

void ResultListModel::Reordered(std::uint64_t exchanges)
{
    // Any row may have moved: every row shown is written. Each exchange of
    // the step-by-step procedure asks for a repaint; none asks for none.
    if (shown_ > 0)
        Touch(0, static_cast<std::size_t>(shown_) - 1);
    if (exchanges > 0)
        RequestRepaint();
    else
        NoteIfPending();
}

void ResultListModel::Cleared()
{
    cleared_ = true;
    first_.reset();
    last_.reset();
    mark_.reset();
}

void ResultListModel::Marked(std::size_t, std::size_t last)
{
    // Marks in between leave nothing to see once the last one is made.
    mark_ = last;
    RequestRepaint();
}

void ResultListModel::Refreshed()
{
    RequestRepaint();
}
