// How a LineBox answers the mouse, drag and drop, its context menu and
// input methods.

#include "linebox/LineBox.h"
#include "linebox/TextSteps.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>

namespace {

// Characters an input method sees on either side of the cursor: enough for
// its context, bounded whatever the text's length.
constexpr qsizetype SurroundingReach = 1000;

}  // namespace

void LineBox::selectWordAt(qsizetype position)
{
    const QString& text = editing_.Text();
    // If the stretch that TextSteps reports ends in spaces, they are trimmed off, but end never
    // drops below position or start: a stretch [0, 4) over "foo " with position 1 selects [0, 3).
    const auto [start, wordEnd] = TextSteps::WordAt(text, position);
    qsizetype end = wordEnd;
    while (end > position && end > start && text.at(end - 1).isSpace())
        --end;
    // Two moves, as the user would make them: the undo step ends.
    moveCursor(start, EditingModel::Mark::Move);
    moveCursor(end, EditingModel::Mark::Select);
}

void LineBox::commitPreedit()
{
    // Without a preedit there is nothing to commit.
    if (!sight_.HasPreedit())
        return;
    // Asks the input method to commit its composition; if the preedit is still shown afterwards,
    // the lines below clear it locally.
    QGuiApplication::inputMethod()->commit();
    if (!sight_.HasPreedit())
        return;
    // The input method kept it: it is dropped, as a line edit drops it.
    preeditCursor_ = 0;
    preeditCursorShown_ = true;
    sight_.SetPreedit(editing_.Cursor(), QString(), {});
    update();
}

void LineBox::mousePressEvent(QMouseEvent* event)
{
    // pressedAt_ is the reference for the drag distance and the quick-selection threshold in
    // mouseMoveEvent; mayDrag_ and selecting_ start afresh on each press.
    pressedAt_ = event->position().toPoint();
    mayDrag_ = false;
    selecting_ = false;
    // Every button but the right one places the cursor: the middle one
    // where it pastes, in a read-only box too.
    if (event->button() == Qt::RightButton) {
        // The right button gets QWidget's default handling; the menu arrives through
        // contextMenuEvent.
        QWidget::mousePressEvent(event);
        return;
    }
    // A running tripleClick_ means a double click happened within the double-click interval; a
    // press within the drag distance of it is a triple click and selects all.
    if (tripleClick_.isActive() &&
        (pressedAt_ - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        tripleClick_.stop();
        selectAll();
        return;
    }
    // The composition is committed before the cursor moves, so it is not left behind at the old
    // position.
    commitPreedit();
    const qsizetype position = cursorPositionAt(pressedAt_);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // A shift-press inside the selection extends it rather than starting a drag.
    if (!shift && event->button() == Qt::LeftButton && editing_.HasSelection() &&
        position >= editing_.SelectionStart() && position < editing_.SelectionEnd()) {
        // Perhaps the start of a drag: decided when the mouse moves.
        mayDrag_ = true;
        return;
    }
    selecting_ = event->button() == Qt::LeftButton;
    moveCursor(position, shift ? EditingModel::Mark::Select : EditingModel::Mark::Move);
}

void LineBox::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without the left button held are ignored.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (mayDrag_) {
        // The drag starts once the mouse is more than startDragDistance (Manhattan length) from
        // the press point.
        if ((at - pressedAt_).manhattanLength() > QApplication::startDragDistance()) {
            mayDrag_ = false;
            startDrag();
        }
        return;
    }
    // Dragged well past the line's top or bottom (the platform's quick
    // selection threshold): the selection runs to the text's start or end.
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    // With a threshold of 20 and a press at y 10, a move to y 35 selects to the text's end (its
    // start when right-to-left), and a move to y -15 selects to the start.
    if (threshold > 0 && at.y() > pressedAt_.y() + threshold)
        moveCursor(mirrored ? 0 : editing_.Text().size(), EditingModel::Mark::Select);
    else if (threshold > 0 && at.y() + threshold < pressedAt_.y())
        moveCursor(mirrored ? editing_.Text().size() : 0, EditingModel::Mark::Select);
    else
        moveCursor(cursorPositionAt(at), EditingModel::Mark::Select);
}

void LineBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mayDrag_) {
        // A click inside the selection that did not drag: the selection
        // goes, the cursor stays.
        mayDrag_ = false;
        deselect();
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only on platforms with a selection clipboard: releasing the left button offers the selection
    // there, and releasing the middle button pastes it unless the box is read-only.
    if (clipboard->supportsSelection()) {
        if (event->button() == Qt::LeftButton) {
            offerSelection();
        } else if (event->button() == Qt::MiddleButton && !readOnly_) {
            // The press placed the cursor; the selection clipboard goes
            // there, as typing would.
            deselect();
            insert(clipboard->text(QClipboard::Selection));
        }
    }
    mayDrag_ = false;
    selecting_ = false;
    QWidget::mouseReleaseEvent(event);
}

void LineBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    commitPreedit();
    // A double click selects the word under the mouse, then records where it happened and starts
    // tripleClick_ for one double-click interval, so that mousePressEvent can spot a third click.
    selectWordAt(cursorPositionAt(event->position().toPoint()));
    tripleClickAt_ = event->position().toPoint();
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void LineBox::startDrag()
{
    auto* data = new QMimeData;
    data->setText(editing_.SelectedText());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec blocks until the drop ends, and a read-only box offers only a copy. A move onto this
    // box is handled entirely by dropEvent, so only a move to another target deletes the selection
    // here.
    const Qt::DropAction action = drag->exec(readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
    // A move onto another widget takes the text away from here.
    if (action == Qt::MoveAction && !readOnly_ && drag->target() != this)
        deleteSelection();
}

void LineBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter and move run the same test, so a drag is accepted or refused as soon as it enters.
    dragMoveEvent(event);
}

