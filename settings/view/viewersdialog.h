#pragma once
// "Viewers": edits the viewer table, one row per file extension. OK keeps
// every Add, change and Delete made here; Cancel keeps none (the caller
// clears the table's changed flag).
#include "settings/model/viewertable.h"
#include "settings/view/configdialog.h"

class CViewerTable;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CViewersDialog : public CConfigDialog {
    Q_OBJECT
public:
    // presetExtension fills the extension field (a download nobody has a
    // viewer for).
    CViewersDialog(Services &services, CViewerTable &table, const QString &presetExtension, QWidget *parent);

    void accept() override;

    QLineEdit *extensionField() const { return m_extension; }
    QLineEdit *programField() const { return m_program; }
    QTreeWidget *list() const { return m_list; }

private:
    void extensionLeft();
    void add();
    void changeRow();
    // False, after saying so, when the program is longer than the table keeps.
    bool programFits();
    void remove();
    void entrySelected(QTreeWidgetItem *item);
    void browse();
    QTreeWidgetItem *entryFor(const QString &extension) const;
    void addEntry(const QString &extension, const QString &program);

    CViewerTable &m_table;
    QLineEdit *m_extension;
    QLineEdit *m_program;
    QTreeWidget *m_list;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_browse;
    bool m_extensionEdited = false;
    bool m_programEdited = false;
};

// The Viewers command: a table around one run of the dialog; true on OK.
bool runViewersDialog(Services &services, QWidget *parent);
// The dialog on a table someone else holds (the search for a viewer).
bool runViewersDialogOn(Services &services, CViewerTable &table, const QString &presetExtension, QWidget *parent);

// The viewer for a file: the configured view's first (it knows the content,
// where the extension only guesses), else the table's or the desktop's for
// the extension, asking in the Viewers dialog when none knows it. The dialog
// runs its own loop: the caller's window may close meanwhile.
FoundViewer chooseViewer(Services &services, const QByteArray &view, const QString &extension, const QString &path,
                         QWidget *parent);
// The command line shown for running viewer on path.
QString viewerCommandLine(const FoundViewer &viewer, const QString &path);
void runViewer(Services &services, const FoundViewer &viewer, const QString &path);
