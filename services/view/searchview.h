#pragma once
// The form of an index-search window: the words to search for and the
// Search button, which is enabled only while there are words.
#include <QWidget>

#include "core/document.h"

class CSearchText;
class QLineEdit;
class QPushButton;

class CSearchView : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    explicit CSearchView(CSearchText *doc, QWidget *parent = nullptr);
    ~CSearchView() override;

    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;
    void documentClosing(CDocument *doc) override;

    // The Search button (a double click is two clicks) and Enter.
    void search();

    QLineEdit *wordsEdit() const { return m_edit; }
    QPushButton *searchButton() const { return m_button; }

private:
    CSearchText *m_doc;
    QLineEdit *m_edit;
    QPushButton *m_button;
    bool m_sized = false;
};
