#pragma once
// Printed Page Setup: the four margins in inches and whether pages get a
// header and a footer. OK checks the margins against a letter-size sheet
// and writes everything; Cancel writes nothing.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class Services;

class CPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    enum { DialogId = 132 };

    CPageSetupDialog(Services &services, QWidget *parent);

    static bool run(Services &services, QWidget *parent);

    void accept() override;

private:
    QLineEdit *addMargin(const QString &name);
    void load();

    Services &m_services;
    QCheckBox *m_header = nullptr;
    QCheckBox *m_footer = nullptr;
    QLineEdit *m_top = nullptr;
    QLineEdit *m_bottom = nullptr;
    QLineEdit *m_left = nullptr;
    QLineEdit *m_right = nullptr;
};