void LineBox::dragMoveEvent(QDragMoveEvent* event)
{
    // Refused when the box is read-only or the data carries no text.
    if (readOnly_ || !event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // dropCursor_ follows where the text would land, and update repaints the box to show it.
    dropCursor_ = cursorPositionAt(event->position().toPoint());
    update();
}

void LineBox::dragLeaveEvent(QDragLeaveEvent*)
{
    // -1 means no drop position.
    dropCursor_ = -1;
    update();
}

void LineBox::dropEvent(QDropEvent* event)
{
    // Cleared first, so that every path below leaves no drop position behind.
    dropCursor_ = -1;
    if (readOnly_ || !event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        update();
        return;
    }
    const qsizetype position = cursorPositionAt(event->position().toPoint());
    const bool fromHere = event->source() == this;
    // Both ends count as inside: with "bc" selected in "abcdef" at [1, 3), drops at 1, 2 or 3 are
    // ignored.
    if (fromHere && editing_.HasSelection() && position >= editing_.SelectionStart() &&
        position <= editing_.SelectionEnd()) {
        // Dropped onto itself: nothing moves.
        event->ignore();
        update();
        return;
    }
    // Dropped text goes through oneLine, as committed input-method text does.
    const QString text = oneLine(event->mimeData()->text());
    qsizetype at = position;
    event->acceptProposedAction();
    if (fromHere && event->dropAction() == Qt::MoveAction) {
        // The text leaves its old place here, not in the drag's source, and
        // arrives at the new one in the same undo step.
        const qsizetype start = editing_.SelectionStart();
        const qsizetype end = editing_.SelectionEnd();
        // Positions after the selection shift left by its length: in "abcdef" with [1, 3)
        // selected, a drop at 5 becomes 3, and deleting "bc" then inserting gives "adebcf".
        if (at > end)
            at -= end - start;
        deleteSelection();
        runEdit([at, &text](EditingModel& editing) {
            editing.Select(at, at);
            return editing.Insert(text, UndoStep::Typing);
        });
    } else {
        moveCursor(at, EditingModel::Mark::Move);
        insert(text);
    }
    // Text moved or copied within this box stays selected at its new place, [3, 5) in that
    // example.
    if (fromHere)
        setSelection(at, at + text.size());
}

void LineBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // WA_DeleteOnClose frees the menu when it closes; popup returns at once, so the menu cannot be
    // deleted here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

QMenu* LineBox::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    // The captions and key hints of the line edits elsewhere on the desktop,
    // in their translation.
    const auto add = [this, menu](const char* caption, const char* name, QKeySequence::StandardKey key,
                                  bool enabled, auto slot) {
        // QLineEdit::tr looks the caption up in QLineEdit's translation context; the shortcut
        // after the tab is shown in the menu's shortcut column, and an empty sequence such as
        // Delete's adds none.
        QString text = QLineEdit::tr(caption);
        const QKeySequence keys(key);
        if (!keys.isEmpty())
            text += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        // The icon is looked up in the theme under the same name as the action's object name.
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(name)));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    // Cut, Copy and Delete are enabled only with a selection; a read-only box shows just Copy and
    // Select All.
    const bool selected = editing_.HasSelection();
    if (!readOnly_) {
        add("&Undo", "edit-undo", QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
        add("&Redo", "edit-redo", QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
        menu->addSeparator();
        add("Cu&t", "edit-cut", QKeySequence::Cut, selected, [this] { cut(); });
    }
    add("&Copy", "edit-copy", QKeySequence::Copy, selected, [this] { copy(); });
    if (!readOnly_) {
        // Paste is enabled only while the clipboard holds text.
        add("&Paste", "edit-paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
            [this] { pasteOneLine(); });
        add("Delete", "edit-delete", QKeySequence::UnknownKey, selected, [this] {
            deleteSelection();
            editing_.Separate();
        });
    }
    menu->addSeparator();
    // Select All is disabled for an empty text or when everything is already selected.
    const bool allSelected = editing_.SelectionStart() == 0 && editing_.SelectionEnd() == editing_.Text().size();
    add("Select All", "select-all", QKeySequence::SelectAll, !editing_.Text().isEmpty() && !allSelected,
        [this] { selectAll(); });
    return menu;
}

void LineBox::inputMethodEvent(QInputMethodEvent* event)
{
    // A read-only box ignores the event instead of accepting it.
    if (readOnly_) {
        event->ignore();
        return;
    }
    const QString commit = oneLine(event->commitString());
    const QString preedit = event->preeditString();
    const QString shownPreedit = sight_.HasPreedit() ? sight_.Preedit() : QString();
    // Text coming in, composed or committed, replaces the selection.
    const bool gettingInput = !commit.isEmpty() || preedit != shownPreedit || event->replacementLength() > 0;
    // The selection is deleted only when something really arrives: committed text, a changed
    // preedit or a replacement.
    if (gettingInput && editing_.HasSelection())
        deleteSelection();

    // Where the cursor ends when nothing is committed.
    const qsizetype cursorBefore = editing_.Cursor();
    qsizetype after = cursorBefore;
    // The replacement, when it starts at or before the cursor, removes up to min(-start, length)
    // characters before it. Cursor 10, commit "ab", start -3, length 3: after = 10 + 2 - 3 = 9.
    if (event->replacementStart() <= 0)
        after += commit.size() - std::min<qsizetype>(-event->replacementStart(), event->replacementLength());
    const qsizetype size = editing_.Text().size();
    // at is where the replacement begins, clamped into the text; in that example 7, and [7, 10) is
    // deleted next.
    const qsizetype at = std::clamp<qsizetype>(cursorBefore + event->replacementStart(), 0, size);
    if (event->replacementLength() > 0) {
        // The replacement's end is clipped to the text's size.
        const qsizetype end = std::min<qsizetype>(at + event->replacementLength(), size);
        runEdit([at, end](EditingModel& editing) {
            editing.Select(at, end);
            return editing.Delete(end);
        });
    }
    if (!commit.isEmpty()) {
        // If the deletion above moved the cursor, the commit goes where the cursor now is;
        // otherwise at at. In the example "ab" goes in at 7 and the cursor ends at 9.
        editing_.Select(editing_.Cursor() == cursorBefore ? at : editing_.Cursor(),
                        editing_.Cursor() == cursorBefore ? at : editing_.Cursor());
        runEdit([&commit](EditingModel& editing) { return editing.Insert(commit, UndoStep::Typing); });
    } else {
        const qsizetype before = editing_.Cursor();
        // With nothing committed the cursor goes to after, clamped into the text, and moved is
        // reported only when it actually changed.
        const qsizetype cursor = std::clamp<qsizetype>(after, 0, editing_.Text().size());
        editing_.Select(cursor, cursor);
        if (before != cursor)
            moved(before, false);
    }

    QList<QTextLayout::FormatRange> formats;
    // The preedit cursor defaults to the preedit's end and is shown, unless a Cursor attribute
    // says otherwise.
    preeditCursor_ = static_cast<int>(preedit.size());
    preeditCursorShown_ = true;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = attribute.start;
            // A Cursor attribute of length 0 hides the preedit cursor.
            preeditCursorShown_ = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::Selection) {
            // Positions within the stretch the input method was shown.
            const qsizetype before = editing_.Cursor();
            const bool hadSelection = editing_.HasSelection();
            // reportedFrom_ is the stretch start last sent by inputMethodQuery, which turns these
            // positions back into positions in the whole text.
            editing_.Select(reportedFrom_ + attribute.start, reportedFrom_ + attribute.start + attribute.length);
            moved(before, hadSelection);
        }
    }
    // The preedit is shown at the cursor, the view scrolls to it, and a focused box asks the input
    // method to query its cursor rectangle and input again.
    sight_.SetPreedit(editing_.Cursor(), preedit, formats);
    showPosition(editing_.Cursor());
    update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImQueryInput);
    event->accept();
}

