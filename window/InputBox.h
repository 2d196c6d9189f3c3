#pragma once

#include <QClipboard>
#include <QLineEdit>

// A one-line input box whose KeyPress handler is the Enter trigger: a key
// whose character code is 13 (Return, or the keypad's Enter) emits
// enterPressed() before the box sees the key, and the box then handles the
// key unchanged. Every other key only edits the text.
//
// Text the user brings in (typed, pasted by key, context menu or middle
// button, dropped, or composed by an input method) arrives as one line: each
// line break and tab becomes one space (Engine::OneLine), so that the box
// holds what it shows. Each such insertion stays one undo step. Text set from
// code (setText) is kept as it is.
class InputBox : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    // Inserts the clipboard's text as one line at the cursor, replacing the
    // selection, as Paste does.
    void pasteOneLine(QClipboard::Mode mode = QClipboard::Clipboard);

    // Replaces the whole text as one undo step (opening a file does).
    Q_INVOKABLE void replaceAll(const QString& text);

signals:
    // Connected directly: returns when the run it starts has ended.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};
