#include "platform/profile.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// One call on the profile: a key write (no value removes the key), or the
// removal of a whole section when `key` is empty.
struct Op {
    QByteArray section, key;
    std::optional<QByteArray> value;
};
using Ops = QList<Op>;

Op set(const QByteArray &section, const QByteArray &key, const QByteArray &value) { return {section, key, value}; }
Op unset(const QByteArray &section, const QByteArray &key) { return {section, key, std::nullopt}; }
Op dropSection(const QByteArray &section) { return {section, {}, std::nullopt}; }

void apply(PrivateProfile &profile, const Ops &ops)
{
    for (const Op &op : ops) {
        if (op.key.isEmpty())
            profile.removeSection(op.section);
        else
            profile.writeString(op.section, op.key, op.value);
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

Q_DECLARE_METATYPE(Ops)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestProfile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString file(const QString &name = "tarnwick.ini") const { return dir.filePath(name); }

private slots:
    void fileAfterWrites_data();
    void fileAfterWrites();
    void reads_data();
    void reads();
    void readInt_data();
    void readInt();
    void writtenValuesReadBack();
    void burstIsOneDiskWrite();
    void missingDirectoryFailsSilently();
    void failedWriteKeepsOldFile();
    void twoCopiesInOneProcessMerge();
    void argumentsInCallersBufferAreCopied();
    void killedWriterLeavesCompleteFile();
    void twoProcessesLoseNoKeys();
    void twoProcessesUpdateOneKey();
    void updateJoinsAndKeepsFailedEdits();
};

void TestProfile::fileAfterWrites_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Ops>("ops");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("replace in place keeps spelling and position")
        << QByteArray("[Home Gopher]\r\nHOME PORT 1 = 70\r\nCount of Home Gophers=1\r\n")
        << Ops{set("home gopher", "Home Port 1", "71")}
        << QByteArray("[Home Gopher]\r\nHOME PORT 1=71\r\nCount of Home Gophers=1\r\n");
    QTest::newRow("section in lower case by another tool is the same section")
        << QByteArray("[home gopher]\r\nhome server 1=a\r\n")
        << Ops{set("Home Gopher", "Home Server 1", "b"), set("Home Gopher", "Home Port 1", "70")}
        << QByteArray("[home gopher]\r\nhome server 1=b\r\nHome Port 1=70\r\n");
    QTest::newRow("new key after the section's last key, before its blank lines")
        << QByteArray("[A]\r\nx=1\r\n; about B\r\n\r\n[B]\r\ny=2\r\n")
        << Ops{set("a", "z", "3")}
        << QByteArray("[A]\r\nx=1\r\nz=3\r\n; about B\r\n\r\n[B]\r\ny=2\r\n");
    QTest::newRow("new key in a section without keys goes before its blank lines")
        << QByteArray("[A]\r\n; nothing yet\r\n\r\n[B]\r\n")
        << Ops{set("A", "x", "1")}
        << QByteArray("[A]\r\n; nothing yet\r\nx=1\r\n\r\n[B]\r\n");
    QTest::newRow("new section at the end of the file")
        << QByteArray("[A]\r\nx=1\r\n")
        << Ops{set("B", "y", "2"), set("A", "w", "0")}
        << QByteArray("[A]\r\nx=1\r\nw=0\r\n\r\n[B]\r\ny=2\r\n");
    QTest::newRow("first write into an empty file")
        << QByteArray()
        << Ops{set("Directories", "Temporary directory", "/tmp")}
        << QByteArray("[Directories]\r\nTemporary directory=/tmp\r\n");
    QTest::newRow("LF input comes out CR LF, other lines kept byte for byte")
        << QByteArray("; comment\n[A]\nnot a key\n  x = 1 \n")
        << Ops{set("A", "y", "2")}
        << QByteArray("; comment\r\n[A]\r\nnot a key\r\n  x = 1 \r\ny=2\r\n");
    QTest::newRow("bytes 0x80-0xFF unchanged")
        << QByteArray("[\xc4\xd6]\r\nold=\xe9t\xe9\r\n")
        << Ops{set("\xc4\xd6", "new", "\x80\xfe\xff")}
        << QByteArray("[\xc4\xd6]\r\nold=\xe9t\xe9\r\nnew=\x80\xfe\xff\r\n");
    QTest::newRow("empty value is written as key=")
        << QByteArray("[Telnet]\r\nCurrent telnet=xterm\r\n")
        << Ops{set("Telnet", "Current telnet", "")}
        << QByteArray("[Telnet]\r\nCurrent telnet=\r\n");
    QTest::newRow("no value removes the key, the section stays")
        << QByteArray("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n")
        << Ops{unset("A", "X"), unset("A", "y"), unset("A", "missing"), unset("Missing", "x")}
        << QByteArray("[A]\r\n[B]\r\nz=3\r\n");
    QTest::newRow("remove section with its keys and comments")
        << QByteArray("[A]\r\nx=1\r\n; gone too\r\n\r\n[B]\r\ny=2\r\n")
        << Ops{dropSection("a"), dropSection("never there")}
        << QByteArray("[B]\r\ny=2\r\n");
    QTest::newRow("removed section written again goes to the end")
        << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n")
        << Ops{dropSection("A"), set("A", "x", "9")}
        << QByteArray("[B]\r\ny=2\r\n\r\n[A]\r\nx=9\r\n");
    QTest::newRow("line breaks in a value cannot plant keys")
        << QByteArray()
        << Ops{set("A", "title", "evil\r\n[Home Gopher]\r\nHome Server 1=x"), set("A\nB", "k\r", "v")}
        << QByteArray("[A]\r\ntitle=evil\r\nk=v\r\n");
    QTest::newRow("keys that would not read back are not written")
        << QByteArray("[A]\r\nx=1\r\n")
        << Ops{set("A", "[Home Gopher]", "1"), set("A", "; note", "1"), set("A", "a=b", "1"), set("A", " ", "1"),
               set("", "k", "1"), set("A", "y", "2")}
        << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
}

