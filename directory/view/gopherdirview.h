#pragma once
// The view of a directory window: one row per item, with its type icon and
// title, growing at the end as the menu arrives. The selection is the
// document's current line; double click, Enter and Fetch Item open it; the
// directory font drives the rows; printing lists the titles.
//
// The rows are a list view that keeps nothing per row, over a model that
// keeps nothing per row either, and a delegate that paints only the rows in
// sight, so a menu of a million lines costs little more than its bytes.
#include <QWidget>

#include "core/document.h"
#include "printing/view/printmanager.h"

class CBookmark;
class CDirListDelegate;
class CDirListModel;
class CGopherDir;
class FontSlots;
class ItemIcons;
class QItemSelection;
class QListView;
class QModelIndex;
class QPrinter;
class Services;
class SharedPrinter;

// The shared services a directory view works with; the window template
// that builds the views holds them.
struct DirViewContext {
    Services *services = nullptr;
    FontSlots *fonts = nullptr;
    ItemIcons *icons = nullptr;
    // The program's printer; null gives each view a printer of its own.
    SharedPrinter *printer = nullptr;
};

class CGopherDirView : public QWidget, public DocumentObserver, public CPrintManager {
    Q_OBJECT
public:
    // Services, fonts and icons must be set.
    CGopherDirView(CGopherDir *doc, const DirViewContext &context, QWidget *parent = nullptr);
    ~CGopherDirView() override;

    // --- DocumentObserver ---------------------------------------------------
    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;
    void documentClosing(CDocument *doc) override;

    // --- Printing ---------------------------------------------------------------
    QString GetPrintTitle() const override;
    int GetPrintLineCount() const override;
    QString GetPrintLine(int line) const override;
    QFont GetPrintFont() const override;
    bool IsPrintContentComplete() const override;

    // --- Commands: Fetch Item, then printing ------------------------------------
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

    // Opens the view's current item (Enter, Fetch Item).
    void openCurrentLine();

    // --- State, for the frame and for tests -------------------------------------
    QListView *list() const { return m_list; }
    int rowCount() const;
    // -1 when no row is selected.
    int selectedRow() const;
    int rowHeight() const;
    // View height over row height: how far Page Up and Page Down move.
    int rowsPerPage() const;
    // The document reported the end of the menu.
    bool isComplete() const { return m_complete; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFont();
    void addNewRows();
    // Makes row the selected one and runs the selection step even when it
    // already was.
    void selectRow(int row);
    // After any change of selection: the document's current line follows.
    void selectionStep();
    void onCurrentRowChanged(const QModelIndex &current);
    void onSelectionChanged(const QItemSelection &deselected);
    void onDoubleClick();
    bool handleKey(int key);
    void open(CBookmark request);
    CBookmark currentItem() const;
    void status(const QString &text);

    CGopherDir *m_doc;
    FontSlots &m_fonts;
    CDirListModel *m_model;
    CDirListDelegate *m_delegate;
    QListView *m_list;
    // The document's index of the current item; -1: the directory's own item.
    qsizetype m_currentItem = -1;
    bool m_complete = false;
    // Set while a find selects its line: the document already moved its
    // current line, past the line found.
    bool m_selectingForDocument = false;
};
