// The list of downloaded files: one record per path, the marks, the summary,
// and deletion of the marked files with their windows.
#include <QtTest>

#include <sys/stat.h>

#include "core/document.h"
#include "printing/model/downloadedfiles.h"
#include "tests/downloads/testfiles.h"
#include "tests/support/testservices.h"

namespace {

class Owner : public DownloadedFileOwner {
public:
    CDocument *ownerDocument() override { return &doc; }
    void keepStateChanged(bool keep) override { told.append(keep); }
    CDocument doc;
    QList<bool> told;
};


} // namespace

class TestDownloadedFiles : public QObject {
    Q_OBJECT
private slots:
    void onePathOneRecord();
    void summaryFollowsTheMarks();
    void deleteMarkedClosesWindowsAndKeepsKeptFiles();
    void exitDeletesMarkedOnly();
    void goneOwnerIsNotAddressed();
    void onlyFilesAreDeleted();
};

void TestDownloadedFiles::onePathOneRecord()
{
    TestServices services;
    QTemporaryDir dir;
    // Outlive the list, as documents outlive nothing they are listed in.
    Owner first, second;
    CDownloadedFiles files(services);
    files.add(dir.filePath("x.bin"), &first);
    files.setKeep(dir.filePath("x.bin"), true);
    files.add(dir.filePath("x.bin"), &second);
    files.add(dir.filePath("X.bin"), &second);   // another file on Linux
    QCOMPARE(files.count(), 2);
    QCOMPARE(files.at(0).owner, &first);
    QVERIFY(files.at(0).keep);
    QVERIFY(!files.at(1).keep);
}

void TestDownloadedFiles::summaryFollowsTheMarks()
{
    QTemporaryDir dir;
    TestServices services;
    Owner owner;
    CDownloadedFiles files(services);
    files.add(writeTestFile(dir, "marked.bin", 2048), &owner);
    files.add(writeTestFile(dir, "kept.bin", 100), nullptr);
    files.setKeep(dir.filePath("kept.bin"), true);
    files.add(dir.filePath("vanished.bin"), nullptr);
    files.setKeep(dir.filePath("vanished.bin"), true);
    QCOMPARE(files.summaryText(), QStringLiteral("1 marked file, 2048 bytes"));
    files.toggleKeep(0);
    QCOMPARE(files.summaryText(), QStringLiteral("0 marked files, 0 bytes"));
    QCOMPARE(owner.told, QList<bool>{true});
    files.toggleKeep(2);   // a marked file that no longer exists counts, with no bytes
    QCOMPARE(files.summaryText(), QStringLiteral("1 marked file, 0 bytes"));
    files.toggleKeep(0);
    files.toggleKeep(2);
    files.deleteMarked();
}

void TestDownloadedFiles::deleteMarkedClosesWindowsAndKeepsKeptFiles()
{
    QTemporaryDir dir;
    TestServices services;
    Owner marked, kept;
    CDownloadedFiles files(services);
    const QString a = writeTestFile(dir, "a.bin", 10), b = writeTestFile(dir, "b.bin", 10);
    files.add(a, &marked);
    files.add(b, &kept);
    files.setKeep(b, true);
    files.deleteMarked();
    QVERIFY(!QFile::exists(a));
    QVERIFY(QFile::exists(b));
    QCOMPARE(services.closedDocuments, QList<CDocument *>{&marked.doc});
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.at(0).path, b);
    files.deleteMarked();   // nothing marked: nothing happens
    QCOMPARE(files.count(), 1);
    QVERIFY(QFile::exists(b));
}

void TestDownloadedFiles::exitDeletesMarkedOnly()
{
    QTemporaryDir dir;
    const QString a = writeTestFile(dir, "a.bin", 10), b = writeTestFile(dir, "b.bin", 10);
    {
        TestServices services;
        CDownloadedFiles files(services);
        files.add(a, nullptr);
        files.add(b, nullptr);
        files.setKeep(b, true);
    }
    QVERIFY(!QFile::exists(a));
    QVERIFY(QFile::exists(b));
}

void TestDownloadedFiles::goneOwnerIsNotAddressed()
{
    QTemporaryDir dir;
    TestServices services;
    CDownloadedFiles files(services);
    auto owner = std::make_unique<Owner>();
    const QString a = writeTestFile(dir, "a.bin", 10);
    files.add(a, owner.get());
    files.ownerGone(a, owner.get());
    owner.reset();
    files.toggleKeep(0);
    files.toggleKeep(0);
    files.deleteMarked();
    QVERIFY(services.closedDocuments.isEmpty());
    QVERIFY(!QFile::exists(a));
}

void TestDownloadedFiles::onlyFilesAreDeleted()
{
    // A download saved onto a special file (a pipe here) must not take it away.
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    TestServices services;
    CDownloadedFiles files(services);
    files.add(pipe, nullptr);
    files.deleteMarked();
    QVERIFY(QFileInfo(pipe).exists());
    QVERIFY(files.isEmpty());
}

QTEST_GUILESS_MAIN(TestDownloadedFiles)
#include "tst_downloadedfiles.moc"
