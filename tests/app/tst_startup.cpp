// Start-up (configuration directory, first window, working directories),
// open-item's request rules and template choice, and the window table.
// The document kinds are stand-ins whose start needs no network.
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/appservices.h"
#include "app/commandline.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "core/itemtypes.h"
#include "core/itemurl.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/tarnwickdoc.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "toolkit/doctemplate.h"

namespace {

class FakeDoc : public CTarnwickDoc {
public:
    FakeDoc(Services &services, int templateId, bool startSucceeds)
        : CTarnwickDoc(services), templateId(templateId), startSucceeds(startSucceeds)
    {
    }
    bool OpenItem(const CBookmark &item) override
    {
        item.copyInto(m_item);
        setTitle(QString::fromLatin1(m_item.title()));
        // Entered before the start fails, as a real transfer may: the frame
        // going away must take the entry with it.
        m_services.addWindow(itemUrl(m_item), this);
        return startSucceeds;
    }
    const int templateId;
    const bool startSucceeds;
};

class FakeView : public QWidget, public DocumentObserver {
public:
    void documentChanged(CDocument *, const DocumentNotice &) override {}
};

const int kAllTemplates[] = {TemplateId::Directory, TemplateId::Text, TemplateId::ExtendedInfo, TemplateId::Transfer,
                             TemplateId::IndexSearch, TemplateId::Telnet, TemplateId::PhoneBook, TemplateId::AskForm};

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray homeSettings(const QByteArray &host)
{
    return "[Home Gopher]\r\nCount of Home Gophers=1\r\nHome Server 1=" + host + "\r\nHome Port 1=7070\r\n";
}

CBookmark makeItem(char type, const QByteArray &selector, bool plus, const QByteArray &attributes, bool ask)
{
    CBookmark item(type, "An item", selector, "127.0.0.1", 70);
    item.setGopherPlus(plus);
    item.setAsk(ask);
    item.setAttributeText(attributes);
    return item;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void configurationDirectory_data();
    void configurationDirectory();
    void firstRunAsksForHomeServer_data();
    void firstRunAsksForHomeServer();
    void temporaryDirectoryDefault_data();
    void temporaryDirectoryDefault();
    void laterStartLeavesSettingsFileAlone();
    void commandLineUrl_data();
    void commandLineUrl();
    void urlsLeftOutAreShown();
    void splashClosesAfterItsTime();

    void openItemRules_data();
    void openItemRules();
    void viewChoice();
    void openWindowIsOnlyActivated();
    void closingWindowLeavesTable();
    void failedStartLeavesNoWindow();
    void homeGopherCommand();

private:
    QString path(const QString &relative) const { return m_root->path() + '/' + relative; }
    QString configHome() const { return path("xdg/tarnwick"); }
    // An application with the stand-in templates; start() runs its start-up.
    std::unique_ptr<CTarnwickApp> makeApp(const QStringList &arguments = {}, bool failingStart = false);
    bool start(CTarnwickApp &app);
    QList<FakeDoc *> openDocs(CTarnwickApp &app) const;

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_savedCwd;
    int m_homeDialogs = 0;
    int m_windowsWhenDialogRan = -1;
    std::function<bool(Services &)> m_homeDialogAnswer;
};

void TestStartup::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_savedCwd = QDir::currentPath();
    QDir().mkpath(path("cur"));
    QDir().mkpath(path("tmp"));
    QDir::setCurrent(path("cur"));
    qputenv("HOME", path("home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", path("xdg").toLocal8Bit());
    qputenv("TMP", path("tmp").toLocal8Bit());
    qunsetenv("TEMP");
    qunsetenv("TWK_CONFIG");
    m_homeDialogs = 0;
    m_windowsWhenDialogRan = -1;
    m_homeDialogAnswer = [](Services &) { return false; };
}

void TestStartup::cleanup()
{
    QDir::setCurrent(m_savedCwd);
    m_root.reset();
}

std::unique_ptr<CTarnwickApp> TestStartup::makeApp(const QStringList &arguments, bool failingStart)
{
    auto app = std::make_unique<CTarnwickApp>(QStringList{"tarnwick"} + arguments);
    CTarnwickApp *a = app.get();
    for (int id : kAllTemplates) {
        app->templates().add(std::make_unique<DocTemplate>(
            id, [a, id, failingStart] { return std::make_unique<FakeDoc>(a->services(), id, !failingStart); },
            [] { return new ChildFrameBase; },
            [](CDocument *) {
                auto *view = new FakeView;
                return ViewParts{view, view, nullptr};
            }));
    }
    app->setHomeDialogRunner([this, a](Services &services, QWidget *) {
        ++m_homeDialogs;
        m_windowsWhenDialogRan = int(a->mainFrame()->mdiArea()->subWindowList().size());
        return m_homeDialogAnswer(services);
    });
    return app;
}

bool TestStartup::start(CTarnwickApp &app)
{
    const bool ok = app.initInstance();
    app.services().settings().flush();
    return ok;
}

QList<FakeDoc *> TestStartup::openDocs(CTarnwickApp &app) const
{
    QList<FakeDoc *> docs;
    for (QMdiSubWindow *w : app.mainFrame()->mdiArea()->subWindowList())
        if (auto *frame = qobject_cast<ChildFrameBase *>(w))
            docs.append(static_cast<FakeDoc *>(frame->document()));
    return docs;
}

void TestStartup::configurationDirectory_data()
{
    // Directories given as names under the test root; "" for none.
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("option");     // the argument as typed, "@" for the root
    QTest::addColumn<QString>("expectedDir");
    QTest::addColumn<QString>("expectedSettings");
    QTest::newRow("option beats environment") << "env" << "-I@/opt" << "opt" << "opt/tarnwick.ini";
    QTest::newRow("environment alone") << "env" << "" << "env" << "env/tarnwick.ini";
    QTest::newRow("option with a blank names no directory") << "env" << "-I @/opt" << "" << "xdg/tarnwick/tarnwick.ini";
    QTest::newRow("neither: the configuration home") << "" << "" << "" << "xdg/tarnwick/tarnwick.ini";
}

void TestStartup::configurationDirectory()
{
    QFETCH(QString, environment);
    QFETCH(QString, option);
    QFETCH(QString, expectedDir);
    QFETCH(QString, expectedSettings);
    for (const char *dir : {"env", "opt", "xdg/tarnwick"})
        writeFile(path(dir) + "/tarnwick.ini", "[Options]\r\nAlways Maximized=0\r\n");
    if (!environment.isEmpty())
        qputenv("TWK_CONFIG", path(environment).toLocal8Bit());
    QStringList arguments;
    if (!option.isEmpty())
        arguments = option.replace('@', m_root->path()).split(' ');

    auto app = makeApp(arguments);
    QVERIFY(start(*app));
    QCOMPARE(app->configDir(), expectedDir.isEmpty() ? QString() : path(expectedDir));
    QCOMPARE(app->settingsPath(), path(expectedSettings));
    QCOMPARE(app->services().settings().path(), path(expectedSettings));
}

void TestStartup::firstRunAsksForHomeServer_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancelled: the main window stays empty") << false;
    QTest::newRow("confirmed: the home server opens") << true;
}

