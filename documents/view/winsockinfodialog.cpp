#include "documents/view/winsockinfodialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/text.h"
#include "resources/stringtable.h"

namespace {
constexpr int DialogId = 103;

QLabel *valueLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
}

QString CWinSockInfoDialog::versionText(quint16 version)
{
    return QStringLiteral("%1.%2").arg(version & 0xff).arg(version >> 8);
}

QString CWinSockInfoDialog::descriptionText(const QByteArray &description)
{
    QString text;
    for (const QByteArray &piece : description.split('\n')) {
        if (!piece.isEmpty())
            text += displayText(piece) + QStringLiteral("\r\n");
    }
    return text;
}

CWinSockInfoDialog::CWinSockInfoDialog(const SocketsStartupData &data, Services &services, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("WinSock Information"));
    setProperty("helpContext", helpContextForDialog(DialogId));
    auto *form = new QFormLayout;
    form->addRow(tr("Windows Sockets Version: "), valueLabel(versionText(data.version), "versionLabel", this));
    form->addRow(tr("Highest version: "), valueLabel(versionText(data.highVersion), "highVersionLabel", this));
    auto *description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("descriptionEdit"));
    description->setReadOnly(true);
    // The edit shows lines; its own line ends are LF.
    description->setPlainText(descriptionText(data.description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    description->setMaximumHeight(90);
    form->addRow(tr("Description:"), description);
    form->addRow(tr("System Status:"), valueLabel(displayText(data.systemStatus), "statusLabel", this));
    form->addRow(tr("Max Sockets: "), valueLabel(QString::number(data.maxSockets), "maxSocketsLabel", this));
    form->addRow(tr("Max Datagram Length: "),
                 valueLabel(QString::number(data.maxDatagram), "maxDatagramLabel", this));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this,
            [&services] { services.showHelp(helpContextForDialog(DialogId)); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CWinSockInfoDialog::run(const SocketsStartupData &data, Services &services, QWidget *parent)
{
    CWinSockInfoDialog dialog(data, services, parent);
    dialog.exec();
}
