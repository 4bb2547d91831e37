// The item types real servers send beyond the first list, served by the two
// real servers from tests/peers/content/types: the menu keeps every letter
// apart from its title, "tarnwick --dump" and a real window give the files'
// bytes, links out of Gopherspace go to the desktop (or nowhere) instead of
// being fetched, and links to another Gopher server open here.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gophertextdoc.h"
#include "documents/model/gopherxferdoc.h"
#include "platform/launcher.h"
#include "platform/profile.h"
#include "tests/peers/peers.h"
#include "tests/support/appwindows.h"
#include "tests/support/programrun.h"
#include "tests/support/messagecatcher.h"
#include "tests/support/testservices.h"
#include "toolkit/childframe.h"

namespace {

// One menu row as the test expects it: the item type letter, the title without that letter, and
// the file's name below types/. The same row serves to build the menu line, to form the URL and to
// find the bytes to compare with.
struct FileRow {
    char letter;
    const char *title;
    const char *file;
};

// The rows of types/gophermap that name files.
constexpr FileRow kFiles[] = {
    {'d', "Report", "report.pdf"},    {'p', "Chart", "chart.png"},        {'P', "Handbook", "handbook.pdf"},
    {'s', "Song", "song.wav"},        {';', "Clip", "clip.mpg"},          {'X', "Catalogue", "catalogue.xml"},
    {'r', "Notes", "notes.rtf"},      {'c', "Dates", "dates.ics"},        {'x', "Data", "data.xml"},
    {'M', "Letter", "letter.eml"},    {':', "Picture", "picture.bmp"},    {'<', "Chime", "chime.au"},
    {'e', "Mystery", "mystery.dat"},  {'h', "Page", "page.html"},
};

// The query part with its '?', '=' and '&' has to come out unchanged from the menu, from the dump
// and in the launcher's argument.
const QByteArray kWebLink = "http://example.org/tarnwick?a=1&b=2";

// gophernicus reads a gophermap line that starts with ':' as a directive of
// its own, so it never lists that row.
bool servedBy(const FileRow &row, const QString &server)
{
    // Only tests that go through the menu need to ask this. A URL names letter and file directly,
    // so dumpGivesTheFilesBytes fetches the ':' row from both servers.
    return row.letter != ':' || server == QLatin1String("pygopherd");
}

using programrun::Run;

Run dump(const QString &url)
{
    return programrun::dump(url, programrun::noConfig(QStringLiteral("types-test")));
}

using appwindows::frameOf;

QList<CGopherXferDoc *> transfers(CTarnwickApp &app) { return appwindows::documents<CGopherXferDoc>(app); }

// The failure text names the path, so a failed comparison tells which download is absent.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot read " + QFile::encodeName(path) + ">");
}

} // namespace

class TestPeersTypes : public QObject {
    Q_OBJECT
private:
    Peers m_peers;
    // One directory for the whole run. windowDownloadsAndLinks makes a subdirectory per server in
    // it, so the second server's downloads do not meet files of the same names from the first.
    QTemporaryDir m_root;

    quint16 portOf(const QString &server) const
    {
        return server == QLatin1String("pygopherd") ? m_peers.pygopherd : m_peers.gophernicus;
    }

    void serverRows()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("pygopherd") << "pygopherd";
        QTest::newRow("gophernicus") << "gophernicus";
    }

