// Downloads in the real program against the real servers: files byte-exact
// with automatic names and through the save dialog, the texts of the
// transfer window, a recording viewer started with the path as its one
// argument (a Viewers row, the desktop's association, the Viewers dialog),
// the downloaded files kept or deleted, and a disk that fills up.
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gopherxferdoc.h"
#include "documents/view/xferview.h"
#include "platform/profile.h"
#include "printing/model/downloadedfiles.h"
#include "tests/peers/peers.h"
#include "tests/support/appwindows.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"
#include "tools/fixture/fixtureserver.h"

namespace {

using appwindows::frameOf;

QList<CGopherXferDoc *> transfers(CTarnwickApp &app) { return appwindows::documents<CGopherXferDoc>(app); }

CXferView *viewOf(CTarnwickApp &app, CGopherXferDoc *doc) { return appwindows::viewOf<CXferView>(app, doc); }

CGopherDir *dirOf(QMdiSubWindow *w)
{
    return frameOf(w) ? dynamic_cast<CGopherDir *>(frameOf(w)->document()) : nullptr;
}

QByteArray sha256Of(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return "<unreadable " + path.toUtf8() + ">";
    return hash.result().toHex();
}

void writeFile(const QString &path, const QByteArray &text, bool executable = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    f.close();
    if (executable)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Acts on the next modal window of kind T once it is up: dialogs run their
// own loops, so the answer has to be waiting before they open.
template <class T>
void whenModal(std::function<void(T *)> act, std::function<bool(T *)> wanted = {})
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act, wanted] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (w && w->isVisible() && (!wanted || wanted(w))) {
            timer->deleteLater();
            timer->stop();
            act(w);
        } else if (++*tries > 1000) {
            timer->deleteLater();
            timer->stop();
        }
    });
    timer->start(10);
}

// On the box itself: the rest of a wide check box's row is no target.
void clickBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

