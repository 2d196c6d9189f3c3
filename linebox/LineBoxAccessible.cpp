/*
 * Exposes a LineBox to Qt's accessibility layer as editable text, with the text and editable-text
 * interfaces. A factory registered with QAccessible builds one LineBoxAccessible per LineBox, and
 * each query or edit is passed on to the box through box(). Each query reads the box's current
 * text anew, so nothing is cached between calls. Character, word and sentence lookups go through
 * unitAt, which runs a QTextBoundaryFinder over at most Reach characters on either side of the
 * offset; textAtOffset, textBeforeOffset and textAfterOffset are built on it. Edits reach the box
 * through replace, given the start and end of the range they change.
 */
#include "linebox/LineBoxAccessible.h"

#include "linebox/LineBox.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Characters looked at on either side of an offset to find the character,
// word or sentence around it.
constexpr int Reach = 512;

// Builds the accessible object only for an object whose class name is "LineBox" and that is a
// widget; returning nullptr lets QAccessible try its other factories for everything else.
QAccessibleInterface* BoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("LineBox") && object && object->isWidgetType())
        return new LineBoxAccessible(static_cast<LineBox*>(object));
    return nullptr;
}

// Run by Q_COREAPP_STARTUP_FUNCTION once the QCoreApplication has been constructed.
void InstallAtStart()
{
    LineBoxAccessible::Install();
}

}  // namespace

LineBoxAccessible::LineBoxAccessible(LineBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

void LineBoxAccessible::Install()
{
    // The initializer of a function-local static runs once, so the calls at startup and from the
    // window register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(BoxFactory);
        return true;
    }();
    (void)installed;
}

// In every program that links this file; the window calls Install too, so
// that the linker keeps it.
Q_COREAPP_STARTUP_FUNCTION(InstallAtStart)

LineBox* LineBoxAccessible::box() const
{
    // widget() is the LineBox handed to the constructor, which is why the cast holds.
    return static_cast<LineBox*>(widget());
}

QString LineBoxAccessible::text(QAccessible::Text t) const
{
    // Only the Value text is the box's content; name, description and the other texts come from
    // QAccessibleWidget.
    if (t == QAccessible::Value)
        return box()->text();
    return QAccessibleWidget::text(t);
}

void LineBoxAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // A read-only box ignores the request; otherwise the whole text, from 0 to its size, is
    // replaced in a single replace call.
    if (!box()->isReadOnly())
        box()->replace(0, box()->text().size(), text);
}

QAccessible::State LineBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // editable and readOnly come from the same flag with opposite values, so a client never sees
    // both set.
    state.editable = !box()->isReadOnly();
    state.readOnly = box()->isReadOnly();
    state.selectableText = true;
    return state;
}

void* LineBoxAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The static_cast shifts this to the matching base sub-object; with multiple inheritance the
    // interface pointer differs from this.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LineBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // The box has at most one selection, so any index but 0, or no selected text, reports the
    // empty range 0..0.
    if (selectionIndex == 0 && box()->hasSelectedText()) {
        *startOffset = static_cast<int>(box()->selectionStart());
        *endOffset = static_cast<int>(box()->selectionEnd());
    }
}

int LineBoxAccessible::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

void LineBoxAccessible::addSelection(int startOffset, int endOffset)
{
    // With a single selection, adding one replaces whatever was selected.
    setSelection(0, startOffset, endOffset);
}

void LineBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        box()->deselect();
}

void LineBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        box()->setSelection(startOffset, endOffset);
}

int LineBoxAccessible::cursorPosition() const
{
    return static_cast<int>(box()->cursorPosition());
}

void LineBoxAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

QString LineBoxAccessible::text(int startOffset, int endOffset) const
{
    const QString text = box()->text();
    // Offsets are clamped into the text and end never falls below start; a negative endOffset
    // means up to the end. For "hello", text(1, -1) gives "ello" and text(4, 2) gives an empty
    // string.
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, text.size());
    const qsizetype end = endOffset < 0 ? text.size() : std::clamp<qsizetype>(endOffset, start, text.size());
    return text.mid(start, end - start);
}

