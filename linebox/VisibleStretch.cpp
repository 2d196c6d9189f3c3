#include "linebox/VisibleStretch.h"

#include "linebox/TextSteps.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace {

// Characters shaped beyond each end of what is in sight: enough context for
// shaping and for a cut through a cluster to fall outside the box.
constexpr qsizetype Margin = 64;
// However narrow its characters, a stretch stops growing here (each step
// shapes four times as much). Only text of this many zero-width characters
// in a row shows less than the box: what follows them is not drawn.
constexpr qsizetype LongestStretch = 1024;
// Zero-width characters shaped in a row: marks on one base (Unicode's
// stream-safe text format allows 30 non-starters in a row) and invisible
// format characters. Shaping a run of them costs the square of its length,
// so the copy that is shaped holds a word joiner for each one after the
// 30th (shaped in linear time): they are not drawn, and every position
// keeps its place.
constexpr int LongestZeroWidthRun = 30;
// Places of positions outside the stretch laid out, beyond either edge.
constexpr qreal FarAway = 1 << 24;

// Moves `position` off the second half of a surrogate pair.
qsizetype NotInsidePair(const QString& text, qsizetype position)
{
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
        text.at(position - 1).isHighSurrogate())
        return position - 1;
    return position;
}

bool IsZeroWidth(char32_t c)
{
    switch (c) {
    case 0x200b:  // zero-width space
    case 0x200c:  // zero-width non-joiner
    case 0x200d:  // zero-width joiner
    case 0x2060:  // word joiner
    case 0xfeff:  // zero-width no-break space
        return true;
    default:
        return QChar::isMark(c);
    }
}

// `text` with each zero-width character beyond the `LongestZeroWidthRun`th
// in a row replaced by a word joiner, so that shaping costs the same for any
// run of them.
QString WithZeroWidthRunsBounded(QString text)
{
    int inRow = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        char32_t c = text.at(k).unicode();
        const bool pair = QChar::isHighSurrogate(c) && k + 1 < text.size() && text.at(k + 1).isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text.at(k), text.at(k + 1));
        inRow = IsZeroWidth(c) ? inRow + 1 : 0;
        if (inRow > LongestZeroWidthRun) {
            text[k] = QChar(0x2060);
            if (pair)
                text[k + 1] = QChar(0x2060);
        }
        if (pair)
            ++k;
    }
    return text;
}

}  // namespace

// A laid-out slice [start, end) of the text, with the preedit text inside it
// when the preedit's position is.
struct VisibleStretch::Stretch {
    qsizetype start = 0, end = 0;
    qsizetype preeditAt = -1;
    int preeditLength = 0;
    QTextLayout layout;
    QTextLine line;

    int Local(qsizetype position) const
    {
        const qsizetype p = std::clamp(position, start, end);
        return static_cast<int>(p - start + (preeditLength > 0 && p > preeditAt ? preeditLength : 0));
    }

    qsizetype Global(int local) const
    {
        qsizetype p = start + local;
        if (preeditLength > 0 && p > preeditAt)
            p = std::max(preeditAt, p - preeditLength);
        return std::clamp(p, start, end);
    }

    qreal X(qsizetype position) const { return line.cursorToX(Local(position)); }
};

VisibleStretch::VisibleStretch(const QString& text) : text_(text) {}

VisibleStretch::~VisibleStretch() = default;

void VisibleStretch::SetFont(const QFont& font)
{
    font_ = font;
    shaped_.reset();
}

void VisibleStretch::SetDirection(Qt::LayoutDirection direction)
{
    if (direction == direction_)
        return;
    direction_ = direction;
    shift_ = 0;
    shaped_.reset();
}

void VisibleStretch::SetWidth(qreal width)
{
    width_ = width;
    shaped_.reset();
}

void VisibleStretch::SetPreedit(qsizetype position, const QString& text, const QList<QTextLayout::FormatRange>& formats)
{
    preeditAt_ = position;
    preedit_ = text;
    preeditFormats_ = formats;
    shaped_.reset();
}

