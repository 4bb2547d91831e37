#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/tempfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <unistd.h>

class PlatformServicesTest : public QObject {
    Q_OBJECT

private slots:
    void clipboardNeedsOpenAndHonoursFailures()
    {
        MemoryClipboard clipboard;
        QVERIFY(!clipboard.setText("x"));
        QVERIFY(!clipboard.empty());
        QVERIFY(!clipboard.close());

        QVERIFY(clipboard.open());
        QVERIFY(!clipboard.open());
        QVERIFY(clipboard.setText("line\r\n\xff"));
        QVERIFY(clipboard.close());
        QCOMPARE(clipboard.text(), QByteArray("line\r\n\xff"));

        QVERIFY(clipboard.open());
        clipboard.failEmpty = true;
        clipboard.failSet = true;
        clipboard.failClose = true;
        QVERIFY(!clipboard.empty());
        QVERIFY(!clipboard.setText("other"));
        QVERIFY(!clipboard.close());
        QCOMPARE(clipboard.text(), QByteArray("line\r\n\xff"));
        clipboard.failEmpty = false;
        QVERIFY(clipboard.empty());
        QVERIFY(clipboard.text().isEmpty());
        clipboard.failClose = false;
        QVERIFY(clipboard.close());

        clipboard.failOpen = true;
        QVERIFY(!clipboard.open());
    }

    void uniqueFilesNeverRepeat()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSet<QString> seen;
        for (int i = 0; i < 100; ++i) {
            const QString path = createUniqueFile(dir.path(), "GPH", ".txt");
            QVERIFY2(!path.isEmpty(), qPrintable(QString::number(i)));
            QVERIFY(!seen.contains(path));
            seen.insert(path);
            const QFileInfo info(path);
            QVERIFY(info.isFile());
            QCOMPARE(info.size(), 0);
            QCOMPARE(info.absolutePath(), QDir(dir.path()).absolutePath());
            QVERIFY(info.fileName().startsWith("GPH"));
            QVERIFY(info.fileName().endsWith(".txt"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 100);
    }

    void uniqueFileStaysInItsDirectory()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("inner"));
        const QString path = createUniqueFile(dir.filePath("inner"), "../../esc", "/../x");
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(dir.filePath("inner")).absolutePath());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }

    void uniqueFileFailsWithoutUsableDirectory()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(createUniqueFile(dir.filePath("missing"), "a"), QString());
        QCOMPARE(createUniqueFile(QString(), "a"), QString());
        // A directory that exists but takes no new file: nobody, root
        // included, creates files in /proc.
        QCOMPARE(createUniqueFile(QStringLiteral("/proc"), "a"), QString());
        // Root may write into a read-only directory, so only a user sees this one fail.
        if (geteuid() != 0) {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            QCOMPARE(createUniqueFile(dir.path(), "a"), QString());
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    void systemClockTicksInMilliseconds()
    {
        SystemClock clock;
        const quint32 before = clock.tickCount();
        QThread::msleep(50);
        const quint32 elapsed = clock.tickCount() - before; // wraps correctly in 32 bits
        // Milliseconds, not microseconds: a busy machine may oversleep a
        // good deal, never by 50000.
        QVERIFY2(elapsed >= 50 && elapsed < 20000, qPrintable(QString::number(elapsed)));
        QVERIFY(qAbs(clock.currentTime().secsTo(QDateTime::currentDateTime())) <= 1);
    }
};

QTEST_GUILESS_MAIN(PlatformServicesTest)
#include "tst_platformservices.moc"
