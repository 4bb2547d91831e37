// The history file and store: the format keeps any bytes, hostile files
// cost bounded memory and no hang, writes are atomic and batched, and two
// copies on one file keep each other's entries; Back and Forward links.
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "history/model/historyfile.h"
#include "history/model/historystore.h"
#include "history/model/navigationtrail.h"
#include "tests/support/memoryfigures.h"
#include "tests/support/testservices.h"

namespace {
QByteArray url(int n) { return "<URL=gopher://127.0.0.1:70/0/item" + QByteArray::number(n) + ">"; }

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList leftovers(const QString &dir)
{
    return QDir(dir).entryList(QStringList{QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
}

QList<QByteArray> urlsOf(const QList<HistoryEntry> &entries)
{
    QList<QByteArray> urls;
    for (const HistoryEntry &e : entries)
        urls.append(e.url);
    return urls;
}
} // namespace

class TestHistoryModel : public QObject {
    Q_OBJECT
private slots:
    void linesKeepEveryByte();
    void hostileFiles_data();
    void hostileFiles();
    void hugeFileIsReadInBoundedMemory();
    void writeIsAtomicAndLeavesNoTemporary();
    void storeOrdersCountsAndCaps();
    void changesAreBatchedAndWrittenAtTheEnd();
    void backgroundReadKeepsVisitsMadeMeanwhile();
    void twoCopiesKeepEachOthersEntries();
    void twoProcessesWritingAtOnceLoseNothing();
    void unusableFileIsSaidOnce_data();
    void unusableFileIsSaidOnce();
    void filterMatchesTitleAndUrlWords();
    void backAndForwardLinks();
};

void TestHistoryModel::linesKeepEveryByte()
{
    // Titles come from servers: separators, line ends, "%" and bytes that
    // are no UTF-8 must come back as they were.
    const HistoryEntry in{"<URL=gopher://h:70/1/a%09b>", QByteArray("T\tab\r\nline %41 \xff\xfe\0end", 22),
                          1767225600123, 42};
    const QByteArray line = HistoryFile::formatLine(in);
    QVERIFY(!line.contains('\n') && !line.contains('\r') && line.count('\t') == 3);
    const HistoryEntry out = HistoryFile::parseLine(line);
    QCOMPARE(out.url, in.url);
    QCOMPARE(out.title, in.title);
    QCOMPARE(out.time, in.time);
    QCOMPARE(out.count, in.count);
}

void TestHistoryModel::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<QByteArray>>("urls");

    const QByteArray head = HistoryFile::header() + '\n';
    const QByteArray good = "5\t1\t" + url(1) + "\tone\n";
    QTest::newRow("empty file") << QByteArray() << int(HistoryFile::ReadResult::Ok) << QList<QByteArray>{};
    QTest::newRow("binary garbage") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\n\xff\xfe", 14)
                                    << int(HistoryFile::ReadResult::Foreign) << QList<QByteArray>{};
    QTest::newRow("a later version") << QByteArray("Tarnwick history 2\n") + good
                                     << int(HistoryFile::ReadResult::Foreign) << QList<QByteArray>{};
    QTest::newRow("bad lines are passed over")
        << head + "x\t1\t" + url(2) + "\tbad time\n" + "5\t0\t" + url(3) + "\tno count\n"
               + "5\t-1\t" + url(4) + "\tnegative\n" + "5\t1\thttp://elsewhere/\tnot ours\n"
               + "99999999999999999999\t1\t" + url(5) + "\ttoo long a number\n" + "only\ttwo\n" + good
               + "\n\t\t\t\n"
        << int(HistoryFile::ReadResult::Ok) << QList<QByteArray>{url(1)};
    QTest::newRow("a very long line is passed over")
        << head + "7\t1\t" + url(6) + "\t" + QByteArray(2 * 1024 * 1024, 'x') + "\n" + good
        << int(HistoryFile::ReadResult::Ok) << QList<QByteArray>{url(1)};
    QTest::newRow("last line without its LF, CR LF lines")
        << head + "9\t1\t" + url(7) + "\tseven\r\n" + "5\t1\t" + url(1) + "\tone"
        << int(HistoryFile::ReadResult::Ok) << QList<QByteArray>{url(7), url(1)};
    QTest::newRow("one URL twice is one entry, newest first")
        << head + "5\t2\t" + url(1) + "\told\n" + "8\t1\t" + url(2) + "\ttwo\n" + "9\t3\t" + url(1) + "\tnew\n"
        << int(HistoryFile::ReadResult::Ok) << QList<QByteArray>{url(1), url(2)};
}

void TestHistoryModel::hostileFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QList<QByteArray>, urls);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.txt"));
    writeBytes(path, text);
    const HistoryFile::ReadResult read = HistoryFile::read(path);
    QCOMPARE(int(read.status), status);
    QCOMPARE(urlsOf(read.entries), urls);
    if (QTest::currentDataTag() == QByteArray("one URL twice is one entry, newest first")) {
        QCOMPARE(read.entries.first().count, 5u);
        QCOMPARE(read.entries.first().title, QByteArray("new"));
    }
}