void typeInto(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The save dialog answered as a user answers it: the name typed, Enter, and
// Yes when it asks about replacing the file.
void answerSaveDialog(const QString &name, QString *title, bool replace = false)
{
    whenModal<QFileDialog>([=](QFileDialog *dialog) {
        *title = dialog->windowTitle();
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!field)
            return;
        if (replace) {
            whenModal<QMessageBox>([](QMessageBox *box) {
                if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                    QTest::mouseClick(yes, Qt::LeftButton);
            });
        }
        typeInto(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

} // namespace

class TestTransferApp : public QObject {
    Q_OBJECT
private:
    Peers m_peers;
    QTemporaryDir m_root;
    QString m_record;   // what the recording viewer last wrote

    QString config() const { return m_root.filePath("config-home"); }

    // A fresh settings file with what the test sets in it, then the program
    // with url on its command line.
    std::unique_ptr<CTarnwickApp> start(const QString &url, const std::function<void(SettingsAccess &)> &set)
    {
        QDir(config()).removeRecursively();
        QDir().mkpath(config());
        qputenv("TWK_CONFIG", QFile::encodeName(config()));
        {
            PrivateProfile profile(config() + "/tarnwick.ini");
            SettingsAccess settings(profile);
            settings.writeText("Bookmark Categories", "Category0", "Main");
            settings.writeText("Default Category", "Category", "Main");
            set(settings);
        }
        return appwindows::launch({url});
    }

    static std::function<void(SettingsAccess &)> downloadsTo(const QString &dir, bool autoName, bool autoView = false)
    {
        return [=](SettingsAccess &s) {
            s.writeText(Sect::Directories, Key::DownloadDirectory, QFile::encodeName(dir));
            s.writeFlag(Sect::Options, Key::AutoFileName, autoName);
            s.writeFlag(Sect::Options, Key::AutoViewFile, autoView);
            // The picture rows are downloads here.
            s.writeFlag(Sect::Options, Key::ShowPictures, false);
        };
    }

    quint16 portOf(const QString &server) const
    {
        return server == QLatin1String("pygopherd") ? m_peers.pygopherd : m_peers.gophernicus;
    }

    // The root menu's item of that title opened with Enter; returns its
    // transfer document once its window is there.
    CGopherXferDoc *openFromMenu(CTarnwickApp &app, const QByteArray &title)
    {
        QMdiArea *area = app.mainFrame()->mdiArea();
        QMdiSubWindow *root = nullptr;
        for (QMdiSubWindow *w : area->subWindowList())
            if (dirOf(w))
                root = w;
        if (!root || !QTest::qWaitFor([&] { return dirOf(root)->isMenuComplete(); }, 10000))
            return nullptr;
        CGopherDir *dir = dirOf(root);
        const qsizetype row = appwindows::rowOf(*dir, title);
        if (row < 0)
            return nullptr;
        area->setActiveSubWindow(root);
        QListView *list = qobject_cast<CGopherDirView *>(frameOf(root)->view())->list();
        list->setCurrentIndex(list->model()->index(int(row), 0));
        const qsizetype before = transfers(app).size();
        QTest::keyClick(list, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return transfers(app).size() > before; }, 10000))
            return nullptr;
        return transfers(app).last();
    }

    bool waitDone(CTarnwickApp &app, CGopherXferDoc *doc)
    {
        CXferView *view = viewOf(app, doc);
        return view && QTest::qWaitFor([&] { return view->bytesText().endsWith(QLatin1String(" ... done")); }, 10000);
    }

    // The recording viewer's arguments, one a line after their count.
    QStringList recordedArguments()
    {
        if (!QTest::qWaitFor([&] { return QFile::exists(m_record); }, 10000))
            return {"<the viewer never ran>"};
        QFile f(m_record);
        f.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        if (lines.last().isEmpty())
            lines.removeLast();
        if (lines.value(0).toInt() != lines.size() - 1)
            return {"<count and arguments disagree>"};
        return lines.mid(1);
    }

private slots:
    void initTestCase();
    void downloadsByteExact_data();
    void downloadsByteExact();
    void textsWhileItRuns();
    void viewerGetsThePathAsOneArgument_data();
    void viewerGetsThePathAsOneArgument();
    void windowClosedMidTransferTakesItsPiece_data();
    void windowClosedMidTransferTakesItsPiece();
    void newConfigurationViewsTheDownload_data();
    void newConfigurationViewsTheDownload();
    void downloadedFilesKeptOrDeleted();
    void fullDiskInTheRealProgram();
};

void TestTransferApp::initTestCase()
{
    m_peers = Peers::load();
    if (!m_peers.ok)
        QSKIP(qPrintable(m_peers.error));
    // A desktop of our own: one application, the recorder, for GIF pictures,
    // and nothing of the system's but its type database.
    const QString xdg = m_root.filePath("xdg");
    for (const char *dir : {"config", "data/applications", "system", "none"})
        QVERIFY(QDir().mkpath(xdg + '/' + dir));
    QVERIFY(QFile::link("/usr/share/mime", xdg + "/system/mime"));
    m_record = m_root.filePath("viewer-arguments.txt");
    const QString recorder = m_root.filePath("recorder");
    writeFile(recorder,
              "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + QFile::encodeName(m_record)
                  + ".part'\nmv '" + QFile::encodeName(m_record) + ".part' '" + QFile::encodeName(m_record) + "'\n",
              true);
    writeFile(xdg + "/data/applications/recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + QFile::encodeName(recorder) + " %f\n");
    writeFile(xdg + "/config/mimeapps.list", "[Default Applications]\nimage/gif=recorder.desktop\n");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg + "/config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(xdg + "/none"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg + "/data"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(xdg + "/system"));
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
}

void TestTransferApp::downloadsByteExact_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("served");
    QTest::addColumn<QString>("autoName");
    QTest::addColumn<QString>("typedName");
    for (const char *server : {"pygopherd", "gophernicus"}) {
        QTest::addRow("%s binary, automatic name", server)
            << server << QByteArray("Every byte value") << "bytes.bin" << "bytes.bin" << "";
        QTest::addRow("%s binary, save dialog", server)
            << server << QByteArray("Every byte value") << "bytes.bin" << "" << "saved bytes.bin";
        QTest::addRow("%s picture, automatic name", server)
            << server << QByteArray("Small picture") << "picture.gif" << "picture.gif" << "";
        QTest::addRow("%s picture, save dialog", server)
            << server << QByteArray("Small picture") << "picture.gif" << "" << "saved picture.gif";
    }
}

void TestTransferApp::downloadsByteExact()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, title);
    QFETCH(QString, served);
    QFETCH(QString, autoName);
    QFETCH(QString, typedName);
    QTemporaryDir downloads;
    auto app = start(QStringLiteral("gopher://127.0.0.1:%1/").arg(portOf(server)),
                     downloadsTo(downloads.path(), !autoName.isEmpty()));
    QVERIFY(app);
    QString dialogTitle;
    if (!typedName.isEmpty())
        answerSaveDialog(typedName, &dialogTitle);
    CGopherXferDoc *doc = openFromMenu(*app, title);
    QVERIFY(doc);
    QVERIFY(waitDone(*app, doc));
    const QString expected = downloads.filePath(autoName.isEmpty() ? typedName : autoName);
    QCOMPARE(doc->path(), expected);
    if (!typedName.isEmpty())
        QCOMPARE(dialogTitle, QStringLiteral("Select File for Gopher Download"));
    QCOMPARE(viewOf(*app, doc)->pathText(), expected);
    QCOMPARE(sha256Of(expected), sha256Of(m_peers.contentPath(served)));
    const qint64 size = QFileInfo(m_peers.contentPath(served)).size();
    QCOMPARE(viewOf(*app, doc)->bytesText(), QStringLiteral("%1 bytes ... done").arg(size));
    // A name made for the download goes at exit; one the user gave stays.
    QCOMPARE(viewOf(*app, doc)->keepBox()->isChecked(), autoName.isEmpty());
    app.reset();
    QCOMPARE(QFile::exists(expected), autoName.isEmpty());
}

