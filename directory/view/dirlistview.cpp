/*
 * Lays out, scrolls, selects and paints a directory list by arithmetic on one shared row height,
 * so no position is stored per row. geometry() gathers the row count, the delegate's sizes and the
 * viewport's size afresh on each call, and hit tests, cursor moves, selection and painting work
 * from that. The vertical scroll bar counts rows while the horizontal one counts pixels, so rows
 * are converted where Qt expects pixels. Many overrides call QAbstractItemView directly, passing
 * over QListView's own versions and the item layout behind them.
 */
#include "directory/view/dirlistview.h"

#include <QAccessible>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include "directory/view/dirlistdelegate.h"

// Counts whole rows: a 100 pixel viewport with 16 pixel rows gives 6, and the 4 pixels left show
// part of a seventh. The minimum of 1 lets paging move even in a viewport shorter than a row.
int DirListGeometry::pageRows() const { return qMax(1, viewportHeight / rowHeight); }

int DirListGeometry::maxTopRow() const { return qMax(0, rows - pageRows()); }

int DirListGeometry::rowWidth() const { return qMax(viewportWidth, extent); }

int DirListGeometry::rowAt(int top, int y) const
{
    // Division rounds toward zero, so without this test y = -5 would land on the top row.
    if (y < 0)
        return -1;
    const qint64 row = qint64(top) + y / rowHeight;
    return row < rows ? int(row) : -1;
}

int DirListGeometry::topRowFor(int top, int row, QAbstractItemView::ScrollHint hint) const
{
    const int page = pageRows();
    int wanted = top;
    // With top 10 and a page of 6, rows 10 to 15 are in full view: EnsureVisible for row 16 gives
    // 16 - 6 + 1 = 11, and PositionAtCenter for row 20 gives 20 - 5 / 2 = 18. The final bound
    // stops the list from scrolling past its last page.
    switch (hint) {
    case QAbstractItemView::EnsureVisible:
        if (row < top)
            wanted = row;
        else if (row >= top + page)
            wanted = row - page + 1;
        break;
    case QAbstractItemView::PositionAtTop: wanted = row; break;
    case QAbstractItemView::PositionAtBottom: wanted = row - page + 1; break;
    case QAbstractItemView::PositionAtCenter: wanted = row - (page - 1) / 2; break;
    }
    return qBound(0, wanted, maxTopRow());
}

// Sizes come from rows, while paintEvent draws with itemDelegate(). The constructor does not
// install rows as the item delegate, so the two agree only when the same object is also set on the
// view.
CDirListView::CDirListView(const CDirListDelegate &rows, QWidget *parent) : QListView(parent), m_rows(rows) {}

int CDirListView::rowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int CDirListView::topRow() const { return verticalScrollBar()->value(); }

DirListGeometry CDirListView::geometry() const
{
    DirListGeometry g;
    g.rows = rowCount();
    // Row lookups and page sizes divide by this, so it must not be 0.
    g.rowHeight = qMax(1, m_rows.rowHeight());
    g.extent = m_rows.extent();
    g.viewportWidth = viewport()->width();
    g.viewportHeight = viewport()->height();
    return g;
}

QRect CDirListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn()
        || index.row() >= rowCount())
        return {};
    const DirListGeometry g = geometry();
    const qint64 y = qint64(index.row() - topRow()) * g.rowHeight;
    // Far out of sight: a rectangle that stays out of sight without
    // overflowing.
    const int clampedY = int(qBound<qint64>(-(qint64(1) << 30), y, qint64(1) << 30));
    return QRect(-horizontalOffset(), clampedY, g.rowWidth(), g.rowHeight);
}

void CDirListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= rowCount())
        return;
    const int top = geometry().topRowFor(topRow(), index.row(), hint);
    // A new bar value scrolls the contents; when the row needs no scrolling, its own rectangle is
    // repainted instead.
    if (top != topRow())
        verticalScrollBar()->setValue(top);
    else
        viewport()->update(visualRect(index));
}

QModelIndex CDirListView::indexAt(const QPoint &point) const
{
    const DirListGeometry g = geometry();
    // Rows start at -horizontalOffset(): 500 pixel rows scrolled by 100 cover x from -100 to 399.
    if (point.x() < -horizontalOffset() || point.x() >= g.rowWidth() - horizontalOffset())
        return {};
    const int row = g.rowAt(topRow(), point.y());
    return row < 0 ? QModelIndex() : model()->index(row, modelColumn(), rootIndex());
}

void CDirListView::doItemsLayout()
{
    // Nothing to lay out: the scroll bars follow the count and the sizes.
    QAbstractItemView::doItemsLayout();
}

void CDirListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    const int top = topRow();
    // The extra 1 covers the row cut off at the bottom edge. With top 0 and a page of 6, rows
    // added from 7 on are out of sight and need no repaint here, only the longer scroll range set
    // above.
    if (start < top + geometry().pageRows() + 1 && end >= top)
        viewport()->update();
}

void CDirListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The rows are still in the model at this point, so the layout is left for later, when the
    // count no longer includes them.
    scheduleDelayedItemsLayout();
}

void CDirListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void CDirListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        // No row is hidden, so the row number serves as the child number.
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
#endif
    QAbstractItemView::currentChanged(current, previous);
}

void CDirListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        const auto tell = [this](const QItemSelection &rows, QAccessible::Event kind) {
            if (rows.isEmpty() || !rows.first().isValid())
                return;
            QAccessibleEvent event(this, kind);
            // Reports one row per change, the top of the first range, even when more rows changed.
            event.setChild(rows.first().top());
            QAccessible::updateAccessibility(&event);
        };
        tell(selected, QAccessible::SelectionAdd);
        tell(deselected, QAccessible::SelectionRemove);
    }
#endif
    QAbstractItemView::selectionChanged(selected, deselected);
}

QModelIndex CDirListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, modelColumn(), rootIndex());
    const int page = geometry().pageRows();
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious: row -= 1; break;
    case MoveDown:
    case MoveNext: row += 1; break;
    case MovePageUp: row -= page; break;
    case MovePageDown: row += page; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    case MoveLeft:
    case MoveRight: break;
    }
    // With 50 rows and a page of 6, page down from row 47 asks for 53 and stops at 49. Left and
    // right keep the current row.
    return model()->index(qBound(0, row, rows - 1), modelColumn(), rootIndex());
}

int CDirListView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int CDirListView::verticalOffset() const { return topRow() * qMax(1, m_rows.rowHeight()); }

// The model gives '+' items no row, so the view has nothing to hide.
bool CDirListView::isIndexHidden(const QModelIndex &) const { return false; }

void CDirListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const DirListGeometry g = geometry();
    const QRect normal = rect.normalized();
    QItemSelection selection;
    if (g.rows > 0 && normal.left() < g.rowWidth() - horizontalOffset() && normal.bottom() >= 0) {
        const int first = g.rowAt(topRow(), qMax(0, normal.top()));
        if (first >= 0) {
            // A mouse press selects the one row under it.
            int last = first;
            if (normal.height() > 1) {
                last = g.rowAt(topRow(), normal.bottom());
                // The rectangle ends below the last row: with 3 rows of 16 pixels in view, a drag
                // from y = 20 to 200 selects rows 1 and 2.
                if (last < 0)
                    last = g.rows - 1;
            }
            if (selectionMode() == SingleSelection)
                last = first;
            selection.select(model()->index(first, modelColumn(), rootIndex()),
                             model()->index(last, modelColumn(), rootIndex()));
        }
    }
    // Runs even when the rectangle touched no row, so a command that clears still clears on a
    // click in blank space.
    selectionModel()->select(selection, command);
}

QRegion CDirListView::visualRegionForSelection(const QItemSelection &selection) const
{
    const DirListGeometry g = geometry();
    const int top = topRow();
    // One past the full rows, to take in the row partly shown at the bottom. Cutting each range to
    // what is in view also keeps the pixel sums small for a long selection.
    const int bottom = top + g.pageRows();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const int first = qMax(range.top(), top);
        const int last = qMin(range.bottom(), bottom);
        if (first > last)
            continue;
        region += QRect(-horizontalOffset(), (first - top) * g.rowHeight, g.rowWidth(),
                        (last - first + 1) * g.rowHeight);
    }
    return region;
}

void CDirListView::paintEvent(QPaintEvent *event)
{
    // Taken once for the whole pass: painting a row can widen the delegate's extent, and the rows
    // drawn together need one width. The wider one counts from the next call to geometry().
    const DirListGeometry g = geometry();
    if (g.rows == 0 || !model())
        return;
    const int top = topRow();
    const int first = g.rowAt(top, qMax(0, event->rect().top()));
    if (first < 0)
        return;
    const int last = qMin(g.rows - 1, top + event->rect().bottom() / g.rowHeight);

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel *selections = selectionModel();
    QAbstractItemDelegate *delegate = itemDelegate();
    QPainter painter(viewport());
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = QRect(-horizontalOffset(), (row - top) * g.rowHeight, g.rowWidth(), g.rowHeight);
        // Starts afresh for each row; otherwise one selected row would make the rows after it look
        // selected too.
        option.state = state;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        // Keeps the active colours when the window is inactive; a disabled list keeps its disabled
        // ones.
        if (enabled)
            option.palette.setCurrentColorGroup(QPalette::Normal);
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        delegate->paint(&painter, option, index);
    }
}

void CDirListView::resizeEvent(QResizeEvent *event) { QAbstractItemView::resizeEvent(event); }

void CDirListView::updateGeometries()
{
    const DirListGeometry g = geometry();
    QScrollBar *vertical = verticalScrollBar();
    vertical->setSingleStep(1);
    vertical->setPageStep(g.pageRows());
    // In rows: 50 rows at 6 to a page give 0 to 44. The horizontal range below is in pixels: an
    // extent of 900 in a 600 pixel viewport gives 0 to 300.
    vertical->setRange(0, g.maxTopRow());
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setSingleStep(qMax(1, g.rowHeight));
    horizontal->setPageStep(qMax(1, g.viewportWidth));
    horizontal->setRange(0, qMax(0, g.extent - g.viewportWidth));
    QAbstractItemView::updateGeometries();
}

// dy is the change in the bar's value, so moving from row 10 to 11 arrives as -1 and is passed on
// as -16 with 16 pixel rows. dx is in pixels already.
void CDirListView::scrollContentsBy(int dx, int dy)
{
    // The vertical bar counts rows.
    QAbstractItemView::scrollContentsBy(dx, dy * qMax(1, m_rows.rowHeight()));
}

QSize CDirListView::viewportSizeHint() const { return QAbstractItemView::viewportSizeHint(); }
