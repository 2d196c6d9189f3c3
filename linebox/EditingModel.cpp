#include "linebox/EditingModel.h"

#include <algorithm>
#include <utility>

void EditingModel::SetText(const QString& text, qsizetype cursor)
{
    text_ = text;
    cursor_ = anchor_ = std::clamp<qsizetype>(cursor, 0, text_.size());
    history_.clear();
    done_ = 0;
}

bool EditingModel::MoveCursor(qsizetype position, Mark mark)
{
    const qsizetype cursor = std::clamp<qsizetype>(position, 0, text_.size());
    const qsizetype anchor = mark == Mark::Select ? anchor_ : cursor;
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

TextChange EditingModel::Apply(qsizetype position, const QString& removed, const QString& inserted)
{
    // The whole text replaced: its buffer, which the history shares as what
    // was removed, is let go, where replacing in place would first copy
    // megabytes only to drop them. The new text gets a buffer of its own,
    // so that the next keystroke does not copy it.
    if (position == 0 && removed.size() == text_.size())
        text_ = QString(inserted.constData(), inserted.size());
    else
        text_.replace(position, removed.size(), inserted);
    cursor_ = anchor_ = position + inserted.size();
    return {position, removed.size(), inserted.size(), removed};
}

TextChange EditingModel::Replace(qsizetype start, qsizetype end, const QString& text, UndoStep step)
{
    start = std::clamp<qsizetype>(start, 0, text_.size());
    end = std::clamp<qsizetype>(end, 0, text_.size());
    if (start > end)
        std::swap(start, end);
    if (start == end && text.isEmpty())
        return {};

    history_.resize(done_);
    // Typing that goes on where the last typing stopped is one step, as it
    // is in every line edit; anything else starts a step of its own.
    if (step == UndoStep::Typing && start == end && !history_.empty()) {
        Edit& last = history_.back();
        if (last.step == UndoStep::Typing && last.position + last.inserted.size() == start) {
            last.inserted += text;
            return Apply(start, QString(), text);
        }
    }
    Edit edit{start, text_.mid(start, end - start), text, cursor_, anchor_, step};
    const TextChange change = Apply(start, edit.removed, text);
    history_.push_back(std::move(edit));
    done_ = history_.size();
    return change;
}

TextChange EditingModel::Undo()
{
    if (!CanUndo())
        return {};
    const Edit& edit = history_[done_ - 1];
    const TextChange change = Apply(edit.position, edit.inserted, edit.removed);
    cursor_ = edit.cursorBefore;
    anchor_ = edit.anchorBefore;
    --done_;
    return change;
}

TextChange EditingModel::Redo()
{
    if (!CanRedo())
        return {};
    const Edit& edit = history_[done_];
    const TextChange change = Apply(edit.position, edit.removed, edit.inserted);
    ++done_;
    return change;
}
