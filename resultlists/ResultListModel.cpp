#include "resultlists/ResultListModel.h"


#include <QString>

#include <algorithm>
#include <climits>
#include <utility>

ResultListModel::ResultListModel(Engine::ResultList& list, RepaintScheduler& pacer, QObject* parent)
    : QAbstractListModel(parent),
      subscription_(list.Subscribe(*this)),
      shown_(ListRows()),
      pacing_(pacer.Track(*this))
{
}

int ResultListModel::ListRows() const noexcept
{
    // A view counts rows in int; the engine stops below that.
    const Engine::ResultList* list = List();
    return list ? static_cast<int>(std::min<std::size_t>(list->ListCount(), INT_MAX)) : 0;
}

int ResultListModel::EntriesShown() const noexcept
{
    return std::min(shown_, ListRows());
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.model() != this || index.column() != 0)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Between a change and its Publish, a view may ask for a row the list no
    // longer has, or the list may be gone.
    const Engine::ResultList* list = List();
    if (!list || row >= list->ListCount())
        return {};
    return QStringView(list->List(row)).toString();
}

void ResultListModel::Publish()
{
    try {
        if (cleared_ || (!List() && shown_ > 0)) {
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
            const auto first = static_cast<int>(*std::exchange(first_, std::nullopt));
            const auto last = static_cast<int>(*std::exchange(last_, std::nullopt));
            emit dataChanged(index(first), index(last), {Qt::DisplayRole});
        }
        if (mark_) {
            const auto row = static_cast<int>(*std::exchange(mark_, std::nullopt));
            emit marked(index(row));
        }
    } catch (...) {
        // The views may have taken part of a change: the next Publish tells
        // them everything again, and the latest mark, once memory allows.
        if (const Engine::ResultList* list = List(); list && list->SelectedIndex())
            mark_ = list->SelectedIndex();
        cleared_ = true;
        throw;
    }
}

bool ResultListModel::TakeRepaintRequest() noexcept
{
    return std::exchange(repaint_, false);
}

void ResultListModel::RequestRepaint() noexcept
{
    repaint_ = true;
    pacing_.NoteRequest();
}

void ResultListModel::Touch(std::size_t first, std::size_t last) noexcept
{
    // Rows the views do not know yet arrive with their insertion.
    if (cleared_ || first >= static_cast<std::size_t>(shown_))
        return;
    last = std::min(last, static_cast<std::size_t>(shown_) - 1);
    first_ = first_ ? std::min(*first_, first) : first;
    last_ = last_ ? std::max(*last_, last) : last;
}

void ResultListModel::Appended(std::size_t, std::size_t) noexcept
{
    pacing_.NoteRequest();
}

void ResultListModel::Written(std::size_t pos) noexcept
{
    Touch(pos, pos);
    pacing_.NoteRequest();
}

void ResultListModel::Reordered(std::uint64_t exchanges) noexcept
{
    // Any row may have moved: every row shown is written. Each exchange of
    // the step-by-step procedure asks for a repaint; none asks for none.
    if (shown_ > 0)
        Touch(0, static_cast<std::size_t>(shown_) - 1);
    if (exchanges > 0)
        RequestRepaint();
    else
        pacing_.NoteRequest();
}

void ResultListModel::Cleared() noexcept
{
    cleared_ = true;
    first_.reset();
    last_.reset();
    mark_.reset();
    pacing_.NoteRequest();
}

void ResultListModel::Marked(std::size_t, std::size_t last) noexcept
{
    // Marks in between leave nothing to see once the last one is made.
    mark_ = last;
    RequestRepaint();
}

void ResultListModel::Refreshed() noexcept
{
    RequestRepaint();
}
