#pragma once
// The common frame of the configuration dialogs: modal, centred over the
// window that opened it, OK / Cancel / Help, and a help topic for F1.
// Subclasses load their fields when built and write them in accept().
#include <QByteArray>
#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class Services;

class CConfigDialog : public QDialog {
    Q_OBJECT
public:
    CConfigDialog(Services &services, int dialogId, const QString &caption, QWidget *parent);

    QDialogButtonBox *buttonBox() const { return m_buttons; }

protected:
    // Settings hold bytes; a field the user left alone gives back exactly the
    // bytes it was loaded with, even when they are not UTF-8.
    static void setFieldBytes(QLineEdit *field, const QByteArray &bytes);
    static QByteArray fieldBytes(const QLineEdit *field);

    Services &m_services;

private:
    QDialogButtonBox *m_buttons;
};
