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

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
    void names_data();
    void names();
    void longNamesFitInOneComponent_data();
    void longNamesFitInOneComponent();
    void configuredViewComesBeforeItsMimeType();
    void clashesAreNumbered_data();
    void clashesAreNumbered();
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
    void plantedLinkIsNeverFollowed_data();
    void plantedLinkIsNeverFollowed();
    void namedFilesAreTheUsers();
    void cutOffDownloadGoesWithItsWindow_data();
    void cutOffDownloadGoesWithItsWindow();
    void fileSizeLimitStopsTheTransfer();
    void fileThatCannotBeCreatedIsReported();
    void fullDiskStopsTheTransfer();
};

void TestXferDoc::names_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QString>("name");
    QTest::newRow("selector's last component, its own extension")
        << '9' << QByteArray("Field recording") << QByteArray("/music/field-recording.ogg\r\n") << "field-recording.ogg";
    QTest::newRow("a long extension stays whole") << '9' << QByteArray("Cat") << QByteArray("/pub/pics/cat.jpeg") << "cat.jpeg";
    QTest::newRow("two extensions stay") << '9' << QByteArray("A") << QByteArray("/src/archive.tar.gz") << "archive.tar.gz";
    QTest::newRow("no extension: the type's") << '9' << QByteArray("Readme") << QByteArray("/readme") << "readme.bin";
    QTest::newRow("picture type") << 'g' << QByteArray("Small picture") << QByteArray("/p") << "p.gif";
    QTest::newRow("mail type") << 'M' << QByteArray("Mail") << QByteArray("/m") << "m.eml";
    QTest::newRow("unknown type: bin") << 'Z' << QByteArray("Z") << QByteArray("/z") << "z.bin";
    QTest::newRow("no component: the title") << 'I' << QByteArray("Picture.JPEG") << QByteArray("/pics/") << "Picture.JPEG";
    QTest::newRow("empty selector: the title") << '9' << QByteArray("Notes") << QByteArray("") << "Notes.bin";
    QTest::newRow("host title: numbers are no extension") << '9' << QByteArray("127.0.0.1") << QByteArray("") << "127.0.0.1.bin";
    QTest::newRow("request suffix is no part of the name")
        << '9' << QByteArray("X") << QByteArray("/a/data\t+application/zip\r\n") << "data.zip";
    QTest::newRow("view's MIME type gives the extension")
        << 'I' << QByteArray("X") << QByteArray("/pics/cat\t+image/jpeg\r\n") << "cat.jpg";
    QTest::newRow("unknown MIME type: the item type's")
        << 'I' << QByteArray("X") << QByteArray("/pics/cat\t+x-no/such-type\r\n") << "cat.gif";
    QTest::newRow("search words are no part of it") << '9' << QByteArray("X") << QByteArray("/find\tword/../x\r\n") << "find.bin";
    // Whatever comes, it is one plain name that no program reads as an option.
    QTest::newRow("leading dash") << '9' << QByteArray("X") << QByteArray("/--rf") << "rf.bin";
    QTest::newRow("leading dots") << '9' << QByteArray("X") << QByteArray("/..profile") << "profile.bin";
    QTest::newRow("dot dot component") << '9' << QByteArray("../../x") << QByteArray("/a/..") << "_.._x.bin";
    QTest::newRow("slash in the title") << '9' << QByteArray("AC/DC live") << QByteArray("") << "AC_DC live.bin";
    QTest::newRow("control characters") << '9' << QByteArray("a\x01" "b\x7f" "c", 5) << QByteArray("") << "a_b_c.bin";
    QTest::newRow("NUL") << '9' << QByteArray("x", 1) << QByteArray("/a\0b", 4) << "a_b.bin";
    QTest::newRow("Latin-1 bytes become valid UTF-8") << '9' << QByteArray("X") << QByteArray("/caf\xe9.txt") << QString::fromUtf8("caf\xc3\xa9.txt");
    QTest::newRow("nothing usable") << '9' << QByteArray("..") << QByteArray("/.") << "gopher.bin";
    QTest::newRow("blank title") << '9' << QByteArray("  ") << QByteArray("/") << "gopher.bin";
}

