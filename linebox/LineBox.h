#pragma once

// A one-line text box that stays quick with millions of characters in it.
// It keeps its text in one buffer (EditingModel) and shapes and paints only
// the stretch in sight (VisibleStretch), so that a keystroke, a repaint or a
// blink of the cursor costs the same at any length.
//
// It does what a person expects of a line edit in the window's style: typing,
// Backspace and Delete, the cursor by character, word, Home and End, Shift
// and mouse selection, double-click for a word and triple-click for all,
// cut, copy and paste, the selection clipboard's middle-button paste, undo
// and redo, the standard context menu, input methods, drag and drop, a
// read-only mode, and right-to-left text, key for key as QLineEdit does them
// (tests/linebox/LineBoxOracleTest drives both alike; the deliberate
// differences are listed in tests/linebox/IntendedDifferences.h). Undo steps
// are grouped as a line edit groups them: a cursor move ends a step; typing,
// a burst of Backspaces or of Deletes, is one; a paste stands alone. Text the
// user brings in arrives as one line: each line break (CR LF, CR, LF) and
// each tab becomes one space, as the command reads its data (a window test
// holds the two to the same rule). Text set from code (setText) is kept as it
// is. Return and Enter emit returnPressed() and are left to the parent.
//
// Assistive technology reads it through LineBoxAccessible, which attaches
// itself; each edit tells it only the stretch that changed
// (AccessibilityEvents).

#include "linebox/EditingModel.h"
#include "linebox/VisibleStretch.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>

class QKeyEvent;
class QMenu;
class QStyleOptionFrame;

class LineBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(QString selectedText READ selectedText)
    Q_PROPERTY(qsizetype cursorPosition READ cursorPosition WRITE setCursorPosition)