void TestProfile::fileAfterWrites()
{
    QFETCH(QByteArray, before);
    QFETCH(Ops, ops);
    QFETCH(QByteArray, after);
    const QString path = file(QTest::currentDataTag() + QStringLiteral(".ini"));
    writeFile(path, before);
    {
        PrivateProfile profile(path);
        apply(profile, ops);
        profile.flush();
    }
    QCOMPARE(readFile(path), after);
}

void TestProfile::reads_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("room");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray longValue(300, 'p');
    const QByteArray longFile = "[Bookmarks: Work]\r\nPath0=" + longValue + "\r\n";
    QTest::newRow("names without regard to case")
        << QByteArray("[home gopher]\r\nHOME SERVER 1=gopher.example\r\n") << QByteArray("Home Gopher")
        << QByteArray("Home Server 1") << 260 << QByteArray("gopher.example");
    QTest::newRow("blanks around key and value trimmed")
        << QByteArray("[A]\r\n \t key \t=  a value \t\r\n") << QByteArray(" A ") << QByteArray("key") << 260
        << QByteArray("a value");
    QTest::newRow("value is the rest of the line after the first =")
        << QByteArray("[A]\r\nk=a=b;c\r\n") << QByteArray("A") << QByteArray("k") << 260 << QByteArray("a=b;c");
    QTest::newRow("LF-only file") << QByteArray("[A]\nk=v\n[B]\nk=w") << QByteArray("B") << QByteArray("k")
                                  << 260 << QByteArray("w");
    QTest::newRow("empty key is empty, not the default")
        << QByteArray("[Telnet]\r\nCurrent telnet=\r\n") << QByteArray("Telnet") << QByteArray("Current telnet")
        << 260 << QByteArray("");
    QTest::newRow("missing key gives the default")
        << QByteArray("[Telnet]\r\n") << QByteArray("Telnet") << QByteArray("Current telnet") << 260
        << QByteArray("DEFAULT");
    QTest::newRow("missing file gives the default") << QByteArray() << QByteArray("A") << QByteArray("k") << 260
                                                   << QByteArray("DEFAULT");
    QTest::newRow("key before any section belongs to none")
        << QByteArray("k=stray\r\n[A]\r\n") << QByteArray("A") << QByteArray("k") << 260 << QByteArray("DEFAULT");
    QTest::newRow("commented-out key is not a key")
        << QByteArray("[A]\r\n;k=old\r\n") << QByteArray("A") << QByteArray("k") << 260 << QByteArray("DEFAULT");
    QTest::newRow("first of two equal keys") << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << QByteArray("A")
                                             << QByteArray("k") << 260 << QByteArray("1");
    QTest::newRow("first of two equal sections") << QByteArray("[A]\r\nk=1\r\n[a]\r\nk=2\r\n") << QByteArray("A")
                                                 << QByteArray("k") << 260 << QByteArray("1");
    QTest::newRow("high bytes unchanged") << QByteArray("[\xe4]\r\n\xf6=\x80\xff\r\n") << QByteArray("\xe4")
                                          << QByteArray("\xf6") << 260 << QByteArray("\x80\xff");
    QTest::newRow("300 bytes cut to 259") << longFile << QByteArray("Bookmarks: Work") << QByteArray("Path0") << 260
                                          << longValue.left(259);
    QTest::newRow("300 bytes whole with room 4096")
        << longFile << QByteArray("Bookmarks: Work") << QByteArray("Path0") << 4096 << longValue;
    QTest::newRow("default cut to the room too")
        << QByteArray() << QByteArray("A") << QByteArray("k") << 4 << QByteArray("DEF");
    QTest::newRow("no room") << longFile << QByteArray("Bookmarks: Work") << QByteArray("Path0") << 0
                             << QByteArray();
}