void TestHistoryModel::hugeFileIsReadInBoundedMemory()
{
    QTemporaryDir dir;
    // Past the read limit and past the entry limit: 300 MB of which the
    // first part holds 150,000 good entries, newest first.
    const QString path = dir.filePath(QStringLiteral("history.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray block = HistoryFile::header() + '\n';
        for (int i = 150000; i > 0; --i)
            block += QByteArray::number(i) + "\t1\t" + url(i) + "\tt\n";
        f.write(block);
        const QByteArray junk(1024 * 1024, 'j');
        for (int i = 0; i < 300; ++i)
            f.write(junk);
    }
    const double before = memoryfigures::residentMb();
    const HistoryFile::ReadResult read = HistoryFile::read(path);
    const double grown = memoryfigures::residentMb() - before;
    qInfo("read of a 300 MB file: %lld entries, resident memory +%.1f MB", qint64(read.entries.size()), grown);
    QCOMPARE(read.entries.size(), qsizetype(HistoryFile::MaxEntries));
    QCOMPARE(read.entries.first().url, url(150000));
    QCOMPARE(read.entries.last().url, url(150000 - HistoryFile::MaxEntries + 1));
    if (memoryfigures::kBoundsHold)
        QVERIFY2(grown < 64, qPrintable(QString::number(grown)));

    // Past the byte limit before the entries are done: cut short, and said.
    const HistoryFile::ReadResult cut = HistoryFile::read(path, 1024 * 1024);
    QCOMPARE(int(cut.status), int(HistoryFile::ReadResult::CutShort));
    QVERIFY(cut.entries.size() > 1000 && cut.entries.size() < 150000);
}

void TestHistoryModel::writeIsAtomicAndLeavesNoTemporary()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.txt"));
    const QList<HistoryEntry> entries{{url(1), "one", 10, 1}};
    QString problem;
    QVERIFY(HistoryFile::write(path, entries, &problem));
    QCOMPARE(fileBytes(path), HistoryFile::header() + "\n10\t1\t" + url(1) + "\tone\n");
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    // A link in the file's place is replaced, never written through.
    const QString outside = dir.filePath(QStringLiteral("outside"));
    writeBytes(outside, "keep me");
    QFile::remove(path);
    QVERIFY(QFile::link(outside, path));
    QVERIFY(HistoryFile::write(path, entries, &problem));
    QCOMPARE(fileBytes(outside), QByteArray("keep me"));
    QVERIFY(!QFileInfo(path).isSymLink());

    // A directory in the file's place: the write fails, the system says
    // why, and no temporary file is left behind.
    QFile::remove(path);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("history.txt")));
    QVERIFY(!HistoryFile::write(path, entries, &problem));
    QVERIFY(!problem.isEmpty());
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void TestHistoryModel::storeOrdersCountsAndCaps()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.txt"));
    // A full history on disk, oldest at time 1.
    QList<HistoryEntry> full;
    for (int i = HistoryFile::MaxEntries; i > 0; --i)
        full.append({url(i), "t", i, 1});
    QString problem;
    QVERIFY(HistoryFile::write(path, full, &problem));

    CHistoryStore store(path, nullptr);
    qint64 now = 1000000;
    store.setNow([&now] { return now; });
    store.load();
    QCOMPARE(store.size(), HistoryFile::MaxEntries);

    store.record(url(50), "fifty again");
    store.record("<URL=gopher://new:70/1/>", "new");
    // Same clock tick: the order of opening still holds.
    store.record(url(50), QByteArray());
    QCOMPARE(store.size(), HistoryFile::MaxEntries);
    const QList<HistoryEntry> &e = store.entries();
    QCOMPARE(e[0].url, url(50));
    QCOMPARE(e[0].count, 3u);
    QCOMPARE(e[0].title, QByteArray("fifty again"));
    QCOMPARE(e[1].url, QByteArray("<URL=gopher://new:70/1/>"));
    // The oldest went to make room.
    QCOMPARE(e.last().url, url(2));

    // Figures for the note, not held to anything: an open at full size, the
    // filter over every entry, a write of the whole file.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 1000; ++i)
        store.record(url(i % 10), "t");
    const qint64 recordUs = clock.nsecsElapsed() / 1000 / 1000;
    clock.restart();
    const qsizetype hits = store.matching(QStringLiteral("item7")).size();
    const qint64 filterMs = clock.elapsed();
    clock.restart();
    QVERIFY(store.flush());
    qInfo("100,000 entries: %lld us per open, filter %lld ms (%lld hits), write %lld ms, file %lld bytes", recordUs,
          filterMs, qint64(hits), clock.elapsed(), QFileInfo(path).size());

    // A URL longer than any server needs is not kept.
    store.record("<URL=gopher://h:70/0/" + QByteArray(HistoryFile::MaxUrlBytes, 'a') + ">", "long");
    QCOMPARE(store.entries()[0].url, url(9));
}

