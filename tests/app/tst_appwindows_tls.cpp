// The real program's windows over TLS: socat with a self-signed certificate
// this run makes, in front of pygopherd, on loopback only. The certificate
// question is answered by clicks on its buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "core/transactionengine.h"
#include "toolkit/commandrouter.h"
#include "core/bookmark.h"
#include "core/itemurl.h"
#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "gopherplus/view/iteminfodialog.h"
#include "tests/peers/peers.h"
#include "tests/support/testcertificates.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using fixture::FixtureServer;

namespace {
// Runs openssl to its end. A tool that is not installed, takes over 30 seconds, crashes or returns
// a code other than 0 gives false, and out is then left as it was.
bool runTool(const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// Tells whether a server accepts connections by making one and closing it at once. To the server
// this is a client that leaves before saying anything.
bool listening(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Watches for modal message boxes while the program's own loops run (the
// question runs a loop of its own, so a test waiting outside it would
// never see it) and presses the button named, recording each box's text.
class BoxClicker : public QObject {
public:
    // The timer is a member and this object the context of its slot, so the polling stops when the
    // clicker is destroyed. Tests make the clicker before the program: it is then at work during
    // start(), and outlives the windows.
    explicit BoxClicker(const QString &button) : m_button(button)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A box can stay visible for some ticks after its click. Comparing with m_last keeps
            // it from being recorded and pressed twice.
            if (!box || !box->isVisible() || box == m_last)
                return;
            // Box and text are recorded before the click, because the click may close the box and
            // let the program go on.
            m_last = box;
            // The object name goes in front, so a test can tell which box came as well as what it
            // said: "certificateQuestion|" and then the text.
            texts.append(box->objectName() + QLatin1Char('|') + box->text());
            QAbstractButton *target = box->findChild<QAbstractButton *>(m_button);
            // A box without the named button gets its first one pressed, so an unexpected message
            // does not hold up the run. It still shows in texts, where the counts find it.
            if (!target && !box->buttons().isEmpty())
                target = box->buttons().first();
            if (target)
                QTest::mouseClick(target, Qt::LeftButton);
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QString m_button;
    QTimer m_timer;
    // A QPointer becomes null when the box is deleted, so a later box that happens to get the same
    // address is still taken as a new one.
    QPointer<QMessageBox> m_last;
};

// The first line of a text window once its text is whole, else "".
QByteArray textOf(QMdiSubWindow *w)
{
    // Empty also stands for a window of another kind, a text still arriving and a text without
    // lines. Tests wait on it for a finished text, and use it to show that a refused fetch left
    // none.
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    auto *text = frame ? dynamic_cast<CGopherTextDoc *>(frame->document()) : nullptr;
    return text && text->isComplete() && text->lineCount() > 0 ? text->line(0) : QByteArray();
}
}

// Qt Test runs the tests in the order they are declared, and they share the folders, the port and
// the certificate files: answersThatStoreNothing() serves the "first" certificate that
// trustAlwaysThenNextStartAsksNothing() made. Tests that need an empty trust file delete it
// themselves.
class TestAppWindowsTls : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QTemporaryDir m_config;
    Peers m_peers;
    QProcess m_socat;
    // Chosen once and kept for the run. Trust is stored by host and port, so a second certificate
    // has to appear on the same port to count as a changed one.
    quint16 m_port = 0;

    // Makes a key and a certificate for localhost, and gives the fingerprint in the form the trust
    // file uses.
    bool makeSelfSigned(const QString &name, QByteArray *fingerprint)
    {
        const QString key = m_dir.filePath(name + QStringLiteral(".key"));
        const QString cert = m_dir.filePath(name + QStringLiteral(".crt"));
        // openssl prints a label, an equals sign and pairs of hex digits split by colons. What
        // follows the sign is stripped of colons and put in lower case, so "...=AB:CD" becomes
        // "SHA256:abcd".
        QByteArray out;
        if (!runTool({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                      QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                      QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")})
            || !runTool({QStringLiteral("x509"), QStringLiteral("-in"), cert, QStringLiteral("-noout"),
                         QStringLiteral("-fingerprint"), QStringLiteral("-sha256")},
                        &out))
            return false;
        *fingerprint = "SHA256:" + out.mid(out.indexOf('=') + 1).trimmed().replace(":", "").toLower();
        // socat is given a single file, so key and certificate are joined in it. The file is
        // closed, and so written out, when the function returns.
        QFile pem(m_dir.filePath(name + QStringLiteral(".pem"))), k(key), c(cert);
        return pem.open(QIODevice::WriteOnly) && k.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly)
               && pem.write(k.readAll() + c.readAll()) > 0;
    }

    // Replaces the running front, if there is one, by one that shows the named certificate. True
    // means that it already accepts connections.
    bool startFront(const QString &name)
    {
        stopFront();
        if (!m_port)
            m_port = FixtureServer::unusedPort();
        // socat takes TLS on the front port and passes the plain bytes to pygopherd. fork lets it
        // serve one connection after another, reuseaddr lets a new front take the port of the one
        // just stopped, and verify=0 asks the client for no certificate.
        m_socat.start(QStringLiteral("socat"),
                      {QStringLiteral("OPENSSL-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork,cert=%2,verify=0")
                           .arg(m_port)
                           .arg(m_dir.filePath(name + QStringLiteral(".pem"))),
                       QStringLiteral("TCP:127.0.0.1:%1").arg(m_peers.pygopherd)});
        if (!m_socat.waitForStarted())
            return false;
        // A started process need not be listening yet, so the port is tried up to 100 times with
        // 50 ms between, about 5 seconds in all.
        for (int i = 0; i < 100; ++i) {
            if (listening(m_port))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    void stopFront()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            // A polite stop gets 3 seconds before the process is killed.
            if (!m_socat.waitForFinished(3000))
                m_socat.kill();
            // Waits for a killed process to be gone, since the same QProcess can be started again
            // only when it is not running. If it has ended already this returns at once.
            m_socat.waitForFinished();
        }
    }

    std::unique_ptr<CTarnwickApp> start(const QStringList &arguments = {})
    {
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick")} + arguments);
        // Set before initInstance(), so that a question about the home item cannot hold up the
        // start: the runner answers false without showing anything.
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

    // The whole file as bytes, and empty when it does not exist, so "nothing stored" needs no case
    // of its own.
    QByteArray trustFile() const
    {
        QFile f(m_config.filePath(QStringLiteral("trusted-certificates")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens an item in the running program, as opposed to start(), which passes the URL as an
    // argument. A failed check marks the test as failed but returns from this helper only.
    void openUrl(CTarnwickApp &app, const QString &url)
    {
        CBookmark item;
        QVERIFY(parseUrl(url.toUtf8(), item));
        Services &services = app.services();
        QVERIFY(services.openItem(item));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_config.isValid());
        // A skip in initTestCase() skips all the tests, so a machine without the peer servers
        // reports that and no failures.
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }
    void cleanupTestCase() { stopFront(); }

    void trustAlwaysThenNextStartAsksNothing()
    {
        QByteArray first, second;
        QVERIFY(makeSelfSigned(QStringLiteral("first"), &first));
        QVERIFY(makeSelfSigned(QStringLiteral("second"), &second));
        QVERIFY(startFront(QStringLiteral("first")));
        // The expected line is read from the file pygopherd serves, so the test does not depend on
        // its wording. trimmed() takes off the line end.
        QFile plain(m_peers.contentPath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        const QByteArray firstLine = plain.readLine().trimmed();

        {
            // The block ends this program before the next one starts, so what the second one knows
            // about the certificate can come only from the file.
            BoxClicker clicker(QStringLiteral("trustAlways"));
            auto app = start({QStringLiteral("gophers://localhost:%1/1/").arg(m_port)});
            QVERIFY(app);
            QMdiArea *area = app->mainFrame()->mdiArea();
            QTRY_COMPARE(area->subWindowList().size(), 1);
            auto *dir = dynamic_cast<CGopherDir *>(qobject_cast<ChildFrameBase *>(area->subWindowList().first())->document());
            QVERIFY(dir);
            QTRY_VERIFY(dir->isMenuComplete());
            QVERIFY(dir->itemCount() > 1);
            QCOMPARE(clicker.texts.size(), 1);
            QVERIFY2(clicker.texts.first().startsWith(QLatin1String("certificateQuestion|")), qPrintable(clicker.texts.first()));
            QVERIFY(clicker.texts.first().contains(QString::fromLatin1(first)));
            QVERIFY(clicker.texts.first().contains(QString::number(m_port)));
            // The whole file is compared: one line with host, port and fingerprint, and nothing
            // besides.
            QCOMPARE(trustFile(), "localhost " + QByteArray::number(m_port) + ' ' + first + '\n');

            openUrl(*app, QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(m_port));
            QTRY_COMPARE(area->subWindowList().size(), 2);
            QTRY_COMPARE(textOf(area->subWindowList().last()), firstLine);
            // The second fetch went to the same host and port and brought no second question.
            QCOMPARE(clicker.texts.size(), 1);
        }

        // The next start: trusted from the file, nothing asked.
        {
            // Were a question to come after all, it would be refused and recorded, and both the
            // text and the empty list below would show it.
            BoxClicker clicker(QStringLiteral("cancel"));
            auto app = start({QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(m_port)});
            QVERIFY(app);
            QMdiArea *area = app->mainFrame()->mdiArea();
            QTRY_COMPARE(area->subWindowList().size(), 1);
            QTRY_COMPARE(textOf(area->subWindowList().first()), firstLine);
            QVERIFY2(clicker.texts.isEmpty(), qPrintable(clicker.texts.join(QLatin1Char('\n'))));
            // Ctrl+I: the item information says the window came over TLS, and which version.
            QTest::keyClick(area, Qt::Key_I, Qt::ControlModifier);
            CItemInfoDialog *info = nullptr;
            QTRY_VERIFY((info = app->mainFrame()->findChild<CItemInfoDialog *>()) && info->isVisible());
            // The text stops after "1." so that the check holds for TLS 1.2 and for 1.3.
            QVERIFY2(info->text().contains("\r\nConnection=TLS 1."), info->text().constData());
        }

        // Another certificate on the same host and port: refused, and the
        // warning names both; the stored one stays.
        QVERIFY(startFront(QStringLiteral("second")));
        {
            // Asks for the button that would store the certificate. If the warning has no such
            // button its first one is pressed, and the file must be unchanged either way.
            BoxClicker clicker(QStringLiteral("trustAlways"));
            auto app = start({QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(m_port)});
            QVERIFY(app);
            QTRY_COMPARE(clicker.texts.size(), 1);
            QVERIFY(clicker.texts.first().contains(QString::fromLatin1(first)));
            QVERIFY(clicker.texts.first().contains(QString::fromLatin1(second)));
            QTest::qWait(200);
            QCOMPARE(clicker.texts.size(), 1);   // no second message after the warning
            QMdiArea *area = app->mainFrame()->mdiArea();
            // A window may be open or not. What counts is that none holds a finished text.
            for (QMdiSubWindow *w : area->subWindowList())
                QVERIFY(textOf(w).isEmpty());
            QCOMPARE(trustFile(), "localhost " + QByteArray::number(m_port) + ' ' + first + '\n');
        }
    }

    // An expired certificate: the question says so before the user trusts
    // it; once stored, it is the same certificate and is used unasked, but
    // the item information keeps saying that it has expired.
    void expiredCertificateAskedThenTrustedWithItsDate()
    {
        // The test before leaves another certificate stored for this host and port. With it in
        // place the program would refuse with the warning and not ask the question expected here.
        QFile::remove(m_config.filePath(QStringLiteral("trusted-certificates")));
        QByteArray fingerprint;
        // Valid from 1 January to 1 February 2025, both at midnight UTC. The end, 20250201000000Z,
        // is the "2025-02-01 00:00 UTC" looked for below.
        QVERIFY(testcertificates::makeDated(m_dir.path(), QStringLiteral("expired"), QString(),
                                            QStringLiteral("20250101000000Z"), QStringLiteral("20250201000000Z"),
                                            &fingerprint));
        QVERIFY(startFront(QStringLiteral("expired")));
        QFile plain(m_peers.contentPath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        const QByteArray firstLine = plain.readLine().trimmed();
        const QString url = QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(m_port);
        {
            BoxClicker clicker(QStringLiteral("trustAlways"));
            auto app = start({url});
            QVERIFY(app);
            QMdiArea *area = app->mainFrame()->mdiArea();
            QTRY_COMPARE(area->subWindowList().size(), 1);
            QTRY_COMPARE(textOf(area->subWindowList().first()), firstLine);
            QCOMPARE(clicker.texts.size(), 1);
            QVERIFY2(clicker.texts.first().startsWith(QLatin1String("certificateQuestion|"))
                         && clicker.texts.first().contains(QLatin1String("it expired on 2025-02-01 00:00 UTC"))
                         && clicker.texts.first().contains(QString::fromLatin1(fingerprint)),
                     qPrintable(clicker.texts.first()));
            QCOMPARE(trustFile(), "localhost " + QByteArray::number(m_port) + ' ' + fingerprint + '\n');
        }
        {
            // The same certificate in a new program: its date alone must not bring the question
            // back.
            BoxClicker clicker(QStringLiteral("cancel"));
            auto app = start({url});
            QVERIFY(app);
            QMdiArea *area = app->mainFrame()->mdiArea();
            QTRY_COMPARE(area->subWindowList().size(), 1);
            QTRY_COMPARE(textOf(area->subWindowList().first()), firstLine);
            QVERIFY2(clicker.texts.isEmpty(), qPrintable(clicker.texts.join(QLatin1Char('\n'))));
            QTest::keyClick(area, Qt::Key_I, Qt::ControlModifier);
            CItemInfoDialog *info = nullptr;
            QTRY_VERIFY((info = app->mainFrame()->findChild<CItemInfoDialog *>()) && info->isVisible());
            // The line end is part of the text looked for, so the remark must close its line.
            QVERIFY2(info->text().contains(", certificate expired on 2025-02-01 00:00 UTC\r\n"), info->text().constData());
        }
    }

    // A TLS server on a gopher:// URL. One that answers with an alert (as
    // GnuTLS does; the fixture plays its bytes, since gnutls-serv listens
    // on every interface) is named in one message with the URL to use, and
    // none of its bytes become the document. One that waits for the rest of
    // a record header (OpenSSL, after a request shorter than one) keeps the
    // window busy until the user presses Cancel on the tool bar.
    void tlsServerOnPlainUrl()
    {
        FixtureServer server;
        // A default script answers every connection alike, so a second attempt by the program
        // would get the same bytes.
        server.setDefaultScript(fixture::Script().expectLine().send(QByteArray::fromHex("1503030002020a")).close());
        QVERIFY(server.start());
        BoxClicker clicker(QStringLiteral("ok"));
        auto app = start({QStringLiteral("gopher://localhost:%1/0/plain.txt").arg(server.port())});
        QVERIFY(app);
        QTRY_VERIFY(!clicker.texts.isEmpty());
        QTest::qWait(200);
        QVERIFY2(clicker.texts.size() == 1, qPrintable(clicker.texts.join(QLatin1Char('\n'))));
        // section() from field 1 drops the box's object name and keeps the message. %1 stands
        // twice in the expected text, and the single arg() fills both.
        QCOMPARE(clicker.texts.first().section(QLatin1Char('|'), 1),
                 QStringLiteral("localhost:%1 answered with TLS; try gophers://localhost:%1/0/plain.txt").arg(server.port()));
        QMdiArea *area = app->mainFrame()->mdiArea();
        CTransactionEngine &engine = app->services().transactions();
        QTRY_COMPARE(engine.liveTransactionCount(), 0);
        for (QMdiSubWindow *w : area->subWindowList()) {
            auto *frame = qobject_cast<ChildFrameBase *>(w);
            // textOf() would not do here: it is empty for an unfinished text too, and would hide
            // lines that had been taken in. So the lines are counted directly.
            auto *text = frame ? dynamic_cast<CGopherTextDoc *>(frame->document()) : nullptr;
            QVERIFY(!text || text->lineCount() == 0);
        }

        QByteArray fingerprint;
        QVERIFY(makeSelfSigned(QStringLiteral("plainurl"), &fingerprint));
        QVERIFY(startFront(QStringLiteral("plainurl")));
        // A plain URL to the TLS port. The selector is empty, so the request is just the line end,
        // 2 bytes, which is less than the 5 of a record header.
        openUrl(*app, QStringLiteral("gopher://localhost:%1/").arg(m_port));
        QTRY_VERIFY(engine.liveTransactionCount() == 1 && !area->subWindowList().isEmpty());
        QTest::qWait(300);
        QCOMPARE(engine.liveTransactionCount(), 1);   // still waiting: OpenSSL wants 5 bytes
        CMainFrame *frame = app->mainFrame();
        // Cancel goes to the active window, so the one that is waiting is brought to the front,
        // and the commands are then updated to match it.
        area->setActiveSubWindow(area->subWindowList().last());
        CommandActions &commands = frame->commandActions();
        commands.updateAll();
        QAction *cancel = commands.action(Cmd::Cancel);
        QVERIFY(cancel->isEnabled());
        // The button is found through its action, not by its text or place. If the tool bar does
        // not carry the action this is null and the next check fails.
        auto *button = qobject_cast<QToolButton *>(frame->findChild<QToolBar *>()->widgetForAction(cancel));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(engine.liveTransactionCount(), 0);
        // The count is still that of the first part: waiting and cancelling raised no message.
        QVERIFY2(clicker.texts.size() == 1, qPrintable(clicker.texts.join(QLatin1Char('\n'))));
    }

    // Neither answer touches the trust file: once lets this run fetch
    // again without asking, cancel ends the fetch with no further message.
    void answersThatStoreNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("trust once") << "trustOnce" << true;
        QTest::newRow("cancel") << "cancel" << false;
    }
    void answersThatStoreNothing()
    {
        QFETCH(QString, button);
        QFETCH(bool, fetched);
        // Removes what the test or row before stored, so the question is sure to come and the file
        // can be checked for being empty at the end.
        QFile::remove(m_config.filePath(QStringLiteral("trusted-certificates")));
        QVERIFY(startFront(QStringLiteral("first")));
        QFile plain(m_peers.contentPath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        const QByteArray firstLine = plain.readLine().trimmed();
        BoxClicker clicker(button);
        const QString url = QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(m_port);
        auto app = start({url});
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(clicker.texts.size(), 1);
        if (fetched) {
            QTRY_COMPARE(textOf(area->subWindowList().first()), firstLine);
            // A second file from the same server in the same run. Trust given once must cover it,
            // which the count of one question below confirms.
            openUrl(*app, QStringLiteral("gophers://localhost:%1/0/poem.txt").arg(m_port));
            QTRY_COMPARE(area->subWindowList().size(), 2);
            QTRY_VERIFY(!textOf(area->subWindowList().last()).isEmpty());
        } else {
            // Gives a further message or a late text time to appear before the checks that there
            // is none.
            QTest::qWait(200);
            for (QMdiSubWindow *w : area->subWindowList())
                QVERIFY(textOf(w).isEmpty());
        }
        QCOMPARE(clicker.texts.size(), 1);
        QVERIFY(trustFile().isEmpty());
    }
};

QTEST_MAIN(TestAppWindowsTls)
#include "tst_appwindows_tls.moc"
