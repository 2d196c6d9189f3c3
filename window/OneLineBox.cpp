/*
 * A single-line text box that draws and edits its text itself. editing_ holds the text, cursor,
 * selection and undo history; sight_ lays out, scrolls and draws the stretch of text in view.
 * Keys, mouse, drag and drop, the clipboard and the input method are all mapped onto these two.
 * Edits go through runEdit to edited, and cursor or selection moves through moved, which update
 * the layout, the text's direction, accessibility events, signals and the input method in a fixed
 * order. The text's direction comes from its first strong character, and the cursor blinks on a
 * timer only while the box has the focus and is writable.
 */
#include "OneLineBox.h"

#include "OneLineBoxAccessible.h"
#include "Utf16.h"

#include <Engine.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// The gaps a line edit keeps between its contents rectangle and its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// Characters an input method sees on either side of the cursor: enough for
// its context, bounded whatever the text's length.
constexpr qsizetype SurroundingReach = 1000;

QString OneLine(const QString& text)
{
    // Converts to UTF-16 for Engine::OneLine and back; the engine decides how the text becomes one
    // line.
    return ToQString(Engine::OneLine(ToU16(text)));
}

// The direction a character gives a paragraph; 0 when it gives none.
int StrongDirection(char32_t c)
{
    // Only L counts as left-to-right, and R and AL as right-to-left; every other class, such as
    // digits or spaces, gives 0 and is passed over.
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return 1;
    case QChar::DirR:
    case QChar::DirAL:
        return -1;
    default:
        return 0;
    }
}

struct Strong {
    qsizetype at = -1;  // -1: none
    bool rightToLeft = false;
};

// The first character in [from, to) of `text` with a strong direction.
Strong FirstStrong(const QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to; ++k) {
        char32_t c = text.at(k).unicode();
        // A surrogate pair is read as one code point, and the index returned for it is that of its
        // high half.
        if (QChar::isHighSurrogate(c) && k + 1 < to && text.at(k + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(text.at(k), text.at(k + 1));
        if (const int direction = StrongDirection(c); direction != 0)
            return {k, direction < 0};
    }
    return {};
}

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
    // Any match counts, so the order of the array above does not matter.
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
    // Format characters are accepted before the Ctrl test, so Ctrl or Ctrl+Shift still inserts
    // them.
    if (c.category() == QChar::Other_Format)
        return true;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // A high surrogate counts only with its low half following in the same text, as a key bringing
    // a character outside the BMP sends both.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

}  // namespace

OneLineBox::OneLineBox(QWidget* parent) : OneLineBox(QString(), parent) {}

// sight_ is built from editing_.Text(), so it relies on editing_ being constructed before it.
OneLineBox::OneLineBox(const QString& text, QWidget* parent) : QWidget(parent), sight_(editing_.Text())
{
    OneLineBoxAccessible::Install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Key compression lets several queued key presses arrive as one event with longer text, which
    // typeText inserts together.
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    // The font is given before setText, so the first layout measures with it.
    sight_.SetFont(font());
    setText(text);
}

void OneLineBox::initStyleOption(QStyleOptionFrame& option) const
{
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (readOnly_)
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
}

QSize OneLineBox::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + 2 * VerticalMargin;
    // Room for 17 'x' widths plus margins: with an 'x' 6 pixels wide, 106 pixels before the style
    // adds its frame.
    const int width = metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize OneLineBox::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + 2 * VerticalMargin;
    QStyleOptionFrame option;
    initStyleOption(option);
    // maxWidth is the widest glyph, so at least any one character fits.
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                     QSize(metrics.maxWidth() + 2 * HorizontalMargin, height), this);
}

// The rectangle the text's line takes: a line edit's contents, less its
// margins, one line high and centred.
QRect OneLineBox::lineRect() const
{
    QStyleOptionFrame option;
    initStyleOption(option);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int height = fontMetrics().height();
    // Centred with the odd pixel going above: a 19-pixel area and a 12-pixel line leave 7, giving
    // (7+1)/2 = 4 above and 3 below.
    const int top = r.y() + (r.height() - height + 1) / 2;
    return {r.x() + HorizontalMargin, top, r.width() - 2 * HorizontalMargin, height};
}

qreal OneLineBox::leadingEdge() const
{
    const QRect line = lineRect();
    // sight_'s x offsets are measured from this edge, which is the right end of the line for
    // right-to-left text.
    return rightToLeft_ ? line.x() + line.width() : line.x();
}