void TestTransferApp::textsWhileItRuns()
{
    // Slow enough for the window to show how far it is.
    QByteArray body;
    for (int i = 0; i < 10000; ++i)
        body += char(i * 7);
    fixture::FixtureServer server;
    server.setDefaultScript(fixture::Script().expectLine().sendChunks("+10000\r\n" + body, 1000, 30).close());
    QVERIFY(server.start());
    QTemporaryDir downloads;
    auto app = start(QStringLiteral("gopher://127.0.0.1:%1/9/slow.bin").arg(server.port()),
                     downloadsTo(downloads.path(), true));
    QVERIFY(app);
    QVERIFY(QTest::qWaitFor([&] { return !transfers(*app).isEmpty(); }, 5000));
    CGopherXferDoc *doc = transfers(*app).first();
    CXferView *view = viewOf(*app, doc);
    QStringList bytesShown, ratesShown;
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (bytesShown.isEmpty() || bytesShown.last() != view->bytesText()) {
                bytesShown.append(view->bytesText());
                ratesShown.append(view->rateText());
            }
            return view->bytesText().endsWith(QLatin1String(" ... done"));
        },
        10000));
    QCOMPARE(bytesShown.last(), QStringLiteral("10000 bytes ... done"));
    // Between the first and the last: counts with their share of the header's size.
    const QRegularExpression running(QStringLiteral("^\\d+ bytes, \\d+\\.\\d%$"));
    const QStringList during = bytesShown.filter(running);
    QVERIFY2(during.size() >= 3, qPrintable(bytesShown.join(" | ")));
    const QRegularExpression rate(QStringLiteral("^\\d+\\.\\d KBytes/sec$"));
    QVERIFY2(ratesShown.filter(rate).size() >= 3, qPrintable(ratesShown.join(" | ")));
    QCOMPARE(sha256Of(doc->path()), QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
}

void TestTransferApp::viewerGetsThePathAsOneArgument_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("typedName");   // "": the automatic name
    QTest::addColumn<QString>("how");
    QTest::newRow("Viewers row") << QByteArray("Every byte value") << "" << "row";
    QTest::newRow("Viewers row, path with a blank") << QByteArray("Every byte value") << "my bytes.bin" << "row";
    QTest::newRow("desktop association, path with a blank")
        << QByteArray("Small picture") << "my picture.gif" << "desktop";
    QTest::newRow("Viewers dialog, path with a blank") << QByteArray("Every byte value") << "my bytes.bin" << "dialog";
}

