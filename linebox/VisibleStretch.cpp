#include "linebox/VisibleStretch.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace {

// Characters shaped beyond each end of what is in sight: enough context for
// shaping and for a cut through a cluster to fall outside the box.
constexpr qsizetype Margin = 64;
// However narrow its characters, a stretch stops growing here; only text of
// this many zero-width characters in a row would show less than the box.
constexpr qsizetype LongestStretch = qsizetype(1) << 16;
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
    if (position < first_)
        first_ = position + removed <= first_ ? first_ + inserted - removed : position;
    first_ = std::clamp<qsizetype>(first_, 0, text_.size());
    shaped_.reset();
}

void VisibleStretch::Rewind()
{
    first_ = 0;
    shaped_.reset();
}

std::unique_ptr<VisibleStretch::Stretch> VisibleStretch::ShapeAround(qsizetype start, qsizetype end) const
{
    auto stretch = std::make_unique<Stretch>();
    stretch->start = NotInsidePair(text_, std::clamp<qsizetype>(start, 0, text_.size()));
    stretch->end = NotInsidePair(text_, std::clamp<qsizetype>(end, stretch->start, text_.size()));
    QTextLayout& layout = stretch->layout;
    layout.setText(text_.mid(stretch->start, stretch->end - stretch->start));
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
        ahead *= 2;
    }
}

qreal VisibleStretch::XOf(qsizetype position)
{
    const Stretch& s = Shaped();
    const qreal sign = direction_ == Qt::RightToLeft ? -1 : 1;
    if (position < s.start)
        return -sign * FarAway;
    if (position > s.end)
        return sign * FarAway;
    return s.X(position) - s.X(first_);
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
    return s.Global(s.line.xToCursor(x + s.X(first_), QTextLine::CursorBetweenCharacters));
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
                first_ = first;
                shaped_.reset();
                return;
            }
            back *= 2;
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
    // Where directions mix, places do not grow with positions: a position
    // past the first in sight may lie before the leading edge. Then the
    // first in sight becomes the position drawn half a box before it.
    const auto inSight = [&] {
        const Stretch& s = Shaped();
        const qreal distance =
            position >= s.start && position <= s.end ? sign * (s.X(position) - s.X(first_)) : FarAway;
        return distance >= 0 && distance <= room;
    };
    const qsizetype reach = static_cast<qsizetype>(width_) + Margin;
    for (const qreal part : {0.5, 0.25, 0.75, 0.0}) {
        if (inSight())
            return;
        const std::unique_ptr<Stretch> around = ShapeAround(position - reach, position + reach);
        const qreal x = around->X(position) - sign * room * part;
        first_ = part == 0.0 ? position : around->Global(around->line.xToCursor(x, QTextLine::CursorBetweenCharacters));
        shaped_.reset();
    }
}

qsizetype VisibleStretch::Boundary(qsizetype position, Step step, int direction)
{
    const QTextLayout::CursorMode mode = step == Step::Word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    qsizetype reach = 256;
    for (;;) {
        const qsizetype start = NotInsidePair(text_, std::max<qsizetype>(0, position - reach));
        const qsizetype end = NotInsidePair(text_, std::min<qsizetype>(text_.size(), position + reach));
        QTextLayout layout(text_.mid(start, end - start), font_);
        // Word edges depend on the direction runs, as in a line edit.
        QTextOption option;
        option.setTextDirection(direction_);
        layout.setTextOption(option);
        const int local = static_cast<int>(position - start);
        const int found = direction > 0 ? layout.nextCursorPosition(local, mode) : layout.previousCursorPosition(local, mode);
        const qsizetype result = start + found;
        // A boundary found at the cut may be the cut's: look further.
        const bool atCut = direction > 0 ? (result == end && end < text_.size()) : (result == start && start > 0);
        if (!atCut || reach >= text_.size())
            return result;
        reach *= 4;
    }
}

qsizetype VisibleStretch::Next(qsizetype position, Step step)
{
    return Boundary(position, step, 1);
}

qsizetype VisibleStretch::Previous(qsizetype position, Step step)
{
    return Boundary(position, step, -1);
}

void VisibleStretch::Draw(QPainter& painter, QPointF leadingEdge, const QRectF& clip, const Marks& marks)
{
    const Stretch& s = Shaped();
    const QPointF origin(leadingEdge.x() - s.X(first_), leadingEdge.y());
    QList<QTextLayout::FormatRange> selections;
    const qsizetype from = std::max(marks.selectionStart, s.start);
    const qsizetype to = std::min(marks.selectionEnd, s.end);
    if (from < to)
        selections.append({s.Local(from), s.Local(to) - s.Local(from), marks.selection});
    s.layout.draw(&painter, origin, selections, clip);
    if (marks.cursor >= s.start && marks.cursor <= s.end)
        s.layout.drawCursor(&painter, origin, s.Local(marks.cursor) + marks.preeditCursor, marks.cursorWidth);
}
