#pragma once
// "Edit Path to Telnet & 3270 Programs": the two terminal commands of the
// settings file and the viewer programs of the terminal views. The Host
// and Port buttons append a placeholder to the command the cursor was in
// last. The views are edited as copies and written back on OK only.
#include <QList>

#include "services/model/terminalviews.h"
#include "settings/view/configdialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class CTelnetPathDialog : public CConfigDialog {
    Q_OBJECT
public:
    // views may be null: the list of views is then empty.
    CTelnetPathDialog(Services &services, TerminalViews *views, QWidget *parent = nullptr);

    // Command 359: the dialog, run modally; true on OK.
    static bool run(Services &services, TerminalViews *views, QWidget *parent);

    // The command the Host and Port buttons append to.
    enum Target : int { NoTarget = 0, TelnetTarget = 1, Tn3270Target = 2, ViewTarget = 3 };
    int target() const { return m_target; }

    QLineEdit *telnetEdit() const { return m_telnet; }
    QLineEdit *tn3270Edit() const { return m_tn3270; }
    QLineEdit *viewEdit() const { return m_viewProgram; }
    QComboBox *viewList() const { return m_views; }
    QPushButton *hostButton() const { return m_host; }
    QPushButton *portButton() const { return m_port; }
    QPushButton *browseTelnetButton() const { return m_browseTelnet; }
    QPushButton *browseTn3270Button() const { return m_browseTn3270; }
    QPushButton *browseViewButton() const { return m_browseView; }

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void browse(QLineEdit *field, const QString &label, int target);
    void browseView();
    void viewChosen(int index);
    void append(const QString &placeholder);
    // The view program field goes into the selected copy when it differs.
    void keepViewProgram();

    TerminalViews *m_registry;
    QLineEdit *m_telnet;
    QLineEdit *m_tn3270;
    QLineEdit *m_viewProgram;
    QComboBox *m_views;
    QPushButton *m_browseTelnet;
    QPushButton *m_browseTn3270;
    QPushButton *m_browseView;
    QPushButton *m_host;
    QPushButton *m_port;
    QList<TerminalView> m_copies;
    int m_selected = -1;
    int m_target = NoTarget;
};
