// The transfer document: how a download is named, what reaches the file,
// the rate, the downloaded-files record, and every way writing can fail.
#include <QtTest>

#include <sys/resource.h>
#include <csignal>

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "documents/model/downloadnaming.h"
#include "documents/model/gopherxferdoc.h"
#include "printing/model/downloadedfiles.h"
#include "tests/support/testservices.h"

namespace {

class Services_ : public TestServices {
public:
    CDownloadedFiles *downloadedFiles() override { return &files; }
    CDownloadedFiles files{*this};
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct Recorder : DocumentObserver {
    void documentChanged(CDocument *, const DocumentNotice &notice) override
    {
        if (notice.is<XferProgress>())
            log.append("progress");
        else if (notice.is<XferComplete>())
            log.append("complete");
        else if (const auto *failed = notice.as<XferFailed>())
            log.append("failed: " + failed->reason);
        else if (const auto *keep = notice.as<XferKeepChanged>())
            log.append(keep->keep ? "kept" : "marked");
    }
    QStringList log;
};

} // namespace

class TestXferDoc : public QObject {
    Q_OBJECT
private slots:
    void extension_data();
    void extension();
    void fileTypes_data();
    void fileTypes();
    void saveDialogOffersTheShortNameAndTypes();
    void cancelledSaveDialogOpensNothing();
    void automaticNames();
    void namesInTheDownloadDirectory_data();
    void namesInTheDownloadDirectory();
    void bytesReachTheFileWithTheRate();
    void headersAreTakenOffHoweverTheChunksFall_data();
    void headersAreTakenOffHoweverTheChunksFall();
    void replyShorterThanItsHeaderIsNoWholeFile();
    void keepMarksGoBothWays();
    void fileThatCannotBeCreatedIsReported();
    void fullDiskStopsTheTransfer();
};

void TestXferDoc::extension_data()
{
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("extension");
    QTest::newRow("no period anywhere") << QByteArray("/readme\r\n") << QByteArray("Readme") << "";
    QTest::newRow("selector: first three after the last period")
        << QByteArray("/pub/pics/cat.jpeg\r\n") << QByteArray("Cat") << "jpe";
    QTest::newRow("title jpeg") << QByteArray("/x\r\n") << QByteArray("Picture.JPEG") << "jpg";
    QTest::newRow("title mpeg") << QByteArray("/x\r\n") << QByteArray("Film.mpeg") << "mpg";
    QTest::newRow("title last period") << QByteArray("/x\r\n") << QByteArray("archive.tar.gz") << "gz";
    QTest::newRow("title leading letters") << QByteArray("/x\r\n") << QByteArray("notes.t-x!t") << "t";
    QTest::newRow("title period first only") << QByteArray("/x\r\n") << QByteArray(".profile") << "";
    QTest::newRow("view asked, none configured: no selector rule")
        << QByteArray("/a.zip\t+application/zip\r\n") << QByteArray("A.tgz") << "tgz";
    // Only safe characters survive: no slash or backslash reaches a file name.
    QTest::newRow("selector slash after the period") << QByteArray("/dir.x/y\r\n") << QByteArray("Y") << "xy";
    QTest::newRow("selector backslashes") << QByteArray("x.\\..\\y\r\n") << QByteArray("Y") << "y";
    QTest::newRow("selector with blank") << QByteArray("/a.b c\r\n") << QByteArray("A") << "b";
}

void TestXferDoc::extension()
{
    QFETCH(QByteArray, selector);
    QFETCH(QByteArray, title);
    QFETCH(QString, extension);
    const CBookmark item('9', title, selector, "127.0.0.1", 70);
    QCOMPARE(downloadExtension(item, {}), extension);
}

void TestXferDoc::fileTypes_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<char>("type");
    QTest::addColumn<QString>("defaultExtension");
    QTest::addColumn<QString>("filter");
    QTest::newRow("own extension") << "jpg" << 'I' << "jpg" << "jpg (*.jpg);;All Files (*)";
    QTest::newRow("binary") << "" << '9' << "bin" << "All Files (*)";
    QTest::newRow("zip") << "" << '5' << "zip" << "Zip (*.zip);;Executables (*.exe);;All Files (*)";
    QTest::newRow("sound") << "" << 's' << "wav"
                           << "Wav (*.wav);;Snd (*.snd);;Mod (*.mod);;Sun (*.au);;All Files (*)";
    QTest::newRow("mime") << "" << 'M' << "???" << "All Files (*)";
}

