// A settings file that cannot be written: the failure is told once, with
// the file and the reason, flush says so every time, the changes stay
// readable, and the file (or what stands in its place) is left as it was.
#include "platform/profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// What stands at a path, to compare before and after.
struct Snapshot {
    bool exists = false, isDir = false;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    QByteArray head;
    bool operator==(const Snapshot &) const = default;

    static Snapshot of(const QString &path)
    {
        Snapshot s;
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return s;
        s = {true, S_ISDIR(st.st_mode), st.st_ino, st.st_mode, S_ISDIR(st.st_mode) ? 0 : st.st_size, {}};
        QFile f(path);
        if (!s.isDir && f.open(QIODevice::ReadOnly))
            s.head = f.read(4096);
        return s;
    }
};

const QByteArray kOld = "[Options]\r\nAuto View File=0\r\n";
}

class TestProfileFailures : public QObject {
    Q_OBJECT
private slots:
    void failedWrites_data();
    void failedWrites();
};

void TestProfileFailures::failedWrites_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file of 64 MB") << "huge"
                                   << "The file is 64 MB or larger: too large for a settings file, so it is left as it is.";
    QTest::newRow("file of more than a million lines")
        << "lines" << "The file has more than 1,000,000 lines: too large for a settings file, so it is left as it is.";
    QTest::newRow("folder in the file's place") << "folder" << "A folder is in its place.";
    // Root ignores the mode bits; the file is left alone all the same.
    QTest::newRow("read-only file (0444)") << "readonly" << "The file is read-only.";
    QTest::newRow("folder path through a regular file") << "underfile" << "Not a directory.";
    QTest::newRow("folder without write permission") << "closedfolder" << "Permission denied.";
    QTest::newRow("file in a folder without write permission")
        << "closedfolderfile" << "Its folder cannot be written: Permission denied.";
}

void TestProfileFailures::failedWrites()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tarnwick.ini"));
    const QByteArray native = QFile::encodeName(path);
    if (kind == "huge") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kOld);
        QVERIFY(f.resize(64 * 1024 * 1024));   // sparse: cheap to make
    } else if (kind == "lines") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kOld + QByteArray("\r\n").repeated(1000000));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "readonly") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kOld);
        f.close();
        QCOMPARE(::chmod(native.constData(), 0444), 0);
    } else if (kind == "underfile") {
        QFile f(dir.filePath(QStringLiteral("plain")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        path = dir.filePath(QStringLiteral("plain/tarnwick.ini"));
    } else if (kind.startsWith("closedfolder")) {
        if (::geteuid() == 0)
            QSKIP("root writes into any folder; the read-only and path rows cover root");
        const QString closed = dir.filePath(QStringLiteral("closed"));
        QVERIFY(QDir().mkdir(closed));
        path = closed + QStringLiteral("/tarnwick.ini");
        if (kind == "closedfolderfile") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kOld);
        }
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0555), 0);
    }
    const Snapshot before = Snapshot::of(path);

    QStringList told;
    {
        PrivateProfile profile(path);
        profile.setWriteFailureHandler([&](const QString &file, const QString &why) { told << file + '|' + why; });
        profile.writeString("Options", "Auto View File", QByteArray("1"));
        QVERIFY(!profile.flush());
        QCOMPARE(told, QStringList{path + '|' + reason});
        QCOMPARE(profile.writeError(), reason);
        // Later changes fail the same way, by flush and by the scheduled
        // write, without telling again.
        profile.writeString("Options", "Other", QByteArray("2"));
        QCoreApplication::processEvents();
        profile.writeString("Options", "Third", QByteArray("3"));
        QVERIFY(!profile.flush());
        QCOMPARE(told.size(), 1);
        QCOMPARE(profile.readInt("Options", "Auto View File", 0), 1);
        QCOMPARE(profile.diskWrites(), 0);
    }
    QCOMPARE(told.size(), 1);   // nor at the end of the run
    QVERIFY(Snapshot::of(path) == before);
    const QStringList leftovers = QDir(dir.path()).entryList({"tarnwick.ini.*"}, QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(' ')));
    // So that the temporary folder can be removed.
    if (kind == "closedfolderfile")
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("closed")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QTEST_GUILESS_MAIN(TestProfileFailures)
#include "tst_profile_failures.moc"
