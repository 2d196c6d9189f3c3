#pragma once

// The editing model of a one-line box: its text in one buffer, the cursor and
// the selection's anchor, and the undo history. It knows nothing of fonts or
// screens; every edit reports the one stretch it changed, so that the view
// and assistive technology see only that part.
//
// Edits keep the text, the cursor, the selection and the history exactly as
// they were when they throw (memory running out): each prepares what it
// needs first, then changes the text in one replacement, then the rest,
// which cannot fail.

#include "linebox/UndoHistory.h"

#include <QString>

#include <algorithm>
#include <cstddef>

// One replacement of text: at `position`, the characters `removedText` went
// and `inserted` characters came.
struct TextChange {
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
    QString removedText;

    bool Changed() const { return removed > 0 || inserted > 0; }
};

// How an edit joins the undo history.
enum class UndoStep {
    Own,     // a step of its own, as a paste is
    Typing,  // joins the typing just before it, as a keystroke does
};

class EditingModel {
public:
    const QString& Text() const { return text_; }
    qsizetype Cursor() const { return cursor_; }
    qsizetype Anchor() const { return anchor_; }
    bool HasSelection() const { return cursor_ != anchor_; }
    qsizetype SelectionStart() const { return std::min(cursor_, anchor_); }
    qsizetype SelectionEnd() const { return std::max(cursor_, anchor_); }
    QString SelectedText() const { return text_.mid(SelectionStart(), SelectionEnd() - SelectionStart()); }

    // Replaces the whole text, puts the cursor at `cursor` (clamped to the
    // text) with nothing selected, and forgets the undo history. Throws only
    // what QString throws when memory runs out, and then nothing changed.
    void SetText(const QString& text, qsizetype cursor);

    // Moves the cursor to `position`, clamped to the text; with `select`,
    // the anchor stays and the selection grows or shrinks, else it follows.
    // A move ends the undo step. Returns whether cursor or anchor moved.
    // Throws nothing.
    enum class Mark { Move, Select };
    bool MoveCursor(qsizetype position, Mark mark);

    // Selects [anchor, cursor) both clamped to the text, as code does: the
    // undo step goes on. Throws nothing.
    void Select(qsizetype anchor, qsizetype cursor);
    // Selects the whole text, the cursor at its end, as the user does: the
    // undo step ends. Throws nothing.
    void SelectAll();
    // The next edit starts an undo step of its own. Throws nothing.
    void Separate() { history_.Separate(); }

    // Each edit below returns the change, with both counts 0 when nothing
    // changed, and leaves nothing selected. Each throws only what QString
    // and std::vector throw when memory runs out, and then nothing changed.

    // Replaces the selection (or inserts at the cursor) with `text`, the
    // cursor after it.
    TextChange Insert(const QString& text, UndoStep step);
    // Replaces [start, end) (clamped and ordered) with `text`, the cursor
    // after it, as a selection of that stretch typed over.
    TextChange Replace(qsizetype start, qsizetype end, const QString& text, UndoStep step);
    // Removes the selection, or else [from, cursor) as Backspace does.
    TextChange Backspace(qsizetype from);
    // Removes the selection, or else [cursor, to) as Delete does.
    TextChange Delete(qsizetype to);
    // Removes the whole text as one undo step, which brings it back.
    TextChange Clear();

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Takes back the last undo step (or puts back the last one taken back)
    // and restores the cursor and selection around it. Returns the change,
    // with both counts 0 when there is nothing to take back. Throws only
    // what QString throws when memory runs out, and then nothing changed.
    TextChange Undo();
    TextChange Redo();

    // The bytes the undo history holds: at most its limit, or the newest
    // undo step alone when that is larger. Throws nothing.
    std::size_t HistoryBytes() const { return history_.Bytes(); }
    std::size_t HistoryByteLimit() const { return history_.ByteLimit(); }
    // Past `limit`, the oldest undo steps go. Throws nothing.
    void SetHistoryByteLimit(std::size_t limit) { history_.SetByteLimit(limit); }

private:
    using Record = UndoHistory::Record;
    using Kind = UndoHistory::Kind;

    // Removes the selection (if any) or else [removeFrom, removeTo) as
    // `removal`, and inserts `inserted` there.
    TextChange Edit(qsizetype removeFrom, qsizetype removeTo, Kind removal, const QString& inserted);
    // Applies the records [from, to) of the history, taking them back or
    // putting them back, as one replacement of text.
    TextChange Replay(std::size_t from, std::size_t to, bool back);

    QString text_;
    qsizetype cursor_ = 0;
    qsizetype anchor_ = 0;
    UndoHistory history_;
};
