/*
 * Implements the widget side of the box: it draws it in the style's line-edit look, maps points to
 * text positions through the visible stretch, and turns model edits into repaints, signals,
 * input-method updates and accessibility events. Each edit runs through runEdit, which catches
 * running out of memory; a finished edit goes to edited, which updates the stretch's cache, the
 * text direction and assistive technology, and then to moved, which scrolls, restarts the blink
 * and emits the cursor and selection signals. The text direction is tracked by strongAt_, which is
 * updated from each change rather than found again by a full scan. The blink timer flips
 * cursorShown_ and repaints only the cursor's rectangle.
 */
#include "linebox/LineBox.h"

#include "linebox/AccessibilityEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <algorithm>
#include <new>

namespace {

// The gaps a line edit keeps between its contents rectangle and its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;

// The direction a character gives a paragraph; 0 when it gives none.
int StrongDirection(char32_t c)
{
    // Only L, R and AL count as strong; weak and neutral classes such as numbers, marks and spaces
    // give 0, so the search goes on past them.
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
    // An index in UTF-16 units; for a character outside the BMP it is the index of its high
    // surrogate.
    qsizetype at = -1;  // -1: none
    bool rightToLeft = false;
};

// The first character in [from, to) of `text` with a strong direction.
Strong FirstStrong(const QString& text, qsizetype from, qsizetype to)
{
    // A run of one character (digits, marks, spaces) is looked up once.
    char32_t weak = 0xffff;
    // `weak` holds the last unit found to have no strong direction, so the loop skips a repeat of
    // it without another lookup.
    for (qsizetype k = from; k < to; ++k) {
        char32_t c = text.at(k).unicode();
        if (c == weak)
            continue;
        // A surrogate pair is classed by the code point it forms, and the returned index is that
        // of the high surrogate.
        if (QChar::isHighSurrogate(c) && k + 1 < to && text.at(k + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(text.at(k), text.at(k + 1));
        if (const int direction = StrongDirection(c); direction != 0)
            return {k, direction < 0};
        weak = c;
    }
    // No strong character in the range gives at == -1 and left-to-right.
    return {};
}

}  // namespace

// Each CR, LF or tab becomes one space, and CR LF becomes a single space. For example, "a\r\nb\tc"
// gives "a b c", and a lone CR gives a space. The result is never longer than the input, so the
// reserve is always enough.
QString LineBox::oneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c == u'\r' && k + 1 < text.size() && text.at(k + 1) == u'\n')
            continue;  // CR LF is one break: its LF gives the space
        line.append(c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c);
    }
    return line;
}

LineBox::LineBox(QWidget* parent) : LineBox(QString(), parent) {}

// sight_ is built on editing_'s buffer; this works because editing_ is declared first and so is
// constructed before sight_.
LineBox::LineBox(const QString& text, QWidget* parent) : QWidget(parent), sight_(editing_.Text())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    sight_.SetFont(font());
    // Runs the full setText path, so the cursor goes to the end and the direction comes from a
    // scan of the whole text.
    setText(text);
}

void LineBox::initStyleOption(QStyleOptionFrame& option) const
{
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (readOnly_)
        option.state |= QStyle::State_ReadOnly;
    // Features are None, so the frame is always drawn as a normal, non-flat line edit.
    option.features = QStyleOptionFrame::None;
}

QSize LineBox::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + 2 * VerticalMargin;
    // Seventeen advances of 'x' plus the margins. sizeFromContents then adds the style's frame
    // around that.
    const int width = metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize LineBox::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + 2 * VerticalMargin;
    QStyleOptionFrame option;
    initStyleOption(option);
    // The minimum width is room for one of the font's widest characters.
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                     QSize(metrics.maxWidth() + 2 * HorizontalMargin, height), this);
}

// The rectangle the text's line takes: a line edit's contents, less its
// margins, one line high and centred.
QRect LineBox::lineRect() const
{
    QStyleOptionFrame option;
    initStyleOption(option);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int height = fontMetrics().height();
    // Centres the line vertically; the +1 puts an odd spare pixel above. For example, with a
    // contents height of 22 and a line of 17, top is r.y() + 3.
    const int top = r.y() + (r.height() - height + 1) / 2;
    return {r.x() + HorizontalMargin, top, r.width() - 2 * HorizontalMargin, height};
}

qreal LineBox::leadingEdge() const
{
    const QRect line = lineRect();
    // A right-to-left text ends a cursor's room short of the right edge, where
    // a line edit ends it.
    return rightToLeft_ ? line.x() + line.width() - 2 : line.x();
}

