// The main program's own windows and messages in German (LANG=de_DE.UTF-8,
// set for this test by the test run): each dialog opened the way a user
// opens it, with no text left in English where a translation exists, and
// the messages of the command line, the dump and the start-up in German.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/addressfield.h"
#include "app/finddialog.h"
#include "app/mainframe.h"
#include "app/singleinstance.h"
#include "core/commandids.h"
#include "documents/model/gophertextdoc.h"
#include "tests/support/appwindows.h"
#include "tests/support/programrun.h"
#include "tests/support/testcertificates.h"
#include "tests/support/translationcheck.h"
#include "toolkit/commandrouter.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
// Every text a window shows, for finding one known German text in it.
QString textsOf(QWidget *window)
{
    QStringList texts{window->windowTitle(), window->accessibleDescription()};
    if (auto *box = qobject_cast<QMessageBox *>(window))
        texts.append(box->text());
    for (QLabel *label : window->findChildren<QLabel *>())
        texts.append(label->text());
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts.append(button->text());
    return texts.join(QLatin1Char('\n'));
}

struct Seen {
    QString texts;
    QStringList english;
};

// Looks at each modal window that comes up in the program's own loops,
// notes its texts and what of them is still English, and closes it with
// Esc as a user would.
class ModalWatch : public QObject {
public:
    explicit ModalWatch(const translationcheck::Catalogue &catalogue) : m_catalogue(catalogue)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_last)
                return;
            m_last = modal;
            seen.append({textsOf(modal), translationcheck::englishLeft(modal, m_catalogue)});
            QTimer::singleShot(0, modal, [modal] { QTest::keyClick(modal, Qt::Key_Escape); });
        });
        m_poll.start(20);
    }
    QList<Seen> seen;

private:
    const translationcheck::Catalogue &m_catalogue;
    QPointer<QWidget> m_last;
    QTimer m_poll;
};

// The menu of the menu bar that holds the command, whatever its title.
QMenu *menuWith(CMainFrame *frame, int command)
{
    QAction *action = frame->commandActions().action(command);
    for (QAction *top : frame->menuBar()->actions())
        if (top->menu() && top->menu()->actions().contains(action))
            return top->menu();
    return nullptr;
}

void openMenu(CMainFrame *frame, QMenu *menu)
{
    QMenuBar *bar = frame->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
}

QString joined(const QStringList &list) { return list.join(QLatin1Char('\n')); }
}

