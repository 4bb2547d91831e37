#pragma once
// The application object: lives for the whole run, finds the settings and
// help files, creates the main window and opens the first window.
#include <QStringList>
#include <memory>

#include "core/commandtarget.h"

class AppServices;
class CMainFrame;
class HelpViewer;

class CTarnwickApp : public CommandTarget {
public:
    explicit CTarnwickApp(const QStringList &arguments);
    ~CTarnwickApp() override;

    bool initInstance();

    QString applicationName() const { return QStringLiteral("Tarnwick 1.2"); }
    CMainFrame *mainFrame() const { return m_mainFrame.get(); }
    AppServices &services() const { return *m_services; }

private:
    QStringList m_arguments;
    std::unique_ptr<HelpViewer> m_help;
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<CMainFrame> m_mainFrame;
};