void TestProfile::reads()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(int, room);
    QFETCH(QByteArray, expected);
    const QString path = file(QTest::currentDataTag() + QStringLiteral(".ini"));
    if (!contents.isEmpty())
        writeFile(path, contents);
    PrivateProfile profile(path);
    QCOMPARE(profile.readString(section, key, "DEFAULT", room), expected);
}

void TestProfile::readInt_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");

    QTest::newRow("negative") << QByteArray("n=-12") << -12;
    QTest::newRow("plus sign and blanks") << QByteArray("n=  +7") << 7;
    QTest::newRow("leading digits only") << QByteArray("n=42abc") << 42;
    QTest::newRow("not a number") << QByteArray("n=abc") << 0;
    QTest::newRow("sign alone") << QByteArray("n=-") << 0;
    QTest::newRow("empty") << QByteArray("n=") << 0;
    QTest::newRow("missing gives default") << QByteArray("other=1") << 70;
    QTest::newRow("above 32767 wraps to 16 bits") << QByteArray("n=40000") << -25536;
    QTest::newRow("65535 is -1") << QByteArray("n=65535") << -1;
    QTest::newRow("huge number wraps, no overflow") << QByteArray("n=123456789012345") << -8327;
}

void TestProfile::readInt()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    const QString path = file(QTest::currentDataTag() + QStringLiteral(".ini"));
    writeFile(path, "[Home Gopher]\r\n" + line + "\r\n");
    PrivateProfile profile(path);
    QCOMPARE(profile.readInt("home gopher", "N", 70), expected);
}

void TestProfile::writtenValuesReadBack()
{
    const QString path = file("readback.ini");
    {
        PrivateProfile profile(path);
        profile.writeInt("Bookmarks: W", "Port0", qint16(40000));
        profile.writeInt("DirFont", "Height", -12);
        profile.writeString("Telnet", "Current telnet", QByteArray(""));
        profile.writeString("Telnet", "Current 3270", QByteArray("x3270"));
        profile.writeString("Telnet", "Current 3270", std::nullopt);
        // Reads before the file is written already see the writes.
        QCOMPARE(profile.readInt("Telnet", "Current 3270", 5), 5);
        QCOMPARE(profile.readString("telnet", "current telnet", "telnet"), QByteArray(""));
    }
    QVERIFY(readFile(path).contains("Port0=-25536\r\n"));
    PrivateProfile reread(path);
    QCOMPARE(reread.readInt("Bookmarks: W", "Port0", 70) & 0xFFFF, 40000);
    QCOMPARE(reread.readInt("DirFont", "Height", 0), -12);
    QCOMPARE(reread.readString("Telnet", "Current telnet", "telnet"), QByteArray(""));
    QCOMPARE(reread.readString("Telnet", "Current 3270", "telnet"), QByteArray("telnet"));
}

