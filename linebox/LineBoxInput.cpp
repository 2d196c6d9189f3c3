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

#include <algorithm>

namespace {

// Characters an input method sees on either side of the cursor: enough for
// its context, bounded whatever the text's length.
constexpr qsizetype SurroundingReach = 1000;

}  // namespace

void LineBox::selectWordAt(qsizetype position)
{
    const QString& text = editing_.Text();
    const auto [start, wordEnd] = TextSteps::WordAt(text, position);
    qsizetype end = wordEnd;
    while (end > position && end > start && text.at(end - 1).isSpace())
        --end;
    setSelection(start, end);
}

void LineBox::mousePressEvent(QMouseEvent* event)
{
    pressedAt_ = event->position().toPoint();
    mayDrag_ = false;
    selecting_ = false;
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (tripleClick_.isActive() &&
        (pressedAt_ - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        tripleClick_.stop();
        selectAll();
        return;
    }
    const qsizetype position = cursorPositionAt(pressedAt_);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    if (!shift && editing_.HasSelection() && position >= editing_.SelectionStart() &&
        position < editing_.SelectionEnd()) {
        // Perhaps the start of a drag: decided when the mouse moves.
        mayDrag_ = true;
        return;
    }
    selecting_ = true;
    moveCursor(position, shift ? EditingModel::Mark::Select : EditingModel::Mark::Move);
}

void LineBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (mayDrag_) {
        if ((at - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            mayDrag_ = false;
            startDrag();
        }
        return;
    }
    if (selecting_)
        moveCursor(cursorPositionAt(at), EditingModel::Mark::Select);
}

void LineBox::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton) {
        // Where the platform has a selection clipboard, the middle button pastes it.
        if (clipboard->supportsSelection() && !readOnly_) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            pasteOneLine(QClipboard::Selection);
            event->accept();
            return;
        }
    } else if (event->button() == Qt::LeftButton) {
        if (mayDrag_)
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
        if (clipboard->supportsSelection() && editing_.HasSelection())
            clipboard->setText(editing_.SelectedText(), QClipboard::Selection);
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
    selectWordAt(cursorPositionAt(event->position().toPoint()));
    tripleClickAt_ = event->position().toPoint();
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && editing_.HasSelection())
        clipboard->setText(editing_.SelectedText(), QClipboard::Selection);
}

void LineBox::startDrag()
{
    auto* data = new QMimeData;
    data->setText(editing_.SelectedText());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
    // A move onto another widget takes the text away from here.
    if (action == Qt::MoveAction && !readOnly_ && drag->target() != this)
        replaceRange(editing_.SelectionStart(), editing_.SelectionEnd(), QString(), UndoStep::Own);
}

void LineBox::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void LineBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (readOnly_ || !event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropCursor_ = cursorPositionAt(event->position().toPoint());
    update();
}

void LineBox::dragLeaveEvent(QDragLeaveEvent*)
{
    dropCursor_ = -1;
    update();
}

void LineBox::dropEvent(QDropEvent* event)
{
    dropCursor_ = -1;
    if (readOnly_ || !event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        update();
        return;
    }
    const qsizetype position = cursorPositionAt(event->position().toPoint());
    const bool fromHere = event->source() == this;
    if (fromHere && editing_.HasSelection() && position >= editing_.SelectionStart() &&
        position <= editing_.SelectionEnd()) {
        // Dropped onto itself: nothing moves.
        event->ignore();
        update();
        return;
    }
    const QString text = oneLine(event->mimeData()->text());
    qsizetype at = position;
    if (fromHere && event->dropAction() == Qt::MoveAction) {
        // The text leaves its old place here, not in the drag's source.
        const qsizetype start = editing_.SelectionStart();
        const qsizetype end = editing_.SelectionEnd();
        replaceRange(start, end, QString(), UndoStep::Own);
        if (at > end)
            at -= end - start;
    }
    event->acceptProposedAction();
    replaceRange(at, at, text, UndoStep::Own);
    if (fromHere)
        setSelection(at, at + text.size());
}

void LineBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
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
        QString text = QLineEdit::tr(caption);
        const QKeySequence keys(key);
        if (!keys.isEmpty())
            text += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(name)));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool selected = editing_.HasSelection();
    if (!readOnly_) {
        add("&Undo", "edit-undo", QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
        add("&Redo", "edit-redo", QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
        menu->addSeparator();
        add("Cu&t", "edit-cut", QKeySequence::Cut, selected, [this] { cut(); });
    }
    add("&Copy", "edit-copy", QKeySequence::Copy, selected, [this] { copy(); });
    if (!readOnly_) {
        add("&Paste", "edit-paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
            [this] { pasteOneLine(); });
        add("Delete", "edit-delete", QKeySequence::UnknownKey, selected, [this] {
            replaceRange(editing_.SelectionStart(), editing_.SelectionEnd(), QString(), UndoStep::Own);
        });
    }
    menu->addSeparator();
    const bool allSelected = editing_.SelectionStart() == 0 && editing_.SelectionEnd() == editing_.Text().size();
    add("Select All", "select-all", QKeySequence::SelectAll, !editing_.Text().isEmpty() && !allSelected,
        [this] { selectAll(); });
    return menu;
}

void LineBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    const QString commit = oneLine(event->commitString());
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        qsizetype start = editing_.SelectionStart();
        qsizetype end = editing_.SelectionEnd();
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            start = std::max<qsizetype>(0, editing_.Cursor() + event->replacementStart());
            end = start + event->replacementLength();
        }
        replaceRange(start, end, commit, UndoStep::Own);
    }
    QList<QTextLayout::FormatRange> formats;
    preeditCursor_ = static_cast<int>(event->preeditString().size());
    preeditCursorShown_ = true;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = attribute.start;
            preeditCursorShown_ = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::Selection && event->preeditString().isEmpty()) {
            setSelection(attribute.start, attribute.start + attribute.length);
        }
    }
    sight_.SetPreedit(editing_.Cursor(), event->preeditString(), formats);
    showPosition(editing_.Cursor());
    event->accept();
}

QVariant LineBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QString& text = editing_.Text();
    // The input method sees a bounded stretch around the cursor; positions
    // it is told are within that stretch.
    const qsizetype from = std::max<qsizetype>(0, editing_.SelectionStart() - SurroundingReach);
    const qsizetype to = std::min<qsizetype>(text.size(), editing_.SelectionEnd() + SurroundingReach);
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_;
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return QVariant::fromValue(editing_.Cursor() - from);
    case Qt::ImAnchorPosition:
        return QVariant::fromValue(editing_.Anchor() - from);
    case Qt::ImSurroundingText:
        return text.mid(from, to - from);
    case Qt::ImCurrentSelection:
        return editing_.SelectedText();
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImHints:
        return QVariant::fromValue(int(inputMethodHints()));
    case Qt::ImTextBeforeCursor:
        return text.mid(from, editing_.Cursor() - from);
    case Qt::ImTextAfterCursor:
        return text.mid(editing_.Cursor(), to - editing_.Cursor());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