void TestTransferApp::viewerGetsThePathAsOneArgument()
{
    QFETCH(QByteArray, title);
    QFETCH(QString, typedName);
    QFETCH(QString, how);
    QFile::remove(m_record);
    const QString recorder = m_root.filePath("recorder");
    QTemporaryDir downloads;
    auto app = start(QStringLiteral("gopher://127.0.0.1:%1/").arg(m_peers.gophernicus), [&](SettingsAccess &s) {
        downloadsTo(downloads.path(), typedName.isEmpty(), true)(s);
        if (how == QLatin1String("row")) {
            s.writeInt(Sect::Viewers, Key::ViewerCount, 1);
            s.writeText(Sect::Viewers, keyName(Key::Ext, 0), "BIN");
            s.writeText(Sect::Viewers, keyName(Key::Viewer, 0), QFile::encodeName(recorder));
        }
    });
    QVERIFY(app);
    QString dialogTitle, presetExtension;
    if (!typedName.isEmpty())
        answerSaveDialog(typedName, &dialogTitle);
    if (how == QLatin1String("dialog")) {
        whenModal<QDialog>(
            [&](QDialog *dialog) {
                presetExtension = dialog->findChild<QLineEdit *>("extension")->text();
                typeInto(dialog->findChild<QLineEdit *>("program"), recorder);
                // Enter adds the row; OK keeps it.
                QTest::keyClick(dialog->findChild<QLineEdit *>("program"), Qt::Key_Return);
                QTest::mouseClick(dialog->findChild<QPushButton *>("okButton"), Qt::LeftButton);
            },
            [](QDialog *dialog) { return dialog->windowTitle() == QLatin1String("Viewers"); });
    }
    CGopherXferDoc *doc = openFromMenu(*app, title);
    QVERIFY(doc);
    QVERIFY(waitDone(*app, doc));
    QCOMPARE(recordedArguments(), QStringList{doc->path()});
    if (!typedName.isEmpty())
        QCOMPARE(QFileInfo(doc->path()).fileName(), typedName);
    if (how == QLatin1String("dialog")) {
        QCOMPARE(presetExtension, QStringLiteral("BIN"));
        // OK kept the row for the next time.
        QCOMPARE(SettingsAccess(app->services().settings()).readText(Sect::Viewers, keyName(Key::Ext, 0)),
                 QByteArray("BIN"));
    }
}

void TestTransferApp::windowClosedMidTransferTakesItsPiece_data()
{
    QTest::addColumn<bool>("keepTicked");
    QTest::newRow("marked") << false;
    QTest::newRow("keep box ticked") << true;
}

void TestTransferApp::windowClosedMidTransferTakesItsPiece()
{
    QFETCH(bool, keepTicked);
    // A big file that comes slowly: the window is closed part-way.
    fixture::FixtureServer server;
    server.setDefaultScript(fixture::Script().expectLine().sendChunks(QByteArray(400000, 'b'), 4000, 20).close());
    QVERIFY(server.start());
    QTemporaryDir downloads;
    auto app = start(QStringLiteral("gopher://127.0.0.1:%1/9/big.bin").arg(server.port()),
                     downloadsTo(downloads.path(), true));
    QVERIFY(app);
    QVERIFY(QTest::qWaitFor([&] { return !transfers(*app).isEmpty(); }, 5000));
    CGopherXferDoc *doc = transfers(*app).first();
    const QString path = doc->path();
    QCOMPARE(path, downloads.filePath("big.bin"));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(path).size() > 0; }, 10000));
    if (keepTicked)
        clickBox(viewOf(*app, doc)->keepBox());
    QVERIFY(doc->isBusy());
    // Closed as a user closes it: Ctrl+F4 on the window.
    QMdiSubWindow *window = app->mainFrame()->mdiArea()->activeSubWindow();
    QVERIFY(window && frameOf(window)->document() == doc);
    QTest::keyClick(window, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(transfers(*app).isEmpty());
    QTRY_COMPARE(app->downloadedFiles()->count(), keepTicked ? 1 : 0);
    QCOMPARE(QFile::exists(path), keepTicked);
    app.reset();
    QCOMPARE(QFile::exists(path), keepTicked);
}

