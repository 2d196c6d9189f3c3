#include "InputBox.h"

#include "Utf16.h"

#include <Engine.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace {

// Return and the keypad's Enter carry character code 13 on every platform,
// even where the event arrives without its text.
bool IsCarriageReturn(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.text() == QStringLiteral("\r");
}

// The standard menu's Paste, known by its caption (the same translation as
// QLineEdit's), and given its icon's name for tools that look for it.
QAction* PasteActionOf(const QMenu& menu)
{
    const QString caption = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == caption) {
            action->setObjectName(QStringLiteral("edit-paste"));
            return action;
        }
    return nullptr;
}

QString OneLine(const QString& text)
{
    return ToQString(Engine::OneLine(ToU16(text)));
}

}  // namespace

void InputBox::pasteOneLine(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (!text.isEmpty() || hasSelectedText())
        insert(OneLine(text));
}

void InputBox::replaceAll(const QString& text)
{
    selectAll();
    insert(text);
}

void InputBox::keyPressEvent(QKeyEvent* event)
{
    if (IsCarriageReturn(*event)) {
        emit enterPressed();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteOneLine();
        event->accept();
        return;
    }
    // A key may carry several characters (an input device or a remote
    // keyboard); a lone line feed or tab is a command, not text, and the box
    // ignores it as before.
    const QString text = event->text();
    if (text.size() > 1) {
        const QString line = OneLine(text);
        if (line != text) {
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), line, event->isAutoRepeat(),
                           static_cast<quint16>(event->count()));
            QLineEdit::keyPressEvent(&copy);
            event->setAccepted(copy.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void InputBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The standard menu, whose Paste goes through pasteOneLine; the box is
    // the connection's context, so a box gone while the menu is open is not
    // called.
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = PasteActionOf(*menu)) {
        paste->disconnect(this);
        connect(paste, &QAction::triggered, this, [this] { pasteOneLine(); });
    }
    menu->popup(event->globalPos());
    event->accept();
}

void InputBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Where the platform has a selection clipboard, the middle button pastes it.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteOneLine(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void InputBox::dropEvent(QDropEvent* event)
{
    const QMimeData* dropped = event->mimeData();
    if (!dropped || !dropped->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const QString text = dropped->text();
    const QString line = OneLine(text);
    if (line == text) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData oneLine;
    oneLine.setText(line);
    QDropEvent copy(event->position(), event->possibleActions(), &oneLine, event->buttons(), event->modifiers(),
                    event->type());
    copy.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

void InputBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString line = OneLine(commit);
    if (line == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent copy(event->preeditString(), event->attributes());
    copy.setCommitString(line, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&copy);
    event->setAccepted(copy.isAccepted());
}
