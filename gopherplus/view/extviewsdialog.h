#pragma once
// "Extended Views": adds and changes the configured views. Edits typed
// into the fields are stored into the view they name before another view
// is shown, and on OK; "Add" of a name that exists changes that view.
#include <QDialog>
#include <functional>

#include "gopherplus/model/viewregistry.h"

class CItemTypeCombo;
class ItemIcons;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Services;

class CExtViewsDialog : public QDialog {
    Q_OBJECT
public:
    // name and type prefill the fields for a view to be configured (name
    // empty otherwise); ranking runs the rank dialog on the same records.
    CExtViewsDialog(Services &services, ViewRecords &records, const QByteArray &name, char type,
                    std::function<void()> ranking, QWidget *parent, ItemIcons *icons = nullptr);

    // The dialog run once on the records; without records it says so and
    // ends as cancelled.
    static EditDialogResult run(Services &services, ViewRecords *records, const QByteArray &name, char type,
                                std::function<void()> ranking, QWidget *parent, ItemIcons *icons = nullptr);

    bool isChanged() const { return m_changed; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *viewerField() const { return m_viewer; }
    QLineEdit *extensionField() const { return m_extension; }
    QComboBox *typeBox() const { return m_typeBox; }
    QListWidget *list() const { return m_list; }
    QPushButton *rankingButton() const { return m_ranking; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *browseButton() const { return m_browse; }
    // "Status: " and the last status text.
    QString statusText() const;

    void accept() override;
    void reject() override;

private:
    void fill();
    void showType(char letter);
    char typeLetter() const;
    void entrySelected(QListWidgetItem *item);
    void add();
    void modify();
    void runRanking();
    void browse();
    void showStatus(const QString &text);
    void showRank(const CViewInfo *record);
    CViewInfo *recordNamed(const QByteArray &name) const;
    QListWidgetItem *entryNamed(const QByteArray &name) const;

    Services &m_services;
    ViewRecords &m_records;
    std::function<void()> m_rankingRun;
    QLineEdit *m_name;
    QPushButton *m_browse;
    QLineEdit *m_viewer;
    QComboBox *m_typeBox;
    CItemTypeCombo *m_type;
    QLineEdit *m_extension;
    QListWidget *m_list;
    QPushButton *m_ranking;
    QPushButton *m_add;
    QLabel *m_status;
    bool m_changed = false;
    // One of the fields was edited since the last store.
    bool m_pending = false;
};