void TestXferDoc::names()
{
    QFETCH(char, type);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, selector);
    QFETCH(QString, name);
    const CBookmark item(type, title, selector, "127.0.0.1", 70);
    QCOMPARE(downloadName(item, {}).fileName, name);
}

void TestXferDoc::longNamesFitInOneComponent_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("ending");
    QTest::newRow("ASCII, own extension") << QString(300, u'a') + ".txt" << ".txt";
    QTest::newRow("ASCII, type extension") << QString(300, u'a') << ".bin";
    QTest::newRow("two-byte letters") << QString(200, u'é') + ".ogg" << ".ogg";
    QTest::newRow("four-byte letters") << QString::fromUcs4(std::u32string(100, U'\U0001F600').c_str()) << ".bin";
}

void TestXferDoc::longNamesFitInOneComponent()
{
    QFETCH(QString, component);
    QFETCH(QString, ending);
    const CBookmark item('9', "T", "/dir/" + component.toUtf8(), "127.0.0.1", 70);
    const QString name = downloadName(item, {}).fileName;
    for (int number : {1, 2, 1000}) {
        const QString numbered = numberedFileName(name, number);
        const QByteArray bytes = QFile::encodeName(numbered);
        QVERIFY2(bytes.size() <= 255 && bytes.size() > 240, bytes.constData());
        QVERIFY(numbered.endsWith((number > 1 ? QStringLiteral(" (%1)").arg(number) : QString()) + ending));
        QCOMPARE(QString::fromUtf8(bytes), numbered);   // no character cut in half
    }
}

void TestXferDoc::configuredViewComesBeforeItsMimeType()
{
    const CBookmark item('I', "X", "/pics/cat\t+image/jpeg\r\n", "127.0.0.1", 70);
    QByteArray asked;
    const DownloadName name = downloadName(item, [&](const QByteArray &view) {
        asked = view;
        return QStringLiteral("jfif");
    });
    QCOMPARE(asked, QByteArray("image/jpeg"));
    QCOMPARE(name.fileName, QStringLiteral("cat.jfif"));
    QVERIFY(!name.typeOnly);
}

void TestXferDoc::clashesAreNumbered_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("numbered");
    QTest::newRow("first is the name") << "a.txt" << 1 << "a.txt";
    QTest::newRow("second") << "a.txt" << 2 << "a (2).txt";
    QTest::newRow("last extension only") << "a.tar.gz" << 3 << "a.tar (3).gz";
    QTest::newRow("no extension") << "127.0.0.1" << 2 << "127.0.0.1 (2)";
}

void TestXferDoc::clashesAreNumbered()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, numbered);
    QCOMPARE(numberedFileName(name, number), numbered);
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
    QTest::newRow("mime") << "" << 'M' << "eml" << "All Files (*)";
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
    CGopherXferDoc second(services);
    QVERIFY(second.OpenItem(item));
    // The name is taken: the next number.
    QCOMPARE(second.path(), dir.filePath("readme (2).bin"));
    CGopherXferDoc third(services);
    QVERIFY(third.OpenItem(item));
    QCOMPARE(third.path(), dir.filePath("readme (3).bin"));
    QVERIFY(services.fileRequests.isEmpty());
    QCOMPARE(services.files.count(), 3);
    // Named for the download: marked for deletion, as its window shows.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!services.files.at(i).keep);
    QVERIFY(first.hasAutomaticName());
}