void VisibleStretch::TextChanged(qsizetype position, qsizetype removed, qsizetype inserted)
{
    const qsizetype firstBefore = first_;
    if (position < first_)
        first_ = position + removed <= first_ ? first_ + inserted - removed : position;
    first_ = std::clamp<qsizetype>(first_, 0, text_.size());
    if (first_ != firstBefore)
        shift_ = 0;
    shaped_.reset();
}

void VisibleStretch::Rewind()
{
    first_ = 0;
    shift_ = 0;
    shaped_.reset();
}

std::unique_ptr<VisibleStretch::Stretch> VisibleStretch::ShapeAround(qsizetype start, qsizetype end) const
{
    auto stretch = std::make_unique<Stretch>();
    stretch->start = NotInsidePair(text_, std::clamp<qsizetype>(start, 0, text_.size()));
    stretch->end = NotInsidePair(text_, std::clamp<qsizetype>(end, stretch->start, text_.size()));
    QTextLayout& layout = stretch->layout;
    layout.setText(WithZeroWidthRunsBounded(text_.mid(stretch->start, stretch->end - stretch->start)));
    layout.setFont(font_);
    QTextOption option;
    option.setTextDirection(direction_);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    if (!preedit_.isEmpty() && preeditAt_ >= stretch->start && preeditAt_ <= stretch->end) {
        stretch->preeditAt = preeditAt_;
        stretch->preeditLength = static_cast<int>(preedit_.size());
        const int at = static_cast<int>(preeditAt_ - stretch->start);
        layout.setPreeditArea(at, preedit_);
        QList<QTextLayout::FormatRange> formats = preeditFormats_;
        for (QTextLayout::FormatRange& range : formats)
            range.start += at;
        layout.setFormats(formats);
    }
    layout.setCacheEnabled(true);
    layout.beginLayout();
    stretch->line = layout.createLine();
    layout.endLayout();
    return stretch;
}

VisibleStretch::Stretch& VisibleStretch::Shaped()
{
    if (shaped_)
        return *shaped_;
    const qreal sign = direction_ == Qt::RightToLeft ? -1 : 1;
    // At least a pixel a character fills the box; where the characters are
    // narrower still, the stretch grows until they fill it.
    qsizetype ahead = static_cast<qsizetype>(width_) + Margin;
    for (;;) {
        shaped_ = ShapeAround(first_ - Margin, first_ + ahead);
        const Stretch& s = *shaped_;
        if (s.end == text_.size() || ahead >= LongestStretch || sign * (s.X(s.end) - s.X(first_)) > width_)
            return *shaped_;
        ahead = std::min(4 * ahead, LongestStretch);
    }
}

qreal VisibleStretch::LeadingX(const Stretch& s) const
{
    const qreal sign = direction_ == Qt::RightToLeft ? -1 : 1;
    return s.X(first_) + sign * shift_;
}

qreal VisibleStretch::XOf(qsizetype position)
{
    const Stretch& s = Shaped();
    const qreal sign = direction_ == Qt::RightToLeft ? -1 : 1;
    if (position < s.start)
        return -sign * FarAway;
    if (position > s.end)
        return sign * FarAway;
    return s.X(position) - LeadingX(s);
}

qreal VisibleStretch::XOf(qsizetype position, int inPreedit)
{
    const Stretch& s = Shaped();
    if (inPreedit <= 0 || s.preeditAt != position || position < s.start || position > s.end)
        return XOf(position);
    return s.line.cursorToX(s.Local(position) + std::min(inPreedit, s.preeditLength)) - s.X(first_);
}

qsizetype VisibleStretch::PositionAt(qreal x)
{
    const Stretch& s = Shaped();
    return s.Global(s.line.xToCursor(x + LeadingX(s), QTextLine::CursorBetweenCharacters));
}