void TestStartup::firstRunAsksForHomeServer()
{
    QFETCH(bool, confirm);
    m_homeDialogAnswer = [confirm](Services &services) {
        if (!confirm)
            return false;
        SettingsAccess s(services.settings());
        s.writeInt(Sect::HomeGopher, Key::HomeCount, 1);
        s.writeText(Sect::HomeGopher, "Home Server 1", QByteArray("127.0.0.1"));
        s.writeInt(Sect::HomeGopher, "Home Port 1", 7070);
        return true;
    };
    auto app = makeApp();
    QVERIFY(start(*app));
    QCOMPARE(m_homeDialogs, 1);
    QCOMPARE(m_windowsWhenDialogRan, 0);

    const QList<FakeDoc *> docs = openDocs(*app);
    QCOMPARE(docs.size(), confirm ? 1 : 0);
    if (confirm) {
        QCOMPARE(docs[0]->openKind(), int(OpenKind::HomeServer));
        QCOMPARE(docs[0]->templateId, int(TemplateId::Directory));
        QCOMPARE(docs[0]->item().host(), QByteArray("127.0.0.1"));
        QCOMPARE(docs[0]->item().port(), quint16(7070));
    }

    // The defaults, and a file that holds both directories.
    QCOMPARE(app->settingsPath(), configHome() + "/tarnwick.ini");
    QVERIFY(!app->alwaysMaximized());
    PrivateProfile written(app->settingsPath());
    QCOMPARE(written.readString("Directories", "Temporary directory", "missing"), path("tmp").toLocal8Bit());
    QCOMPARE(written.readString("Directories", "Download directory", "missing"), path("cur").toLocal8Bit());
    QCOMPARE(app->temporaryDirectory(), path("tmp"));
    QCOMPARE(app->downloadDirectory(), path("cur"));
}