private slots:
    void initTestCase()
    {
        // This runs before the data functions, which matters to dumpOfALinkPrintsIt_data: it puts
        // the ports from m_peers into its rows. A skip here skips every test of the class.
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
        QVERIFY(m_root.isValid());
    }

    void menuKeepsEveryLetter_data() { serverRows(); }
    void menuKeepsEveryLetter()
    {
        QFETCH(QString, server);
        const quint16 port = portOf(server);
        const Run r = dump(QStringLiteral("gopher://127.0.0.1:%1/1/types").arg(port));
        QCOMPARE(r.status, 0);
        const QByteArray at = "\t127.0.0.1\t" + QByteArray::number(port);
        // pygopherd marks its files Gopher+.
        const QByteArray plus = server == QLatin1String("pygopherd") ? "\t+" : "";
        for (const FileRow &row : kFiles) {
            if (!servedBy(row, server))
                continue;
            const QByteArray line = QByteArray(1, row.letter) + '\t' + row.title + "\t/types/" + row.file + at + plus + '\n';
            QVERIFY2(r.out.contains(line), qPrintable(QString::fromLatin1(line) + QString::fromLatin1(r.out)));
        }
        // The line end is matched right after the port: unlike the files, the web link has no "+"
        // from pygopherd either.
        QVERIFY2(r.out.contains("h\tWeb link\tURL:" + kWebLink + at + '\n'), r.out.constData());
        // No title carries a letter of its own kind in front.
        for (const FileRow &row : kFiles)
            QVERIFY(!r.out.contains('\t' + QByteArray(1, row.letter) + row.title + '\t'));
    }

    // All 14 files from both servers make 28 rows, with no call to servedBy because no menu is
    // involved.
    void dumpGivesTheFilesBytes_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("file");
        for (const char *server : {"pygopherd", "gophernicus"})
            for (const FileRow &row : kFiles)
                QTest::addRow("%s %c %s", server, row.letter, row.file) << server << row.letter << row.file;
    }
    void dumpGivesTheFilesBytes()
    {
        QFETCH(QString, server);
        QFETCH(char, letter);
        QFETCH(QString, file);
        // The path's first character is the item type and the rest is the selector:
        // "/s/types/song.wav" asks for "/types/song.wav", the same selector the menu gives.
        const Run r = dump(QStringLiteral("gopher://127.0.0.1:%1/%2/types/%3").arg(portOf(server)).arg(QChar(letter)).arg(file));
        QVERIFY2(r.status == 0, r.err.constData());
        const QByteArray expected = peerContentFile(m_peers, QStringLiteral("types/") + file);
        // peerContentFile gives an empty array for a file it cannot open, and without this check
        // an empty dump would then pass.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(r.out, expected);
    }

    // Each server gets four rows: the web link, a Gopher link to either port, and the file link.
    // The path starts with the type letter h, so the selector is what begins with "URL:".
    void dumpOfALinkPrintsIt_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        for (const char *server : {"pygopherd", "gophernicus"}) {
            QTest::addRow("%s web link", server) << server << "hURL:" + kWebLink << 0 << kWebLink + '\n' << QByteArray();
            // The menus link each server's plain text from the other's port.
            for (const quint16 port : {m_peers.pygopherd, m_peers.gophernicus}) {
                const QByteArray url = "gopher://127.0.0.1:" + QByteArray::number(port) + "/0/plain.txt";
                QTest::addRow("%s gopher link to %u", server, port) << server << "hURL:" + url << 0 << url + '\n' << QByteArray();
            }
            // The refused link is the one case with exit status 1: nothing goes to the output and
            // the reason goes to the error stream.
            QTest::addRow("%s file link", server) << server << QByteArray("hURL:file:///etc/passwd") << 1 << QByteArray()
                                                  << QByteArray("\"file:///etc/passwd\" was not opened");
        }
    }
    void dumpOfALinkPrintsIt()
    {
        QFETCH(QString, server);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, err);
        // Fetched, the selector would give pygopherd's page that sends a web
        // browser on, or gophernicus's error: the output shows it was not.
        const Run r = dump(QStringLiteral("gopher://127.0.0.1:%1/").arg(portOf(server)) + QString::fromLatin1(path));
        QTEST(r.status, "status");
        QTEST(r.out, "out");
        // The rows that succeed leave err empty, which any text contains, so only the file link
        // demands a message.
        QVERIFY2(r.err.contains(err), r.err.constData());
    }

    // The user's way: the directory window from the command line, every file
    // row double-clicked into a download named automatically, then the two
    // links double-clicked.
    void windowDownloadsAndLinks_data() { serverRows(); }
    void windowDownloadsAndLinks()
    {
        QFETCH(QString, server);
        const QString config = m_root.filePath(server + QStringLiteral("/config"));
        const QString downloads = m_root.filePath(server + QStringLiteral("/downloads"));
        QVERIFY(QDir().mkpath(config) && QDir().mkpath(downloads));
        // The variable must be set before launch(), or the program would start without this
        // configuration directory.
        qputenv("TWK_CONFIG", QFile::encodeName(config));
        {
            // The block ends the test's own profile object before the program starts on the same
            // directory.
            PrivateProfile profile(config + QStringLiteral("/tarnwick.ini"));
            SettingsAccess settings(profile);
            settings.writeText("Bookmark Categories", "Category0", "Main");
            settings.writeText("Default Category", "Category", "Main");
            settings.writeText(Sect::Directories, Key::DownloadDirectory, QFile::encodeName(downloads));
            // Nothing below answers a file dialog, so the downloads have to get their names
            // without one.
            settings.writeFlag(Sect::Options, Key::AutoFileName, true);
            settings.writeFlag(Sect::Options, Key::AutoViewFile, false);
            // Every file row downloads, the pictures among them.
            settings.writeFlag(Sect::Options, Key::ShowPictures, false);
        }
        auto app = appwindows::launch({QStringLiteral("gopher://127.0.0.1:%1/1/types").arg(portOf(server))});
        QVERIFY(app);
        RecordingLauncher launcher;
        // Set before the first double click, so the links are recorded in launcher.launched and no
        // real browser starts.
        app->services().setLauncher(&launcher);
        QStringList statusTexts;
        connect(app->mainFrame(), &CMainFrame::statusTextShown, this, [&](const QString &t) { statusTexts.append(t); });

        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *menu = area->subWindowList().first();
        auto *dir = dynamic_cast<CGopherDir *>(frameOf(menu)->document());
        QVERIFY(dir);
        // A row can only be clicked once it has arrived, so the whole menu is waited for first.
        QTRY_VERIFY_WITH_TIMEOUT(dir->isMenuComplete(), 10000);

        const auto doubleClick = [&](const QByteArray &title) { return appwindows::doubleClickRow(*app, menu, title); };

        for (const FileRow &row : kFiles) {
            if (!servedBy(row, server))
                continue;
            // The transfer may appear some time after the click. Waiting for the list to grow past
            // this count makes sure that last() below is the new transfer and not the one of the
            // row before.
            const qsizetype before = transfers(*app).size();
            QVERIFY2(doubleClick(row.title), row.title);
            QTRY_VERIFY2_WITH_TIMEOUT(transfers(*app).size() > before, row.title, 10000);
            CGopherXferDoc *doc = transfers(*app).last();
            // Both conditions are needed before the file is read: the end of the transfer alone
            // does not say that the file has been closed with all its bytes written.
            QTRY_VERIFY2_WITH_TIMEOUT(!doc->isBusy() && !doc->isFileOpen(), row.title, 10000);
            QVERIFY2(!doc->failed(), row.title);
            // The letter must survive the way from the menu line to the download, even for types
            // that are handled alike.
            QCOMPARE(doc->item().type(), row.letter);
            QCOMPARE(readFile(doc->path()), peerContentFile(m_peers, QStringLiteral("types/") + row.file));
        }

        // Taken after the downloads, so windows they opened are already in the count and only the
        // two links can change it.
        const qsizetype windows = area->subWindowList().size();
        QVERIFY(doubleClick("Web link"));
        QTRY_COMPARE(launcher.launched.size(), 1);
        // A launch is recorded as the program followed by its arguments. The URL is one argument
        // of its own, so no shell gets to see its '&'.
        QCOMPARE(launcher.launched.first(), (QStringList{QStringLiteral("xdg-open"), QString::fromLatin1(kWebLink)}));
        QVERIFY2(statusTexts.contains(QStringLiteral("Handed to the desktop: ") + QString::fromLatin1(kWebLink)),
                 qPrintable(statusTexts.join(u'|')));

        // Made only now, so the one text expected below belongs to the file link and not to
        // anything before it.
        MessageCatcher catcher;
        QVERIFY(doubleClick("Local file"));
        QTRY_COMPARE(catcher.texts.size(), 1);
        QVERIFY2(catcher.texts.first().contains(QStringLiteral("\"file:///etc/passwd\" was not opened")),
                 qPrintable(catcher.texts.first()));
        QTest::qWait(100);   // a window or launch that should not come has its chance to
        // Still the one launch of the web link: the refused file link did not reach the desktop.
        QCOMPARE(launcher.launched.size(), 1);
        QCOMPARE(area->subWindowList().size(), windows);

        // Gopher links open here, on the server they name: each menu links
        // the plain text of both servers.
        for (const auto &[title, port] : {std::pair{"To pygopherd", m_peers.pygopherd}, std::pair{"To gophernicus", m_peers.gophernicus}}) {
            // Counted anew for each link, since the window opened by the first one stays open
            // during the second.
            const qsizetype before = area->subWindowList().size();
            QVERIFY(doubleClick(title));
            QTRY_COMPARE_WITH_TIMEOUT(area->subWindowList().size(), before + 1, 10000);
            auto *text = dynamic_cast<CGopherTextDoc *>(frameOf(area->currentSubWindow())->document());
            QVERIFY2(text, title);
            QCOMPARE(text->item().port(), port);
            QCOMPARE(text->item().title(), QByteArray(title));
            // The window appears before its text is all there, so lines are waited for before the
            // first one is read.
            QTRY_VERIFY_WITH_TIMEOUT(text->lineCount() >= 5, 10000);
            QCOMPARE(text->line(0), QByteArray("First line of plain text."));
        }
        QCOMPARE(launcher.launched.size(), 1);
        // The launcher is a local made after app and is therefore destroyed before it, so the
        // services must drop the pointer first.
        app->services().setLauncher(nullptr);
    }
};

QTEST_MAIN(TestPeersTypes)
#include "tst_peers_types.moc"
