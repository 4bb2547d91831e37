#pragma once
// Trusted Certificates: the servers whose certificates the user chose to
// trust always. Remove takes entries off the list; OK removes them from the
// trust file, Cancel keeps them all.
#include <QList>

#include "platform/truststore.h"
#include "settings/view/configdialog.h"

class QPushButton;
class QTreeWidget;

class CTrustedCertificatesDialog : public CConfigDialog {
    Q_OBJECT
public:
    enum { DialogId = 310 };

    CTrustedCertificatesDialog(Services &services, const QString &trustFile, QWidget *parent);

    static bool run(Services &services, const QString &trustFile, QWidget *parent);

    void accept() override;

private:
    void removeChosen();

    TrustStore m_store;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_remove = nullptr;
    QList<TrustStore::Entry> m_removed;
};