void TestXferDoc::namesInTheDownloadDirectory_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QString>("name");
    QTest::newRow("type default") << '9' << QByteArray("Readme") << QByteArray("/readme") << "readme.bin";
    QTest::newRow("selector extension") << '9' << QByteArray("Cat") << QByteArray("/pub/pics/cat.jpeg") << "cat.jpeg";
    QTest::newRow("title extension") << 'I' << QByteArray("Picture.JPEG") << QByteArray("/") << "Picture.JPEG";
    // Whatever the title and selector, the name is a plain one in the directory.
    QTest::newRow("dot dot") << '9' << QByteArray("../../x") << QByteArray("/a/../..") << "_.._x.bin";
    QTest::newRow("absolute") << '9' << QByteArray("/etc/passwd") << QByteArray("/etc/passwd") << "passwd.bin";
    QTest::newRow("dots in the middle") << '9' << QByteArray("a.b/../../c") << QByteArray("a.b/../../c") << "c.bin";
    QTest::newRow("backslashes") << '9' << QByteArray("x.\\..\\y") << QByteArray("x.\\..\\y") << "x.\\..\\y.bin";
    QTest::newRow("nothing usable") << '9' << QByteArray("../..") << QByteArray("..") << "_.bin";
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
    QVERIFY(services.files.at(0).keep);   // a name the user chose: the user's piece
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

void TestXferDoc::plantedLinkIsNeverFollowed_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("dangling link") << false;
    QTest::newRow("link to a file") << true;
}

void TestXferDoc::plantedLinkIsNeverFollowed()
{
    QFETCH(bool, targetExists);
    Services_ services;
    QTemporaryDir dir, elsewhere;
    const QString target = elsewhere.filePath("target");
    if (targetExists)
        QVERIFY(writeBytes(target, "theirs"));
    const QString planted = dir.filePath("readme.bin");
    QVERIFY(QFile::link(target, planted));
    SettingsAccess settings(services.settings());
    settings.writeFlag(Sect::Options, Key::AutoFileName, true);
    settings.writeText(Sect::Directories, Key::DownloadDirectory, dir.path().toUtf8());
    {
        CGopherXferDoc doc(services);
        QVERIFY(doc.OpenItem(CBookmark('9', "Readme", "/readme", "127.0.0.1", 7070)));
        QCOMPARE(doc.path(), dir.filePath("readme (2).bin"));
        doc.receive("ours");
        doc.finish();
        QCOMPARE(fileBytes(doc.path()), QByteArray("ours"));
    }
    services.files.deleteMarked();
    QCOMPARE(QFileInfo::exists(target), targetExists);
    if (targetExists)
        QCOMPARE(fileBytes(target), QByteArray("theirs"));
    QVERIFY(QFileInfo(planted).isSymLink());
    QVERIFY(!QFile::exists(dir.filePath("readme (2).bin")));
}

void TestXferDoc::namedFilesAreTheUsers()
{
    Services_ services;
    QTemporaryDir dir;
    SettingsAccess(services.settings()).writeText(Sect::Directories, Key::DownloadDirectory, dir.path().toUtf8());
    QVERIFY(writeBytes(dir.filePath("readme.bin"), "old"));
    const QString chosen = dir.filePath("mine.bin");
    services.fileNames.enqueue(chosen);
    {
        CGopherXferDoc doc(services);
        QVERIFY(doc.OpenItem(CBookmark('9', "Readme", "/readme", "127.0.0.1", 7070)));
        // The dialog offers the name an automatic download would get.
        QCOMPARE(services.fileRequests.last().initialName, QStringLiteral("readme (2).bin"));
        QVERIFY(!doc.hasAutomaticName());
        QVERIFY(doc.isKept());
        doc.receive("part");   // cut off: still the user's
    }
    QVERIFY(services.files.at(0).keep);
    services.files.deleteMarked();
    QCOMPARE(fileBytes(chosen), QByteArray("part"));

    // Replacing a file an automatic download made makes it the user's too.
    SettingsAccess(services.settings()).writeFlag(Sect::Options, Key::AutoFileName, true);
    CGopherXferDoc automatic(services);
    QVERIFY(automatic.OpenItem(CBookmark('9', "Other", "/other", "127.0.0.1", 7070)));
    Recorder views;
    automatic.addObserver(&views);
    SettingsAccess(services.settings()).writeFlag(Sect::Options, Key::AutoFileName, false);
    services.fileNames.enqueue(automatic.path());
    CGopherXferDoc replacing(services);
    QVERIFY(replacing.OpenItem(CBookmark('9', "Other", "/other", "127.0.0.1", 7070)));
    QCOMPARE(replacing.path(), automatic.path());
    QCOMPARE(services.files.count(), 2);
    QVERIFY(services.files.at(1).keep);
    QCOMPARE(views.log, QStringList{"kept"});
    automatic.removeObserver(&views);
}

