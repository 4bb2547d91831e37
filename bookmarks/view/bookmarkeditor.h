#pragma once
// The Bookmark Editor: a modeless window on the bookmarks of one category
// at a time. It edits one bookmark's fields, fetches, deletes, moves to
// another category, copies to and pastes from the clipboard, and switches
// categories. Its array is a snapshot of the category; OK writes it back,
// Cancel throws it away, and the store hands it the bookmarks added to that
// category meanwhile.
#include <QByteArray>
#include <QDialog>

#include "bookmarks/model/bookmarkstore.h"
#include "core/bookmarkarray.h"

class CBookmarkTitleModel;
class CItemTypeCombo;
class CPopupCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class Services;

class CBookmarkEditor : public QDialog, public CBookmarkEditorLink {
    Q_OBJECT
public:
    enum { DialogId = 316 };

    // The Edit Bookmarks command: the editor on the default category, or on
    // one the user picks; nothing when one is open already or the user
    // cancels.
    static CBookmarkEditor *open(Services &services, CBookmarkStore &store, QWidget *mainWindow);

    // Opened by open(); registers with the store once shown.
    CBookmarkEditor(Services &services, CBookmarkStore &store, const QByteArray &category, QWidget *parent);
    ~CBookmarkEditor() override;

    QByteArray editedCategory() const override { return m_category; }
    void addBookmarkToEdited(const CBookmark &item) override;
    void editedCategoryRenamed(const QByteArray &newName) override;
    void closeForStoreShutdown() override;

    // The shown category, as saved or as edited since.
    const CBookmarkArray &bookmarks() const { return m_items; }
    bool isCategoryChanged() const { return m_changed; }
    QString statusText() const;

    // Shows another category: what choosing it in the drop-down does.
    void showCategory(const QByteArray &name);

    void accept() override;
    void reject() override;

private:
    void buildControls();
    void refreshTitle();
    void status(const QString &text);
    void emptyFields();
    void fillFields(const CBookmark &item);
    void markEdited();
    QList<int> selectedRows() const;
    bool isSelected(int row) const;
    void selectOnly(int row);
    void addToSelection(int row);
    CBookmark *bookmarkAt(int row);

    // The edited fields go into the current bookmark. False when a field
    // failed its check: the user was told, that field has the focus and the
    // bookmark is as it was.
    bool commitEdit();
    void selectionChanged();
    void showSelection();
    void fetch();
    void deleteSelected();
    void moveSelected();
    void copySelected();
    void paste();
    // Appends the bookmarks and lists them, selected beside what was.
    void listPasted(const QList<CBookmark> &found);
    bool categoriesAboutToShow();
    void categoryChosen(int index);
    // Removes the rows' entries and their bookmarks from the array; returns
    // the bookmarks' former array indices.
    QList<int> removeRows(const QList<int> &rows);
    void finish(int result);

    Services &m_services;
    CBookmarkStore *m_store;
    QByteArray m_category;
    CBookmarkArray m_items;
    CBookmarkTitleModel *m_model;
    // The array index of the bookmark the fields show, or -1. Kept by
    // index, not by row: entries added above it move its row.
    int m_currentIndex = -1;
    bool m_fieldsEdited = false;
    bool m_changed = false;
    // Selection changes made by the editor itself show nothing.
    int m_quiet = 0;

    CPopupCombo *m_categories = nullptr;
    QLineEdit *m_title = nullptr, *m_host = nullptr, *m_port = nullptr, *m_selector = nullptr;
    CItemTypeCombo *m_type = nullptr;
    QCheckBox *m_plus = nullptr, *m_ask = nullptr;
    QListView *m_list = nullptr;
    QPushButton *m_fetch = nullptr;
    QLabel *m_status = nullptr;
};