QRect OneLineBox::cursorRect() const
{
    const QRect line = lineRect();
    const qreal x = leadingEdge() + sight_.XOf(editing_.Cursor());
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // Widened by 4 pixels on either side and one above and below, so that repainting it covers the
    // cursor whatever the rounding; clipped to the widget.
    return QRect(qRound(x) - 4, line.y() - 1, width + 8, line.height() + 2).intersected(rect());
}

QRect OneLineBox::characterRect(qsizetype position) const
{
    const QRect line = lineRect();
    // Positions past the last character, the end of the text included, have no rectangle.
    if (position < 0 || position >= editing_.Text().size())
        return {};
    const qreal a = leadingEdge() + sight_.XOf(position);
    const qreal b = leadingEdge() + sight_.XOf(position + 1);
    // min and max order the ends, since in right-to-left text the next position lies to the left.
    const QRect r(QPoint(qRound(std::min(a, b)), line.y()), QPoint(qRound(std::max(a, b)), line.bottom()));
    // A character scrolled out of the line gives an empty rectangle.
    return r.intersects(line) ? r : QRect();
}

qsizetype OneLineBox::cursorPositionAt(QPoint point) const
{
    // The widget's x is made an offset from the leading edge before sight_ maps it to a position.
    return sight_.PositionAt(point.x() - leadingEdge());
}

void OneLineBox::showPosition(qsizetype position)
{
    // Scrolls so that the position, with the cursor's width, is in view, then repaints the whole
    // box.
    sight_.KeepInSight(position, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    update();
}

void OneLineBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);
    const QRect line = lineRect();
    const QPalette& colours = palette();
    painter.setPen(colours.text().color());

    TextInSight::Marks marks;
    if (editing_.HasSelection()) {
        marks.selectionStart = editing_.SelectionStart();
        marks.selectionEnd = editing_.SelectionEnd();
        marks.selection.setBackground(colours.brush(QPalette::Highlight));
        marks.selection.setForeground(colours.brush(QPalette::HighlightedText));
    }
    marks.cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // While a drag hovers over the box, its drop position is drawn instead of the edit cursor.
    if (dropCursor_ >= 0)
        marks.cursor = dropCursor_;
    else if (cursorShown_ && !readOnly_ && preeditCursorShown_) {
        marks.cursor = editing_.Cursor();
        marks.preeditCursor = sight_.HasPreedit() ? preeditCursor_ : 0;
    }
    // The baseline stays put whatever script the stretch in sight holds.
    const int top = line.y() - (qRound(sight_.Ascent()) - fontMetrics().ascent());
    sight_.Draw(painter, QPointF(leadingEdge(), top), QRectF(contents.intersected(event->rect())), marks);
}

void OneLineBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout width is the line rectangle's, which follows the widget's size and style.
    sight_.SetWidth(lineRect().width());
    showPosition(editing_.Cursor());
}

void OneLineBox::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        sight_.SetFont(font());
        sight_.SetWidth(lineRect().width());
        showPosition(editing_.Cursor());
        break;
    case QEvent::ActivationChange:
        // Repaints only when active and inactive colours differ; otherwise nothing on screen
        // changes.
        if (!palette().isEqual(QPalette::Active, QPalette::Inactive))
            update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void OneLineBox::setText(const QString& text)
{
    // The old text and cursor are kept so that signals fire only for what really changed.
    const QString before = editing_.Text();
    const qsizetype cursorBefore = editing_.Cursor();
    editing_.SetText(text, text.size());
    // A new text is scanned whole for its direction, unlike an edit in updateDirection.
    const Strong strong = FirstStrong(editing_.Text(), 0, editing_.Text().size());
    setDirection(strong.at, strong.rightToLeft);
    sight_.Rewind();
    showPosition(editing_.Cursor());
    if (OneLineBoxAccessible::Listening()) {
        // Tells readers the whole text was replaced, from position 0.
        QAccessibleTextUpdateEvent update(this, 0, before, editing_.Text());
        OneLineBoxAccessible::Tell(update);
    }
    if (cursorBefore != editing_.Cursor())
        emit cursorPositionChanged(cursorBefore, editing_.Cursor());
    // Compared with the text passed in, so setting the same text again emits nothing; textEdited
    // is kept for user edits and never emitted here.
    if (before != text)
        emit textChanged(editing_.Text());
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void OneLineBox::setReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    // The input method is switched off while read-only, in line with ImEnabled below.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    if (readOnly)
        stopBlink();
    else if (hasFocus())
        restartBlink();
    if (OneLineBoxAccessible::Listening()) {
        QAccessible::State changed;
        // readOnly and editable flip together, so both are marked as changed.
        changed.readOnly = true;
        changed.editable = true;
        QAccessibleStateChangeEvent event(this, changed);
        OneLineBoxAccessible::Tell(event);
    }
    update();
}