void TestTransferApp::newConfigurationViewsTheDownload_data()
{
    QTest::addColumn<bool>("inTerminal");
    QTest::newRow("desktop application") << false;
    QTest::newRow("terminal application, in the telnet setting's terminal") << true;
}

void TestTransferApp::newConfigurationViewsTheDownload()
{
    QFETCH(bool, inTerminal);
    QFile::remove(m_record);
    const QString recorder = m_root.filePath("recorder");
    const QString mimeapps = m_root.filePath("xdg/config/mimeapps.list");
    if (inTerminal) {
        writeFile(m_root.filePath("xdg/data/applications/console-view.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Console view\nExec=/bin/true %f\nTerminal=true\n");
        writeFile(mimeapps, "[Default Applications]\nimage/gif=console-view.desktop\n");
    }
    QTemporaryDir downloads;
    // Nothing said about viewing: what a first run has.
    auto app = start(QStringLiteral("gopher://127.0.0.1:%1/").arg(m_peers.gophernicus), [&](SettingsAccess &s) {
        s.writeText(Sect::Directories, Key::DownloadDirectory, QFile::encodeName(downloads.path()));
        s.writeFlag(Sect::Options, Key::AutoFileName, true);
        // The picture is a download here, not a picture window.
        s.writeFlag(Sect::Options, Key::ShowPictures, false);
        if (inTerminal)
            s.writeText(Sect::Telnet, Key::CurrentTelnet, QFile::encodeName(recorder) + " -e telnet");
    });
    QVERIFY(app);
    CGopherXferDoc *doc = openFromMenu(*app, "Small picture");
    QVERIFY(doc);
    QVERIFY(viewOf(*app, doc)->viewWhenCompleteBox()->isChecked());
    QVERIFY(waitDone(*app, doc));
    const QStringList arguments = recordedArguments();
    writeFile(mimeapps, "[Default Applications]\nimage/gif=recorder.desktop\n");
    if (inTerminal)
        QCOMPARE(arguments, (QStringList{"-e", "/bin/true", doc->path()}));
    else
        QCOMPARE(arguments, QStringList{doc->path()});
}

void TestTransferApp::downloadedFilesKeptOrDeleted()
{
    QTemporaryDir downloads;
    const quint16 port = m_peers.gophernicus;
    auto app = start(QStringLiteral("gopher://127.0.0.1:%1/").arg(port), downloadsTo(downloads.path(), true));
    QVERIFY(app);
    CDownloadedFiles &files = *app->downloadedFiles();
    CommandActions &actions = app->mainFrame()->commandActions();
    QAction *deleteFiles = actions.action(Cmd::DeleteFiles);
    actions.updateAction(deleteFiles);
    QVERIFY(!deleteFiles->isEnabled());

    CGopherXferDoc *bytes = openFromMenu(*app, "Every byte value");
    QVERIFY(bytes && waitDone(*app, bytes));
    CGopherXferDoc *picture = openFromMenu(*app, "Small picture");
    QVERIFY(picture && waitDone(*app, picture));
    clickBox(viewOf(*app, picture)->keepBox());
    const QString marked = bytes->path(), kept = picture->path();

    // Saved through the dialog over a path already listed: still one record,
    // now the user's, and the window's box says so.
    CBookmark copy('9', "Copy", "/subdir/copy.bin", "127.0.0.1", port);
    QVERIFY(app->services().openItem(copy, OpenKind::Plain, 0, {}));
    CGopherXferDoc *second = transfers(*app).last();
    QVERIFY(waitDone(*app, second));
    const QString replaced = second->path();
    QCOMPARE(QFileInfo(replaced).fileName(), QStringLiteral("copy.bin"));
    QVERIFY(!viewOf(*app, second)->keepBox()->isChecked());
    const QByteArray copyUrl = second->url();
    app->mainFrame()->mdiArea()->activeSubWindow()->close();
    QTRY_VERIFY(!app->mainFrame()->findWindow(copyUrl));
    QVERIFY(QFile::exists(replaced));   // a whole file stays until exit
    SettingsAccess(app->services().settings()).writeFlag(Sect::Options, Key::AutoFileName, false);
    QString dialogTitle;
    answerSaveDialog(QFileInfo(replaced).fileName(), &dialogTitle, true);
    QVERIFY(app->services().openItem(copy, OpenKind::Plain, 0, {}));
    CGopherXferDoc *again = transfers(*app).last();
    QVERIFY(waitDone(*app, again));
    QCOMPARE(again->path(), replaced);
    QCOMPARE(files.count(), 3);
    QVERIFY(viewOf(*app, again)->keepBox()->isChecked());

    actions.updateAction(deleteFiles);
    QVERIFY(deleteFiles->isEnabled());
    QStringList rows;
    QString summary;
    whenModal<QDialog>([&](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>("files");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.append(list->topLevelItem(i)->text(0) + '\t' + list->topLevelItem(i)->text(1));
        summary = dialog->findChild<QLabel *>("summary")->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>("deleteNowButton"), Qt::LeftButton);
    });
    deleteFiles->trigger();
    QCOMPARE(rows, (QStringList{"x\t" + marked, " \t" + kept, " \t" + replaced}));
    QCOMPARE(summary, QStringLiteral("1 marked file, 256 bytes"));
    QVERIFY(!QFile::exists(marked));
    QVERIFY(QFile::exists(kept));
    QVERIFY(QFile::exists(replaced));
    // The deleted file's window closes; the others stay.
    QTRY_COMPARE(transfers(*app).size(), 2);
    QVERIFY(!transfers(*app).contains(bytes));
    QCOMPARE(files.count(), 2);

    // Marked at exit: gone with the program; kept: still there.
    SettingsAccess(app->services().settings()).writeFlag(Sect::Options, Key::AutoFileName, true);
    CGopherXferDoc *last = openFromMenu(*app, "Every byte value");
    QVERIFY(last && waitDone(*app, last));
    const QString markedAtExit = last->path();
    QVERIFY(QFile::exists(markedAtExit));
    app.reset();
    QVERIFY(!QFile::exists(markedAtExit));
    QVERIFY(QFile::exists(kept));
    QVERIFY(QFile::exists(replaced));
    QCOMPARE(sha256Of(kept), sha256Of(m_peers.contentPath("picture.gif")));
}

