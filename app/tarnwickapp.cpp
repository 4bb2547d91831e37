#include "app/tarnwickapp.h"

#include <QPrinter>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>

#include "app/appservices.h"
#include "app/gophermdichild.h"
#include "app/mainframe.h"
#include "app/windowplacement.h"
#include "app/splashpanel.h"
#include "core/bookmark.h"
#include "core/commandids.h"
#include "core/gopherplusrequest.h"
#include "core/itemtypes.h"
#include "core/itemurl.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/tarnwickdoc.h"
#include "core/text.h"
#include "core/weblink.h"
#include "core/commandrunner.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/sockets.h"
#include "core/transactionengine.h"
#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "documents/model/gopherpicturedoc.h"
#include "documents/model/gopherxferdoc.h"
#include "documents/model/picturechoice.h"
#include "documents/view/gopherpictureview.h"
#include "documents/view/xferview.h"
#include "documents/view/gophertextview.h"
#include "directory/view/gopherdirview.h"
#include "gopherplus/model/extinfodoc.h"
#include "history/model/historystore.h"
#include "history/view/historywindow.h"
#include "settings/view/trustedcertsdialog.h"
#include "gopherplus/view/extinfoview.h"
#include "gopherplus/model/languagetable.h"
#include "gopherplus/model/viewchoice.h"
#include "gopherplus/model/viewregistry.h"
#include "gopherplus/view/viewdialogs.h"
#include "gopherplus/model/asktext.h"
#include "gopherplus/view/askview.h"
#include "printing/model/downloadedfiles.h"
#include "printing/view/downloadedfilesdialog.h"
#include "printing/view/pagesetupdialog.h"
#include "printing/view/printmanager.h"
#include "services/model/terminalviews.h"
#include "services/model/phonetext.h"
#include "services/model/searchtext.h"
#include "services/model/telnettext.h"
#include "services/view/phoneview.h"
#include "services/view/searchview.h"
#include "services/view/telnetpathdialog.h"
#include "services/view/telnetview.h"
#include "settings/view/fontslots.h"
#include "toolkit/itemicons.h"
#include "settings/view/directoriesdialog.h"
#include "settings/view/homegopherdialog.h"
#include "settings/model/homeservers.h"
#include "settings/view/optionsdialog.h"
#include "settings/view/viewersdialog.h"
#include "toolkit/afterfirstpaint.h"
#include "toolkit/commandrouter.h"
#include "toolkit/helpviewer.h"
#include "toolkit/messageboxes.h"

namespace {
constexpr quint32 kSplashMs = 2500;
// How often the splash panel looks at the clock; a zero-interval idle
// timer would keep the processor busy for those seconds.
constexpr int kSplashPollMs = 100;
// What waits for the main window's first paint runs this long after it,
// when the first window's contents have usually been drawn too; after the
// longer time when the window is never exposed (a minimized start).
constexpr int kAfterPaintPauseMs = 250;
constexpr int kAfterPaintFallbackMs = 1000;

QByteArray pathBytes(const QString &path) { return QFile::encodeName(path); }
QString pathText(const QByteArray &bytes) { return QFile::decodeName(bytes); }
}

CTarnwickApp::CTarnwickApp(const QStringList &arguments) : m_options(CommandLine::parse(arguments))
{
    m_runHomeDialog = [](Services &services, QWidget *parent) { return CHomeGopherDialog::run(services, parent); };
    m_splashTimer.setInterval(kSplashPollMs);
    connect(&m_splashTimer, &QTimer::timeout, this, &CTarnwickApp::closeSplashWhenDue);
}

CTarnwickApp::~CTarnwickApp()
{
    // Its jobs reach into what goes below.
    m_afterFirstPaint.reset();
    // Written while the main window can still show that they were.
    if (m_views)
        m_views->saveIfChanged();
    if (m_languages)
        m_languages->saveIfChanged();
    m_viewChooser.reset();
    m_views.reset();
    m_languages.reset();
    // The window goes first: its documents and commands reach into the
    // services.
    m_mainFrame.reset();
    if (m_services)
        m_services->attachMainFrame(nullptr);
    // Written at the end of every normal run, whatever the batch timer had
    // still to do.
    m_history.reset();
    // After every window: the marked files go, the kept ones stay.
    m_downloads.reset();
    m_icons.reset();
    m_fonts.reset();
    m_printer.reset();
    m_services.reset();
    m_help.reset();
}

