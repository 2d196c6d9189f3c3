#pragma once

// The editing model of a one-line box: its text in one buffer, the cursor and
// the selection's anchor, and the undo history. It knows nothing of fonts or
// screens; every edit reports the one stretch it changed, so that the view
// and assistive technology see only that part.

#include <QString>

#include <vector>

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
    Own,     // undone on its own
    Typing,  // joins the typing just before it when it continues it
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
    // what QString throws when memory runs out.
    void SetText(const QString& text, qsizetype cursor);

    // Moves the cursor to `position`, clamped to the text; with `select`,
    // the anchor stays and the selection grows or shrinks, else it follows.
    // Returns whether cursor or anchor moved. Throws nothing.
    enum class Mark { Move, Select };
    bool MoveCursor(qsizetype position, Mark mark);

    // Selects [anchor, cursor) both clamped to the text. Throws nothing.
    void Select(qsizetype anchor, qsizetype cursor);

    // Replaces [start, end) (clamped and ordered) with `text`, leaves the
    // cursor after the new text with nothing selected, and records the edit
    // as `step` in the undo history (the redo history goes). Returns the
    // change; nothing changed when both counts are 0. Throws only what
    // QString throws when memory runs out, and then the text is unchanged.
    TextChange Replace(qsizetype start, qsizetype end, const QString& text, UndoStep step);

    // Replaces the selection (or inserts at the cursor) with `text`.
    TextChange Insert(const QString& text, UndoStep step)
    {
        return Replace(SelectionStart(), SelectionEnd(), text, step);
    }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < history_.size(); }
    // Takes back the last edit (or puts back the last one taken back) and
    // restores the cursor and selection around it. Returns the change, with
    // both counts 0 when there is nothing to take back. Throws only what
    // QString throws when memory runs out.
    TextChange Undo();
    TextChange Redo();

private:
    struct Edit {
        qsizetype position;
        QString removed, inserted;
        qsizetype cursorBefore, anchorBefore;
        UndoStep step;
    };

    TextChange Apply(qsizetype position, const QString& removed, const QString& inserted);

    QString text_;
    qsizetype cursor_ = 0;
    qsizetype anchor_ = 0;
    std::vector<Edit> history_;
    std::size_t done_ = 0;  // edits in history_ that are applied
};
