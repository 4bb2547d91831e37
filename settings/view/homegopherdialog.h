#pragma once
// Home Gopher Server(s): the two home servers and the title of the home
// window. Written on OK once every field passes its check; Cancel writes
// nothing.
#include "settings/view/configdialog.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;

class CHomeGopherDialog : public CConfigDialog {
    Q_OBJECT
public:
    enum { DialogId = 307 };
    // The public server the hint offers.
    static constexpr const char *ExampleHost = "gopher.floodgap.com";

    CHomeGopherDialog(Services &services, QWidget *parent);

    // True when the user confirmed and the settings were written.
    static bool run(Services &services, QWidget *parent);

    void accept() override;

private:
    struct ServerFields {
        QLineEdit *host;
        QLineEdit *port;
        QCheckBox *plus;
        QCheckBox *tls;
        QLineEdit *selector;
    };
    static ServerFields addServerRows(QGridLayout *grid, int index, int row);
    void load();

    ServerFields m_server[2];
    QLineEdit *m_menuTitle = nullptr;
};