void CTarnwickApp::parseCommandLine()
{
    // main() has turned away mistakes; what is left of them is ignored here.
    m_options.chooseConfigDir(m_locator);
}

bool CTarnwickApp::initInstance()
{
    parseCommandLine();
    m_locator.setComplaint([](const QString &message) {
        showMessage(nullptr, message, MsgIcon::Exclamation, MsgButtons::Ok, 0, nullptr);
    });
    m_helpPath = m_locator.locate(QStringLiteral("TARNWICK.HLP"));
    m_settingsPath = m_locator.locateWritable(QStringLiteral("tarnwick.ini"));
    if (m_settingsPath.isEmpty())
        m_settingsPath = QStringLiteral("tarnwick.ini");

    m_help = std::make_unique<HelpViewer>(m_helpPath);
    m_help->installKeyHandler();
    m_services = std::make_unique<AppServices>(m_settingsPath, m_help.get());
    m_services->attachApplication(this);
    m_services->setClock(m_clock);
    // What the start writes (a first run's defaults) goes to disk once the
    // window is drawn: replacing the file waits for two disk flushes.
    m_services->settings().holdWrites(true);
    m_startTime = m_services->clock().tickCount();
    m_downloads = std::make_unique<CDownloadedFiles>(*m_services);

    m_printer = std::make_unique<SharedPrinter>();
    m_fonts = std::make_unique<FontSlots>(*m_services);
    m_icons = std::make_unique<ItemIcons>();
    registerTemplates();

    m_mainFrame = std::make_unique<CMainFrame>(*m_services, m_help.get(), this);
    m_services->attachMainFrame(m_mainFrame.get());
    makeViewTables();
    if (const int error = m_services->sockets().startup(0x0101)) {
        m_services->settings().holdWrites(false);
        m_services->messageBox(tr("Can't talk to WinSock because\n%1").arg(errorText(error)),
                               MsgIcon::Exclamation, MsgButtons::Ok, HelpCtx::SocketsStartup);
        return false;
    }
    m_mainFrame->setAlwaysMaximized([this] { return m_alwaysMaximized; });
    // "-iconic" asks for a minimized start, the X convention for it.
    m_mainFrame->restorePlacement(m_options.iconic ? ShowCommand::Minimized : ShowCommand::Normal);
    m_mainFrame->show();
    m_afterFirstPaint = std::make_unique<AfterFirstPaint>(m_mainFrame.get(), kAfterPaintPauseMs,
                                                          kAfterPaintFallbackMs);

    showSplash();

    SettingsAccess settings(m_services->settings());
    m_alwaysMaximized = settings.readFlag(Sect::Options, Key::AlwaysMaximized, false);

    // Beside the settings file, so that a configuration folder given with
    // -I or TWK_CONFIG keeps its own history.
    m_history = std::make_unique<CHistoryStore>(
        QFileInfo(m_settingsPath).absoluteDir().filePath(QStringLiteral("history.txt")), m_services.get());
    // Read while the first window is made and drawn: a long history takes
    // a good part of a second.
    m_history->loadInBackground();

    openFirstWindow();
    // Last, so that the first window's own texts do not cover it.
    if (m_options.urlsLeftOut > 0)
        m_mainFrame->statusText(m_options.leftOutText());
    readWorkingDirectories();
    m_afterFirstPaint->add([this] { m_services->settings().holdWrites(false); });
    return true;
}