void TestProfile::burstIsOneDiskWrite()
{
    const QString path = file("burst.ini");
    auto profile = std::make_unique<PrivateProfile>(path);
    profile->writeInt("Bookmarks: Big", "Count", 1000);
    for (int i = 0; i < 1000; ++i)
        profile->writeString("Bookmarks: Big", "Name" + QByteArray::number(i), "item " + QByteArray::number(i));
    QCOMPARE(profile->diskWrites(), 0);
    QVERIFY(!QFile::exists(path));

    QCoreApplication::processEvents();
    QCOMPARE(profile->diskWrites(), 1);
    {
        PrivateProfile other(path);
        QCOMPARE(other.readInt("Bookmarks: Big", "Count", 0), 1000);
        QCOMPARE(other.readString("Bookmarks: Big", "Name999"), QByteArray("item 999"));
    }

    profile->flush();  // nothing pending
    QCOMPARE(profile->diskWrites(), 1);
    profile->writeString("Search", "Search Text", QByteArray("gopher"));
    profile->flush();
    QCOMPARE(profile->diskWrites(), 2);
    QVERIFY(readFile(path).endsWith("[Search]\r\nSearch Text=gopher\r\n"));
    QCoreApplication::processEvents();
    QCOMPARE(profile->diskWrites(), 2);

    profile->removeSection("Bookmarks: Big");
    profile.reset();
    QCOMPARE(readFile(path), QByteArray("[Search]\r\nSearch Text=gopher\r\n"));
}

void TestProfile::missingDirectoryFailsSilently()
{
    const QString path = file("no such directory/tarnwick.ini");
    PrivateProfile profile(path);
    profile.writeString("Options", "Auto View File", QByteArray("1"));
    profile.flush();
    QCoreApplication::processEvents();
    QCOMPARE(profile.diskWrites(), 0);
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(file("no such directory")));
    // The caller carries on as if the write had worked.
    QCOMPARE(profile.readInt("Options", "Auto View File", 0), 1);
}

namespace {
// A full disk, simulated with a file-size limit (the tests may run as root,
// so a read-only directory would not stop the write).
struct FileSizeLimit {
    struct rlimit saved;
    void (*savedHandler)(int);
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};
}  // namespace

// Failed writes leave the old file, and the changes stay pending through
// several failures until a write succeeds, still merged with what another
// copy wrote in between.
void TestProfile::failedWriteKeepsOldFile()
{
    const QString path = file("full.ini");
    const QByteArray old = "[Options]\r\nAuto Select View=1\r\n[Drop]\r\nk=1\r\n";
    writeFile(path, old);
    PrivateProfile profile(path);
    {
        FileSizeLimit limit(4096);
        // The second failure folds the journal of both rounds.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 3000; ++i)
                profile.writeInt("Big", "K" + QByteArray::number(i), round);
            profile.removeSection("Drop");
            profile.writeInt("Drop", "fresh", round);
            profile.flush();
            QCOMPARE(profile.diskWrites(), 0);
            QCOMPARE(readFile(path), old);
        }
        PrivateProfile other(path);  // a small change still fits
        other.writeString("Options", "Other", QByteArray("yes"));
        other.flush();
        QCOMPARE(other.diskWrites(), 1);
    }
    const QStringList leftovers = QDir(dir.path()).entryList({"full.ini.*"}, QDir::Files);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(' ')));

    profile.flush();
    QCOMPARE(profile.diskWrites(), 1);
    PrivateProfile fresh(path);
    QCOMPARE(fresh.readString("Options", "Other"), QByteArray("yes"));
    QCOMPARE(fresh.readInt("Options", "Auto Select View", 0), 1);
    QCOMPARE(fresh.readInt("Big", "K0", -1), 1);
    QCOMPARE(fresh.readInt("Big", "K2999", -1), 1);
    QCOMPARE(fresh.readInt("Drop", "fresh", -1), 1);
    QCOMPARE(fresh.readInt("Drop", "k", -1), -1);
}