void TestXferDoc::fileTypes()
{
    QFETCH(QString, extension);
    QFETCH(char, type);
    QFETCH(QString, defaultExtension);
    QFETCH(QString, filter);
    const DownloadFileTypes types = downloadFileTypes(extension, type);
    QCOMPARE(types.extension, defaultExtension);
    QCOMPARE(types.filter, filter);
}

void TestXferDoc::saveDialogOffersTheShortNameAndTypes()
{
    Services_ services;
    QTemporaryDir dir;
    SettingsAccess(services.settings()).writeText(Sect::Directories, Key::DownloadDirectory, dir.path().toUtf8() + "/");
    services.fileNames.enqueue(dir.filePath("chosen.bin"));
    CGopherXferDoc doc(services);
    QVERIFY(doc.OpenItem(CBookmark('9', "Readme", "/readme", "127.0.0.1", 7070)));
    QCOMPARE(services.fileRequests.size(), 1);
    const FileDialogRequest r = services.fileRequests[0];
    QCOMPARE(r.title, QStringLiteral("Select File for Gopher Download"));
    QCOMPARE(r.initialName, QStringLiteral("readme.bin"));
    QCOMPARE(r.initialDirectory, dir.path());
    QCOMPARE(r.filter, QStringLiteral("All Files (*)"));
    QCOMPARE(r.defaultSuffix, QStringLiteral("bin"));
    QCOMPARE(r.helpContext, int(HelpCtx::SaveDownload));
    QVERIFY(r.confirmOverwrite);
    QCOMPARE(doc.path(), dir.filePath("chosen.bin"));
    QVERIFY(QFile::exists(doc.path()));
    QCOMPARE(services.files.count(), 1);
}

void TestXferDoc::cancelledSaveDialogOpensNothing()
{
    Services_ services;
    CGopherXferDoc doc(services);
    QVERIFY(!doc.OpenItem(CBookmark('9', "Readme", "/readme", "127.0.0.1", 7070)));
    QVERIFY(services.files.isEmpty());
    QCOMPARE(doc.transactionId(), 0u);
}

void TestXferDoc::automaticNames()
{
    Services_ services;
    QTemporaryDir dir;
    SettingsAccess settings(services.settings());
    settings.writeFlag(Sect::Options, Key::AutoFileName, true);
    settings.writeText(Sect::Directories, Key::DownloadDirectory, dir.path().toUtf8());
    const CBookmark item('9', "Readme", "/readme", "127.0.0.1", 7070);
    CGopherXferDoc first(services);
    QVERIFY(first.OpenItem(item));
    QCOMPARE(first.path(), dir.filePath("readme.bin"));
    // The name is taken: a new one with the first four letters.
    CGopherXferDoc second(services);
    QVERIFY(second.OpenItem(item));
    QVERIFY(second.path() != first.path());
    const QFileInfo info(second.path());
    QCOMPARE(info.absolutePath(), dir.path());
    QVERIFY(info.fileName().startsWith("read"));
    QVERIFY(info.fileName().endsWith(".bin"));
    QVERIFY(services.fileRequests.isEmpty());
    QCOMPARE(services.files.count(), 2);
}

