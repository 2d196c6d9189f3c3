#include "resultlists/ResultListView.h"

#include "resultlists/LongEntryText.h"
#include "resultlists/ResultListModel.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

namespace {

// Qt places widgets in int coordinates. A row further than this from the
// top of the viewport is far off any screen, so its place stops here, where
// adding a row's height or a widget's position cannot overflow.
constexpr std::int64_t FarthestCoordinate = INT_MAX / 4;

int Coordinate(std::int64_t pixels)
{
    return static_cast<int>(std::clamp(pixels, -FarthestCoordinate, FarthestCoordinate));
}

// A row number in 64 bits, clamped to the rows [0, rows - 1].
int ClampRow(std::int64_t row, int rows)
{
    return static_cast<int>(std::clamp<std::int64_t>(row, 0, std::max(rows, 1) - 1));
}

int RowHeightFor(const QWidget& widget)
{
    return widget.fontMetrics().height() + 2;
}

// Entries can run to tens of thousands of characters, and eliding one shapes
// all of them, every time a row is painted (see CutForRow).
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = CutForRow(option->text, option->rect.width());
    }
};

}  // namespace

ResultListView::ResultListView(Engine::ResultList& list, RepaintScheduler& pacer, QWidget* parent)
    : QAbstractItemView(parent), model_(*new ResultListModel(list, pacer, this)), rowHeight_(RowHeightFor(*this))
{
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list, as it leaves every other control.
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new RowDelegate(this));

    connect(&model_, &ResultListModel::marked, this, &ResultListView::ShowMark);
    connect(&model_, &ResultListModel::repaintNow, this, [this] { viewport()->repaint(); });
}

int ResultListView::Rows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int ResultListView::rowsShown() const
{
    return model_.EntriesShown();
}

QString ResultListView::entryText(int row) const
{
    if (row < 0 || row >= rowsShown())
        return {};
    return QStringView(model_.List()->List(static_cast<std::size_t>(row))).toString();
}

QString ResultListView::rowToolTip(int row) const
{
    if (row < 0 || row >= rowsShown())
        return {};
    QString tip = ToolTipText(entryText(row));
    const QString note = rowNote(row);
    if (!note.isEmpty())
        tip += QLatin1Char('\n') + note;
    return tip;
}

QString ResultListView::rowNote(int row) const
{
    if (!rowNote_ || row < 0 || row >= rowsShown())
        return {};
    return rowNote_(model_.List()->List(static_cast<std::size_t>(row)));
}

int ResultListView::FirstRow() const
{
    return verticalScrollBar()->value();
}

int ResultListView::VisibleRows() const
{
    // Rows shown whole; the one cut off at the bottom is reached by scrolling.
    return std::max(1, viewport()->height() / rowHeight_);
}

int ResultListView::PageRows() const
{
    // As QListView's moveCursor: the row a viewport's height further, less the
    // one it starts from, so that the row left stays in sight; one row at
    // least.
    return std::max(1, viewport()->height() / rowHeight_ - 1);
}

int ResultListView::RowAt(int y) const
{
    if (y < 0)
        return -1;
    const std::int64_t row = std::int64_t{FirstRow()} + y / rowHeight_;
    return row < Rows() ? static_cast<int>(row) : -1;
}

QRect ResultListView::RowRect(int row) const
{
    const std::int64_t top = (std::int64_t{row} - FirstRow()) * rowHeight_;
    return QRect(0, Coordinate(top), viewport()->width(), rowHeight_);
}

QRect ResultListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0)
        return {};
    return RowRect(index.row());
}

void ResultListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const std::int64_t row = index.row();
    const std::int64_t first = FirstRow();
    const std::int64_t visible = VisibleRows();
    std::int64_t top = first;
    switch (hint) {
    case EnsureVisible:
        if (row < first)
            top = row;
        else if (row >= first + visible)
            top = row - visible + 1;
        break;
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - visible + 1;
        break;
    case PositionAtCenter:
        top = row - visible / 2;
        break;
    }
    verticalScrollBar()->setValue(ClampRow(top, Rows()));
}