// Two copies of the program, here two objects on one file: each keeps the
// other's keys, the last writer of a key wins, and reads notice the change.
void TestProfile::twoCopiesInOneProcessMerge()
{
    const QString path = file("shared.ini");
    writeFile(path, "[Home Gopher]\r\nHome Port 1=70\r\n[Old]\r\nk=1\r\n");
    PrivateProfile first(path);
    PrivateProfile second(path);
    QCOMPARE(second.readInt("Home Gopher", "Home Port 1", 0), 70);

    first.writeString("Home Gopher", "Home Server 1", QByteArray("first.example"));
    first.writeInt("Home Gopher", "Home Port 1", 7070);
    first.flush();
    second.writeString("Search", "Search Text", QByteArray("second"));
    second.writeInt("Home Gopher", "Home Port 1", 71);
    second.writeString("Old", "k", std::nullopt);
    second.flush();
    first.removeSection("Old");
    first.writeString("Search", "Search Text", QByteArray("first"));
    first.flush();

    PrivateProfile fresh(path);
    QCOMPARE(fresh.readString("Home Gopher", "Home Server 1"), QByteArray("first.example"));
    QCOMPARE(fresh.readInt("Home Gopher", "Home Port 1", 0), 71);
    QCOMPARE(fresh.readString("Search", "Search Text"), QByteArray("first"));
    QVERIFY(!readFile(path).contains("[Old]"));

    // The second copy took in the first one's earlier keys when it wrote;
    // the first one's last write shows up once its reads look at the disk again.
    QCOMPARE(second.readString("Home Gopher", "Home Server 1"), QByteArray("first.example"));
    QCOMPARE(second.readString("Search", "Search Text"), QByteArray("second"));
    QTest::qWait(1100);
    QCOMPARE(second.readString("Search", "Search Text"), QByteArray("first"));
    QCOMPARE(second.readInt("Home Gopher", "Home Port 1", 0), 71);
}

// Callers may pass arrays that point into a buffer of their own and reuse
// it; what the profile keeps (its last section name, pending changes that are
// laid over another copy's version) must not change with it.
void TestProfile::argumentsInCallersBufferAreCopied()
{
    const QString path = file("raw.ini");
    PrivateProfile profile(path);
    PrivateProfile other(path);
    char section[] = "One", key[] = "k1", value[] = "v1";
    const auto raw = [](const char *text) { return QByteArray::fromRawData(text, qsizetype(std::strlen(text))); };
    profile.writeString(raw(section), raw(key), raw(value));
    std::memcpy(section, "Two", 3);
    std::memcpy(key, "k2", 2);
    std::memcpy(value, "v2", 2);
    profile.writeString(raw(section), raw(key), raw(value));
    std::memcpy(key, "XX", 2);
    std::memcpy(value, "XX", 2);
    other.writeString("Other", "k", QByteArray("1"));
    other.flush();
    profile.flush();  // lays its pending changes over the other copy's file
    QCOMPARE(readFile(path), QByteArray("[Other]\r\nk=1\r\n\r\n[One]\r\nk1=v1\r\n\r\n[Two]\r\nk2=v2\r\n"));
}