void TestXferDoc::namesInTheDownloadDirectory_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QString>("name");
    QTest::newRow("type default") << '9' << QByteArray("Readme") << QByteArray("/readme") << "readme.bin";
    QTest::newRow("selector extension") << '9' << QByteArray("Cat") << QByteArray("/pub/pics/cat.jpeg") << "cat.jpe";
    QTest::newRow("title extension") << 'I' << QByteArray("Picture.JPEG") << QByteArray("/x") << "picture.jpg";
    QTest::newRow("title, last period") << '9' << QByteArray("archive.tar.gz") << QByteArray("/x") << "archive.gz";
    QTest::newRow("short name of eight") << 'g' << QByteArray("Small picture") << QByteArray("/p") << "smallpic.gif";
    // Whatever the title and selector, the name is a plain one in the directory.
    QTest::newRow("dot dot") << '9' << QByteArray("../../x") << QByteArray("/a") << "x.bin";
    QTest::newRow("absolute") << '9' << QByteArray("/etc/passwd") << QByteArray("/etc/passwd") << "passwd.bin";
    QTest::newRow("dots in the middle") << '9' << QByteArray("a.b/../../c") << QByteArray("a.b/../../c") << "c.c";
    QTest::newRow("backslashes") << '9' << QByteArray("x.\\..\\y") << QByteArray("x.\\..\\y") << "y.y";
    QTest::newRow("nothing usable") << '9' << QByteArray("../..") << QByteArray("..") << "gopher.bin";
}

void TestXferDoc::namesInTheDownloadDirectory()
{
    QFETCH(char, type);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, selector);
    QFETCH(QString, name);
    Services_ services;
    QTemporaryDir dir;
    SettingsAccess settings(services.settings());
    settings.writeFlag(Sect::Options, Key::AutoFileName, true);
    settings.writeText(Sect::Directories, Key::DownloadDirectory, dir.path().toUtf8());
    CGopherXferDoc doc(services);
    QVERIFY(doc.OpenItem(CBookmark(type, title, selector, "127.0.0.1", 7070)));
    QCOMPARE(doc.path(), dir.filePath(name));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{name});
}

void TestXferDoc::bytesReachTheFileWithTheRate()
{
    Services_ services;
    QTemporaryDir dir;
    services.fileNames.enqueue(dir.filePath("data.bin"));
    CGopherXferDoc doc(services);
    Recorder views;
    doc.addObserver(&views);
    QVERIFY(doc.OpenItem(CBookmark('9', "Data", "/data", "127.0.0.1", 7070)));
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    all += "\r\n.\r\n";   // binary: nothing is taken for an end line
    services.manualClock.advance(1000);
    doc.receive(all.left(1000));
    doc.receive(all.mid(1000));
    QCOMPARE(doc.rateText(), QStringLiteral("0.2 KBytes/sec"));
    QByteArray more(2000 - all.size(), 'z');
    doc.receive(more);
    QCOMPARE(doc.rateText(), QStringLiteral("2.0 KBytes/sec"));
    doc.finish();
    QCOMPARE(fileBytes(doc.path()), all + more);
    QVERIFY(!doc.isFileOpen());
    QCOMPARE(views.log.last(), QStringLiteral("complete"));
    QVERIFY(views.log.count("progress") >= 2);
    QCOMPARE(services.statusFor(&doc).last(), QStringLiteral("Received 2000 bytes ... done"));
    doc.removeObserver(&views);
}

void TestXferDoc::headersAreTakenOffHoweverTheChunksFall_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("chunk");
    for (int chunk : {1, 2, 5, 64, 4096}) {
        QTest::addRow("length header, chunks of %d", chunk) << QByteArray("+300\r\n") << chunk;
        QTest::addRow("until close, chunks of %d", chunk) << QByteArray("+-2\r\n") << chunk;
        QTest::addRow("no header, chunks of %d", chunk) << QByteArray() << chunk;
    }
}

void TestXferDoc::headersAreTakenOffHoweverTheChunksFall()
{
    QFETCH(QByteArray, header);
    QFETCH(int, chunk);
    Services_ services;
    QTemporaryDir dir;
    services.fileNames.enqueue(dir.filePath("h.bin"));
    CGopherXferDoc doc(services);
    QVERIFY(doc.OpenItem(CBookmark('9', "H", "/h", "127.0.0.1", 7070)));
    QByteArray body;
    for (int i = 0; i < 300; ++i)
        body += char((i * 37) & 0xff);
    const QByteArray reply = header + body;
    bool done = false;
    for (qsizetype at = 0; at < reply.size() && !done; at += chunk)
        done = doc.receive(QByteArrayView(reply).sliced(at, qMin<qsizetype>(chunk, reply.size() - at)));
    // A length header ends the transfer on its last byte; the others at close.
    QCOMPARE(done, header.startsWith("+3"));
    if (!done)
        doc.finish();
    QCOMPARE(doc.bytesReceived(), quint64(body.size()));
    QCOMPARE(fileBytes(doc.path()), body);
}

