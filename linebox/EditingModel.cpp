#include "linebox/EditingModel.h"

#include <utility>
#include <vector>

void EditingModel::SetText(const QString& text, qsizetype cursor)
{
    text_ = text;
    cursor_ = anchor_ = std::clamp<qsizetype>(cursor, 0, text_.size());
    history_.Clear();
}

bool EditingModel::MoveCursor(qsizetype position, Mark mark)
{
    const qsizetype cursor = std::clamp<qsizetype>(position, 0, text_.size());
    const qsizetype anchor = mark == Mark::Select ? anchor_ : cursor;
    if (cursor != cursor_)
        history_.Separate();
    const bool moved = cursor != cursor_ || anchor != anchor_;
    cursor_ = cursor;
    anchor_ = anchor;
    return moved;
}

void EditingModel::Select(qsizetype anchor, qsizetype cursor)
{
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    cursor_ = std::clamp<qsizetype>(cursor, 0, text_.size());
}

void EditingModel::SelectAll()
{
    if (!text_.isEmpty())
        history_.Separate();
    anchor_ = 0;
    cursor_ = text_.size();
}

TextChange EditingModel::Edit(qsizetype removeFrom, qsizetype removeTo, Kind removal, const QString& inserted)
{
    std::vector<Record> records;
    qsizetype at = cursor_;
    qsizetype removed = 0;
    QString removedText;
    // Removing a selection starts a step; what is typed over it joins it.
    bool boundary = false;
    if (HasSelection()) {
        at = SelectionStart();
        removed = SelectionEnd() - at;
        removedText = text_.mid(at, removed);
        records.push_back({Kind::Selection, 0, {}, cursor_, SelectionStart(), SelectionEnd()});
        records.push_back({Kind::RemoveSelection, at, removedText, cursor_, 0, 0});
        boundary = true;
    } else if (removeTo > removeFrom) {
        at = removeFrom;
        removed = removeTo - removeFrom;
        removedText = text_.mid(at, removed);
        records.push_back({removal, at, removedText, cursor_, 0, 0});
    }
    if (!inserted.isEmpty())
        records.push_back({Kind::Insert, at, inserted, 0, 0, 0});
    if (records.empty())
        return {};
    const bool pending = history_.Separating();
    if (boundary)
        history_.Separate();  // taken back below if the edit fails
    UndoHistory::Addition addition;
    try {
        // The boundary keeps where the cursor was as a line edit records it:
        // after the first character typed, before the first one backspaced.
        const qsizetype boundaryCursor = boundary                ? cursor_
                                         : removal == Kind::Insert ? cursor_ + 1
                                         : removal == Kind::Backspace ? cursor_ - 1
                                                                      : cursor_;
        addition = history_.Prepare(std::move(records), boundaryCursor, SelectionStart(), SelectionEnd());
        // The whole text replaced: its buffer, which the history shares as
        // what was removed, is let go, where replacing in place would first
        // copy megabytes only to drop them. The new text gets a buffer of its
        // own, so that the next keystroke does not copy it.
        if (at == 0 && removed == text_.size())
            text_ = QString(inserted.constData(), inserted.size());
        else
            text_.replace(at, removed, inserted);
    } catch (...) {
        if (!pending)
            history_.Unseparate();
        throw;
    }
    history_.Commit(addition);
    cursor_ = anchor_ = at + inserted.size();
    return {at, removed, inserted.size(), std::move(removedText)};
}

TextChange EditingModel::Insert(const QString& text, UndoStep step)
{
    if (step == UndoStep::Typing)
        return Edit(cursor_, cursor_, Kind::Insert, text);
    // A step of its own, as a paste is: apart from what came before and after.
    const bool pending = history_.Separating();
    history_.Separate();
    TextChange change;
    try {
        change = Edit(cursor_, cursor_, Kind::Insert, text);
    } catch (...) {
        if (!pending)
            history_.Unseparate();
        throw;
    }
    history_.Separate();
    return change;
}

TextChange EditingModel::Replace(qsizetype start, qsizetype end, const QString& text, UndoStep step)
{
    start = std::clamp<qsizetype>(start, 0, text_.size());
    end = std::clamp<qsizetype>(end, 0, text_.size());
    if (start > end)
        std::swap(start, end);
    const qsizetype cursor = cursor_;
    const qsizetype anchor = anchor_;
    Select(start, end);
    try {
        return Insert(text, step);
    } catch (...) {
        cursor_ = cursor;
        anchor_ = anchor;
        throw;
    }
}

TextChange EditingModel::Backspace(qsizetype from)
{
    return Edit(std::clamp<qsizetype>(from, 0, cursor_), cursor_, Kind::Backspace, {});
}

TextChange EditingModel::Delete(qsizetype to)
{
    return Edit(cursor_, std::clamp<qsizetype>(to, cursor_, text_.size()), Kind::Delete, {});
}