namespace {
// A network window kind: its document made with the services, in a frame
// with its own status bar.
// makeView builds the view from its document with whatever it captured.
// The window's icon is drawn when the first window of its kind opens: a
// start draws only the kinds it shows.
template <class Doc, class View, class MakeView>
std::unique_ptr<DocTemplate> networkTemplate(int resourceId, Services &services, ItemIcons *icons, DocumentKind kind,
                                             MakeView makeView)
{
    return std::make_unique<DocTemplate>(
        resourceId, [&services] { return std::unique_ptr<CDocument>(std::make_unique<Doc>(services)); },
        [icons, kind] {
            auto *frame = new CGopherMDIChild;
            frame->setWindowIcon(icons->documentIcon(kind));
            return static_cast<ChildFrameBase *>(frame);
        },
        [makeView](CDocument *doc) { return DocTemplate::partsOf<View>(makeView(static_cast<Doc *>(doc))); });
}
}

void CTarnwickApp::registerTemplates()
{
    // The window kinds register here as they are built, in this order:
    // directory (4), text (5), attribute fetch (362), transfer (6), picture (12), index
    // search (7), telnet (9), phone book (8), ask form (363). Templates
    // added before start-up (tests) come first and win a shared id.
    const DirViewContext dirContext{m_services.get(), m_fonts.get(), m_icons.get(), m_printer.get()};
    m_templates.add(networkTemplate<CGopherDir, CGopherDirView>(
        TemplateId::Directory, *m_services, m_icons.get(), DocumentKind::Directory,
        [dirContext](CGopherDir *doc) { return new CGopherDirView(doc, dirContext); }));
    const TextViewContext textContext{m_services.get(), m_fonts.get(), m_printer.get()};
    m_templates.add(networkTemplate<CGopherTextDoc, CGopherTextView>(
        TemplateId::Text, *m_services, m_icons.get(), DocumentKind::Text,
        [textContext](CGopherTextDoc *doc) { return new CGopherTextView(doc, textContext); }));
    const XferViewContext xferContext{m_services.get()};
    m_templates.add(networkTemplate<CGopherXferDoc, CXferView>(
        TemplateId::Transfer, *m_services, m_icons.get(), DocumentKind::Transfer,
        [xferContext](CGopherXferDoc *doc) { return new CXferView(doc, xferContext); }));
    const PictureViewContext pictureContext{m_services.get(), m_printer.get()};
    m_templates.add(networkTemplate<CGopherPictureDoc, CGopherPictureView>(
        TemplateId::Picture, *m_services, m_icons.get(), DocumentKind::Transfer,
        [pictureContext](CGopherPictureDoc *doc) { return new CGopherPictureView(doc, pictureContext); }));
    m_templates.add(networkTemplate<CExtInfoDoc, CExtInfo>(
        TemplateId::ExtendedInfo, *m_services, m_icons.get(), DocumentKind::AttributeInfo,
        [](CExtInfoDoc *doc) { return new CExtInfo(doc); }));
    // The search window alone has no status bar: its texts go to the main window's.
    m_templates.add(std::make_unique<DocTemplate>(
        TemplateId::IndexSearch, [this] { return std::unique_ptr<CDocument>(std::make_unique<CSearchText>(*m_services)); },
        [icons = m_icons.get()] {
            auto *frame = new ChildFrameBase;
            frame->setWindowIcon(icons->documentIcon(DocumentKind::IndexSearch));
            return frame;
        },
        [](CDocument *doc) { return DocTemplate::partsOf(new CSearchView(static_cast<CSearchText *>(doc))); }));
    m_templates.add(std::make_unique<DocTemplate>(
        TemplateId::Telnet,
        [this] { return std::unique_ptr<CDocument>(std::make_unique<CTelnetText>(*m_services, terminalViews())); },
        [icons = m_icons.get()] {
            auto *frame = new CGopherMDIChild;
            frame->setWindowIcon(icons->documentIcon(DocumentKind::Telnet));
            return static_cast<ChildFrameBase *>(frame);
        },
        [](CDocument *doc) { return DocTemplate::partsOf(new CTelnetView(static_cast<CTelnetText *>(doc))); }));
    const PhoneViewContext phoneContext{m_services.get(), m_fonts.get(), m_printer.get()};
    m_templates.add(networkTemplate<CPhoneText, CPhoneView>(
        TemplateId::PhoneBook, *m_services, m_icons.get(), DocumentKind::PhoneBook,
        [phoneContext](CPhoneText *doc) { return new CPhoneView(doc, phoneContext); }));
    const AskViewContext askContext{m_services.get(), [fonts = m_fonts.get()] { return fonts->font(FontKind::Ask); }};
    m_templates.add(networkTemplate<CAskText, CAskView>(
        TemplateId::AskForm, *m_services, m_icons.get(), DocumentKind::AskForm,
        [askContext](CAskText *doc) { return new CAskView(doc, askContext); }));
}

