#pragma once
// The list of a directory window. Every row has the height the delegate
// gives and the width of the widest title painted, so where a row is
// follows from its number: the view keeps nothing per row, and rows added
// at the end cost no layout. QListView would keep a position for each of
// a million rows and lay them all out again as more arrive.
//
// It stays a QListView to the rest of the program (keys, mouse, selection,
// type-ahead search, accessibility); only the geometry is its own. The
// vertical scroll bar counts rows, as QListView's does, and the rows span
// the width of the viewport or of the widest title, whichever is more.
#include <QListView>

class CDirListDelegate;

// Where rows are, for a given top row, scroll position and sizes; plain
// arithmetic, so that tests can check it directly.
struct DirListGeometry {
    int rows = 0;
    int rowHeight = 1;
    int extent = 0;           // the widest title's row width
    int viewportWidth = 0;
    int viewportHeight = 0;

    // Rows wholly in sight, at least one: a page.
    int pageRows() const;
    // The last top row that still fills the viewport.
    int maxTopRow() const;
    int rowWidth() const;
    // The row at y pixels below the viewport's top, for top row top; -1
    // when there is none.
    int rowAt(int top, int y) const;
    // The top row that shows row as asked.
    int topRowFor(int top, int row, QAbstractItemView::ScrollHint hint) const;
};

class CDirListView : public QListView {
    Q_OBJECT
public:
    explicit CDirListView(const CDirListDelegate &rows, QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QSize viewportSizeHint() const override;

private:
    DirListGeometry geometry() const;
    int rowCount() const;
    int topRow() const;

    const CDirListDelegate &m_rows;
};