void TestHistoryModel::backgroundReadKeepsVisitsMadeMeanwhile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.txt"));
    // A full history, newest at time 100,000: long enough to read that the
    // visits below come while it is being read.
    QList<HistoryEntry> full;
    for (int i = HistoryFile::MaxEntries; i > 0; --i)
        full.append({url(i), "t", i, 1});
    QString problem;
    QVERIFY(HistoryFile::write(path, full, &problem));

    {
        CHistoryStore store(path, nullptr);
        // A clock behind the file's newest entry: what is opened now is still newer.
        store.setNow([] { return qint64(10); });
        store.setFlushDelay(60 * 60 * 1000);
        store.loadInBackground();
        store.record(url(50), "fifty again");
        store.record("<URL=gopher://new:70/1/>", "new");
        QCOMPARE(store.size(), HistoryFile::MaxEntries);
        const QList<HistoryEntry> &e = store.entries();
        QCOMPARE(e[0].url, QByteArray("<URL=gopher://new:70/1/>"));
        QCOMPARE(e[1].url, url(50));
        QCOMPARE(e[1].count, 2u);
        QCOMPARE(e[1].title, QByteArray("fifty again"));
        QVERIFY(e[1].time > e[2].time);
        QCOMPARE(e[2].url, url(HistoryFile::MaxEntries));
        // The oldest went to make room for the new one.
        QCOMPARE(e.last().url, url(2));
    }
    // The end of the run wrote the file's entries with the visits.
    const HistoryFile::ReadResult written = HistoryFile::read(path);
    QCOMPARE(written.entries.size(), HistoryFile::MaxEntries);
    QCOMPARE(written.entries[0].url, QByteArray("<URL=gopher://new:70/1/>"));
    QCOMPARE(written.entries[1].count, 2u);

    // Nobody asks: the entries are taken in once read, and listeners told.
    CHistoryStore store(path, nullptr);
    QSignalSpy changed(&store, &CHistoryStore::changed);
    store.loadInBackground();
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(store.entries()[0].url, QByteArray("<URL=gopher://new:70/1/>"));
    QCOMPARE(changed.count(), 1);
}

