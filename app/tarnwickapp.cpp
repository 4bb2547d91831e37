#include "app/tarnwickapp.h"

#include <QDir>
#include <QStandardPaths>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "core/transactionengine.h"
#include "platform/sockets.h"

CTarnwickApp::CTarnwickApp(const QStringList &arguments) : m_arguments(arguments) {}

CTarnwickApp::~CTarnwickApp()
{
    // The window goes first: it still sends events to the sockets the
    // services own.
    m_mainFrame.reset();
    m_services.reset();
}

bool CTarnwickApp::initInstance()
{
    // The configuration directory rules come with the start-up sequence; until
    // then the settings live in the user's configuration directory.
    QString configDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                        + QStringLiteral("/tarnwick");
    QDir().mkpath(configDir);
    m_services = std::make_unique<AppServices>(configDir + QStringLiteral("/tarnwick.ini"), QString());
    m_mainFrame = std::make_unique<CMainFrame>();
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
