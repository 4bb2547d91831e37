#pragma once
// The view of a phone-book window: the query edit, the drop-down of the
// server's searchable fields, the Search button and the list of responses,
// all in the phone font and placed by PhoneLayout. The list draws each row
// straight from the document's line of the same index (no widget or copy
// per row), takes several selected lines for Copy and printing, and a
// double click selects a whole entry.
#include <QList>
#include <QWidget>

#include "core/document.h"
#include "printing/view/printmanager.h"
#include "services/view/phonelayout.h"

class CPhoneListDelegate;
class CPhoneListModel;
class CPhoneText;
class FontSlots;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPrinter;
class QPushButton;
class Services;
class SharedPrinter;

struct PhoneViewContext {
    Services *services = nullptr;
    FontSlots *fonts = nullptr;
    SharedPrinter *printer = nullptr;   // null: the view has a printer of its own
};

class CPhoneView : public QWidget, public DocumentObserver, public CPrintManager {
    Q_OBJECT
public:
    CPhoneView(CPhoneText *doc, const PhoneViewContext &context, QWidget *parent = nullptr);
    ~CPhoneView() override;

    // --- DocumentObserver ---------------------------------------------------
    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;
    void documentClosing(CDocument *doc) override;

    // --- Printing -------------------------------------------------------------
    QString GetPrintTitle() const override;
    int GetPrintLineCount() const override;
    QString GetPrintLine(int line) const override;
    QFont GetPrintFont() const override;
    bool IsPrintContentComplete() const override;

    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

    // Search, Enter and Fetch Item: sends the query typed, as field=query
    // for the field picked last when it holds no '='.
    void search();

    // --- The controls and their state, for tests ----------------------------------
    QLineEdit *queryEdit() const { return m_edit; }
    QComboBox *fieldList() const { return m_fields; }
    QPushButton *searchButton() const { return m_button; }
    QListView *list() const { return m_list; }
    QLabel *searchLabel() const { return m_searchLabel; }
    QLabel *fieldsLabel() const { return m_fieldsLabel; }
    int shownLines() const { return m_shown; }
    // The selected lines, in list order.
    QList<int> selectedLines() const;
    const PhoneLayout &layoutRects() const { return m_layout; }
    PhoneMetrics metrics() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyFont();
    void placeControls();
    void showNewLines();
    void fieldChosen(int index);
    void selectionChanged();
    void selectEntry(int line);
    void status(const QString &text);

    CPhoneText *m_doc;
    FontSlots &m_fonts;
    QLabel *m_searchLabel;
    QLineEdit *m_edit;
    QLabel *m_fieldsLabel;
    QComboBox *m_fields;
    QPushButton *m_button;
    QListView *m_list;
    CPhoneListModel *m_model;
    CPhoneListDelegate *m_delegate;
    PhoneLayout m_layout;
    int m_shown = 0;
    // The field picked last in the drop-down; empty until the user picks one.
    QString m_chosenField;
    bool m_initialised = false;
    // Set while the view itself changes the list: only the user's own
    // selections move the find position.
    bool m_changingList = false;
    // The lines a print run prints, taken when it counts them.
    mutable QList<int> m_printLines;
};
