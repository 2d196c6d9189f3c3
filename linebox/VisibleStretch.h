#pragma once

// The stretch of a one-line box's text that is in sight, shaped. However long
// the text, only the characters from the first one in sight to the right
// edge, plus a margin on either side, are laid out; scrolling and moving the
// cursor shape only the stretch around the new place.
//
// Places on the line are measured from the leading edge of the box's text
// area (its left edge for left-to-right text, its right edge for
// right-to-left text) in pixels, growing to the right.

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

class VisibleStretch {
public:
    // Reads `text` (which outlives this) whenever it lays out.
    explicit VisibleStretch(const QString& text);
    ~VisibleStretch();
    VisibleStretch(const VisibleStretch&) = delete;
    VisibleStretch& operator=(const VisibleStretch&) = delete;

    // Each of these lays the stretch out again when next needed.
    void SetFont(const QFont& font);
    void SetDirection(Qt::LayoutDirection direction);
    void SetWidth(qreal width);
    // Text being composed by an input method, shown at `position` with the
    // input method's formats (relative to the composed text); empty: none.
    void SetPreedit(qsizetype position, const QString& text, const QList<QTextLayout::FormatRange>& formats);
    bool HasPreedit() const { return !preedit_.isEmpty(); }
    const QString& Preedit() const { return preedit_; }
    qsizetype PreeditPosition() const { return preeditAt_; }

    // The text changed from `position` on (`removed` characters went,
    // `inserted` came): the first character in sight keeps its place in the
    // text where it can.
    void TextChanged(qsizetype position, qsizetype removed, qsizetype inserted);
    // Shows the text from its start.
    void Rewind();

    // Scrolls as little as possible so that `position` and a cursor of
    // `cursorWidth` pixels after it are in sight, in text of either or both
    // directions; when the text after the first character in sight no
    // longer fills the box, it scrolls back so that it does.
    void KeepInSight(qsizetype position, qreal cursorWidth);

    qsizetype FirstInSight() const { return first_; }
    // The place of `position` on the line; positions far outside the stretch
    // laid out get a place beyond the box's edge on their side.
    qreal XOf(qsizetype position);
    // The place of the cursor `inPreedit` characters into the preedit text
    // shown at `position`; XOf(position) when there is none there.
    qreal XOf(qsizetype position, int inPreedit);
    // The cursor position nearest to the place `x`.
    qsizetype PositionAt(qreal x);
    // The position the cursor goes to from `position` one character (or
    // word) forward or back (TextSteps): nothing is shaped, and the cost does
    // not grow with the text's length.
    enum class Step { Character, Word };
    qsizetype Next(qsizetype position, Step step) const;
    qsizetype Previous(qsizetype position, Step step) const;

    // What to draw besides the text.
    struct Marks {
        qsizetype selectionStart = 0, selectionEnd = 0;
        QTextCharFormat selection;
        qsizetype cursor = -1;  // -1: none
        int cursorWidth = 1;
        int preeditCursor = 0;  // the cursor's place inside the preedit text
    };
    // Draws the stretch with its leading edge at `leadingEdge` (in the
    // painter's coordinates) and its first line's top at `top`, inside `clip`.
    void Draw(QPainter& painter, QPointF leadingEdge, const QRectF& clip, const Marks& marks);
    // The ascent of the laid-out line, for lining up baselines.
    qreal Ascent();

private:
    struct Stretch;
    Stretch& Shaped();
    std::unique_ptr<Stretch> ShapeAround(qsizetype start, qsizetype end) const;
    // Where the leading edge falls in the laid-out line of `s`.
    qreal LeadingX(const Stretch& s) const;

    const QString& text_;
    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    qreal width_ = 0;
    qsizetype first_ = 0;
    // How far the leading edge lies past the first character in sight, in
    // pixels along the text's direction: 0 but in text of both directions.
    qreal shift_ = 0;
    qsizetype preeditAt_ = 0;
    QString preedit_;
    QList<QTextLayout::FormatRange> preeditFormats_;
    std::unique_ptr<Stretch> shaped_;
};