QRect LineBox::cursorRect() const
{
    const QRect line = lineRect();
    // While an input method composes, the cursor is inside the composed text.
    const int inPreedit = sight_.HasPreedit() ? preeditCursor_ : 0;
    const qreal x = leadingEdge() + sight_.XOf(editing_.Cursor(), inPreedit);
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // Padded by 4 pixels on each side and 1 above and below, then clipped to the widget, so that
    // update(cursorRect()) covers the cursor wherever it is drawn around x.
    return QRect(qRound(x) - 4, line.y() - 1, width + 8, line.height() + 2).intersected(rect());
}

QRect LineBox::characterRect(qsizetype position) const
{
    const QRect line = lineRect();
    // The end position (size()) has no character after it, so it gets an empty rectangle too.
    if (position < 0 || position >= editing_.Text().size())
        return {};
    const qreal a = leadingEdge() + sight_.XOf(position);
    const qreal b = leadingEdge() + sight_.XOf(position + 1);
    // min and max order the two edges, because in right-to-left text the edge of position + 1 lies
    // to the left of position's.
    const QRect r(QPoint(qRound(std::min(a, b)), line.y()), QPoint(qRound(std::max(a, b)), line.bottom()));
    // A character scrolled out of the line gives an empty rectangle.
    return r.intersects(line) ? r : QRect();
}

qsizetype LineBox::cursorPositionAt(QPoint point) const
{
    // The stretch measures x from the leading edge, so the point is shifted into its coordinates
    // first.
    return sight_.PositionAt(point.x() - leadingEdge());
}

void LineBox::showPosition(qsizetype position)
{
    // The cursor's width is passed so that a cursor at the end of the text still fits in the line.
    sight_.KeepInSight(position, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    update();
}

void LineBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // Text and selection are clipped to the contents, so scrolled text never draws over the frame.
    painter.setClipRect(contents);
    const QRect line = lineRect();
    const QPalette& colours = palette();
    painter.setPen(colours.text().color());

    VisibleStretch::Marks marks;
    if (editing_.HasSelection()) {
        marks.selectionStart = editing_.SelectionStart();
        marks.selectionEnd = editing_.SelectionEnd();
        marks.selection.setBackground(colours.brush(QPalette::Highlight));
        marks.selection.setForeground(colours.brush(QPalette::HighlightedText));
    }
    marks.cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // While a drag is over the box, the drop position is drawn as the cursor, whatever the blink
    // phase or the read-only state.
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

void LineBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The stretch's width must be set before showPosition, which scrolls within that width.
    sight_.SetWidth(lineRect().width());
    showPosition(editing_.Cursor());
}