void TestTransferApp::fullDiskInTheRealProgram()
{
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full on this system");
    QTemporaryDir downloads;
    auto app = start(QStringLiteral("gopher://127.0.0.1:%1/").arg(m_peers.gophernicus),
                     downloadsTo(downloads.path(), false));
    QVERIFY(app);
    // A name in the download directory for a device that is always full.
    const QString full = downloads.filePath("full.bin");
    QVERIFY(QFile::link("/dev/full", full));
    QString dialogTitle, message;
    answerSaveDialog(QStringLiteral("full.bin"), &dialogTitle, true);
    bool answered = false;
    whenModal<QMessageBox>(
        [&](QMessageBox *box) {
            message = box->text();
            answered = true;
            QTest::keyClick(box, Qt::Key_Return);
        },
        [](QMessageBox *box) { return box->text().startsWith(QLatin1String("Error writing")); });
    CGopherXferDoc *doc = openFromMenu(*app, "Every byte value");
    QVERIFY(doc);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QCOMPARE(message, "Error writing download file\n" + full
                          + "\nThe disk is full, you will have to do some cleanup first.");
    CXferView *view = viewOf(*app, doc);
    QTRY_VERIFY(view->bytesText().endsWith(QLatin1String("download failed")));
    QTest::qWait(200);
    QVERIFY(!view->bytesText().contains(QLatin1String("done")));
    QVERIFY(doc->failed());
    // The name the user gave is the user's: neither the link nor the device
    // behind it is anything to delete.
    QCOMPARE(app->downloadedFiles()->count(), 1);
    QVERIFY(app->downloadedFiles()->at(0).keep);
    app.reset();
    QVERIFY(QFileInfo(full).isSymLink());
}

QTEST_MAIN(TestTransferApp)
#include "tst_transfer_app.moc"