void LineBoxAccessible::unitAt(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    const QString text = box()->text();
    const int count = static_cast<int>(text.size());
    offset = std::clamp(offset, 0, count);
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary:
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    // Lines and paragraphs, and any other boundary type, cover the whole text.
    default:
        // One line, one paragraph: the whole text.
        *start = 0;
        *end = count;
        return;
    }
    // Only a window around the offset is searched. With 2000 characters and offset 1000: from 488,
    // to 1512, local 512, length 1024; offset 100 gives from 0, to 612, local 100. The finder's
    // positions are local and are shifted back by from at the end.
    const int from = std::max(0, offset - Reach);
    const int to = std::min(count, offset + Reach);
    const int local = offset - from;
    const int length = to - from;
    QTextBoundaryFinder finder(finderType, text.mid(from, length));
    // A unit runs from one edge of an item (a word's start or end, a
    // character) to the next, as a line edit reads it: a space after a
    // comma goes with the comma.
    const auto edge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    finder.setPosition(local);
    qsizetype before = local;
    // Steps back from the offset until a boundary that starts or ends an item, passing over
    // boundaries with neither reason; a -1 from the finder becomes 0, which ends the loop.
    while (before > 0 && !(finder.boundaryReasons() & edge)) {
        before = finder.toPreviousBoundary();
        if (before < 0)
            before = 0;
    }
    finder.setPosition(std::max<qsizetype>(before, 0));
    // If no edge follows within the window, the unit runs to the window's end.
    qsizetype after = length;
    while (true) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0 || next >= length)
            break;
        if (finder.boundaryReasons() & edge) {
            after = next;
            break;
        }
    }
    // local >= count - from means the offset is at the text's end, so the range is empty there.
    if (local >= count - from) {
        // At the end: nothing.
        before = after = local;
    }
    *start = from + static_cast<int>(before);
    *end = from + static_cast<int>(after);
}

QString LineBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const
{
    unitAt(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString LineBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const
{
    int start = 0, end = 0;
    unitAt(offset, boundaryType, &start, &end);
    // A unit starting at 0 has nothing before it; otherwise the answer is the unit that holds the
    // character just before this unit's start.
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString LineBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const
{
    int start = 0, end = 0;
    unitAt(offset, boundaryType, &start, &end);
    // A unit reaching the end has nothing after it; otherwise the answer is the unit that begins
    // where this one ends.
    if (end >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return QString();
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int LineBoxAccessible::characterCount() const
{
    return static_cast<int>(box()->text().size());
}

QRect LineBoxAccessible::characterRect(int offset) const
{
    const QRect r = box()->characterRect(offset);
    // An empty rectangle comes back as a null QRect; any other is moved from box coordinates to
    // screen coordinates with its size kept.
    return r.isEmpty() ? QRect() : QRect(box()->mapToGlobal(r.topLeft()), r.size());
}

int LineBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = box()->mapFromGlobal(point);
    // The point arrives in screen coordinates; one outside the box's own rectangle gives -1.
    if (!box()->rect().contains(local))
        return -1;
    return static_cast<int>(box()->cursorPositionAt(local));
}

void LineBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end is shown first and the start last, so the start is the final position brought into
    // view.
    box()->showPosition(endIndex);
    box()->showPosition(startIndex);
}

QString LineBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One font, one colour: the whole text runs alike.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    // An empty string reports no attributes, over a range covering the whole text.
    return QString();
}

void LineBoxAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting replaces [startOffset, endOffset) with nothing; insertText below uses the empty
    // range at offset.
    box()->replace(startOffset, endOffset, QString());
}

void LineBoxAccessible::insertText(int offset, const QString& text)
{
    box()->replace(offset, offset, text);
}

void LineBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    box()->replace(startOffset, endOffset, text);
}