// The text's direction is that of its first strong character; an edit after
// it cannot change it, and where there is none only the new text can bring
// one, so a keystroke never scans the whole text.
void OneLineBox::updateDirection(const TextChange& change)
{
    const QString& text = editing_.Text();
    // An edit starting after the known strong character cannot reach it: with the strong character
    // at 3, typing at 7 returns here.
    if (strongAt_ >= 0 && change.position > strongAt_)
        return;
    // With no strong character yet, only the inserted range can bring one, so only it is scanned;
    // otherwise the edit touched text at or before the strong character and the whole text is
    // scanned again. Finding none sets -1, which gives left-to-right.
    const Strong strong = strongAt_ < 0 ? FirstStrong(text, change.position, change.position + change.inserted)
                                        : FirstStrong(text, 0, text.size());
    setDirection(strong.at, strong.rightToLeft);
}

void OneLineBox::setDirection(qsizetype strongAt, bool rightToLeft)
{
    strongAt_ = strongAt;
    rightToLeft_ = rightToLeft;
    sight_.SetDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
}

void OneLineBox::edited(const TextChange& change, Origin origin, qsizetype cursorBefore, bool hadSelection)
{
    if (change.Changed()) {
        // The layout learns of the change first, so showPosition in moved measures the new text.
        sight_.TextChanged(change.position, change.removed, change.inserted);
        updateDirection(change);
        if (OneLineBoxAccessible::Listening()) {
            if (change.removed > 0) {
                // A replacement is told to readers as a removal and then an insertion at the same
                // position.
                QAccessibleTextRemoveEvent removed(this, static_cast<int>(change.position), change.removedText);
                OneLineBoxAccessible::Tell(removed);
            }
            if (change.inserted > 0) {
                QAccessibleTextInsertEvent inserted(this, static_cast<int>(change.position),
                                                    editing_.Text().mid(change.position, change.inserted));
                OneLineBoxAccessible::Tell(inserted);
            }
        }
    }
    // moved runs for every edit, even one that changed nothing, so the cursor is shown again and
    // the blink restarts.
    moved(cursorBefore, hadSelection);
    if (change.Changed()) {
        emit textChanged(editing_.Text());
        if (origin == Origin::User)
            emit textEdited(editing_.Text());
    }
}