class TestGermanApp : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;
    FixtureServer m_server;
    translationcheck::Catalogue m_catalogue;

    QString textUrl(int n) const { return QStringLiteral("gopher://127.0.0.1:%1/0/text%2").arg(m_server.port()).arg(n); }

    // The program with text windows for the URLs, each one whole.
    std::unique_ptr<CTarnwickApp> launchWith(int windows)
    {
        QStringList urls;
        for (int i = 0; i < windows; ++i)
            urls.append(textUrl(i));
        std::unique_ptr<CTarnwickApp> app = appwindows::launch(urls.mid(0, 1));
        if (!app)
            return nullptr;
        QList<QByteArray> more;
        for (const QString &url : urls.mid(1))
            more.append(url.toLatin1());
        // The path a second start's URLs take into the running program.
        if (!more.isEmpty())
            app->openHandedUrls(more, 0);
        const auto whole = [&] {
            const QList<CGopherTextDoc *> docs = appwindows::documents<CGopherTextDoc>(*app);
            return docs.size() == windows
                   && std::all_of(docs.begin(), docs.end(), [](CGopherTextDoc *d) { return d->isComplete(); });
        };
        if (!QTest::qWaitFor(whole, 10000))
            return nullptr;
        return app;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale().language(), QLocale::German);
        QVERIFY(m_config.isValid());
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        m_server.setDefaultScript(Script().expectLine().send("Erste Zeile\r\n.\r\n").close());
        QVERIFY(m_server.start());
        QVERIFY(m_catalogue.size() > 0);
    }

    // Each dialog of the main program, opened by the user's key, menu or
    // click, and one German text known to be in it.
    void dialogsAreGerman_data()
    {
        QTest::addColumn<int>("windows");   // text windows open first
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("german");
        QTest::newRow("fetch item, Ctrl+N") << 0 << "Ctrl+N" << "Diesen Gopher-Eintrag abrufen";
        QTest::newRow("about box, from the help menu") << 0 << "about" << "Ein Client für Gopher- und Gopher+-Server.";
        QTest::newRow("find, Ctrl+F in a text window") << 1 << "Ctrl+F" << "Groß-/&Kleinschreibung beachten";
        QTest::newRow("window list: more windows") << 10 << "more windows" << "Fenster auswählen";
        QTest::newRow("splash panel at start") << 0 << "splash" << "Telefonbücher und Lesezeichen";
    }
    void dialogsAreGerman()
    {
        QFETCH(int, windows);
        QFETCH(QString, how);
        QFETCH(QString, german);
        std::unique_ptr<CTarnwickApp> app = launchWith(windows);
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        ModalWatch watch(m_catalogue);
        QList<Seen> seen;
        if (how == QLatin1String("splash")) {
            auto *panel = frame->findChild<QWidget *>(QStringLiteral("splashPanel"));
            QVERIFY(panel);
            seen.append({textsOf(panel), translationcheck::englishLeft(panel, m_catalogue)});
        } else if (how == QLatin1String("about")) {
            QMenu *help = menuWith(frame, Cmd::AppAbout);
            QVERIFY(help);
            openMenu(frame, help);
            QTRY_VERIFY(help->isVisible());
            QAction *about = frame->commandActions().action(Cmd::AppAbout);
            QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(about).center());
        } else if (how == QLatin1String("more windows")) {
            QMenu *window = menuWith(frame, Cmd::WindowCascade);
            QVERIFY(window);
            openMenu(frame, window);
            QTRY_VERIFY(window->isVisible());
            // The list of windows the menu shows before the dialog, with its
            // entries' tips; the commands above it are the string table's.
            QStringList menuEnglish;
            const QList<QAction *> actions = window->actions();
            for (qsizetype i = actions.size() - (1 + 9); i < actions.size(); ++i)
                for (const QString &text : {actions[i]->text(), actions[i]->statusTip()})
                    if (const QString source = m_catalogue.englishSourceOf(text); !source.isEmpty())
                        menuEnglish.append(source);
            QVERIFY2(menuEnglish.isEmpty(), qPrintable(joined(menuEnglish)));
            QVERIFY(actions.at(actions.size() - 10)->text().startsWith(QLatin1String("&1 ")));
            QAction *more = window->actions().last();
            QCOMPARE(more->text(), QStringLiteral("&Weitere Fenster..."));
            QCOMPARE(window->actions().at(window->actions().size() - 2)->statusTip(),
                     QStringLiteral("Dieses Fenster aktivieren"));
            QTest::mouseClick(window, Qt::LeftButton, {}, window->actionGeometry(more).center());
        } else if (how == QLatin1String("Ctrl+F")) {
            QTest::keyClick(frame, Qt::Key_F, Qt::ControlModifier);
            QTRY_VERIFY(frame->findDialog() && frame->findDialog()->isVisible());
            QWidget *find = frame->findDialog();
            seen.append({textsOf(find), translationcheck::englishLeft(find, m_catalogue)});
            find->close();
        } else {
            QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
        }
        QTRY_VERIFY(!watch.seen.isEmpty() || !seen.isEmpty());
        seen += watch.seen;
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen[0].english.isEmpty(), qPrintable(joined(seen[0].english)));
        QVERIFY2(translationcheck::plain(seen[0].texts).contains(translationcheck::plain(german)),
                 qPrintable(seen[0].texts));
    }

    // Messages of the main window and its dialogs, as a user brings them up.
    void messagesAreGerman_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("german");
        QTest::newRow("address field: not a gopher address")
            << "address" << "„http://example“ ist keine Gopher-Adresse.\nGeben Sie eine gopher://-URL ein oder "
                            "Host[:Port][/Typ/Selektor].";
        QTest::newRow("fetch dialog: refused URL") << "fetch" << "„gopher://[nicht“ ist keine Gopher-Adresse.\n";
        QTest::newRow("the same address again: status bar") << "again" << "Fenster wiederhergestellt";
    }
    void messagesAreGerman()
    {
        QFETCH(QString, how);
        QFETCH(QString, german);
        std::unique_ptr<CTarnwickApp> app = launchWith(1);
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        auto *address = frame->findChild<AddressField *>(QStringLiteral("addressField"));
        QVERIFY(address);
        QSignalSpy status(frame, &CMainFrame::statusTextShown);
        QStringList messages;
        QTimer poll;
        // Notes each message box and presses its OK; the fetch dialog gets
        // a URL typed and OK pressed, and Esc once the message came. The
        // dialog's steps run after the poll: a timer is not called again
        // while its call is running, and OK's message runs a loop of its own.
        QPointer<QWidget> typedInto, escaped;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                messages.append(box->text());
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                return;
            }
            if (!modal || !modal->isVisible() || modal == escaped)
                return;
            if (modal != typedInto) {
                typedInto = modal;
                QTimer::singleShot(0, modal, [modal] {
                    auto *host = modal->findChild<QLineEdit *>(QStringLiteral("hostEdit"));
                    auto *url = modal->findChild<QLineEdit *>(QStringLiteral("urlEdit"));
                    host->clear();
                    url->setFocus();
                    QTest::keyClicks(url, QStringLiteral("gopher://[nicht"));
                    QTest::mouseClick(modal->findChild<QAbstractButton *>(QStringLiteral("okButton")), Qt::LeftButton);
                });
            } else if (!messages.isEmpty()) {
                escaped = modal;
                QTimer::singleShot(0, modal, [modal] { QTest::keyClick(modal, Qt::Key_Escape); });
            }
        });
        poll.start(20);
        if (how == QLatin1String("fetch")) {
            QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
        } else {
            address->setFocus();
            address->selectAll();
            QTest::keyClicks(address, how == QLatin1String("address") ? QStringLiteral("http://example") : textUrl(0));
            QTest::keyClick(address, Qt::Key_Return);
        }
        if (how == QLatin1String("again")) {
            // Said while the window comes forward, then once it is there.
            QStringList shown;
            QTRY_VERIFY((shown = [&] {
                QStringList texts;
                for (const QList<QVariant> &signal : status)
                    texts.append(signal.first().toString());
                return texts;
            }()).contains(german));
            QVERIFY2(shown.contains(QStringLiteral("Fenster wird wiederhergestellt")), qPrintable(joined(shown)));
            QVERIFY(messages.isEmpty());
            return;
        }
        QTRY_COMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(german), qPrintable(messages[0]));
    }

    // What the program prints before or without a window: its help, its
    // mistakes, the dump's messages and the start without a display.
    void printedTextsAreGerman_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<bool>("silentInstance");   // one that takes the URLs and never answers
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("german");   // %1: the fixture's port
        QTest::newRow("--help") << QStringList{"--help"} << true << false << 0 << "Aufruf: ";
        QTest::newRow("a wrong timeout")
            << QStringList{"--dump", "gopher://127.0.0.1/", "--timeout", "bald"} << true << false << 2
            << "tarnwick: --timeout erwartet eine ganze Zahl von Sekunden zwischen 0 und 86400, nicht „bald“.\n"
               "„tarnwick --help“ gibt weitere Informationen.\n";
        QTest::newRow("an option Qt does not know either")
            << QStringList{"--gibts-nicht"} << true << false << 2 << "„tarnwick --help“ gibt weitere Informationen.";
        QTest::newRow("dump: no gopher URL") << QStringList{"--dump", "gopher://[nicht"} << true << false << 2
                                             << "Keine Gopher-URL: gopher://[nicht\n";
        QTest::newRow("dump: a kind it cannot print")
            << QStringList{"--dump", "gopher://127.0.0.1:1/7/suche"} << true << false << 1
            << "Bisher lassen sich nur Verzeichnisse, Texte und Dateien ausgeben: <URL=gopher://127.0.0.1:1/7/suche>\n";
        QTest::newRow("dump: a silent server")
            << QStringList{"--dump", "gopher://127.0.0.1:%1/0/still", "--timeout", "1"} << true << false << 124
            << "Zeitüberschreitung: von 127.0.0.1:%1 kam 1 Sekunde lang nichts.\n";
        QStringList tooMany{"--new-instance"};
        for (int i = 0; i < 258; ++i)
            tooMany.append(QStringLiteral("gopher://127.0.0.1:1/0/%1").arg(i));
        // The note and the refusal are two starts of the translations.
        QTest::newRow("no display, with URLs left out")
            << tooMany << false << false << 1
            << "tarnwick: 2 URLs wurden ausgelassen: Tarnwick öffnet höchstens 256 auf einmal.\n"
               "tarnwick: Tarnwick braucht eine grafische Anzeige";
        QTest::newRow("a running program that does not answer")
            << QStringList{"gopher://127.0.0.1:1/0/x"} << false << true << 1
            << "tarnwick: das laufende Tarnwick antwortet nicht; ein weiteres wird gestartet.\n"
               "tarnwick: Tarnwick braucht eine grafische Anzeige";
    }
    void printedTextsAreGerman()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(bool, silentInstance);
        QFETCH(int, status);
        QFETCH(QString, german);
        FixtureServer silent;
        silent.setDefaultScript(Script().expectLine().delay(60000));
        QVERIFY(silent.start());
        for (QString &argument : arguments)
            argument.replace(QLatin1String("%1"), QString::number(silent.port()));
        german.replace(QLatin1String("%1"), QString::number(silent.port()));
        const QString config = programrun::noConfig(QStringLiteral("german-app"));
        // Listening, so the connection is made, but never reading or answering.
        const int instance = silentInstance ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
        const auto closeInstance = qScopeGuard([&] {
            if (instance >= 0) {
                ::close(instance);
                QFile::remove(SingleInstance::socketPath(config));
            }
        });
        if (silentInstance) {
            const QByteArray path = QFile::encodeName(SingleInstance::socketPath(config));
            QVERIFY(!path.isEmpty());
            QFile::remove(QFile::decodeName(path));
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            QCOMPARE(::bind(instance, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            QCOMPARE(::listen(instance, 4), 0);
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TWK_CONFIG"), config);
        if (!display)
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick"), arguments);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), status);
        const QString printed = QString::fromUtf8(status == 0 ? p.readAllStandardOutput() : p.readAllStandardError());
        QVERIFY2(printed.contains(german), qPrintable(printed));
    }

    // The question about a certificate nobody trusts yet, in a window and
    // in the dump, from a TLS server on loopback (socat with a certificate
    // this run makes).
    void certificateQuestionIsGerman()
    {
        QTemporaryDir dir;
        QByteArray fingerprint;
        QVERIFY(testcertificates::makeDated(dir.path(), QStringLiteral("self"), QString(), QStringLiteral("20260101000000Z"),
                                            QStringLiteral("20380101000000Z"), &fingerprint));
        const quint16 port = FixtureServer::unusedPort();
        QProcess socat;
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("OPENSSL-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork,cert=%2,verify=0")
                         .arg(port)
                         .arg(dir.filePath(QStringLiteral("self.pem"))),
                     QStringLiteral("TCP:127.0.0.1:%1").arg(m_server.port())});
        QVERIFY(socat.waitForStarted());
        const auto stop = qScopeGuard([&] {
            socat.kill();
            socat.waitForFinished();
        });
        const QString url = QStringLiteral("gophers://127.0.0.1:%1/0/text").arg(port);

        // The dump refuses it and says how to trust it, once socat listens.
        QString err;
        const bool asked = QTest::qWaitFor([&] {
            err = QString::fromUtf8(programrun::dump(url, programrun::noConfig(QStringLiteral("german-app-tls"))).err);
            return err.contains(QStringLiteral("Zertifikat"));
        }, 10000);
        QVERIFY2(asked, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("Das Zertifikat von 127.0.0.1:%1 ist nicht vertrauenswürdig (").arg(port)),
                 qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("Um ihm zu vertrauen, starten Sie erneut mit --accept-certificate ")
                              + QString::fromLatin1(fingerprint)),
                 qPrintable(err));

        // The window asks, and Esc cancels.
        std::unique_ptr<CTarnwickApp> app = appwindows::launch();
        QVERIFY(app);
        auto *address = app->mainFrame()->findChild<AddressField *>(QStringLiteral("addressField"));
        ModalWatch watch(m_catalogue);
        address->setFocus();
        QTest::keyClicks(address, url);
        QTest::keyClick(address, Qt::Key_Return);
        // Cancel may have its own message after the question.
        QTRY_VERIFY(!watch.seen.isEmpty());
        QVERIFY2(watch.seen[0].english.isEmpty(), qPrintable(joined(watch.seen[0].english)));
        for (const QString &german : {QStringLiteral("Nicht vertrauenswürdiges Zertifikat"), QStringLiteral("Einmal vertrauen"),
                                      QStringLiteral("Immer vertrauen"), QStringLiteral("Diesem Zertifikat vertrauen?")})
            QVERIFY2(translationcheck::plain(watch.seen[0].texts).contains(german), qPrintable(watch.seen[0].texts));
    }
};

QTEST_MAIN(TestGermanApp)
#include "tst_german_trapp.moc"