void TestXferDoc::replyShorterThanItsHeaderIsNoWholeFile()
{
    Services_ services;
    QTemporaryDir dir;
    services.fileNames.enqueue(dir.filePath("short.bin"));
    CGopherXferDoc doc(services);
    Recorder views;
    doc.addObserver(&views);
    QVERIFY(doc.OpenItem(CBookmark('9', "S", "/s", "127.0.0.1", 7070)));
    QVERIFY(!doc.receive("+300\r\n" + QByteArray(100, 'x')));
    doc.finish();   // the server closed early
    QCOMPARE(views.log.last(), QStringLiteral("failed: The reply ended after 100 of the 300 bytes it announced"));
    QVERIFY(!views.log.contains("complete"));
    QVERIFY(doc.failed());
    QVERIFY(!doc.isFileOpen());
    QVERIFY(!services.files.at(0).keep);   // the piece goes at exit
    doc.removeObserver(&views);
}

void TestXferDoc::keepMarksGoBothWays()
{
    Services_ services;
    QTemporaryDir dir;
    services.fileNames.enqueue(dir.filePath("k.bin"));
    auto doc = std::make_unique<CGopherXferDoc>(services);
    Recorder views;
    doc->addObserver(&views);
    QVERIFY(doc->OpenItem(CBookmark('9', "K", "/k", "127.0.0.1", 7070)));
    doc->setKeepState(false);
    doc->setKeepState(true);
    QVERIFY(services.files.at(0).keep);
    services.files.toggleKeep(0);
    QCOMPARE(views.log, QStringList{"marked"});
    QVERIFY(!services.files.at(0).keep);
    doc->removeObserver(&views);
    doc.reset();
    // The record outlives the window and no longer points at it.
    QCOMPARE(services.files.count(), 1);
    QVERIFY(!services.files.at(0).owner);
}

void TestXferDoc::fileThatCannotBeCreatedIsReported()
{
    Services_ services;
    QTemporaryDir dir;
    services.fileNames.enqueue(dir.filePath("missing/sub/x.bin"));
    CGopherXferDoc doc(services);
    QVERIFY(!doc.OpenItem(CBookmark('9', "X", "/x", "127.0.0.1", 7070)));
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, "Failed to create download file \n" + dir.filePath("missing/sub/x.bin")
                                           + "\nThe file could not be located.");
    QCOMPARE(services.prompts[0].icon, MsgIcon::Exclamation);
    QVERIFY(services.files.isEmpty());
}

void TestXferDoc::fullDiskStopsTheTransfer()
{
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full on this system");
    Services_ services;
    // Through a link, so that nothing is ever made beside the device.
    const QString full = services.tempDir() + "/full.bin";
    QVERIFY(QFile::link("/dev/full", full));
    services.fileNames.enqueue(full);
    CGopherXferDoc doc(services);
    Recorder views;
    doc.addObserver(&views);
    QVERIFY(doc.OpenItem(CBookmark('9', "Big", "/big", "127.0.0.1", 7070)));
    QCOMPARE(services.prompts.size(), 1);   // the dialog's question about the existing name
    services.prompts.clear();
    const quint32 id = doc.transactionId();
    QVERIFY(id != 0);
    doc.receive(QByteArray(4096, 'x'));
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, "Error writing download file\n" + full
                                           + "\nThe disk is full, you will have to do some cleanup first.");
    QVERIFY(doc.failed());
    QVERIFY(!doc.isFileOpen());
    QCOMPARE(views.log.last(), QStringLiteral("failed: The disk is full, you will have to do some cleanup first."));
    QVERIFY(services.statusFor(&doc).last().startsWith("Download failed"));
    // Stopped without the cancel question, and never reported as done.
    doc.receive(QByteArray(10, 'x'));
    doc.finish();
    QCOMPARE(services.prompts.size(), 1);
    QVERIFY(!views.log.contains("complete"));
    doc.removeObserver(&views);
}

QTEST_GUILESS_MAIN(TestXferDoc)
#include "tst_xferdoc.moc"
