#pragma once
// The application object: lives for the whole run, finds the settings and
// help files, registers the document templates, creates the main window,
// opens the first window and turns items into windows (open-item).
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/apptranslations.h"
#include "app/commandline.h"
#include "app/filelocator.h"
#include "core/commandtarget.h"
#include "core/services.h"
#include "history/model/navigationtrail.h"
#include "printing/view/sharedprinter.h"
#include "toolkit/doctemplate.h"

class AfterFirstPaint;
class AppServices;
class CBookmark;
class CMainFrame;
class FontSlots;
class ItemIcons;
class QPrinter;
class CTarnwickDoc;
class HelpViewer;
class QWidget;
class SplashPanel;
class TerminalViews;

class CDownloadedFiles;
class CHistoryStore;
class CLanguageTable;
class CViewChooser;
class CViewRegistry;
class CTarnwickApp : public QObject, public CommandTarget {
    Q_OBJECT
public:
    // arguments as the program got them, the program's name first.
    explicit CTarnwickApp(const QStringList &arguments);
    ~CTarnwickApp() override;

    // The start-up sequence; false when the program cannot run.
    bool initInstance();

    QString applicationName() const { return QStringLiteral("Tarnwick 1.2"); }
    CMainFrame *mainFrame() const { return m_mainFrame.get(); }
    // The files downloaded in this run; deleted at exit unless kept.
    CDownloadedFiles *downloadedFiles() const { return m_downloads.get(); }
    AppServices &services() const { return *m_services; }

    // Later window kinds add their templates here; tests add their own
    // before initInstance.
    DocTemplateList &templates() { return m_templates; }
    FontSlots &fonts() const { return *m_fonts; }
    ItemIcons &icons() const { return *m_icons; }
    QPrinter &printer() const { return m_printer->printer(); }
    const SharedPrinter &sharedPrinter() const { return *m_printer; }

    FileLocator &locator() { return m_locator; }
    QString configDir() const { return m_locator.configDir(); }
    QString settingsPath() const { return m_settingsPath; }
    QString helpPath() const { return m_helpPath; }
    quint32 startTime() const { return m_startTime; }

    QString temporaryDirectory() const { return m_temporaryDir; }
    void setTemporaryDirectory(const QString &dir);
    QString downloadDirectory() const { return m_downloadDir; }
    void setDownloadDirectory(const QString &dir);

    bool alwaysMaximized() const { return m_alwaysMaximized; }
    void setAlwaysMaximized(bool on);

    // Opens item in a window of its kind; the caller keeps its item, whose
    // selector may come back with a Gopher+ suffix. Null when nothing
    // opened, or when an open window on the same URL was only activated.
    // An item whose kind of window is not registered says so in a message.
    CTarnwickDoc *openItem(CBookmark &item, int kind, int homeIndex, const UploadRecord &upload);
    // The last openItem() stopped at the user's Cancel of the view choice.
    bool lastOpenCancelled() const { return m_lastOpenCancelled; }

    // The Home Gopher Server(s) dialog; true when confirmed. Replaceable so
    // that tests can answer it.
    using HomeDialogRunner = std::function<bool(Services &, QWidget *parent)>;
    void setHomeDialogRunner(HomeDialogRunner run) { m_runHomeDialog = std::move(run); }
    bool runHomeServerDialog();

    // The choice among a Gopher+ item's alternative views: whether the view
    // file was found, and the choice itself, which rewrites the selector
    // and answers false when the user cancels. Without them every item is
    // treated as if there were no view file.
    using ViewChooser = std::function<bool(CBookmark &item)>;
    void setViewChoice(std::function<bool()> viewFileFound, ViewChooser chooseView);

    // The configured Gopher+ views and language names; made with the main
    // window, and written back if changed when it goes.
    CViewRegistry *views() const { return m_views.get(); }
    CLanguageTable *languages() const { return m_languages.get(); }

    bool splashShown() const { return !m_splash.isNull(); }
    // Tests time the start-up with a clock of their own, set before initInstance.
    void setClock(Clock *clock) { m_clock = clock; }

    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

    // URLs from a later start: new windows, and the main window comes
    // forward so that the person who clicked a link sees them. leftOut: how
    // many more that start was given, said on the status line.
    void openHandedUrls(const QList<QByteArray> &urls, int leftOut);

    // The items opened, kept in the settings file's folder; Back and
    // Forward between the windows.
    CHistoryStore *history() const { return m_history.get(); }
    CNavigationTrail &trail() { return m_trail; }

private:
    void parseCommandLine();
    void registerTemplates();
    // The Gopher+ views terminal sessions may use; null while none are known.
    TerminalViews *terminalViews();
    void showSplash();
    void closeSplashWhenDue();
    void openFirstWindow();
    void readWorkingDirectories();
    void makeViewTables();
    int homeServerCount() const;
    void goHome();
    // The Gopher+ request rules; false when the user cancelled the view choice.
    bool prepareGopherPlus(CBookmark &item, char *rememberedType);
    void noteOpened(const QByteArray &url, const CBookmark &item);
    bool keepsHistory() const;
    void showHistory();
    // The window on url, brought forward or opened again (parentUrl: the
    // window it is reached from); false when there is none afterwards.
    bool bringWindow(const QByteArray &url, const QByteArray &parentUrl);
    QByteArray backTarget() const;
    QByteArray forwardTarget() const;
    void goBack();
    void goForward();

    // First in, last out: every window's texts are looked up through it.
    AppTranslations m_translations;
    CommandLine m_options;
    FileLocator m_locator;
    QString m_helpPath;
    QString m_settingsPath;
    QString m_temporaryDir;
    QString m_downloadDir;
    quint32 m_startTime = 0;
    Clock *m_clock = nullptr;
    bool m_alwaysMaximized = false;
    DocTemplateList m_templates;
    HomeDialogRunner m_runHomeDialog;
    std::function<bool()> m_viewFileFound;
    ViewChooser m_chooseView;
    bool m_lastOpenCancelled = false;

    std::unique_ptr<HelpViewer> m_help;
    std::unique_ptr<AppServices> m_services;
    // Shared by every printable view; kept between print runs so that the
    // printer setup holds.
    std::unique_ptr<SharedPrinter> m_printer;
    std::unique_ptr<FontSlots> m_fonts;
    std::unique_ptr<ItemIcons> m_icons;
    std::unique_ptr<CDownloadedFiles> m_downloads;
    std::unique_ptr<CHistoryStore> m_history;
    CNavigationTrail m_trail;
    std::unique_ptr<TerminalViews> m_terminalViews;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CViewRegistry> m_views;
    std::unique_ptr<CLanguageTable> m_languages;
    std::unique_ptr<CViewChooser> m_viewChooser;
    QPointer<SplashPanel> m_splash;
    QTimer m_splashTimer;
    // Start-up work that waits until the main window is on the screen.
    std::unique_ptr<AfterFirstPaint> m_afterFirstPaint;
};
