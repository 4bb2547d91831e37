#include "services/view/telnetpathdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "toolkit/fieldchecks.h"
#include "toolkit/pathbrowser.h"

namespace {
constexpr int kDialogId = 138;
}

CTelnetPathDialog::CTelnetPathDialog(Services &services, TerminalViews *views, QWidget *parent)
    : CConfigDialog(services, kDialogId, tr("Edit Path to Telnet & 3270 Programs"), parent),
      m_registry(views), m_telnet(new QLineEdit(this)), m_tn3270(new QLineEdit(this)),
      m_viewProgram(new QLineEdit(this)), m_views(new QComboBox(this)),
      m_browseTelnet(new QPushButton(QStringLiteral("..."), this)),
      m_browseTn3270(new QPushButton(QStringLiteral("..."), this)),
      m_browseView(new QPushButton(QStringLiteral("..."), this)), m_host(new QPushButton(tr("Host"), this)),
      m_port(new QPushButton(tr("Port"), this))
{
    m_telnet->setObjectName(QStringLiteral("telnet"));
    m_tn3270->setObjectName(QStringLiteral("tn3270"));
    m_viewProgram->setObjectName(QStringLiteral("viewProgram"));
    m_views->setObjectName(QStringLiteral("views"));
    m_browseTelnet->setObjectName(QStringLiteral("browseTelnet"));
    m_browseTn3270->setObjectName(QStringLiteral("browseTn3270"));
    m_browseView->setObjectName(QStringLiteral("browseView"));
    m_host->setObjectName(QStringLiteral("host"));
    m_port->setObjectName(QStringLiteral("port"));
    // Only the OK button takes Enter.
    for (QPushButton *b : {m_browseTelnet, m_browseTn3270, m_browseView, m_host, m_port})
        b->setAutoDefault(false);

    SettingsAccess settings(m_services.settings());
    setFieldBytes(m_tn3270, settings.readText(Sect::Telnet, Key::Current3270, Default::Tn3270, SettingsRoom::Command));
    setFieldBytes(m_telnet, settings.readText(Sect::Telnet, Key::CurrentTelnet, Default::Telnet, SettingsRoom::Command));

    if (m_registry) {
        for (const TerminalView &view : m_registry->views()) {
            if (!isTerminalViewName(view.name))
                continue;
            m_copies.append(view);
            m_views->addItem(view.name);
        }
    }
    m_views->setCurrentIndex(-1);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Telnet program:"), this), 0, 0);
    grid->addWidget(m_telnet, 0, 1);
    grid->addWidget(m_browseTelnet, 0, 2);
    grid->addWidget(new QLabel(tr("3270 program:"), this), 1, 0);
    grid->addWidget(m_tn3270, 1, 1);
    grid->addWidget(m_browseTn3270, 1, 2);
    grid->addWidget(new QLabel(tr("Select a view:"), this), 2, 0);
    grid->addWidget(m_views, 2, 1);
    grid->addWidget(new QLabel(tr("Extended telnet views:"), this), 3, 0);
    grid->addWidget(m_viewProgram, 3, 1);
    grid->addWidget(m_browseView, 3, 2);
    auto *placeholders = new QHBoxLayout;
    placeholders->addStretch(1);
    placeholders->addWidget(m_host);
    placeholders->addWidget(m_port);
    grid->addLayout(placeholders, 4, 1);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttonBox());
    m_telnet->setMinimumWidth(m_telnet->fontMetrics().averageCharWidth() * 40);

    for (QLineEdit *edit : {m_telnet, m_tn3270, m_viewProgram})
        edit->installEventFilter(this);
    connect(m_browseTelnet, &QPushButton::clicked, this,
            [this] { browse(m_telnet, tr("Telnet Program"), TelnetTarget); });
    connect(m_browseTn3270, &QPushButton::clicked, this,
            [this] { browse(m_tn3270, tr("3270 Emulator"), Tn3270Target); });
    connect(m_browseView, &QPushButton::clicked, this, [this] { browseView(); });
    connect(m_views, &QComboBox::activated, this, [this](int index) { viewChosen(index); });
    connect(m_host, &QPushButton::clicked, this, [this] { append(QStringLiteral("%host%")); });
    connect(m_port, &QPushButton::clicked, this, [this] { append(QStringLiteral("%port%")); });
}

bool CTelnetPathDialog::run(Services &services, TerminalViews *views, QWidget *parent)
{
    CTelnetPathDialog dialog(services, views, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CTelnetPathDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_telnet)
            m_target = TelnetTarget;
        else if (watched == m_tn3270)
            m_target = Tn3270Target;
        else if (watched == m_viewProgram)
            m_target = ViewTarget;
    }
    return CConfigDialog::eventFilter(watched, event);
}

void CTelnetPathDialog::browse(QLineEdit *field, const QString &label, int target)
{
    if (CPathBrowser(m_services).browse(label, field))
        m_target = target;
}

void CTelnetPathDialog::keepViewProgram()
{
    if (m_selected >= 0 && m_copies[m_selected].viewer != m_viewProgram->text())
        m_copies[m_selected].viewer = m_viewProgram->text();
}

void CTelnetPathDialog::browseView()
{
    if (m_selected < 0) {
        m_services.messageBox(tr("Please select a view first"), MsgIcon::None, MsgButtons::Ok, 0);
        return;
    }
    if (!CPathBrowser(m_services).browse(m_copies[m_selected].name, m_viewProgram))
        return;
    m_target = ViewTarget;
    keepViewProgram();
}

void CTelnetPathDialog::viewChosen(int index)
{
    if (index < 0 || index >= m_copies.size())
        return;
    keepViewProgram();
    m_selected = index;
    m_viewProgram->setText(m_copies[index].viewer);
    m_target = ViewTarget;
}

void CTelnetPathDialog::append(const QString &placeholder)
{
    QLineEdit *field = nullptr;
    switch (m_target) {
    case TelnetTarget: field = m_telnet; break;
    case Tn3270Target: field = m_tn3270; break;
    case ViewTarget: field = m_viewProgram; break;
    default:
        m_services.messageBox(tr("Please click in path text window first!"), MsgIcon::None,
                              MsgButtons::Ok, 0);
        return;
    }
    field->setText(field->text() + u' ' + placeholder);
}

void CTelnetPathDialog::accept()
{
    // No edit limit: a browsed path must never be cut as it is put in.
    // An over-long command is refused here, with the field active again.
    for (QLineEdit *field : {m_telnet, m_tn3270})
        if (!FieldChecks::checkLength(field, CommandChars, m_services))
            return;
    SettingsAccess settings(m_services.settings());
    if (!m_telnet->text().isEmpty())
        settings.writeText(Sect::Telnet, Key::CurrentTelnet, fieldBytes(m_telnet));
    if (!m_tn3270->text().isEmpty())
        settings.writeText(Sect::Telnet, Key::Current3270, fieldBytes(m_tn3270));
    keepViewProgram();
    if (m_registry) {
        for (const TerminalView &copy : std::as_const(m_copies)) {
            const std::optional<QString> viewer = m_registry->viewerOf(copy.name);
            if (viewer && *viewer != copy.viewer)
                m_registry->setViewer(copy.name, copy.viewer);
        }
    }
    CConfigDialog::accept();
}