void LineBox::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // A new font or style changes the shaping and the line's size, so the stretch gets both
        // before the cursor is brought back into sight.
        sight_.SetFont(font());
        sight_.SetWidth(lineRect().width());
        showPosition(editing_.Cursor());
        break;
    case QEvent::ActivationChange:
        // A repaint is needed only when the active and inactive palettes differ.
        if (!palette().isEqual(QPalette::Active, QPalette::Inactive))
            update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void LineBox::setText(const QString& text)
{
    // The old text is kept for the accessibility update event and for the comparison that decides
    // textChanged.
    const QString before = editing_.Text();
    const qsizetype cursorBefore = editing_.Cursor();
    editing_.SetText(text, text.size());
    // The whole text was replaced, so the direction comes from a scan of all of it.
    const Strong strong = FirstStrong(editing_.Text(), 0, editing_.Text().size());
    setDirection(strong.at, strong.rightToLeft);
    sight_.Rewind();
    showPosition(editing_.Cursor());
    if (AccessibilityEvents::Listening()) {
        // Unlike an edit, a full replacement is told as one update event carrying the old and the
        // new text.
        QAccessibleTextUpdateEvent update(this, 0, before, editing_.Text());
        AccessibilityEvents::Tell(update);
    }
    if (cursorBefore != editing_.Cursor())
        emit cursorPositionChanged(cursorBefore, editing_.Cursor());
    if (before != text)
        emit textChanged(editing_.Text());
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void LineBox::setReadOnly(bool readOnly)
{
    // Setting the same value sends no events and causes no repaint.
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    // A read-only box takes no input-method text.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (readOnly)
        stopBlink();
    else if (hasFocus())
        restartBlink();
    if (AccessibilityEvents::Listening()) {
        QAccessible::State changed;
        // The event marks both readOnly and editable as changed; it says nothing about their new
        // values.
        changed.readOnly = true;
        changed.editable = true;
        QAccessibleStateChangeEvent event(this, changed);
        AccessibilityEvents::Tell(event);
    }
    update();
}

// The text's direction is that of its first strong character. Text before
// the change holds none when the change starts at or before it, so only the
// new text, and where the strong character itself went, the text after the
// new text, are read: a keystroke never scans from the start.
void LineBox::updateDirection(const TextChange& change)
{
    const QString& text = editing_.Text();
    // The strong character lies before the change, so it and the direction stay. For example, with
    // strongAt_ 3 and a change at 10, nothing is read.
    if (strongAt_ >= 0 && change.position > strongAt_)
        return;
    const qsizetype newEnd = change.position + change.inserted;
    Strong strong = FirstStrong(text, change.position, newEnd);
    // The old strong character came after the removed stretch, so it only shifts. For example,
    // with strongAt_ 8 and a change at 2 that removes 3 and inserts 1, it is now at 6.
    if (strong.at < 0 && strongAt_ >= change.position + change.removed)
        strong = {strongAt_ - change.removed + change.inserted, rightToLeft_};
    else if (strong.at < 0 && strongAt_ >= 0)
        strong = FirstStrong(text, newEnd, text.size());
    setDirection(strong.at, strong.rightToLeft);
}

void LineBox::setDirection(qsizetype strongAt, bool rightToLeft)
{
    strongAt_ = strongAt;
    // A direction forced by the keys wins over the text's own, but strongAt_ is still tracked so
    // the text's direction can be recomputed.
    rightToLeft_ = forced_ == Forced::None ? rightToLeft : forced_ == Forced::RightToLeft;
    sight_.SetDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
}

void LineBox::edited(const TextChange& change, Origin origin, qsizetype cursorBefore, bool hadSelection)
{
    if (change.Changed()) {
        // The stretch's cache is moved past the change before the direction is set on it.
        sight_.TextChanged(change.position, change.removed, change.inserted);
        updateDirection(change);
        if (AccessibilityEvents::Listening()) {
            if (change.removed > 0) {
                // The removal is told before the insertion, and both are at the same position, so
                // a replacement reads as delete then insert.
                QAccessibleTextRemoveEvent removed(this, static_cast<int>(change.position), change.removedText);
                AccessibilityEvents::Tell(removed);
            }
            if (change.inserted > 0) {
                QAccessibleTextInsertEvent inserted(this, static_cast<int>(change.position),
                                                    editing_.Text().mid(change.position, change.inserted));
                AccessibilityEvents::Tell(inserted);
            }
        }
    }
    // moved comes first, so cursorPositionChanged and selectionChanged are emitted before
    // textChanged and textEdited.
    moved(cursorBefore, hadSelection);
    if (change.Changed()) {
        emit textChanged(editing_.Text());
        if (origin == Origin::User)
            emit textEdited(editing_.Text());
    }
}

void LineBox::moved(qsizetype cursorBefore, bool hadSelection)
{
    showPosition(editing_.Cursor());
    restartBlink();
    const bool cursorMoved = cursorBefore != editing_.Cursor();
    if (AccessibilityEvents::Listening()) {
        // A selection that changes, collapses or is typed over is told; and
        // wherever the cursor comes to rest outside a selection, its move.
        if (editing_.HasSelection() || hadSelection) {
            QAccessibleTextSelectionEvent selection(this, static_cast<int>(editing_.SelectionStart()),
                                                    static_cast<int>(editing_.SelectionEnd()));
            selection.setCursorPosition(static_cast<int>(editing_.Cursor()));
            AccessibilityEvents::Tell(selection);
        }
        if (cursorMoved && !editing_.HasSelection()) {
            QAccessibleTextCursorEvent cursor(this, static_cast<int>(editing_.Cursor()));
            AccessibilityEvents::Tell(cursor);
        }
    }
    if (cursorMoved)
        emit cursorPositionChanged(cursorBefore, editing_.Cursor());
    if (editing_.HasSelection() || hadSelection)
        emit selectionChanged();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void LineBox::moveCursor(qsizetype position, EditingModel::Mark mark)
{
    commitPreedit();
    const qsizetype before = editing_.Cursor();
    const bool hadSelection = editing_.HasSelection();
    // With a selection, moved runs even when MoveCursor reports no move, so the selection's
    // listeners still hear of it.
    if (editing_.MoveCursor(position, mark) || hadSelection)
        moved(before, hadSelection);
}

void LineBox::setCursorPosition(qsizetype position)
{
    moveCursor(position, EditingModel::Mark::Move);
}

void LineBox::setSelection(qsizetype anchor, qsizetype cursor)
{
    commitPreedit();
    const qsizetype before = editing_.Cursor();
    const bool hadSelection = editing_.HasSelection();
    editing_.Select(anchor, cursor);
    moved(before, hadSelection);
}

void LineBox::selectAll()
{
    commitPreedit();
    const qsizetype before = editing_.Cursor();
    const bool hadSelection = editing_.HasSelection();
    editing_.SelectAll();
    moved(before, hadSelection);
}

void LineBox::deselect()
{
    if (!editing_.HasSelection())
        return;
    const qsizetype before = editing_.Cursor();
    // A move to the cursor's own position drops the anchor onto it, which collapses the selection.
    editing_.MoveCursor(before, EditingModel::Mark::Move);
    moved(before, true);
}

bool LineBox::runEdit(const std::function<TextChange(EditingModel&)>& edit, Origin origin)
{
    // Only edits by the user are refused in a read-only box; code edits such as clear still run.
    if (readOnly_ && origin == Origin::User)
        return false;
    const qsizetype before = editing_.Cursor();
    const bool hadSelection = editing_.HasSelection();
    TextChange change;
    try {
        change = edit(editing_);
    } catch (const std::bad_alloc&) {
        // The model is as it was; nothing else has heard of the edit.
        QApplication::beep();
        // Nothing has been emitted or repainted for this edit, so returning here leaves every
        // observer as it was.
        return false;
    }
    edited(change, origin, before, hadSelection);
    return true;
}

void LineBox::replaceRange(qsizetype start, qsizetype end, const QString& text, UndoStep step)
{
    // runEdit's default origin applies, so this counts as the user's edit and emits textEdited.
    runEdit([&](EditingModel& editing) { return editing.Replace(start, end, text, step); });
}

void LineBox::insert(const QString& text)
{
    // As typing: two insertions without a cursor move between are one step.
    runEdit([&text](EditingModel& editing) { return editing.Insert(oneLine(text), UndoStep::Typing); });
}

void LineBox::clear()
{
    // As a code edit, it runs even in a read-only box and emits textChanged but not textEdited.
    runEdit([](EditingModel& editing) { return editing.Clear(); }, Origin::Code);
}

void LineBox::deleteSelection()
{
    // Delete with `to` equal to the cursor removes the selection; with no selection the range is
    // empty and nothing changes.
    runEdit([](EditingModel& editing) { return editing.Delete(editing.Cursor()); });
}

void LineBox::replace(qsizetype start, qsizetype end, const QString& text)
{
    // An undo step of its own, so it never merges with the typing around it.
    replaceRange(start, end, oneLine(text), UndoStep::Own);
}

void LineBox::pasteOneLine(QClipboard::Mode mode)
{
    if (readOnly_)
        return;
    const QString text = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard still removes a selection; with neither text nor a selection there is
    // nothing to do.
    if (!text.isEmpty() || editing_.HasSelection())
        runEdit([&text](EditingModel& editing) { return editing.Insert(oneLine(text), UndoStep::Own); });
}

void LineBox::copy() const
{
    if (editing_.HasSelection())
        QGuiApplication::clipboard()->setText(editing_.SelectedText());
}

void LineBox::offerSelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && editing_.HasSelection())
        clipboard->setText(editing_.SelectedText(), QClipboard::Selection);
}

