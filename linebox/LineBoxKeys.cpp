// How a LineBox answers keys: moving, selecting, editing and typing.

#include "linebox/LineBox.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <initializer_list>

namespace {

bool MatchesAny(const QKeyEvent& event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&event](QKeySequence::StandardKey key) { return event.matches(key); });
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

bool LineBox::windowsKeys()
{
#ifdef Q_OS_MACOS
    return false;
#else
    // Only the X11 conventions bind a key to deleting the whole line.
    return QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty();
#endif
}

bool LineBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys a line edit takes before the window's shortcuts: moving
        // and selecting always; editing only where it may edit, so that a
        // read-only box leaves Ctrl+V, Ctrl+X, Ctrl+Z, Delete and Backspace
        // to the window. Text typed with Alt or Meta is left to the window
        // (Alt+D, Alt+K).
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        bool take = false;
        if (MatchesAny(*key, {QKeySequence::Copy, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
                              QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
                              QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
                              QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
                              QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
                              QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
                              QKeySequence::SelectStartOfDocument, QKeySequence::SelectAll,
                              QKeySequence::SelectEndOfDocument}))
            take = true;
        else if (MatchesAny(*key, {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Redo, QKeySequence::Undo,
                                   QKeySequence::DeleteCompleteLine}))
            take = !readOnly_;
        else if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier) {
            // Text, Delete and Backspace.
            if (key->key() < Qt::Key_Escape || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)
                take = !readOnly_;
            else if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Left ||
                     key->key() == Qt::Key_Right)
                take = true;
        }
        if (take) {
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
    const bool direction = event->key() == Qt::Key_Direction_L || event->key() == Qt::Key_Direction_R;
    if (direction)
        handleDirectionKey(*event);
    if (handleMoveKey(*event) || handleEditKey(*event) || direction) {
        // Every key a line edit handles offers its selection to other
        // programs, as selecting with the mouse does.
        offerSelection();
        event->accept();
        return;
    }
    typeText(*event);
}

void LineBox::handleDirectionKey(const QKeyEvent& event)
{
    forced_ = event.key() == Qt::Key_Direction_L ? Forced::LeftToRight : Forced::RightToLeft;
    setDirection(strongAt_, forced_ == Forced::RightToLeft);
    showPosition(editing_.Cursor());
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
        // Right ends a selection at its logical end and Left at its start,
        // whatever the direction; by the Windows conventions both move on
        // from the cursor.
        if (editing_.HasSelection() && !windowsKeys())
            moveCursor(right ? editing_.SelectionEnd() : editing_.SelectionStart(), Mark::Move);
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
    else if (event.matches(QKeySequence::MoveToStartOfLine) || event.matches(QKeySequence::MoveToStartOfBlock))
        moveCursor(0, Mark::Move);
    else if (event.matches(QKeySequence::MoveToEndOfLine) || event.matches(QKeySequence::MoveToEndOfBlock))
        moveCursor(end, Mark::Move);
    else if (event.matches(QKeySequence::SelectStartOfLine) || event.matches(QKeySequence::SelectStartOfBlock))
        moveCursor(0, Mark::Select);
    else if (event.matches(QKeySequence::SelectEndOfLine) || event.matches(QKeySequence::SelectEndOfBlock))
        moveCursor(end, Mark::Select);
    else
        return false;
    return true;
}

bool LineBox::handleEditKey(QKeyEvent& event)
{
    using Mark = EditingModel::Mark;
    using Step = VisibleStretch::Step;
    const qsizetype cursor = editing_.Cursor();
    if (event.matches(QKeySequence::Undo)) {
        if (!readOnly_)
            undo();
    } else if (event.matches(QKeySequence::Redo)) {
        if (!readOnly_)
            redo();
    } else if (event.matches(QKeySequence::Paste)) {
        // By the X11 conventions Ctrl+Shift+Insert pastes the selection
        // clipboard.
        const bool selection = !windowsKeys() && event.key() == Qt::Key_Insert &&
                               event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteOneLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event.matches(QKeySequence::Cut)) {
        cut();
    } else if (event.matches(QKeySequence::DeleteEndOfLine) || event.matches(QKeySequence::DeleteCompleteLine)) {
        // Ctrl+K and Ctrl+U: what goes is copied first, so that it can be
        // pasted back.
        if (!readOnly_) {
            if (event.matches(QKeySequence::DeleteEndOfLine))
                setSelection(cursor, editing_.Text().size());
            else
                setSelection(0, editing_.Text().size());
            copy();
            deleteSelection();
        }
    } else if (event.matches(QKeySequence::Delete)) {
        if (!readOnly_)
            deleteForward();
    } else if (event.matches(QKeySequence::DeleteEndOfWord) || event.matches(QKeySequence::DeleteStartOfWord)) {
        // The selection grows by the word, then goes: the cursor move ends
        // the undo step, as it does in a line edit. As there, Ctrl+Delete
        // with no word to select deletes a character; Ctrl+Backspace does
        // nothing.
        if (!readOnly_) {
            const bool forward = event.matches(QKeySequence::DeleteEndOfWord);
            moveCursor(forward ? sight_.Next(cursor, Step::Word) : sight_.Previous(cursor, Step::Word), Mark::Select);
            if (forward)
                deleteForward();
            else if (editing_.HasSelection())
                deleteSelection();
        }
    } else if (event.key() == Qt::Key_Backspace && !event.modifiers().testFlag(Qt::ControlModifier)) {
        // With Shift, Alt or none, one code point back: both halves of a
        // surrogate pair at once.
        if (!readOnly_) {
            const QString& text = editing_.Text();
            const bool pair =
                cursor >= 2 && text.at(cursor - 1).isLowSurrogate() && text.at(cursor - 2).isHighSurrogate();
            const qsizetype from = cursor - (pair ? 2 : cursor > 0 ? 1 : 0);
            runEdit([from](EditingModel& editing) { return editing.Backspace(from); });
        }
    } else if (event.key() == Qt::Key_Backspace) {
        // Ctrl with Backspace, where no standard key took it: the word back.
        if (!readOnly_) {
            moveCursor(sight_.Previous(cursor, Step::Word), Mark::Select);
            if (editing_.HasSelection())
                deleteSelection();
        }
    } else
        return false;
    return true;
}

void LineBox::deleteForward()
{
    const qsizetype cursor = editing_.Cursor();
    runEdit([this, cursor](EditingModel& editing) {
        return editing.Delete(sight_.Next(cursor, VisibleStretch::Step::Character));
    });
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
    runEdit([&text](EditingModel& editing) { return editing.Insert(text, UndoStep::Typing); });
    event.accept();
}