void TestStartup::temporaryDirectoryDefault_data()
{
    QTest::addColumn<QString>("tmp");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QByteArray>("stored");   // "" for no key
    QTest::addColumn<QString>("expected");
    QTest::newRow("TMP first") << "tmp" << "temp" << QByteArray() << "tmp";
    QTest::newRow("then TEMP") << "" << "temp" << QByteArray() << "temp";
    QTest::newRow("then the current directory") << "" << "" << QByteArray() << "cur";
    QTest::newRow("a stored value wins") << "tmp" << "" << QByteArray("/var/elsewhere") << "/var/elsewhere";
}

void TestStartup::temporaryDirectoryDefault()
{
    QFETCH(QString, tmp);
    QFETCH(QString, temp);
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    tmp.isEmpty() ? qunsetenv("TMP") : qputenv("TMP", path(tmp).toLocal8Bit());
    if (!temp.isEmpty())
        qputenv("TEMP", path(temp).toLocal8Bit());
    if (!stored.isEmpty())
        writeFile(configHome() + "/tarnwick.ini", "[Directories]\r\nTemporary directory=" + stored + "\r\n");
    auto app = makeApp();
    QVERIFY(start(*app));
    const QString want = expected.startsWith('/') ? expected : path(expected);
    QCOMPARE(app->temporaryDirectory(), want);
    PrivateProfile written(app->settingsPath());
    QCOMPARE(written.readString("Directories", "Temporary directory", "missing"), want.toLocal8Bit());

    app->setTemporaryDirectory(path("other"));
    app->setDownloadDirectory(path("downloads"));
    app->services().settings().flush();
    PrivateProfile rewritten(app->settingsPath());
    QCOMPARE(rewritten.readString("Directories", "Temporary directory"), path("other").toLocal8Bit());
    QCOMPARE(rewritten.readString("Directories", "Download directory"), path("downloads").toLocal8Bit());
}

// Replacing the file costs a disk flush: once the first run has left its
// defaults there, a start has nothing to write.
void TestStartup::laterStartLeavesSettingsFileAlone()
{
    QVERIFY(start(*makeApp()));
    const QByteArray firstRun = [&] {
        QFile f(configHome() + "/tarnwick.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(firstRun.contains("Temporary directory="));
    auto again = makeApp();
    QVERIFY(start(*again));
    QCOMPARE(again->services().settings().diskWrites(), 0);
    QCOMPARE(again->temporaryDirectory(), path("tmp"));
    QCOMPARE(again->downloadDirectory(), path("cur"));
}

void TestStartup::commandLineUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opensUrl");   // else the home server opens
    QTest::newRow("directory without port") << "gopher://host.example/1/pub" << true;
    QTest::newRow("port 0 is ignored") << "gopher://host.example:0/1/pub" << false;
    QTest::newRow("no host is ignored") << "gopher:///1/pub" << false;
}

void TestStartup::commandLineUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, opensUrl);
    writeFile(configHome() + "/tarnwick.ini", homeSettings("home.example"));
    auto app = makeApp({"-geometry", url});
    QVERIFY(start(*app));
    QCOMPARE(m_homeDialogs, 0);
    // Nothing has printed: the print system is not asked for its printers.
    QVERIFY(!app->sharedPrinter().exists());
    const QList<FakeDoc *> docs = openDocs(*app);
    QCOMPARE(docs.size(), 1);
    const CBookmark &item = docs[0]->item();
    if (opensUrl) {
        QCOMPARE(docs[0]->openKind(), int(OpenKind::Plain));
        QCOMPARE(docs[0]->templateId, int(TemplateId::Directory));
        QCOMPARE(item.host(), QByteArray("host.example"));
        QCOMPARE(item.port(), quint16(70));
        QCOMPARE(item.request(), QByteArray("/pub\r\n"));
    } else {
        QCOMPARE(docs[0]->openKind(), int(OpenKind::HomeServer));
        QCOMPARE(item.host(), QByteArray("home.example"));
    }
}