void LineBox::cut()
{
    if (readOnly_ || !editing_.HasSelection())
        return;
    // The text is copied before it is removed; a box with no selection or a read-only box has
    // already returned above.
    copy();
    deleteSelection();
}

void LineBox::undo()
{
    runEdit([](EditingModel& editing) { return editing.Undo(); });
}

void LineBox::redo()
{
    runEdit([](EditingModel& editing) { return editing.Redo(); });
}

void LineBox::restartBlink()
{
    // There is no blinking without focus or in a read-only box.
    if (!hasFocus() || readOnly_)
        return;
    // Each tick flips the cursor, so a full on-off cycle lasts the flash time. A period of 0 or
    // less stops the timer and leaves the cursor shown.
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (period > 0)
        blink_.start(period, this);
    else
        blink_.stop();
    // A restart always shows the cursor at once, so it appears straight after a keystroke or a
    // click.
    if (!cursorShown_) {
        cursorShown_ = true;
        update(cursorRect());
    }
}

void LineBox::stopBlink()
{
    blink_.stop();
    if (cursorShown_) {
        cursorShown_ = false;
        update(cursorRect());
    }
}

void LineBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        cursorShown_ = !cursorShown_;
        // Only the cursor's rectangle is painted again.
        update(cursorRect());
    } else if (event->timerId() == tripleClick_.timerId()) {
        // tripleClick_ fires once and then stops itself.
        tripleClick_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void LineBox::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Focus given by Tab, Backtab or a shortcut selects all, unless a selection is already there
    // to keep.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !editing_.HasSelection())
        selectAll();
    restartBlink();
    update();
    QWidget::focusInEvent(event);
}

void LineBox::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // The selection stays when focus leaves for another window or a popup, and goes for any other
    // reason.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    stopBlink();
    update();
    QWidget::focusOutEvent(event);
}

