// How a LineBox answers keys: moving, selecting, editing and typing.

#include "linebox/LineBox.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <iterator>

namespace {

// Key events a line edit takes for itself even where a shortcut would want them.
bool IsEditingKey(const QKeyEvent& event)
{
    static const QKeySequence::StandardKey keys[] = {
        QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
        QKeySequence::Paste, QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
        QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
        QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine, QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine, QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock,
        QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock, QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument, QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
        QKeySequence::Delete, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::Backspace};
    return std::any_of(std::begin(keys), std::end(keys), [&event](QKeySequence::StandardKey key) {
        return event.matches(key);
    });
}

// Text a key brings that a line edit inserts: printable, or a formatting
// character, and not a Ctrl combination.
bool IsInsertable(const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

}  // namespace

bool LineBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Text typed with Alt or Meta is left to the window's shortcuts
        // (Alt+D, Alt+K), as a line edit leaves it.
        const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier)) ==
                           Qt::NoModifier;
        if (IsEditingKey(*key) || (!readOnly_ && plain && IsInsertable(key->text(), key->modifiers()))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void LineBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        // Left to the parent, as a line edit leaves it.
        event->ignore();
        return;
    }
    if (handleMoveKey(*event) || handleEditKey(*event))
        return;
    typeText(*event);
}

bool LineBox::handleMoveKey(QKeyEvent& event)
{
    using Mark = EditingModel::Mark;
    using Step = VisibleStretch::Step;
    const qsizetype cursor = editing_.Cursor();
    // The arrow keys move along the text in its own direction.
    const auto along = [&](bool right, Step step) {
        return right != rightToLeft_ ? sight_.Next(cursor, step) : sight_.Previous(cursor, step);
    };
    const qsizetype end = editing_.Text().size();
    if (event.matches(QKeySequence::SelectAll))
        selectAll();
    else if (event.matches(QKeySequence::Copy))
        copy();
    else if (event.matches(QKeySequence::MoveToNextChar) || event.matches(QKeySequence::MoveToPreviousChar)) {
        const bool right = event.matches(QKeySequence::MoveToNextChar);
        if (editing_.HasSelection())
            moveCursor(right != rightToLeft_ ? editing_.SelectionEnd() : editing_.SelectionStart(), Mark::Move);
        else
            moveCursor(along(right, Step::Character), Mark::Move);
    } else if (event.matches(QKeySequence::SelectNextChar))
        moveCursor(along(true, Step::Character), Mark::Select);
    else if (event.matches(QKeySequence::SelectPreviousChar))
        moveCursor(along(false, Step::Character), Mark::Select);
    else if (event.matches(QKeySequence::MoveToNextWord))
        moveCursor(along(true, Step::Word), Mark::Move);
    else if (event.matches(QKeySequence::MoveToPreviousWord))
        moveCursor(along(false, Step::Word), Mark::Move);
    else if (event.matches(QKeySequence::SelectNextWord))
        moveCursor(along(true, Step::Word), Mark::Select);
    else if (event.matches(QKeySequence::SelectPreviousWord))
        moveCursor(along(false, Step::Word), Mark::Select);
    else if (event.matches(QKeySequence::MoveToStartOfLine) || event.matches(QKeySequence::MoveToStartOfBlock) ||
             event.matches(QKeySequence::MoveToStartOfDocument))
        moveCursor(0, Mark::Move);
    else if (event.matches(QKeySequence::MoveToEndOfLine) || event.matches(QKeySequence::MoveToEndOfBlock) ||
             event.matches(QKeySequence::MoveToEndOfDocument))
        moveCursor(end, Mark::Move);
    else if (event.matches(QKeySequence::SelectStartOfLine) || event.matches(QKeySequence::SelectStartOfBlock) ||
             event.matches(QKeySequence::SelectStartOfDocument))
        moveCursor(0, Mark::Select);
    else if (event.matches(QKeySequence::SelectEndOfLine) || event.matches(QKeySequence::SelectEndOfBlock) ||
             event.matches(QKeySequence::SelectEndOfDocument))
        moveCursor(end, Mark::Select);
    else
        return false;
    event.accept();
    return true;
}

bool LineBox::handleEditKey(QKeyEvent& event)
{
    using Step = VisibleStretch::Step;
    const qsizetype cursor = editing_.Cursor();
    const QString& text = editing_.Text();
    const bool selected = editing_.HasSelection();
    const auto remove = [&](qsizetype start, qsizetype end) {
        replaceRange(selected ? editing_.SelectionStart() : start, selected ? editing_.SelectionEnd() : end,
                     QString(), UndoStep::Own);
    };
    if (event.matches(QKeySequence::Undo))
        undo();
    else if (event.matches(QKeySequence::Redo))
        redo();
    else if (event.matches(QKeySequence::Cut))
        cut();
    else if (event.matches(QKeySequence::Paste))
        pasteOneLine();
    else if (event.matches(QKeySequence::Delete))
        remove(cursor, sight_.Next(cursor, Step::Character));
    else if (event.matches(QKeySequence::DeleteEndOfWord))
        remove(cursor, sight_.Next(cursor, Step::Word));
    else if (event.matches(QKeySequence::DeleteStartOfWord))
        remove(sight_.Previous(cursor, Step::Word), cursor);
    else if (event.matches(QKeySequence::DeleteEndOfLine))
        remove(cursor, text.size());
    else if (event.key() == Qt::Key_Backspace &&
             (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        // One code point back, both halves of a surrogate pair at once.
        const bool pair = cursor >= 2 && text.at(cursor - 1).isLowSurrogate() && text.at(cursor - 2).isHighSurrogate();
        remove(cursor - (pair ? 2 : 1), cursor);
    } else
        return false;
    event.accept();
    return true;
}

void LineBox::typeText(QKeyEvent& event)
{
    // A key may carry several characters (an input device or a remote
    // keyboard); they arrive as one line. A lone line feed or tab is a
    // command, not text, and is not inserted.
    QString text = event.text();
    if (text.size() > 1)
        text = oneLine(text);
    if (readOnly_ || !IsInsertable(text, event.modifiers())) {
        event.ignore();
        return;
    }
    replaceRange(editing_.SelectionStart(), editing_.SelectionEnd(), text, UndoStep::Typing);
    event.accept();
}

