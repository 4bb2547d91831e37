#include <QtTest>

#include <cerrno>

#include "platform/fileerrors.h"
#include "resources/stringtable.h"

class TestFileErrors : public QObject {
    Q_OBJECT
private slots:
    void causeOfErrno_data();
    void causeOfErrno();
};

void TestFileErrors::causeOfErrno_data()
{
    QTest::addColumn<int>("errnoValue");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "No error occurred.";
    QTest::newRow("disk full") << ENOSPC << "The disk is full, you will have to do some cleanup first.";
    QTest::newRow("file size limit") << EFBIG << "The disk is full, you will have to do some cleanup first.";
    QTest::newRow("missing") << ENOENT << "The file could not be located.";
    QTest::newRow("not a directory") << ENOTDIR << "All or part of the path is invalid.";
    QTest::newRow("denied") << EACCES << "You don't have the right permission to open that file.";
    QTest::newRow("read-only") << EROFS << "You don't have the right permission to open that file.";
    QTest::newRow("io") << EIO << "There was a hardware error, probably disk.";
    QTest::newRow("unknown") << EAGAIN << "An unspecified error occurred.";
}

void TestFileErrors::causeOfErrno()
{
    QFETCH(int, errnoValue);
    QFETCH(QString, text);
    QCOMPARE(stringText(200 + fileErrorCause(errnoValue)), text);
}

QTEST_GUILESS_MAIN(TestFileErrors)
#include "tst_fileerrors.moc"