public:
    explicit LineBox(QWidget* parent = nullptr);
    LineBox(const QString& text, QWidget* parent);

    QString text() const { return editing_.Text(); }
    // The text in the box's own buffer, without sharing it: valid until the
    // text next changes. Reading it never makes the next edit copy the text.
    QStringView textView() const { return editing_.Text(); }
    // Replaces the text as it is, with the cursor at its end and nothing
    // selected, shown from the cursor backwards, and forgets the undo
    // history.
    void setText(const QString& text);
    // Empties the box as one undo step, which brings the text back (also in
    // a read-only box, as code may).
    void clear();

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    qsizetype cursorPosition() const { return editing_.Cursor(); }
    void setCursorPosition(qsizetype position);
    bool hasSelectedText() const { return editing_.HasSelection(); }
    QString selectedText() const { return editing_.SelectedText(); }
    qsizetype selectionStart() const { return editing_.SelectionStart(); }
    qsizetype selectionEnd() const { return editing_.SelectionEnd(); }
    // Selects [anchor, cursor), the cursor at `cursor`.
    void setSelection(qsizetype anchor, qsizetype cursor);
    void selectAll();
    void deselect();

    // The cursor position nearest to `point` (in the box's coordinates).
    qsizetype cursorPositionAt(QPoint point) const;
    // Where the character at `position` is drawn, in the box's coordinates;
    // an empty rectangle when it is out of sight.
    QRect characterRect(qsizetype position) const;
    // Scrolls so that `position` is in sight.
    void showPosition(qsizetype position);

    // Replaces the selection (or inserts at the cursor) with `text` made one
    // line, as typing does: two insertions with no cursor move between are
    // one undo step; nothing in a read-only box.
    void insert(const QString& text);
    // Replaces [start, end) with `text` made one line, as an undo step of its
    // own; nothing in a read-only box.
    void replace(qsizetype start, qsizetype end, const QString& text);
    // Inserts the clipboard's text as one line at the cursor, replacing the
    // selection, as Paste does.
    void pasteOneLine(QClipboard::Mode mode = QClipboard::Clipboard);
    void cut();
    void copy() const;
    void undo();
    void redo();
    bool isUndoAvailable() const { return !readOnly_ && editing_.CanUndo(); }
    bool isRedoAvailable() const { return !readOnly_ && editing_.CanRedo(); }
    // The bytes the undo history holds now: at most undoHistoryByteLimit(),
    // or the newest undo step alone when that is larger; the oldest steps
    // go first. Throws nothing.
    std::size_t undoHistoryBytes() const { return editing_.HistoryBytes(); }
    std::size_t undoHistoryByteLimit() const { return editing_.HistoryByteLimit(); }
    void setUndoHistoryByteLimit(std::size_t limit) { editing_.SetHistoryByteLimit(limit); }

    // The menu a right click shows, with the usual line edit actions (named
    // edit-undo, edit-redo, edit-cut, edit-copy, edit-paste, edit-delete,
    // select-all); the caller owns it.
    QMenu* createStandardContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged(const QString& text);
    // Only for changes the user made.
    void textEdited(const QString& text);
    void cursorPositionChanged(qsizetype from, qsizetype to);
    void selectionChanged();
    void returnPressed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // `text` with each line break and tab made one space.
    static QString oneLine(const QString& text);

    // Whether a change came from the user (textEdited) or from code.
    enum class Origin { User, Code };

    void initStyleOption(QStyleOptionFrame& option) const;
    QRect lineRect() const;
    qreal leadingEdge() const;
    QRect cursorRect() const;

    // After every edit and cursor move: the view, the signals, the input
    // method and assistive technology hear of it.
    void edited(const TextChange& change, Origin origin, qsizetype cursorBefore, bool hadSelection);
    void moved(qsizetype cursorBefore, bool hadSelection);
    void moveCursor(qsizetype position, EditingModel::Mark mark);
    // Runs one edit of the model, in an editable box, and tells of it.
    // An edit that runs out of memory changes nothing: the text, cursor,
    // history, view and assistive technology stay as they were. Returns
    // whether it ran.
    bool runEdit(const std::function<TextChange(EditingModel&)>& edit, Origin origin = Origin::User);
    void replaceRange(qsizetype start, qsizetype end, const QString& text, UndoStep step);
    // Removes the selection as the Delete key does.
    void deleteSelection();
    // The Delete key: the selection, or else the character after the cursor.
    void deleteForward();
    // Where the platform has a selection clipboard, offers the selection in
    // it, as every key that selects does.
    void offerSelection() const;
    // Asks the input method to commit what it composes; what it leaves is
    // dropped. Before the cursor moves.
    void commitPreedit();
    // Whether the keys follow the Windows conventions (arrows with a
    // selection move from the cursor; no Ctrl+U), as the platform says.
    static bool windowsKeys();
    void handleDirectionKey(const QKeyEvent& event);
    bool handleEditKey(QKeyEvent& event);
    bool handleMoveKey(QKeyEvent& event);
    void typeText(QKeyEvent& event);
    void updateDirection(const TextChange& change);
    void setDirection(qsizetype strongAt, bool rightToLeft);
    void restartBlink();
    void stopBlink();
    void selectWordAt(qsizetype position);
    void startDrag();

    EditingModel editing_;
    // Its shaping is a cache, which questions about places fill.
    mutable VisibleStretch sight_;
    bool readOnly_ = false;
    // Where the first character with a strong direction is, -1 when there is
    // none; the text's direction follows it.
    qsizetype strongAt_ = -1;
    bool rightToLeft_ = false;
    // Set by the direction keys: the text's own direction no longer counts.
    enum class Forced { None, LeftToRight, RightToLeft };
    Forced forced_ = Forced::None;
    // Where the stretch an input method was last shown starts: the
    // positions it sends back count from there.
    mutable qsizetype reportedFrom_ = 0;
    QBasicTimer blink_;
    bool cursorShown_ = false;
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
    QPoint pressedAt_;
    bool mayDrag_ = false;
    bool selecting_ = false;
    qsizetype dropCursor_ = -1;
    int preeditCursor_ = 0;
    bool preeditCursorShown_ = true;
};