void TestHistoryModel::changesAreBatchedAndWrittenAtTheEnd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.txt"));
    {
        CHistoryStore store(path, nullptr);
        store.setFlushDelay(60 * 60 * 1000);
        store.load();
        for (int i = 0; i < 50; ++i)
            store.record(url(i), "t");
        // Fifty opens, no write yet.
        QVERIFY(!QFile::exists(path));
        QVERIFY(store.hasPending());
    }
    // The end of the run wrote them all.
    const HistoryFile::ReadResult read = HistoryFile::read(path);
    QCOMPARE(read.entries.size(), 50);
    QCOMPARE(read.entries.first().url, url(49));

    // The batch timer writes without an end of run.
    CHistoryStore store(path, nullptr);
    store.setFlushDelay(10);
    store.load();
    store.record(url(100), "t");
    QTRY_VERIFY(!store.hasPending());
    QCOMPARE(HistoryFile::read(path).entries.first().url, url(100));
}

void TestHistoryModel::twoCopiesKeepEachOthersEntries()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.txt"));
    qint64 now = 1000;
    const auto clock = [&now] { return now; };
    CHistoryStore a(path, nullptr), b(path, nullptr);
    a.setNow(clock);
    b.setNow(clock);
    a.load();
    b.load();
    a.record(url(1), "a1");
    b.record(url(2), "b2");
    b.record(url(1), "b1");
    QVERIFY(a.flush());
    QVERIFY(b.flush());
    // Both copies' visits, counted together; each copy now shows both.
    HistoryFile::ReadResult read = HistoryFile::read(path);
    QCOMPARE(urlsOf(read.entries), (QList<QByteArray>{url(1), url(2)}));
    QCOMPARE(read.entries.first().count, 2u);
    QCOMPARE(urlsOf(b.entries()), urlsOf(read.entries));

    // A removal and a clear take what the copy saw, not what the other
    // opened afterwards.
    now = 2000;
    a.load();
    a.remove({url(2)});
    now = 3000;
    b.record(url(2), "b2 again");
    QVERIFY(a.flush());
    QVERIFY(b.flush());
    QVERIFY(HistoryFile::read(path).entries.size() == 2);

    now = 4000;
    a.load();
    a.clear();
    now = 5000;
    b.record(url(3), "after the clear");
    QVERIFY(b.flush());
    QVERIFY(a.flush());
    read = HistoryFile::read(path);
    QCOMPARE(urlsOf(read.entries), (QList<QByteArray>{url(3)}));
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void TestHistoryModel::twoProcessesWritingAtOnceLoseNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.txt"));
    constexpr int kEach = 150;
    QProcess a, b;
    a.start(QStringLiteral(HISTORY_WRITER), {path, QStringLiteral("a"), QString::number(kEach)});
    b.start(QStringLiteral(HISTORY_WRITER), {path, QStringLiteral("b"), QString::number(kEach)});
    QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const HistoryFile::ReadResult read = HistoryFile::read(path);
    QCOMPARE(int(read.status), int(HistoryFile::ReadResult::Ok));
    QCOMPARE(read.entries.size(), 2 * kEach);
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void TestHistoryModel::unusableFileIsSaidOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("background");   // read on its own thread, as at a start
    QTest::newRow("a directory") << "directory" << "is not a regular file" << false;
    QTest::newRow("a pipe") << "fifo" << "is not a regular file" << false;
    QTest::newRow("garbage") << "garbage" << "is not in Tarnwick's history format" << false;
    QTest::newRow("folder gone") << "gone" << "could not be saved" << false;
    QTest::newRow("a pipe, read in the background") << "fifo" << "is not a regular file" << true;
    QTest::newRow("garbage, read in the background") << "garbage" << "is not in Tarnwick's history format" << true;
}

