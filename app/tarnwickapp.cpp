#include "app/tarnwickapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "core/services.h"
#include "core/transactionengine.h"
#include "platform/sockets.h"
#include "toolkit/helpviewer.h"

CTarnwickApp::CTarnwickApp(const QStringList &arguments) : m_arguments(arguments) {}

CTarnwickApp::~CTarnwickApp()
{
    // The window goes first: its commands reach into the services.
    m_mainFrame.reset();
    m_services.reset();
    m_help.reset();
}

bool CTarnwickApp::initInstance()
{
    // The configuration directory rules come with the start-up sequence; until
    // then the settings live in the user's configuration directory and the
    // help file beside the program.
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                              + QStringLiteral("/tarnwick");
    QDir().mkpath(configDir);
    const QString helpPath = QCoreApplication::applicationDirPath() + QStringLiteral("/TARNWICK.HLP");
    m_help = std::make_unique<HelpViewer>(helpPath);
    m_help->installKeyHandler();
    m_services = std::make_unique<AppServices>(configDir + QStringLiteral("/tarnwick.ini"), m_help.get());
    m_mainFrame = std::make_unique<CMainFrame>(*m_services, m_help.get(), this);
    m_services->attachMainFrame(m_mainFrame.get());
    if (const int error = m_services->sockets().startup(0x0101)) {
        m_services->messageBox(QStringLiteral("Can't talk to WinSock because\n") + errorText(error),
                               MsgIcon::Exclamation, MsgButtons::Ok, 372);
        return false;
    }
    m_mainFrame->resize(900, 640);
    m_mainFrame->show();
    return true;
}
