#pragma once

// InputBox keeps its name: it is the window's input box, Data or KWL, a
// LineBox with the Enter trigger that starts a run.

#include "linebox/LineBox.h"

// A one-line input box whose KeyPress handler is the Enter trigger: a key
// whose character code is 13 (Return, or the keypad's Enter) emits
// enterPressed() before the box sees the key, and the box then handles the
// key unchanged (it emits returnPressed() and leaves the key to its parent).
// Every other key only edits the text.
class InputBox : public LineBox {
    Q_OBJECT

public:
    using LineBox::LineBox;

    // Replaces the whole text as one undo step (opening a file does).
    Q_INVOKABLE void replaceAll(const QString& text);

signals:
    // Connected directly: returns when the run it starts has ended.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