QVariant LineBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QString& text = editing_.Text();
    // The input method sees a bounded stretch around the cursor; positions
    // it is told, and those it sends back, count from the stretch's start.
    const qsizetype from = std::max<qsizetype>(0, editing_.Cursor() - SurroundingReach);
    const qsizetype to = std::min<qsizetype>(text.size(), editing_.Cursor() + SurroundingReach);
    // Clamps a position into the stretch and makes it relative: an anchor at 100 with from at 500
    // is reported as 0.
    const auto inStretch = [from, to](qsizetype position) { return std::clamp(position, from, to) - from; };
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !readOnly_;
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        // The absolute position counts from the start of the whole text, not the stretch.
        return QVariant::fromValue(editing_.Cursor());
    case Qt::ImCursorPosition:
        // Each query answered in stretch positions records its start for inputMethodEvent.
        reportedFrom_ = from;
        return QVariant::fromValue(editing_.Cursor() - from);
    case Qt::ImAnchorPosition:
        reportedFrom_ = from;
        return QVariant::fromValue(inStretch(editing_.Anchor()));
    case Qt::ImSurroundingText:
        reportedFrom_ = from;
        return text.mid(from, to - from);
    case Qt::ImCurrentSelection: {
        // The selection is clipped to the stretch before its text is taken.
        const qsizetype start = std::clamp(editing_.SelectionStart(), from, to);
        const qsizetype end = std::clamp(editing_.SelectionEnd(), from, to);
        return text.mid(start, end - start);
    }
    case Qt::ImMaximumTextLength:
        // A null QVariant reports no maximum length.
        return QVariant();
    case Qt::ImHints:
        return QVariant::fromValue(int(inputMethodHints()));
    case Qt::ImTextBeforeCursor:
        // Text before the cursor starts at the stretch's start, not at the text's start.
        return text.mid(from, editing_.Cursor() - from);
    case Qt::ImTextAfterCursor:
        return text.mid(editing_.Cursor(), to - editing_.Cursor());
    default:
        // All other queries get QWidget's answers.
        return QWidget::inputMethodQuery(query);
    }
}