TextChange EditingModel::Clear()
{
    if (text_.isEmpty())
        return {};
    // The whole text removed as a selection, the cursor where it was, so
    // that taking it back selects it all again.
    const qsizetype cursor = cursor_;
    const qsizetype anchor = anchor_;
    anchor_ = cursor_ == 0 ? text_.size() : 0;
    const bool pending = history_.Separating();
    TextChange change;
    try {
        std::vector<Record> records;
        records.push_back({Kind::Selection, 0, {}, cursor_, 0, text_.size()});
        records.push_back({Kind::RemoveSelection, 0, text_, cursor_, 0, 0});
        history_.Separate();
        UndoHistory::Addition addition = history_.Prepare(std::move(records), cursor_, 0, text_.size());
        change = {0, text_.size(), 0, text_};
        text_.clear();
        history_.Commit(addition);
    } catch (...) {
        cursor_ = cursor;
        anchor_ = anchor;
        if (!pending)
            history_.Unseparate();
        throw;
    }
    cursor_ = anchor_ = 0;
    history_.Separate();
    return change;
}

TextChange EditingModel::Undo()
{
    if (!CanUndo())
        return {};
    return Replay(history_.UndoStart(), history_.Done(), true);
}

TextChange EditingModel::Redo()
{
    if (!CanRedo())
        return {};
    return Replay(history_.Done(), history_.RedoEnd(), false);
}

namespace {

// One change a record makes to the text when taken back or put back.
struct Piece {
    qsizetype position = 0;
    qsizetype removed = 0;
    const QString* inserted = nullptr;
};

Piece PieceOf(const UndoHistory::Record& record, bool back)
{
    using Kind = UndoHistory::Kind;
    switch (record.kind) {
    case Kind::Insert:
        return back ? Piece{record.position, record.text.size(), nullptr} : Piece{record.position, 0, &record.text};
    case Kind::Backspace:
    case Kind::Delete:
    case Kind::RemoveSelection:
        return back ? Piece{record.position, 0, &record.text} : Piece{record.position, record.text.size(), nullptr};
    default:
        return {};
    }
}

}  // namespace

TextChange EditingModel::Replay(std::size_t from, std::size_t to, bool back)
{
    const std::vector<Record>& records = history_.Records();
    std::vector<std::size_t> order;
    order.reserve(to - from);
    for (std::size_t k = from; k < to; ++k)
        order.push_back(back ? to - 1 - (k - from) : k);

    // The stretch every piece falls in: [low, high) in the text as it
    // becomes, `grown` characters longer than it was.
    qsizetype low = -1;
    qsizetype high = 0;
    qsizetype grown = 0;
    for (const std::size_t k : order) {
        const Piece piece = PieceOf(records[k], back);
        const qsizetype inserted = piece.inserted ? piece.inserted->size() : 0;
        if (piece.removed == 0 && inserted == 0)
            continue;
        if (low < 0) {
            low = piece.position;
            high = piece.position + piece.removed;
        } else {
            low = std::min(low, piece.position);
            high = std::max(high, piece.position + piece.removed);
        }
        high += inserted - piece.removed;
        grown += inserted - piece.removed;
    }

    TextChange change;
    if (low >= 0) {
        const qsizetype length = high - grown - low;
        QString before = text_.mid(low, length);
        QString after = before;
        for (const std::size_t k : order) {
            const Piece piece = PieceOf(records[k], back);
            if (piece.removed > 0)
                after.remove(piece.position - low, piece.removed);
            if (piece.inserted)
                after.insert(piece.position - low, *piece.inserted);
        }
        text_.replace(low, length, after);
        change = {low, length, after.size(), std::move(before)};
    }

    // Where the cursor and selection end up, as each record leaves them.
    qsizetype cursor = cursor_;
    qsizetype selectionStart = 0;
    qsizetype selectionEnd = 0;
    for (const std::size_t k : order) {
        const Record& record = records[k];
        const qsizetype length = record.text.size();
        switch (record.kind) {
        case Kind::Insert:
            cursor = back ? record.position : record.position + length;
            break;
        case Kind::Backspace:
        case Kind::Delete:
        case Kind::RemoveSelection:
            if (back)
                cursor = record.kind == Kind::Backspace ? record.position + length
                         : record.kind == Kind::Delete  ? record.position
                                                        : record.cursor;
            else {
                cursor = record.position;
                selectionStart = selectionEnd = 0;
            }
            break;
        case Kind::Selection:
            cursor = record.cursor;
            selectionStart = record.selectionStart;
            selectionEnd = record.selectionEnd;
            break;
        case Kind::Separator:
            // Putting back a step that a boundary ends leaves the cursor
            // where the boundary says, as in a line edit.
            if (!back) {
                cursor = record.cursor;
                selectionStart = record.selectionStart;
                selectionEnd = record.selectionEnd;
            }
            break;
        }
    }
    cursor_ = std::clamp<qsizetype>(cursor, 0, text_.size());
    anchor_ = cursor_;
    if (selectionStart < selectionEnd && selectionEnd <= text_.size())
        anchor_ = cursor_ == selectionStart ? selectionEnd : selectionStart;
    history_.SetDone(back ? from : to);
    return change;
}