void TestStartup::urlsLeftOutAreShown()
{
    writeFile(configHome() + "/tarnwick.ini", homeSettings("home.example"));
    QStringList urls;
    for (int i = 0; i < CommandLine::MaxUrls + 3; ++i)
        urls << QStringLiteral("gopher://host.example/1/%1").arg(i);
    auto app = makeApp(urls);
    QVERIFY(start(*app));
    QCOMPARE(openDocs(*app).first()->item().request(), QByteArray("/0\r\n"));
    QCOMPARE(app->mainFrame()->statusBar()->currentMessage(),
             QStringLiteral("3 URLs were left out: Tarnwick opens at most 256 at a time"));

    // A later start's: its windows open, and the count shows here too.
    app->openHandedUrls({"gopher://host.example/1/later", "gopher://host.example/0/text"}, 12);
    QCOMPARE(openDocs(*app).size(), 3);
    QCOMPARE(openDocs(*app).last()->item().request(), QByteArray("/text\r\n"));
    QCOMPARE(app->mainFrame()->statusBar()->currentMessage(),
             QStringLiteral("12 URLs were left out: Tarnwick opens at most 256 at a time"));
}

void TestStartup::splashClosesAfterItsTime()
{
    writeFile(configHome() + "/tarnwick.ini", homeSettings("home.example"));
    ManualClock clock;
    auto app = makeApp();
    app->setClock(&clock);
    QVERIFY(start(*app));
    QVERIFY(app->splashShown());
    auto *panel = app->mainFrame()->findChild<QWidget *>("splashPanel");
    QVERIFY(panel && panel->isVisible());
    // The panel looks at the clock a few times a second: give it the
    // chance to close early, one tick before its time.
    clock.advance(2499);
    QTest::qWait(350);
    QVERIFY(app->splashShown());
    clock.advance(1);
    QTRY_VERIFY_WITH_TIMEOUT(!app->splashShown(), 2000);
    QVERIFY(!app->mainFrame()->findChild<QWidget *>("splashPanel"));
}