TerminalViews *CTarnwickApp::terminalViews()
{
    if (!m_terminalViews)
        m_terminalViews = std::make_unique<RegistryTerminalViews>(*m_services);
    return m_terminalViews.get();
}

void CTarnwickApp::showSplash()
{
    m_splash = new SplashPanel(applicationName(), m_mainFrame.get());
    m_splash->show();
    m_splash->raise();
    m_splashTimer.start();
}

void CTarnwickApp::closeSplashWhenDue()
{
    if (!m_splash) {
        m_splashTimer.stop();
        return;
    }
    if (m_services->clock().tickCount() - m_startTime < kSplashMs)
        return;
    m_splashTimer.stop();
    delete m_splash.data();
    m_mainFrame->update();
}

int CTarnwickApp::homeServerCount() const
{
    return SettingsAccess(m_services->settings()).readInt(Sect::HomeGopher, Key::HomeCount, 0);
}

void CTarnwickApp::goHome() { HomeServers::goHome(*m_services); }

bool CTarnwickApp::runHomeServerDialog()
{
    return m_runHomeDialog && m_runHomeDialog(*m_services, m_mainFrame.get());
}

void CTarnwickApp::openFirstWindow()
{
    if (!m_options.startUrl.isEmpty()) {
        CBookmark item;
        if (parseUrl(m_options.startUrl, item) && !item.host().isEmpty() && item.port() != 0) {
            openItem(item, OpenKind::Plain, 0, {});
            return;
        }
    }
    if (homeServerCount() != 0) {
        goHome();
        return;
    }
    runHomeServerDialog();
    if (homeServerCount() > 0)
        goHome();
}

void CTarnwickApp::readWorkingDirectories()
{
    SettingsAccess settings(m_services->settings());
    // A missing key is written with its default, so that a first run leaves
    // both keys in the file for the user to find and edit; a file that has
    // them is left as it is, since replacing it costs a disk flush on every
    // start.
    const auto readWithDefault = [&](const char *key, const QString &fallback) {
        const QByteArray defaultValue = pathBytes(fallback);
        const QByteArray value = settings.readText(Sect::Directories, key, defaultValue);
        if (!settings.contains(Sect::Directories, key))
            settings.writeText(Sect::Directories, key, value);
        return pathText(value);
    };
    QString temporary = qEnvironmentVariable("TMP");
    if (temporary.isEmpty())
        temporary = qEnvironmentVariable("TEMP");
    if (temporary.isEmpty())
        temporary = QDir::currentPath();
    m_temporaryDir = readWithDefault(Key::TemporaryDirectory, temporary);
    m_downloadDir = readWithDefault(Key::DownloadDirectory, QDir::currentPath());
}

void CTarnwickApp::setTemporaryDirectory(const QString &dir)
{
    m_temporaryDir = dir;
    SettingsAccess(m_services->settings()).writeText(Sect::Directories, Key::TemporaryDirectory, pathBytes(dir));
}

void CTarnwickApp::setDownloadDirectory(const QString &dir)
{
    m_downloadDir = dir;
    SettingsAccess(m_services->settings()).writeText(Sect::Directories, Key::DownloadDirectory, pathBytes(dir));
}