void OneLineBox::moved(qsizetype cursorBefore, bool hadSelection)
{
    showPosition(editing_.Cursor());
    restartBlink();
    const bool cursorMoved = cursorBefore != editing_.Cursor();
    if (OneLineBoxAccessible::Listening()) {
        // A selection event is also sent when a selection has just been cleared, so readers hear
        // it go.
        if (editing_.HasSelection() || hadSelection) {
            QAccessibleTextSelectionEvent selection(this, static_cast<int>(editing_.SelectionStart()),
                                                    static_cast<int>(editing_.SelectionEnd()));
            selection.setCursorPosition(static_cast<int>(editing_.Cursor()));
            OneLineBoxAccessible::Tell(selection);
        } else if (cursorMoved) {
            QAccessibleTextCursorEvent cursor(this, static_cast<int>(editing_.Cursor()));
            OneLineBoxAccessible::Tell(cursor);
        }
    }
    if (cursorMoved)
        emit cursorPositionChanged(cursorBefore, editing_.Cursor());
    if (editing_.HasSelection() || hadSelection)
        emit selectionChanged();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void OneLineBox::moveCursor(qsizetype position, LineEditing::Mark mark)
{
    const qsizetype before = editing_.Cursor();
    const bool hadSelection = editing_.HasSelection();
    // When MoveCursor returns false but a selection existed, moved still runs, so the cleared
    // selection is reported.
    if (editing_.MoveCursor(position, mark) || hadSelection)
        moved(before, hadSelection);
}

void OneLineBox::setCursorPosition(qsizetype position)
{
    moveCursor(position, LineEditing::Mark::Move);
}

void OneLineBox::setSelection(qsizetype anchor, qsizetype cursor)
{
    const qsizetype before = editing_.Cursor();
    const bool hadSelection = editing_.HasSelection();
    editing_.Select(anchor, cursor);
    moved(before, hadSelection);
}

void OneLineBox::selectAll()
{
    setSelection(0, editing_.Text().size());
}

void OneLineBox::deselect()
{
    // Moving the cursor onto itself with Mark::Move drops the selection and leaves the cursor in
    // place.
    if (editing_.HasSelection())
        moveCursor(editing_.Cursor(), LineEditing::Mark::Move);
}

void OneLineBox::runEdit(const std::function<TextChange(LineEditing&)>& edit)
{
    // Every edit path through here is refused in a read-only box, undo and redo included.
    if (readOnly_)
        return;
    const qsizetype before = editing_.Cursor();
    const bool hadSelection = editing_.HasSelection();
    // The edit returns the TextChange describing what it replaced, and edited works from that
    // alone.
    const TextChange change = edit(editing_);
    edited(change, Origin::User, before, hadSelection);
}

void OneLineBox::replaceRange(qsizetype start, qsizetype end, const QString& text, UndoStep step)
{
    // Captured by reference: the lambda runs within this call.
    runEdit([&](LineEditing& editing) { return editing.Replace(start, end, text, step); });
}

void OneLineBox::insert(const QString& text)
{
    // Replaces the selection, or inserts at the cursor when there is none, since start then equals
    // end.
    replaceRange(editing_.SelectionStart(), editing_.SelectionEnd(), OneLine(text), UndoStep::Own);
}

void OneLineBox::replace(qsizetype start, qsizetype end, const QString& text)
{
    replaceRange(start, end, OneLine(text), UndoStep::Own);
}

void OneLineBox::pasteOneLine(QClipboard::Mode mode)
{
    if (readOnly_)
        return;
    const QString text = QGuiApplication::clipboard()->text(mode);
    // Pasting an empty clipboard over a selection still deletes the selection; with no selection
    // it does nothing.
    if (!text.isEmpty() || editing_.HasSelection())
        insert(text);
}

void OneLineBox::copy() const
{
    if (editing_.HasSelection())
        QGuiApplication::clipboard()->setText(editing_.SelectedText());
}

void OneLineBox::cut()
{
    if (readOnly_ || !editing_.HasSelection())
        return;
    copy();
    // Copied before removal, so the clipboard holds the text before it leaves the box.
    replaceRange(editing_.SelectionStart(), editing_.SelectionEnd(), QString(), UndoStep::Own);
}

void OneLineBox::undo()
{
    runEdit([](LineEditing& editing) { return editing.Undo(); });
}

void OneLineBox::redo()
{
    runEdit([](LineEditing& editing) { return editing.Redo(); });
}

bool OneLineBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting ShortcutOverride sends the key to keyPressEvent instead of a window shortcut,
        // so Ctrl+C copies here even where the window binds it. Editing keys are taken even when
        // read-only, typed text only when writable.
        if (IsEditingKey(*key) || (!readOnly_ && IsInsertable(key->text(), key->modifiers()))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void OneLineBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        // Left to the parent, as a line edit leaves it.
        event->ignore();
        return;
    }
    // Copy and Select All sit among the move keys, whose paths work in a read-only box; the edit
    // keys' changes are refused by runEdit then.
    if (handleMoveKey(*event) || handleEditKey(*event))
        return;
    typeText(*event);
}