void TestXferDoc::cutOffDownloadGoesWithItsWindow_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("keepTicked");
    QTest::addColumn<bool>("remains");
    QTest::newRow("whole") << "whole" << false << true;
    QTest::newRow("window closed mid-transfer") << "closed" << false << false;
    QTest::newRow("window closed mid-transfer, kept") << "closed" << true << true;
    QTest::newRow("reset by the server") << "reset" << false << false;
    QTest::newRow("shorter than announced") << "short" << false << false;
    QTest::newRow("cancelled, what came kept in the window") << "cancelled" << false << false;
    QTest::newRow("cancelled, kept") << "cancelled" << true << true;
}

void TestXferDoc::cutOffDownloadGoesWithItsWindow()
{
    QFETCH(QString, end);
    QFETCH(bool, keepTicked);
    QFETCH(bool, remains);
    Services_ services;
    QTemporaryDir dir;
    SettingsAccess settings(services.settings());
    settings.writeFlag(Sect::Options, Key::AutoFileName, true);
    settings.writeText(Sect::Directories, Key::DownloadDirectory, dir.path().toUtf8());
    QString path;
    {
        CGopherXferDoc doc(services);
        QVERIFY(doc.OpenItem(CBookmark('9', "Big", "/big.bin", "127.0.0.1", 7070)));
        path = doc.path();
        doc.setKeepState(keepTicked);
        if (end == "whole") {
            doc.receive("+4\r\nabcd");
        } else if (end == "short") {
            doc.receive("+400\r\nabcd");
            doc.finish();
        } else {
            doc.receive("abcd");
            if (end == "reset") {
                doc.connectionWasReset();
                doc.finish();
            } else if (end == "cancelled") {
                services.answers.enqueue(MsgAnswer::Cancel);   // keep what data you have
                doc.cancelled();
                QVERIFY(doc.transferCutOff());
            }
        }
        QCOMPARE(fileBytes(path), QByteArray("abcd"));
    }
    QCOMPARE(QFile::exists(path), remains);
    QCOMPARE(services.files.count(), remains ? 1 : 0);
}

void TestXferDoc::fileSizeLimitStopsTheTransfer()
{
    Services_ services;
    QTemporaryDir dir;
    const QString path = dir.filePath("limited.bin");
    services.fileNames.enqueue(path);
    CGopherXferDoc doc(services);
    Recorder views;
    doc.addObserver(&views);
    QVERIFY(doc.OpenItem(CBookmark('9', "Big", "/big", "127.0.0.1", 7070)));
    // Past the limit a write fails with EFBIG, as it does in the program.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 1000;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    doc.receive(QByteArray(600, 'x'));
    doc.receive(QByteArray(600, 'y'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, "Error writing download file\n" + path
                                           + "\nThe disk is full, you will have to do some cleanup first.");
    QVERIFY(doc.failed());
    QVERIFY(views.log.last().startsWith("failed: "));
    // The piece that fitted does not stay behind as if it were the file.
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(services.files.isEmpty());
    doc.removeObserver(&views);
}

QTEST_GUILESS_MAIN(TestXferDoc)
#include "tst_xferdoc.moc"
