#include "linebox/UndoHistory.h"

#include <algorithm>
#include <utility>

namespace {

using Kind = UndoHistory::Kind;
using Record = UndoHistory::Record;

// Taking back `taken`, whether the record before it, `before`, belongs to
// another step: a boundary always ends a step, and so does a change between
// typing, Backspace and Delete; a removed selection joins with what follows.
bool UndoStopsBefore(const Record& before, const Record& taken)
{
    return before.kind != taken.kind && before.kind < Kind::RemoveSelection &&
           (taken.kind < Kind::RemoveSelection || before.kind == Kind::Separator);
}

// Putting back `put`, whether the record after it, `after`, belongs to
// another step: the mirror of UndoStopsBefore, a boundary going with the
// step before it.
bool RedoStopsAfter(const Record& put, const Record& after)
{
    return after.kind != put.kind && put.kind < Kind::RemoveSelection && after.kind != Kind::Separator &&
           (after.kind < Kind::RemoveSelection || put.kind == Kind::Separator);
}

// Whether `next` continues `last` as one run of characters.
bool Continues(const Record& last, const Record& next)
{
    if (last.kind != next.kind)
        return false;
    switch (next.kind) {
    case Kind::Insert:
        return last.position + last.text.size() == next.position;
    case Kind::Backspace:
        return next.position + next.text.size() == last.position;
    case Kind::Delete:
        return last.position == next.position;
    default:
        return false;
    }
}

}  // namespace

std::size_t UndoHistory::BytesOf(const Record& record)
{
    return sizeof(Record) + std::size_t(record.text.size()) * sizeof(QChar);
}

void UndoHistory::Clear()
{
    records_.clear();
    done_ = 0;
    bytes_ = 0;
    separate_ = false;
}

UndoHistory::Addition UndoHistory::Prepare(std::vector<Record> records, qsizetype cursor,
                                           qsizetype selectionStart, qsizetype selectionEnd)
{
    Addition addition;
    if (records.empty())
        return addition;
    const Record* last = done_ > 0 ? &records_[done_ - 1] : nullptr;
    const bool boundary = separate_ && last && last->kind != Kind::Separator;
    if (boundary) {
        records.insert(records.begin(), Record{Kind::Separator, 0, {}, cursor, selectionStart, selectionEnd});
    } else if (last && Continues(*last, records.front())) {
        addition.joinsLast = true;
        const Record& next = records.front();
        addition.joined = next.kind == Kind::Backspace ? next.text + last->text : last->text + next.text;
    }
    for (const Record& record : records)
        addition.addedBytes += BytesOf(record);
    if (addition.joinsLast)
        addition.addedBytes -= sizeof(Record);
    records_.reserve(std::max(records_.size(), done_ + records.size()));
    addition.records = std::move(records);
    return addition;
}

void UndoHistory::Commit(Addition& addition) noexcept
{
    if (addition.records.empty())
        return;
    for (std::size_t k = done_; k < records_.size(); ++k)
        bytes_ -= BytesOf(records_[k]);
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(done_), records_.end());
    separate_ = false;
    auto next = addition.records.begin();
    if (addition.joinsLast) {
        Record& last = records_.back();
        if (next->kind == Kind::Backspace)
            last.position = next->position;
        last.text = std::move(addition.joined);
        ++next;
    }
    for (; next != addition.records.end(); ++next)
        records_.push_back(std::move(*next));  // room reserved by Prepare
    done_ = records_.size();
    bytes_ += addition.addedBytes;
    Trim();
}

std::size_t UndoHistory::UndoStart() const
{
    std::size_t k = done_;
    while (k > 0) {
        const Record& taken = records_[--k];
        if (taken.kind == Kind::Separator)
            continue;
        if (k > 0 && UndoStopsBefore(records_[k - 1], taken))
            break;
    }
    return k;
}

std::size_t UndoHistory::RedoEnd() const
{
    std::size_t k = done_;
    while (k < records_.size()) {
        const Record& put = records_[k++];
        if (k < records_.size() && RedoStopsAfter(put, records_[k]))
            break;
    }
    return k;
}

void UndoHistory::Trim() noexcept
{
    while (bytes_ > byteLimit_) {
        // The oldest step: up to where putting it back would stop.
        std::size_t end = 0;
        while (end < records_.size()) {
            const Record& put = records_[end++];
            if (end < records_.size() && RedoStopsAfter(put, records_[end]))
                break;
        }
        if (end >= done_)
            return;  // the newest step stays whatever its size
        for (std::size_t k = 0; k < end; ++k)
            bytes_ -= BytesOf(records_[k]);
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(end));
        done_ -= end;
    }
}