void TestProfile::killedWriterLeavesCompleteFile()
{
    const QString path = file("killed.ini");
    const int keys = 2000;
    {
        PrivateProfile seed(path);
        const QByteArray value = "0 " + QByteArray(100, 'x');
        for (int i = 0; i < keys; ++i)
            seed.writeString("Gen", "Key" + QByteArray::number(i), value);
        seed.writeInt("Gen", "Generation", 0);
    }

    // The kill moments are random; a failing run is replayed with its seed.
    bool given = false;
    const quint32 wanted = qgetenv("TARNWICK_TEST_SEED").toUInt(&given);
    const quint32 seed = given ? wanted : QRandomGenerator::system()->generate();
    qInfo("kill delays from seed %u (TARNWICK_TEST_SEED=%u replays them)", seed, seed);
    QRandomGenerator random(seed);

    int lastGeneration = 0;
    for (int round = 0; round < 25; ++round) {
        QProcess writer;
        writer.start(PROFILE_WRITER, {"generations", path, QString::number(keys)});
        QVERIFY(writer.waitForStarted());
        QThread::msleep(random.bounded(20, 120));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());

        const QByteArray bytes = readFile(path);
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), keys + 2);
        PrivateProfile check(path);
        const int generation = check.readInt("Gen", "Generation", -1);
        QVERIFY(generation >= lastGeneration);
        const QByteArray value = QByteArray::number(generation) + ' ' + QByteArray(100, 'x');
        for (int i = 0; i < keys; ++i)
            QCOMPARE(check.readString("Gen", "Key" + QByteArray::number(i)), value);
        lastGeneration = generation;
    }
    // Otherwise the kills all came before the first write and proved nothing.
    QVERIFY2(lastGeneration > 5, qPrintable(QString::number(lastGeneration)));

    // The next write clears away what the killed writers left.
    PrivateProfile survivor(path);
    survivor.writeInt("Gen", "Generation", lastGeneration + 1);
    survivor.flush();
    const QStringList leftovers = QDir(dir.path()).entryList({"killed.ini.*"}, QDir::Files);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(' ')));
}

void TestProfile::twoProcessesLoseNoKeys()
{
    const QString path = file("two.ini");
    writeFile(path, "[Shared]\r\nBefore=1\r\n");
    const int bursts = 20, perBurst = 50;
    QProcess a, b;
    a.start(PROFILE_WRITER, {"own", path, "A", QString::number(bursts), QString::number(perBurst)});
    b.start(PROFILE_WRITER, {"own", path, "B", QString::number(bursts), QString::number(perBurst)});
    QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    PrivateProfile profile(path);
    QCOMPARE(profile.readInt("Shared", "Before", 0), 1);
    for (const QByteArray prefix : {"A", "B"}) {
        for (int n = 0; n < bursts * perBurst; ++n) {
            const QByteArray key = prefix + QByteArray::number(n);
            QCOMPARE(profile.readString("Shared", key), "v" + key);
            QCOMPARE(profile.readInt("Own " + prefix, key, -1), n);
        }
    }
}

void TestProfile::twoProcessesUpdateOneKey()
{
    const QString path = file("count.ini");
    const int each = 300;
    QProcess a, b;
    a.start(PROFILE_WRITER, {"count", path, QString::number(each)});
    b.start(PROFILE_WRITER, {"count", path, QString::number(each)});
    QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QCOMPARE(PrivateProfile(path).readInt("Count", "Counter", 0), 2 * each);
}

void TestProfile::updateJoinsAndKeepsFailedEdits()
{
    const QString path = file("nested.ini");
    PrivateProfile profile(path);
    profile.writeString("S", "Pending", "1");
    bool nested = false;
    QVERIFY(profile.update([&] {
        profile.writeString("S", "Outer", "1");
        nested = profile.update([&] { profile.writeString("S", "Inner", "1"); });
    }));
    QVERIFY(nested);
    QCOMPARE(profile.diskWrites(), 1);
    QCOMPARE(readFile(path), QByteArray("[S]\r\nPending=1\r\nOuter=1\r\nInner=1\r\n"));

    // A file that cannot be written still gets the edit, pending.
    QFile::setPermissions(path, QFile::ReadOwner);
    QVERIFY(!profile.update([&] { profile.writeString("S", "Later", "1"); }));
    QCOMPARE(profile.readString("S", "Later"), QByteArray("1"));
    QByteArrayList entries;
    profile.forEachEntry("s", [&](QByteArrayView key, QByteArrayView value) { entries.append(key.toByteArray() + '=' + value.toByteArray()); });
    QCOMPARE(entries, QByteArrayList({"Pending=1", "Outer=1", "Inner=1", "Later=1"}));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(profile.flush());
    QCOMPARE(PrivateProfile(path).readString("S", "Later"), QByteArray("1"));
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