void CTarnwickApp::setAlwaysMaximized(bool on)
{
    m_alwaysMaximized = on;
    if (!m_mainFrame)
        return;
    if (QMdiSubWindow *active = m_mainFrame->mdiArea()->currentSubWindow()) {
        if (on)
            active->showMaximized();
        else if (active->isMaximized())
            active->showNormal();
    }
}

void CTarnwickApp::makeViewTables()
{
    // Both files are created, when the user makes them, where the settings
    // file would be: the program's own directory is not writable.
    m_views = std::make_unique<CViewRegistry>(
        *m_services,
        [this] {
            const QString path = m_locator.locateWritable(QStringLiteral("extviews.cnf"));
            return CViewRegistry::Location{path, !path.isEmpty() && QFileInfo::exists(path)};
        },
        [this] {
            // The places in the order they are searched.
            const FileLocator::Places &places = m_locator.places();
            QStringList searched;
            if (!m_locator.configDir().isEmpty())
                searched.append(tr("the configuration directory (%1)").arg(m_locator.configDir()));
            searched.append(tr("the current directory (%1)").arg(places.currentDir));
            searched.append(tr("your configuration directory (%1)").arg(places.configHome));
            searched.append(tr("the directory Tarnwick is installed in (%1)")
                                .arg(QFileInfo(places.executablePath).absolutePath()));
            searched.append(tr("the directories of the path"));
            return CViewRegistry::notFoundMessage(searched);
        }());
    const QString languageFile = QStringLiteral("language.cnf");
    m_languages = std::make_unique<CLanguageTable>(*m_services, m_locator.locateUserFile(languageFile),
                                                   m_locator.shippedFile(languageFile));
    m_viewChooser = std::make_unique<CViewChooser>(*m_services, *m_views, *m_languages);
    attachViewDialogs(
        *m_services, *m_views, *m_languages, *m_viewChooser,
        [this]() -> QWidget * {
            // Over the dialog that asked, when one did (Select Extended View).
            QWidget *modal = QApplication::activeModalWidget();
            return modal ? modal : m_mainFrame.get();
        },
        m_icons.get());
    if (!m_viewFileFound)
        setViewChoice([this] { return m_views->found(); }, [this](CBookmark &item) { return m_viewChooser->choose(item); });
}

void CTarnwickApp::setViewChoice(std::function<bool()> viewFileFound, ViewChooser chooseView)
{
    m_viewFileFound = std::move(viewFileFound);
    m_chooseView = std::move(chooseView);
}

bool CTarnwickApp::prepareGopherPlus(CBookmark &item, char *rememberedType)
{
    if (item.attributeText().isEmpty()) {
        // The attribute-fetch window opens the item again once it knows them.
        *rememberedType = item.type();
        item.setType('$');
        return true;
    }
    if (m_viewFileFound && m_viewFileFound() && !item.viewLines().isEmpty()) {
        if (item.requestSuffix().contains("\t+"))
            return true;
        return !m_chooseView || m_chooseView(item);
    }
    item.setSelector(gopherPlusRequest(item));
    return true;
}

namespace {
// The name the user knows a kind of item by: the one the type drop-down
// shows, which names every letter that has a window kind.
QString itemKindName(const CBookmark &item)
{
    if (item.isAsk())
        return QCoreApplication::translate("CTarnwickApp", "Ask form");
    for (const ItemTypeChoiceRow &row : itemTypeChoiceRows())
        if (row.letter == item.type())
            return QCoreApplication::translate("ItemTypes", row.shownName);
    return QCoreApplication::translate("ItemTypes", ItemTypes::typeName(item.type()).constData());
}

// Kinds of window that exist in the item vocabulary but whose template is
// not registered: the user asked for something real, and silence would
// look like a dead click.
bool isWindowKind(int templateId)
{
    return templateId != TemplateId::NoWindow && templateId != TemplateId::ErrorItem;
}
}