void TestStartup::openItemRules_data()
{
    QTest::addColumn<CBookmark>("item");
    QTest::addColumn<int>("expectedTemplate");   // 0: nothing opens
    QTest::addColumn<QByteArray>("expectedSelector");
    const QByteArray attrs = "+INFO: 1Dir\t/dir\t127.0.0.1\t70\t+\r\n";
    QTest::newRow("Gopher+ directory with attributes: $")
        << makeItem('1', "/dir", true, attrs, false) << int(TemplateId::Directory) << QByteArray("/dir\t$\r\n");
    QTest::newRow("Gopher+ text: +") << makeItem('0', "/t", true, attrs, false) << int(TemplateId::Text)
                                     << QByteArray("/t\t+\r\n");
    QTest::newRow("Gopher+ file: +") << makeItem('9', "/f.bin", true, attrs, false) << int(TemplateId::Transfer)
                                     << QByteArray("/f.bin\t+\r\n");
    QTest::newRow("Gopher+ without attributes: attribute fetch")
        << makeItem('0', "/t", true, "", false) << int(TemplateId::ExtendedInfo) << QByteArray("/t\r\n");
    QTest::newRow("Gopher+ ask item: +") << makeItem('0', "/form", true, attrs, true) << int(TemplateId::AskForm)
                                         << QByteArray("/form\t+\r\n");
    QTest::newRow("Gopher+ ask top menu: $") << makeItem('1', "", true, attrs, true) << int(TemplateId::AskForm)
                                             << QByteArray("\t$\r\n");
    QTest::newRow("Gopher+ ask directory below the top: +")
        << makeItem('1', "/x", true, attrs, true) << int(TemplateId::AskForm) << QByteArray("/x\t+\r\n");
    QTest::newRow("ask without attributes: still the ask form")
        << makeItem('0', "/form", true, "", true) << int(TemplateId::AskForm) << QByteArray("/form\r\n");
    QTest::newRow("ask-form submission left alone")
        << makeItem('0', "/form\t1\r\n+-1\r\nanswer", true, attrs, true) << int(TemplateId::AskForm)
        << QByteArray("/form\t1\r\n+-1\r\nanswer");
    QTest::newRow("views without a view file: +")
        << [&] {
               CBookmark item = makeItem('0', "/t", true, attrs, false);
               item.setViewLines({" text/plain: <1k>"});
               return item;
           }()
        << int(TemplateId::Text) << QByteArray("/t\t+\r\n");
    QTest::newRow("plain Gopher text") << makeItem('0', "/t", false, "", false) << int(TemplateId::Text)
                                       << QByteArray("/t\r\n");
    QTest::newRow("index search") << makeItem('7', "/s", false, "", false) << int(TemplateId::IndexSearch)
                                  << QByteArray("/s\r\n");
    QTest::newRow("error item opens nothing") << makeItem('3', "x", false, "", false) << 0 << QByteArray("x\r\n");
    QTest::newRow("info line opens nothing") << makeItem('i', "x", false, "", false) << 0 << QByteArray("x\r\n");
    QTest::newRow("Gopher+ info line gets its suffix, opens nothing")
        << makeItem('i', "x", true, attrs, false) << 0 << QByteArray("x\t+\r\n");
}

void TestStartup::openItemRules()
{
    QFETCH(CBookmark, item);
    QFETCH(int, expectedTemplate);
    QFETCH(QByteArray, expectedSelector);
    auto app = makeApp();
    QVERIFY(start(*app));
    const char type = item.type();

    CTarnwickDoc *opened = app->services().openItem(item, OpenKind::Plain, 0, {});
    // The caller's item carries the rewritten request, never the internal type.
    QCOMPARE(item.request(), expectedSelector);
    QCOMPARE(item.type(), type);
    const QList<FakeDoc *> docs = openDocs(*app);
    if (expectedTemplate == 0) {
        QVERIFY(!opened);
        QVERIFY(docs.isEmpty());
        return;
    }
    QCOMPARE(docs.size(), 1);
    QCOMPARE(opened, docs[0]);
    QCOMPARE(docs[0]->templateId, expectedTemplate);
    QCOMPARE(docs[0]->item().request(), expectedSelector);
    QCOMPARE(docs[0]->item().type(), type);
    QCOMPARE(app->mainFrame()->mdiArea()->activeSubWindow(), app->mainFrame()->frameOf(opened));
}

void TestStartup::viewChoice()
{
    auto app = makeApp();
    QVERIFY(start(*app));
    QList<QByteArray> offered;
    bool cancel = false;
    app->setViewChoice([] { return true; }, [&](CBookmark &item) {
        offered.append(item.request());
        if (cancel)
            return false;
        item.setSelector("/pic\t+image/gif\r\n");
        return true;
    });
    CBookmark item = makeItem('I', "/pic", true, "+INFO: x\r\n", false);
    item.setViewLines({" image/gif: <10k>"});

    cancel = true;
    CBookmark cancelled = item;
    QVERIFY(!app->openItem(cancelled, OpenKind::Plain, 0, {}));
    QVERIFY(openDocs(*app).isEmpty());

    cancel = false;
    CTarnwickDoc *doc = app->openItem(item, OpenKind::Plain, 0, {});
    QVERIFY(doc);
    QCOMPARE(doc->item().request(), QByteArray("/pic\t+image/gif\r\n"));
    QCOMPARE(offered, (QList<QByteArray>{"/pic\r\n", "/pic\r\n"}));

    // A view already chosen is not asked for again.
    CBookmark chosen = item;
    QVERIFY(app->mainFrame()->findWindow(itemUrl(chosen)));
    app->openItem(chosen, OpenKind::Plain, 0, {});
    QCOMPARE(offered.size(), 2);
}

