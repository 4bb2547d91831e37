#include "settings/view/homegopherdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/settingsaccess.h"
#include "settings/model/homeservers.h"
#include "toolkit/fieldchecks.h"

namespace {

enum : int { MaxHostChars = 64, MaxMenuTitleChars = 80, LowestPort = 70, HighestPort = 32767 };

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QFrame *horizontalRule()
{
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

} // namespace

CHomeGopherDialog::CHomeGopherDialog(Services &services, QWidget *parent)
    : CConfigDialog(services, DialogId, tr("Home Gopher Server(s)"), parent)
{
    auto *outer = new QVBoxLayout(this);
    // A first start opens on this dialog: one line says what it wants, and
    // the example fills itself in when clicked.
    auto *hint = new QLabel(tr("Enter the Gopher server Tarnwick opens at start-up, for example "
                                "<a href=\"%1\">%1</a> (port 70).")
                                .arg(QLatin1String(ExampleHost)));
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setTextFormat(Qt::RichText);
    hint->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(hint, &QLabel::linkActivated, this, [this] {
        m_server[0].host->setText(QLatin1String(ExampleHost));
        m_server[0].port->setText(QStringLiteral("70"));
        m_server[0].plus->setChecked(false);
        m_server[0].tls->setChecked(false);
        m_server[0].selector->clear();
        m_server[0].host->setFocus();
    });
    outer->addWidget(hint);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);

    // Creation order is the tab order, which is also the order of the checks.
    m_server[0] = addServerRows(grid, 1, 0);
    grid->addWidget(horizontalRule(), 2, 0, 1, 8);
    m_server[1] = addServerRows(grid, 2, 3);

    grid->addWidget(horizontalRule(), 5, 0, 1, 8);
    m_menuTitle = new QLineEdit;
    m_menuTitle->setObjectName(QStringLiteral("menuTitleEdit"));
    grid->addWidget(buddyLabel(tr("Menu title:"), m_menuTitle), 6, 0);
    grid->addWidget(m_menuTitle, 6, 1, 1, 7);

    outer->addWidget(buttonBox());
    load();
    setMinimumWidth(qMax(minimumSizeHint().width(), fontMetrics().averageCharWidth() * 72));
}

CHomeGopherDialog::ServerFields CHomeGopherDialog::addServerRows(QGridLayout *grid, int index, int row)
{
    const QString n = QString::number(index);
    ServerFields f{new QLineEdit, new QLineEdit, new QCheckBox, new QCheckBox, new QLineEdit};
    f.host->setObjectName(QStringLiteral("host%1Edit").arg(n));
    f.port->setObjectName(QStringLiteral("port%1Edit").arg(n));
    f.plus->setObjectName(QStringLiteral("plus%1Check").arg(n));
    f.tls->setObjectName(QStringLiteral("tls%1Check").arg(n));
    f.selector->setObjectName(QStringLiteral("selector%1Edit").arg(n));
    f.port->setMaximumWidth(f.port->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);

    grid->addWidget(buddyLabel(tr("Server #%1:").arg(n), f.host), row, 0);
    grid->addWidget(f.host, row, 1);
    grid->addWidget(buddyLabel(tr("Port:"), f.port), row, 2);
    grid->addWidget(f.port, row, 3);
    grid->addWidget(buddyLabel(tr("Plus:"), f.plus), row, 4);
    grid->addWidget(f.plus, row, 5);
    grid->addWidget(buddyLabel(tr("TLS:"), f.tls), row, 6);
    grid->addWidget(f.tls, row, 7);
    grid->addWidget(buddyLabel(tr("Selector:"), f.selector), row + 1, 0);
    grid->addWidget(f.selector, row + 1, 1, 1, 7);
    return f;
}

void CHomeGopherDialog::load()
{
    const SettingsAccess settings(m_services.settings());
    for (int i = 0; i < 2; ++i) {
        const HomeServerEntry entry = HomeServerFields::read(settings, i + 1);
        setFieldBytes(m_server[i].host, entry.host);
        m_server[i].port->setText(QString::number(entry.port));
        m_server[i].plus->setChecked(entry.plus);
        m_server[i].tls->setChecked(entry.tls);
        setFieldBytes(m_server[i].selector, entry.selector);
    }
    setFieldBytes(m_menuTitle, HomeServerFields::readMenuTitle(settings));
}

void CHomeGopherDialog::accept()
{
    HomeServerEntry entries[2];
    for (int i = 0; i < 2; ++i) {
        if (!FieldChecks::checkLength(m_server[i].host, MaxHostChars, m_services)
            || !FieldChecks::checkInteger(m_server[i].port, LowestPort, HighestPort, &entries[i].port, m_services))
            return;
        entries[i].host = fieldBytes(m_server[i].host);
        entries[i].plus = m_server[i].plus->isChecked();
        entries[i].tls = m_server[i].tls->isChecked();
        entries[i].selector = fieldBytes(m_server[i].selector);
    }
    if (!FieldChecks::checkLength(m_menuTitle, MaxMenuTitleChars, m_services))
        return;

    SettingsAccess settings(m_services.settings());
    HomeServerFields::settleAndWrite(settings, entries[0], entries[1], fieldBytes(m_menuTitle));
    CConfigDialog::accept();
}

bool CHomeGopherDialog::run(Services &services, QWidget *parent)
{
    CHomeGopherDialog dialog(services, parent);
    return dialog.exec() == QDialog::Accepted;
}
