#pragma once
// "Languages": the language tags and their descriptive names, one row
// each. Edits of the fields are stored into the row they were loaded from
// when another row is chosen and on OK.
#include <QDialog>

#include "gopherplus/model/languagetable.h"

class CTabStopDelegate;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Services;

class CLanguagesDialog : public QDialog {
    Q_OBJECT
public:
    CLanguagesDialog(Services &services, LanguageNames &names, QWidget *parent);

    static EditDialogResult run(Services &services, LanguageNames &names, QWidget *parent);

    bool isChanged() const { return m_changed; }
    QLineEdit *tagField() const { return m_tag; }
    QLineEdit *nameField() const { return m_name; }
    QListWidget *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }

    void accept() override;
    void reject() override;

private:
    void rowSelected(QListWidgetItem *item);
    void add();
    // The fields into the current row: its old tag leaves the table.
    void storeEdits();
    void setRow(QListWidgetItem *item, const QByteArray &tag, const QByteArray &name);
    QListWidgetItem *rowOfTag(const QByteArray &tag, const QListWidgetItem *except = nullptr) const;
    void updateStops();

    Services &m_services;
    LanguageNames &m_names;
    QLineEdit *m_tag;
    QLineEdit *m_name;
    QListWidget *m_list;
    QPushButton *m_add;
    CTabStopDelegate *m_delegate;
    QListWidgetItem *m_current = nullptr;
    bool m_pending = false;
    bool m_changed = false;
};