qreal VisibleStretch::Ascent()
{
    return Shaped().line.ascent();
}

void VisibleStretch::KeepInSight(qsizetype position, qreal cursorWidth)
{
    const qreal sign = direction_ == Qt::RightToLeft ? -1 : 1;
    const qreal room = std::max<qreal>(width_ - cursorWidth, 1);
    position = std::clamp<qsizetype>(position, 0, text_.size());
    const qsizetype firstBefore = first_;
    if (position < first_) {
        first_ = position;
        shaped_.reset();
    }
    // `target` must end up no further than `room` from the leading edge:
    // find the first position it is in reach of, shaping only behind it.
    const auto reachBack = [&](qsizetype target) {
        qsizetype back = static_cast<qsizetype>(width_) + Margin;
        for (;;) {
            std::unique_ptr<Stretch> s = ShapeAround(target - back, target + Margin);
            const qreal end = s->X(target);
            qsizetype first = s->Global(s->line.xToCursor(end - sign * room, QTextLine::CursorBetweenCharacters));
            while (first < target && sign * (end - s->X(first)) > room) {
                const qsizetype next = s->Global(s->layout.nextCursorPosition(s->Local(first)));
                if (next <= first)
                    break;
                first = next;
            }
            if (first > s->start + Margin || s->start == 0 || back >= LongestStretch) {
                // In text of both directions the place found may come after
                // the target; the shift below then shows the target.
                first_ = std::min(first, target);
                shaped_.reset();
                return;
            }
            back = std::min(4 * back, LongestStretch);
        }
    };
    {
        const Stretch& s = Shaped();
        const qreal distance = position <= s.end ? sign * (s.X(position) - s.X(first_)) : FarAway;
        if (distance > room)
            reachBack(position);
    }
    // Text ending short of the trailing edge, with text hidden before it:
    // scroll back until the end reaches the edge.
    if (first_ > 0) {
        const Stretch& s = Shaped();
        if (s.end == text_.size() && sign * (s.X(s.end) - s.X(first_)) < room)
            reachBack(text_.size());
    }
    // In text of both directions a position after the first in sight may be
    // drawn before it (inside a run of the other direction), or further
    // than the stretch's order says: shift the view along the line, as
    // little as needed, to show it.
    if (first_ != firstBefore)
        shift_ = 0;
    if (const Stretch& s = Shaped(); position < s.start || position > s.end) {
        first_ = position;
        shift_ = 0;
        shaped_.reset();
    }
    const Stretch& s = Shaped();
    const qreal along = sign * (s.X(position) - s.X(first_));
    if (along < shift_)
        shift_ = along;
    else if (along > shift_ + room)
        shift_ = along - room;
}

qsizetype VisibleStretch::Next(qsizetype position, Step step) const
{
    return step == Step::Word ? TextSteps::NextWord(text_, position) : TextSteps::NextCharacter(text_, position);
}

qsizetype VisibleStretch::Previous(qsizetype position, Step step) const
{
    return step == Step::Word ? TextSteps::PreviousWord(text_, position)
                              : TextSteps::PreviousCharacter(text_, position);
}

void VisibleStretch::Draw(QPainter& painter, QPointF leadingEdge, const QRectF& clip, const Marks& marks)
{
    const Stretch& s = Shaped();
    const QPointF origin(leadingEdge.x() - LeadingX(s), leadingEdge.y());
    QList<QTextLayout::FormatRange> selections;
    const qsizetype from = std::max(marks.selectionStart, s.start);
    const qsizetype to = std::min(marks.selectionEnd, s.end);
    if (from < to)
        selections.append({s.Local(from), s.Local(to) - s.Local(from), marks.selection});
    s.layout.draw(&painter, origin, selections, clip);
    if (marks.cursor >= s.start && marks.cursor <= s.end)
        s.layout.drawCursor(&painter, origin, s.Local(marks.cursor) + marks.preeditCursor, marks.cursorWidth);
}