void TestStartup::openWindowIsOnlyActivated()
{
    auto app = makeApp();
    QVERIFY(start(*app));
    CMainFrame *frame = app->mainFrame();
    CBookmark first = makeItem('0', "/first", false, "", false);
    CBookmark second = makeItem('0', "/second", false, "", false);
    CTarnwickDoc *firstDoc = app->openItem(first, OpenKind::Plain, 0, {});
    QVERIFY(app->openItem(second, OpenKind::Plain, 0, {}));
    frame->frameOf(firstDoc)->showMinimized();

    QSignalSpy status(frame, &CMainFrame::statusTextShown);
    CBookmark again = first;
    QVERIFY(!app->openItem(again, OpenKind::Plain, 0, {}));
    QCOMPARE(openDocs(*app).size(), 2);
    QCOMPARE(frame->mdiArea()->activeSubWindow(), frame->frameOf(firstDoc));
    QVERIFY(!frame->frameOf(firstDoc)->isMinimized());
    QCOMPARE(status.size(), 2);
    QCOMPARE(status[0][0].toString(), QString("Restoring window"));
    QCOMPARE(status[1][0].toString(), QString("Restored window"));
}

void TestStartup::closingWindowLeavesTable()
{
    auto app = makeApp();
    QVERIFY(start(*app));
    AppServices &services = app->services();
    CBookmark item = makeItem('1', "/dir", false, "", false);
    const QByteArray url = itemUrl(item);
    CTarnwickDoc *doc = app->openItem(item, OpenKind::Plain, 0, {});
    QCOMPARE(services.findWindow(url), doc);

    // A removal for another document leaves the entry alone; an empty URL
    // is never entered.
    CBookmark otherItem = makeItem('0', "/other", false, "", false);
    CTarnwickDoc *other = app->openItem(otherItem, OpenKind::Plain, 0, {});
    services.removeWindow(url, other);
    QCOMPARE(services.findWindow(url), doc);
    services.addWindow(QByteArray(), doc);
    QVERIFY(!services.findWindow(QByteArray()));

    // Closing is deferred: the caller may be inside one of the document's
    // own network steps.
    services.closeDocument(doc);
    QCOMPARE(services.findWindow(url), doc);
    QTRY_VERIFY(!services.findWindow(url));
    QCOMPARE(openDocs(*app).size(), 1);
    QVERIFY(app->openItem(item, OpenKind::Plain, 0, {}));
    QCOMPARE(openDocs(*app).size(), 2);
}

void TestStartup::failedStartLeavesNoWindow()
{
    auto app = makeApp({}, /*failingStart=*/true);
    QVERIFY(start(*app));
    CBookmark item = makeItem('0', "/t", false, "", false);
    QVERIFY(!app->openItem(item, OpenKind::Plain, 0, {}));
    QVERIFY(app->mainFrame()->mdiArea()->subWindowList().isEmpty());
    QVERIFY(!app->services().findWindow(itemUrl(item)));
}

void TestStartup::homeGopherCommand()
{
    auto app = makeApp();
    QVERIFY(start(*app));
    CommandState state;
    QVERIFY(app->onUpdateCommand(Cmd::HomeGopher, state));
    QVERIFY(!state.enabled);

    SettingsAccess(app->services().settings()).writeInt(Sect::HomeGopher, Key::HomeCount, 1);
    SettingsAccess(app->services().settings()).writeText(Sect::HomeGopher, "Home Server 1", QByteArray("home.example"));
    QVERIFY(app->onUpdateCommand(Cmd::HomeGopher, state));
    QVERIFY(state.enabled);
    QVERIFY(app->onCommand(Cmd::HomeGopher));
    const QList<FakeDoc *> docs = openDocs(*app);
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0]->openKind(), int(OpenKind::HomeServer));
    QCOMPARE(docs[0]->item().host(), QByteArray("home.example"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