void TestHistoryModel::unusableFileIsSaidOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QFETCH(bool, background);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("history.txt"));
    if (kind == QLatin1String("directory"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("history.txt")));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("garbage"))
        writeBytes(path, QByteArray("\0\1\2 not a history\n", 19));
    else
        path = dir.filePath(QStringLiteral("no/such/folder/history.txt"));

    TestServices services;
    {
        CHistoryStore store(path, &services);
        background ? store.loadInBackground() : store.load();
        for (int i = 0; i < 3; ++i) {
            store.record(url(i), "t");
            store.flush();
        }
        QCOMPARE(store.size(), 3);
    }
    QCOMPARE(services.prompts.size(), 1);
    QVERIFY2(services.prompts.first().text.contains(said), qPrintable(services.prompts.first().text));
    if (kind == QLatin1String("garbage")) {
        // Kept aside, and the new history took its place.
        QCOMPARE(fileBytes(path + QStringLiteral(".old")), QByteArray("\0\1\2 not a history\n", 19));
        QCOMPARE(HistoryFile::read(path).entries.size(), 3);
    }
}

void TestHistoryModel::filterMatchesTitleAndUrlWords()
{
    QTemporaryDir dir;
    CHistoryStore store(dir.filePath(QStringLiteral("history.txt")), nullptr);
    store.record("<URL=gopher://floodgap.example:70/1/>", "Floodgap Home");
    store.record("<URL=gopher://other.example:70/0/poems.txt>", "Gedichte \xc3\xbc" "ber Flüsse");
    store.record("<URL=gopher://other.example:70/1/>", QByteArray("Caf\xe9", 4));
    QCOMPARE(store.matching(QString()), (QList<int>{0, 1, 2}));
    QCOMPARE(store.matching(QStringLiteral("other")), (QList<int>{0, 1}));
    QCOMPARE(store.matching(QStringLiteral("OTHER poems")), (QList<int>{1}));
    QCOMPARE(store.matching(QStringLiteral("über")), (QList<int>{1}));
    // A Latin-1 title matches as it is shown.
    QCOMPARE(store.matching(QStringLiteral("café")), (QList<int>{0}));
    QCOMPARE(store.matching(QStringLiteral("nowhere")), QList<int>{});
}

void TestHistoryModel::backAndForwardLinks()
{
    CNavigationTrail trail;
    trail.opened("B", "A");
    trail.opened("C", "B");
    QCOMPARE(trail.backOf("C"), QByteArray("B"));
    trail.wentBack("C", "B");
    trail.wentBack("B", "A");
    QCOMPARE(trail.forwardOf("A"), QByteArray("B"));
    QCOMPARE(trail.takeForward("A"), QByteArray("B"));
    QCOMPARE(trail.forwardOf("A"), QByteArray());
    QCOMPARE(trail.takeForward("B"), QByteArray("C"));
    // Opened again from nowhere (a bookmark): the way back stays known.
    trail.opened("C", QByteArray());
    QCOMPARE(trail.backOf("C"), QByteArray("B"));

    // Bounded: the least recently used links go.
    CNavigationTrail many;
    for (int i = 0; i < CNavigationTrail::MaxLinks + 10; ++i)
        many.opened(QByteArray::number(i), "root");
    QCOMPARE(many.backOf("0"), QByteArray());
    QCOMPARE(many.backOf(QByteArray::number(CNavigationTrail::MaxLinks + 9)), QByteArray("root"));
}

QTEST_MAIN(TestHistoryModel)
#include "tst_historymodel.moc"
