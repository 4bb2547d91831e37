#pragma once
// Fetch a Stored Bookmark: the categories, the titles of one of them, and
// the chosen bookmark opened without the Bookmark Editor. Changes nothing.
#include <QByteArray>
#include <QDialog>

#include "bookmarks/view/quickfetchlayout.h"

class CBookmarkStore;
class QLabel;
class QListWidget;
class QPushButton;
class Services;

class CQuickFetchDialog : public QDialog {
    Q_OBJECT
public:
    enum { DialogId = 395 };

    CQuickFetchDialog(Services &services, CBookmarkStore &store, QWidget *parent);

    static void run(Services &services, CBookmarkStore &store, QWidget *parent);

    // The category whose titles are listed; empty before one is picked.
    QByteArray listedCategory() const { return m_category; }
    const QuickFetchLayout &layoutNow() const { return m_layout; }

    void accept() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void listCategory();
    void place();

    Services &m_services;
    CBookmarkStore &m_store;
    QListWidget *m_categories;
    QListWidget *m_bookmarks;
    QLabel *m_categoriesLabel;
    QLabel *m_bookmarksLabel;
    QPushButton *m_ok, *m_cancel, *m_help;
    QByteArray m_category;
    QuickFetchLayout m_layout;
};