CTarnwickDoc *CTarnwickApp::openItem(CBookmark &item, int kind, int homeIndex, const UploadRecord &upload)
{
    // An upload's descriptor is ours from the call on: when no new window
    // takes it (one already open is only brought forward), it is closed.
    struct UploadCloser {
        int file;
        ~UploadCloser()
        {
            if (file >= 0)
                ::close(file);
        }
    } unclaimed{upload.file};

    // A link out of Gopherspace is never fetched, not even for attributes.
    switch (const WebLink link = WebLink::of(item); link.kind) {
    case WebLink::NotALink:
        break;
    case WebLink::Gopher: {
        CBookmark target;
        target.setTitle(item.title());
        if (!parseUrl(link.url, target) || target.host().isEmpty() || target.port() == 0) {
            m_services->messageBox(tr("The link \"%1\" names no Gopher server.").arg(displayText(link.url)),
                                   MsgIcon::Exclamation, MsgButtons::Ok, 0);
            return nullptr;
        }
        return openItem(target, OpenKind::Plain, 0, {});
    }
    case WebLink::Desktop: {
        const QStringList argv{QStringLiteral("xdg-open"), link.target};
        if (runArguments(*m_services, argv, argv.join(QLatin1Char(' '))) && m_mainFrame)
            m_mainFrame->statusText(tr("Handed to the desktop: %1").arg(link.target));
        return nullptr;
    }
    case WebLink::Refused:
        m_services->messageBox(link.message, MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return nullptr;
    }

    char rememberedType = 0;
    // An ask-form submission carries its own suffix already.
    const bool submission = item.requestSuffix().contains("\t1");
    m_lastOpenCancelled = false;
    if (item.isGopherPlus() && !submission) {
        if (!prepareGopherPlus(item, &rememberedType)) {
            // Set after the choice: opens run inside its dialog meanwhile.
            m_lastOpenCancelled = true;
            return nullptr;
        }
    }

    const QByteArray url = itemUrl(item);
    // The caller's item must not keep the internal letter.
    if (rememberedType)
        item.setType(rememberedType);
    // A submission is new answers for the server, never a window to bring
    // back: the reply of an earlier one may be open under the same URL.
    if (m_mainFrame && !submission && m_mainFrame->findWindow(url)) {
        m_mainFrame->statusText(tr("Restoring window"));
        m_mainFrame->activateWindow(url);
        noteOpened(url, item);
        return nullptr;
    }

    int templateId = pictureAwareTemplateId(item, showPicturesSetting(m_services->settings()));
    if (rememberedType && !item.isAsk())
        templateId = TemplateId::ExtendedInfo;
    if (!m_mainFrame)
        return nullptr;
    const DocTemplate *docTemplate = m_templates.find(templateId);
    if (!docTemplate) {
        if (isWindowKind(templateId))
            m_services->messageBox(tr("Tarnwick cannot open items of type \"%1\" yet.").arg(itemKindName(item)),
                                   MsgIcon::Information, MsgButtons::Ok, 0);
        return nullptr;
    }

    std::unique_ptr<CDocument> created = docTemplate->createDocument();
    auto *doc = dynamic_cast<CTarnwickDoc *>(created.get());
    if (!doc)
        return nullptr;
    ChildFrameBase *frame = docTemplate->createFrame(std::move(created), m_mainFrame->mdiArea());
    if (!frame)
        return nullptr;
    m_mainFrame->adoptFrame(frame);
    // A new window takes a good part of the area; the frame kind keeps it
    // inside when it would not fit.
    const QSize area = m_mainFrame->mdiArea()->viewport()->size();
    if (templateId != TemplateId::ExtendedInfo) {
        frame->resize(qMax(360, area.width() * 3 / 5), qMax(240, area.height() * 3 / 5));
        // Cascaded from the corner, a step per window already open.
        const int step = 32 * int((m_mainFrame->mdiArea()->subWindowList().size() - 1) % 10);
        frame->move(step, step);
    }
    doc->setOpenInfo(kind, homeIndex, upload);
    unclaimed.file = -1;
    if (!doc->OpenItem(item)) {
        delete frame;
        return nullptr;
    }
    docTemplate->initialUpdate(frame);
    if (m_alwaysMaximized)
        frame->showMaximized();
    // The attribute fetch opens the item itself once it knows it, and a
    // form's answers are not an item to go back to.
    if (templateId != TemplateId::ExtendedInfo && !submission && kind != OpenKind::Upload)
        noteOpened(url, doc->GetItem());
    return doc;
}

bool CTarnwickApp::keepsHistory() const
{
    return SettingsAccess(m_services->settings()).readFlag(Sect::Options, Key::KeepHistory, Default::KeepHistory);
}

void CTarnwickApp::noteOpened(const QByteArray &url, const CBookmark &item)
{
    m_trail.opened(url, item.parentUrl());
    if (m_mainFrame)
        m_mainFrame->commandActions().updateAll();
    if (m_history && keepsHistory())
        m_history->record(url, item.title());
}

void CTarnwickApp::showHistory()
{
    if (!m_history || !m_mainFrame)
        return;
    CHistoryWindow::show(
        *m_services, *m_history, *m_fonts, m_printer.get(),
        [this](const QByteArray &url, const QByteArray &title) {
            CBookmark item;
            QString problem;
            if (!parseUrl(url, item, &problem)) {
                m_services->messageBox(tr("\"%1\" is not a Gopher address.\n").arg(displayText(url)) + problem,
                                       MsgIcon::Exclamation, MsgButtons::Ok, 0);
                return;
            }
            if (!title.isEmpty())
                item.setTitle(title);
            openItem(item, OpenKind::Plain, 0, {});
        },
        m_mainFrame.get());
}

bool CTarnwickApp::bringWindow(const QByteArray &url, const QByteArray &parentUrl)
{
    if (m_mainFrame->activateWindow(url))
        return true;
    CBookmark item;
    if (!parseUrl(url, item))
        return false;
    item.setParentUrl(parentUrl);
    openItem(item, OpenKind::Plain, 0, {});
    return m_mainFrame->findWindow(url) != nullptr;
}

QByteArray CTarnwickApp::backTarget() const
{
    const CTarnwickDoc *doc = m_mainFrame ? m_mainFrame->activeDocument() : nullptr;
    if (!doc)
        return {};
    const QByteArray known = m_trail.backOf(doc->url());
    return known.isEmpty() ? doc->GetItem().parentUrl() : known;
}

QByteArray CTarnwickApp::forwardTarget() const
{
    const CTarnwickDoc *doc = m_mainFrame ? m_mainFrame->activeDocument() : nullptr;
    return doc ? m_trail.forwardOf(doc->url()) : QByteArray();
}

void CTarnwickApp::goBack()
{
    const QByteArray to = backTarget();
    if (to.isEmpty())
        return;
    const QByteArray from = m_mainFrame->activeDocument()->url();
    // The trail learns of it only once the window is there: a directory
    // that could not be opened again leaves Forward as it was.
    if (bringWindow(to, {}))
        m_trail.wentBack(from, to);
    // The window came forward before the trail knew: its commands are
    // brought up to date again.
    m_mainFrame->commandActions().updateAll();
}

void CTarnwickApp::goForward()
{
    const QByteArray to = forwardTarget();
    if (to.isEmpty())
        return;
    const QByteArray from = m_mainFrame->activeDocument()->url();
    if (bringWindow(to, from))
        m_trail.takeForward(from);
    m_mainFrame->commandActions().updateAll();
}

bool CTarnwickApp::onCommand(int id)
{
    switch (id) {
    case Cmd::HomeGopher:
        if (homeServerCount() > 0)
            goHome();
        return true;
    case Cmd::HomeGopherServer:
        runHomeServerDialog();
        return true;
    case Cmd::LocalDirectories:
        if (CDirectoriesDialog::run(*m_services, m_mainFrame.get())) {
            // The dialog wrote both keys; keep the copies in step.
            SettingsAccess settings(m_services->settings());
            m_temporaryDir = pathText(settings.readText(Sect::Directories, Key::TemporaryDirectory));
            m_downloadDir = pathText(settings.readText(Sect::Directories, Key::DownloadDirectory));
        }
        return true;
    case Cmd::Viewers:
        runViewersDialog(*m_services, m_mainFrame.get());
        return true;
    case Cmd::DeleteFiles:
        if (m_downloads && !m_downloads->isEmpty()) {
            CDownloadedFilesDialog dialog(*m_services, *m_downloads, m_mainFrame.get());
            dialog.exec();
        }
        return true;
    case Cmd::EditViews:
        m_views->editViews();
        return true;
    case Cmd::PreferredView:
        m_views->rankViews();
        return true;
    case Cmd::Languages:
        m_languages->edit();
        return true;
    case Cmd::UserOptions:
        COptionsDialog::run(*m_services, m_mainFrame.get(), [this](bool on) { setAlwaysMaximized(on); },
                            [this] {
                                if (m_history)
                                    m_history->clear();
                            });
        return true;
    case Cmd::History:
        showHistory();
        return true;
    case Cmd::Back:
        goBack();
        return true;
    case Cmd::Forward:
        goForward();
        return true;
    case Cmd::FontDirectory:
    case Cmd::FontText:
    case Cmd::FontPhone:
    case Cmd::FontAsk:
    case Cmd::FontPrinter:
        m_fonts->chooseFont(*FontSlots::kindForCommand(id), m_mainFrame.get());
        return true;
    case Cmd::UsePrinterFont:
        m_fonts->toggleUsePrinterFont();
        return true;
    case Cmd::FilePrintSetup:
        runPrintSetup(m_printer->printer(), m_mainFrame.get());
        return true;
    case Cmd::FilePageSetup:
        CPageSetupDialog::run(*m_services, m_mainFrame.get());
        return true;
    case Cmd::TelnetPath:
        CTelnetPathDialog::run(*m_services, terminalViews(), m_mainFrame.get());
        return true;
    case Cmd::TrustedCertificates:
        CTrustedCertificatesDialog::run(*m_services, CommandLine::trustFilePath(m_locator), m_mainFrame.get());
        return true;
    default:
        return false;
    }
}

bool CTarnwickApp::onUpdateCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::HomeGopher:
        state.enabled = homeServerCount() > 0;
        return true;
    case Cmd::DeleteFiles:
        state.enabled = m_downloads && !m_downloads->isEmpty();
        return true;
    case Cmd::History:
        state.enabled = m_history != nullptr;
        return true;
    case Cmd::Back:
        state.enabled = !backTarget().isEmpty();
        return true;
    case Cmd::Forward:
        state.enabled = !forwardTarget().isEmpty();
        return true;
    case Cmd::HomeGopherServer:
    case Cmd::LocalDirectories:
    case Cmd::Viewers:
    case Cmd::EditViews:
    case Cmd::PreferredView:
    case Cmd::Languages:
    case Cmd::UserOptions:
    case Cmd::FontDirectory:
    case Cmd::FontText:
    case Cmd::FontPhone:
    case Cmd::FontAsk:
    case Cmd::FontPrinter:
    case Cmd::FilePrintSetup:
    case Cmd::FilePageSetup:
    case Cmd::TelnetPath:
    case Cmd::TrustedCertificates:
        state.enabled = true;
        return true;
    case Cmd::UsePrinterFont:
        state.enabled = true;
        state.checkable = true;
        state.checked = m_fonts->usePrinterFont();
        return true;
    default:
        return false;
    }
}

void CTarnwickApp::openHandedUrls(const QList<QByteArray> &urls, int leftOut)
{
    if (!m_mainFrame)
        return;
    if (m_mainFrame->isMinimized())
        m_mainFrame->showNormal();
    m_mainFrame->raise();
    m_mainFrame->QWidget::activateWindow();
    for (const QByteArray &url : urls) {
        CBookmark item;
        if (parseUrl(url, item) && !item.host().isEmpty() && item.port() != 0)
            openItem(item, OpenKind::Plain, 0, {});
    }
    // After the windows, whose own texts would cover it.
    if (leftOut > 0)
        m_mainFrame->statusText(CommandLine::leftOutText(leftOut));
}