QModelIndex ResultListView::indexAt(const QPoint& point) const
{
    // Beside the rows is no row, as in QListView: a drag that leaves the list
    // sideways keeps the row it left on.
    if (point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const int row = RowAt(point.y());
    return row < 0 ? QModelIndex() : model()->index(row, 0, rootIndex());
}

QModelIndex ResultListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = Rows();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    std::int64_t row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= PageRows();
        break;
    case MovePageDown:
        row += PageRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model()->index(ClampRow(row, rows), 0, rootIndex());
}

int ResultListView::horizontalOffset() const
{
    return 0;
}

int ResultListView::verticalOffset() const
{
    return Coordinate(std::int64_t{FirstRow()} * rowHeight_);
}

bool ResultListView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void ResultListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect rows = rect.normalized();
    const int top = RowAt(std::max(rows.top(), 0));
    if (top < 0) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    const int bottom = RowAt(rows.bottom());
    const QModelIndex first = model()->index(top, 0, rootIndex());
    const QModelIndex last = model()->index(bottom < 0 ? Rows() - 1 : bottom, 0, rootIndex());
    selectionModel()->select(QItemSelection(first, last), command);
}

QRegion ResultListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex())
            continue;
        // Clamped to the rows in view, so a range of millions stays one rectangle.
        const int top = std::max(range.top(), std::max(FirstRow(), 1) - 1);
        const int bottom = ClampRow(std::min<std::int64_t>(range.bottom(), std::int64_t{FirstRow()} + VisibleRows() + 1),
                                    Rows());
        if (top <= bottom)
            region += RowRect(top).united(RowRect(bottom)).intersected(shown);
    }
    return region;
}

void ResultListView::reset()
{
    QAbstractItemView::reset();
    updateGeometries();
    viewport()->update();
}

void ResultListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // At once, not on the next pass of the event loop: a run marks the new
    // rows before it returns to it.
    updateGeometries();
    viewport()->update();
}

void ResultListView::updateGeometries()
{
    const int visible = VisibleRows();
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(1);
    bar->setPageStep(visible);
    bar->setRange(0, std::max(0, Rows() - visible));
    QAbstractItemView::updateGeometries();
}

void ResultListView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ResultListView::keyboardSearch(const QString& search)
{
    const int rows = rowsShown();
    const bool fresh = search.isEmpty() || typed_.isEmpty() || !typedClock_.isValid() ||
                       typedClock_.elapsed() > QApplication::keyboardInputInterval();
    typedClock_.start();
    typed_ = fresh ? search : typed_ + search;
    if (typed_.isEmpty() || rows == 0)
        return;
    // One letter typed again and again steps through the entries it begins.
    const bool cycling = typed_.size() > 1 && typed_.count(typed_.back()) == typed_.size();
    const QString needle = cycling ? typed_.right(1) : typed_;
    const QModelIndex current = currentIndex();
    std::size_t from = 0;
    if (current.isValid() && current.row() < rows)
        from = static_cast<std::size_t>((fresh || cycling) ? (current.row() + 1) % rows : current.row());
    const Engine::ResultList* list = model_.List();
    if (!list)
        return;
    const auto found = FindEntryStartingWith(
        *list, static_cast<std::size_t>(rows), from,
        std::u16string_view(reinterpret_cast<const char16_t*>(needle.utf16()), static_cast<std::size_t>(needle.size())),
        entryOrder_);
    if (found)
        setCurrentIndex(model()->index(static_cast<int>(*found), 0, rootIndex()));
}

void ResultListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The selection shows the active highlight only while the list has the
    // focus, so that the list that keys act on stands out.
    if (hasFocus())
        option.state |= QStyle::State_Active;
    else
        option.state &= ~QStyle::State_Active;
    const QStyle::State base = option.state;
    const QModelIndex current = currentIndex();
    const int rows = Rows();
    const QRect dirty = event->rect();
    try {
        for (int row = std::max(RowAt(dirty.top()), FirstRow()); row >= 0 && row < rows; ++row) {
            option.rect = RowRect(row);
            if (option.rect.top() > dirty.bottom())
                break;
            const QModelIndex index = model()->index(row, 0, rootIndex());
            option.state = base;
            if (selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (index == current && hasFocus())
                option.state |= QStyle::State_HasFocus;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    } catch (const std::bad_alloc&) {
        // The rows left unpainted show at the next paint; the exception must
        // not unwind through Qt's painting.
    }
    if (hasFocus()) {
        // A line of the highlight colour inside the frame, as Fusion marks a
        // focused line edit; drawn on an empty list too, and whatever the
        // focus came by.
        // Filled bands rather than a pen: a pen's line straddles the edge, so
        // at fractional scales half of it fell outside the viewport, and a
        // band of one pixel covers whole device pixels at every scale.
        const QColor line = palette().color(QPalette::Active, QPalette::Highlight);
        const QRectF area(viewport()->rect());  // right() and bottom() are the far edges
        const qreal width = 1;
        painter.fillRect(QRectF(area.left(), area.top(), area.width(), width), line);
        painter.fillRect(QRectF(area.left(), area.bottom() - width, area.width(), width), line);
        painter.fillRect(QRectF(area.left(), area.top(), width, area.height()), line);
        painter.fillRect(QRectF(area.right() - width, area.top(), width, area.height()), line);
    }
}

void ResultListView::focusInEvent(QFocusEvent* event)
{
    QAbstractItemView::focusInEvent(event);
    viewport()->update();
    // The application announces the list itself once this returns; the row
    // follows, so that a screen reader ends on the entry.
    QTimer::singleShot(0, this, &ResultListView::TellFocusedRow);
}

void ResultListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    viewport()->update();
}

void ResultListView::TellFocusedRow()
{
    const QModelIndex current = currentIndex();
    if (!QAccessible::isActive() || !hasFocus() || !current.isValid())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
}

void ResultListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    TellFocusedRow();
}

void ResultListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    // One entry at most is selected: name the one that went and the one that
    // came, or say only that the selection changed.
    if (deselected.size() == 1 && deselected.front().height() == 1) {
        QAccessibleEvent event(this, QAccessible::SelectionRemove);
        event.setChild(deselected.front().top());
        QAccessible::updateAccessibility(&event);
    }
    if (selected.size() == 1 && selected.front().height() == 1) {
        QAccessibleEvent event(this, QAccessible::Selection);
        event.setChild(selected.front().top());
        QAccessible::updateAccessibility(&event);
    } else if (!selected.isEmpty()) {
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
}

void ResultListView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        emit copyRequested();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void ResultListView::contextMenuEvent(QContextMenuEvent* event)
{
    // A click reaches this through the viewport, in its coordinates.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex at = indexAt(event->pos());
        if (at.isValid())
            setCurrentIndex(at);
    }
    QPoint at = event->globalPos();
    // From the keyboard, under the entry it acts on.
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid()) {
        const QRect row = visualRect(currentIndex()).intersected(viewport()->rect());
        if (!row.isEmpty())
            at = viewport()->mapToGlobal(row.bottomLeft());
    }
    emit menuRequested(at);
    event->accept();
}

bool ResultListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        ShowToolTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    return QAbstractItemView::viewportEvent(event);
}

void ResultListView::ShowToolTip(const QHelpEvent& help)
{
    const QModelIndex index = indexAt(help.pos());
    try {
        QString tip;
        if (const QString plain = index.isValid() ? rowToolTip(index.row()) : QString(); !plain.isEmpty())
            tip = Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help.globalPos(), tip, viewport(), visualRect(index));
        return;
    } catch (const std::bad_alloc&) {
        // A long entry or its note did not fit in memory: say so instead.
    }
    try {
        QToolTip::showText(help.globalPos(), tr("Not enough memory to show this entry."), viewport(),
                           visualRect(index));
    } catch (const std::bad_alloc&) {
        QToolTip::hideText();
    }
}

void ResultListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        rowHeight_ = RowHeightFor(*this);
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

void ResultListView::ShowMark(const QModelIndex& index)
{
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