bool OneLineBox::handleMoveKey(QKeyEvent& event)
{
    using Mark = LineEditing::Mark;
    using Step = TextInSight::Step;
    const qsizetype cursor = editing_.Cursor();
    // The arrow keys move along the text in its own direction.
    const auto along = [&](bool right, Step step) {
        // In right-to-left text the right arrow goes to the previous position: right true with
        // rightToLeft_ true calls Previous.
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

bool OneLineBox::handleEditKey(QKeyEvent& event)
{
    using Step = TextInSight::Step;
    const qsizetype cursor = editing_.Cursor();
    const QString& text = editing_.Text();
    const bool selected = editing_.HasSelection();
    const auto remove = [&](qsizetype start, qsizetype end) {
        // With a selection, any delete key removes the selection instead of the range next to the
        // cursor.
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

void OneLineBox::typeText(QKeyEvent& event)
{
    // A key may carry several characters (an input device or a remote
    // keyboard); they arrive as one line. A lone line feed or tab is a
    // command, not text, and is not inserted.
    QString text = event.text();
    // A single character skips OneLine, so a lone tab or line feed reaches IsInsertable and is
    // refused there as not printable.
    if (text.size() > 1)
        text = OneLine(text);
    if (readOnly_ || !IsInsertable(text, event.modifiers())) {
        event.ignore();
        return;
    }
    // Typed text replaces the selection as UndoStep::Typing; the other edits in this class use
    // UndoStep::Own.
    replaceRange(editing_.SelectionStart(), editing_.SelectionEnd(), text, UndoStep::Typing);
    event.accept();
}

void OneLineBox::restartBlink()
{
    if (!hasFocus() || readOnly_)
        return;
    // Each phase lasts half the flash time: a 1000 ms flash toggles every 500 ms; 0 or less stops
    // the timer, leaving the cursor shown.
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (period > 0)
        blink_.start(period, this);
    else
        blink_.stop();
    if (!cursorShown_) {
        cursorShown_ = true;
        // Only the cursor's rectangle is repainted.
        update(cursorRect());
    }
}

void OneLineBox::stopBlink()
{
    blink_.stop();
    if (cursorShown_) {
        cursorShown_ = false;
        update(cursorRect());
    }
}

void OneLineBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        cursorShown_ = !cursorShown_;
        // Only the cursor's rectangle is painted again.
        update(cursorRect());
    } else if (event->timerId() == tripleClick_.timerId()) {
        // This timer only has to run out: while it is active, a press near the double click counts
        // as a triple click.
        tripleClick_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void OneLineBox::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Focus by Tab, Backtab or a shortcut selects all the text; focus by a click leaves the cursor
    // where the press puts it.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !editing_.HasSelection())
        selectAll();
    restartBlink();
    update();
    QWidget::focusInEvent(event);
}

void OneLineBox::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Losing the focus to another window or a popup, such as the context menu, keeps the
    // selection, so the menu's Copy still sees it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    stopBlink();
    update();
    QWidget::focusOutEvent(event);
}

void OneLineBox::selectWordAt(qsizetype position)
{
    using Step = TextInSight::Step;
    const QString& text = editing_.Text();
    // Starting one past the position makes Previous find the start of the word holding it, even at
    // the word's first character.
    const qsizetype next = std::min<qsizetype>(position + 1, text.size());
    const qsizetype start = sight_.Previous(next, Step::Word);
    qsizetype end = sight_.Next(start, Step::Word);
    // Trailing whitespace taken by the word step is dropped, stopping at the clicked position and
    // at the word's start.
    while (end > position && end > start && text.at(end - 1).isSpace())
        --end;
    setSelection(start, end);
}

void OneLineBox::mousePressEvent(QMouseEvent* event)
{
    pressedAt_ = event->position().toPoint();
    mayDrag_ = false;
    // Each press starts with neither a possible drag nor a mouse selection.
    selecting_ = false;
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press soon after a double click and near its spot is a triple click and selects
    // everything.
    if (tripleClick_.isActive() &&
        (pressedAt_ - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        tripleClick_.stop();
        selectAll();
        return;
    }
    const qsizetype position = cursorPositionAt(pressedAt_);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // A plain press inside the selection neither moves the cursor nor clears the selection yet.
    if (!shift && editing_.HasSelection() && position >= editing_.SelectionStart() &&
        position < editing_.SelectionEnd()) {
        // Perhaps the start of a drag: decided when the mouse moves.
        mayDrag_ = true;
        return;
    }
    selecting_ = true;
    // Shift extends the selection from its anchor to the pressed position.
    moveCursor(position, shift ? LineEditing::Mark::Select : LineEditing::Mark::Move);
}

void OneLineBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (mayDrag_) {
        // The drag starts only once the mouse has moved startDragDistance, measured as Manhattan
        // length.
        if ((at - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            mayDrag_ = false;
            startDrag();
        }
        return;
    }
    if (selecting_)
        moveCursor(cursorPositionAt(at), LineEditing::Mark::Select);
}

void OneLineBox::mouseReleaseEvent(QMouseEvent* event)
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
        // A press inside the selection that never became a drag places the cursor at the release,
        // as an ordinary click would.
        if (mayDrag_)
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
        // Where the platform has a selection clipboard, a finished selection is put in it.
        if (clipboard->supportsSelection() && editing_.HasSelection())
            clipboard->setText(editing_.SelectedText(), QClipboard::Selection);
    }
    mayDrag_ = false;
    selecting_ = false;
    QWidget::mouseReleaseEvent(event);
}

void OneLineBox::mouseDoubleClickEvent(QMouseEvent* event)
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

void OneLineBox::startDrag()
{
    auto* data = new QMimeData;
    data->setText(editing_.SelectedText());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec returns when the drag ends; a read-only box offers only copying.
    const Qt::DropAction action = drag->exec(readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
    // A move onto another widget takes the text away from here.
    if (action == Qt::MoveAction && !readOnly_ && drag->target() != this)
        replaceRange(editing_.SelectionStart(), editing_.SelectionEnd(), QString(), UndoStep::Own);
}

void OneLineBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering is judged exactly as each later move over the box.
    dragMoveEvent(event);
}

void OneLineBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (readOnly_ || !event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // dropCursor_ marks where the text would land; paintEvent draws it in place of the cursor.
    dropCursor_ = cursorPositionAt(event->position().toPoint());
    update();
}

void OneLineBox::dragLeaveEvent(QDragLeaveEvent*)
{
    dropCursor_ = -1;
    update();
}

void OneLineBox::dropEvent(QDropEvent* event)
{
    // Cleared first, so that every path below stops drawing the drop position.
    dropCursor_ = -1;
    if (readOnly_ || !event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        update();
        return;
    }
    const qsizetype position = cursorPositionAt(event->position().toPoint());
    const bool fromHere = event->source() == this;
    // A drop onto its own selection, its two edges included, is ignored.
    if (fromHere && editing_.HasSelection() && position >= editing_.SelectionStart() &&
        position <= editing_.SelectionEnd()) {
        // Dropped onto itself: nothing moves.
        event->ignore();
        update();
        return;
    }
    const QString text = OneLine(event->mimeData()->text());
    qsizetype at = position;
    if (fromHere && event->dropAction() == Qt::MoveAction) {
        // The text leaves its old place here, not in the drag's source.
        const qsizetype start = editing_.SelectionStart();
        const qsizetype end = editing_.SelectionEnd();
        replaceRange(start, end, QString(), UndoStep::Own);
        // Removing the dragged text shifts later positions left: selection 2 to 5 dropped at 8
        // lands at 5.
        if (at > end)
            at -= end - start;
    }
    event->acceptProposedAction();
    replaceRange(at, at, text, UndoStep::Own);
    if (fromHere)
        setSelection(at, at + text.size());
}

void OneLineBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

QMenu* OneLineBox::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    // The captions and key hints of the line edits elsewhere on the desktop,
    // in their translation.
    const auto add = [this, menu](const char* caption, const char* name, QKeySequence::StandardKey key,
                                  bool enabled, auto slot) {
        // QLineEdit's translation context gives the captions of the desktop's line edits.
        QString text = QLineEdit::tr(caption);
        const QKeySequence keys(key);
        if (!keys.isEmpty())
            text += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        // The icon is looked up in the theme under the action's object name.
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
    // Select All is disabled when the text is empty or already wholly selected.
    const bool allSelected = editing_.SelectionStart() == 0 && editing_.SelectionEnd() == editing_.Text().size();
    add("Select All", "select-all", QKeySequence::SelectAll, !editing_.Text().isEmpty() && !allSelected,
        [this] { selectAll(); });
    return menu;
}

void OneLineBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    const QString commit = OneLine(event->commitString());
    // A commit may be empty while a replacement length is set, which removes text without
    // inserting any.
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        qsizetype start = editing_.SelectionStart();
        qsizetype end = editing_.SelectionEnd();
        // Replacement positions are relative to the cursor: cursor 10, start -2 and length 2
        // replace 8 to 10; a start before the text is clamped to 0.
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            start = std::max<qsizetype>(0, editing_.Cursor() + event->replacementStart());
            end = start + event->replacementLength();
        }
        replaceRange(start, end, commit, UndoStep::Own);
    }
    QList<QTextLayout::FormatRange> formats;
    // The preedit cursor defaults to the preedit's end unless a Cursor attribute sets it.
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
            // A Selection attribute is applied only without a preedit string, when its positions
            // refer to the box's own text.
            setSelection(attribute.start, attribute.start + attribute.length);
        }
    }
    // The preedit is shown at the cursor as it stands after any commit.
    sight_.SetPreedit(editing_.Cursor(), event->preeditString(), formats);
    showPosition(editing_.Cursor());
    event->accept();
}

QVariant OneLineBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QString& text = editing_.Text();
    // The input method sees a bounded stretch around the cursor; positions
    // it is told are within that stretch.
    const qsizetype from = std::max<qsizetype>(0, editing_.SelectionStart() - SurroundingReach);
    // A selection from 5000 to 5010 gives the stretch 4000 to 6010, and a cursor at 5010 is
    // reported as 1010.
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
        // An invalid value: the box sets no maximum length.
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
