// The configuration-file locator: which candidate wins, the join rule, and
// where a settings file that exists nowhere is created.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/filelocator.h"

class TestFileLocator : public QObject {
    Q_OBJECT
private slots:
    void firstExistingCandidateWins_data();
    void firstExistingCandidateWins();
    void join_data();
    void join();
    void noPlacesComplains();
    void writableFallsBackToConfigHome();

private:
    void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
};

void TestFileLocator::firstExistingCandidateWins_data()
{
    // Directories that hold the file; the one expected to be returned.
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("expected");
    const QStringList all{"cfg", "cur", "home", "exe", "path1", "path2"};
    QTest::newRow("configuration dir first") << all << "cfg";
    QTest::newRow("then current dir") << QStringList{"cur", "home", "exe", "path1"} << "cur";
    QTest::newRow("then configuration home") << QStringList{"home", "exe", "path2"} << "home";
    QTest::newRow("then the program's dir") << QStringList{"exe", "share/tarnwick", "path1"} << "exe";
    QTest::newRow("then the installed data dir") << QStringList{"share/tarnwick", "path1"} << "share/tarnwick";
    QTest::newRow("then the first PATH dir that has it") << QStringList{"path2"} << "path2";
    QTest::newRow("nowhere: the program's dir") << QStringList{} << "exe";
}

void TestFileLocator::firstExistingCandidateWins()
{
    QFETCH(QStringList, holders);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString root = tmp.path();
    for (const char *d : {"cfg", "cur", "home", "exe", "path1", "path2"})
        QDir().mkpath(root + '/' + d);
    touch(root + "/exe/tarnwick");
    for (const QString &h : holders)
        touch(root + '/' + h + "/tarnwick.ini");

    FileLocator locator({root + "/exe/tarnwick", root + "/cur", root + "/home"},
                        {root + "/missing", root + "/path1", root + "/path2"});
    locator.setConfigDir(root + "/cfg");
    QCOMPARE(locator.locate("tarnwick.ini"), root + '/' + expected + "/tarnwick.ini");
}

void TestFileLocator::join_data()
{
    QTest::addColumn<QString>("dir");   // "@" stands for an existing directory
    QTest::addColumn<QString>("expected");
    QTest::newRow("existing dir") << "@/sub" << "@/sub/x.ini";
    QTest::newRow("trailing slash kept as is") << "@/nothere/" << "@/nothere/x.ini";
    QTest::newRow("regular file loses its name") << "@/sub/file" << "@/sub/x.ini";
    QTest::newRow("missing dir is cut") << "@/nothere" << "@/x.ini";
    QTest::newRow("no slash at all") << "nothere" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("cut to the root") << "/nothere-tarnwick" << "/x.ini";
}

void TestFileLocator::join()
{
    QFETCH(QString, dir);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/sub");
    touch(tmp.path() + "/sub/file");
    dir.replace('@', tmp.path());
    expected.replace('@', tmp.path());
    QCOMPARE(FileLocator::join(dir, "x.ini"), expected);
}

void TestFileLocator::noPlacesComplains()
{
    FileLocator locator({}, {"/usr/bin"});
    QStringList complaints;
    locator.setComplaint([&](const QString &m) { complaints << m; });
    QCOMPARE(locator.locate("tarnwick.ini"), QString());
    QCOMPARE(locator.locateWritable("tarnwick.ini"), QString());
    QCOMPARE(complaints.size(), 2);
    QCOMPARE(complaints[0],
             QString("Can't find program path, current directory or\nWindows directory!\nYour system needs therapy."));
}

void TestFileLocator::writableFallsBackToConfigHome()
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QDir().mkpath(root + "/exe");
    touch(root + "/exe/tarnwick");
    QDir().mkpath(root + "/cur");
    FileLocator locator({root + "/exe/tarnwick", root + "/cur", root + "/home/tarnwick"}, {});
    QCOMPARE(locator.locate("TARNWICK.HLP"), root + "/exe/TARNWICK.HLP");
    QCOMPARE(locator.locateWritable("tarnwick.ini"), root + "/home/tarnwick/tarnwick.ini");
    QVERIFY(QFileInfo(root + "/home/tarnwick").isDir());

    // A configuration directory the user named gets the new file.
    QDir().mkpath(root + "/chosen");
    locator.setConfigDir(root + "/chosen");
    QCOMPARE(locator.locateWritable("tarnwick.ini"), root + "/chosen/tarnwick.ini");
    locator.setConfigDir(root + "/missing");
    QCOMPARE(locator.locateWritable("tarnwick.ini"), root + "/home/tarnwick/tarnwick.ini");

    // Once a file exists anywhere on the list, that one is used.
    touch(root + "/cur/tarnwick.ini");
    QCOMPARE(locator.locateWritable("tarnwick.ini"), root + "/cur/tarnwick.ini");
}

QTEST_GUILESS_MAIN(TestFileLocator)
#include "tst_filelocator.moc"
