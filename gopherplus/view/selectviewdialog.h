#pragma once
// "Select Extended View": the views an item is offered in, one row each
// with its type, language and size in columns. OK needs a row, and the
// row's view must be configured, so that the item can be fetched as it.
#include <QDialog>
#include <functional>

#include "gopherplus/model/viewchoice.h"

class QListWidget;
class QPushButton;
class Services;

class CSelectViewDialog : public QDialog {
    Q_OBJECT
public:
    // Makes sure the view of a type is configured (asking for it when it
    // is not); true when it is.
    using EnsureView = std::function<bool(const QByteArray &type, char typeLetter)>;

    // preselect: the row to start on, -1 for none.
    CSelectViewDialog(Services &services, const EvalViews &views, char typeLetter, int preselect,
                      EnsureView ensureView, QWidget *parent);

    // The dialog run once; the chosen row, -1 on Cancel.
    static int run(Services &services, const EvalViews &views, char typeLetter, int preselect,
                   EnsureView ensureView, QWidget *parent);

    int chosenRow() const { return m_row; }
    QListWidget *list() const { return m_list; }
    QPushButton *okButton() const { return m_ok; }
    // The two tab stops, in dialog units.
    QList<int> tabStopUnits() const { return m_stopUnits; }

    void accept() override;

private:
    void selectionChanged();

    const EvalViews &m_views;
    char m_typeLetter;
    EnsureView m_ensureView;
    QListWidget *m_list;
    QPushButton *m_ok = nullptr;
    QList<int> m_stopUnits;
    int m_row = -1;
};
