// The file of certificates trusted always: what it answers, and that it is
// replaced whole and never written through a link.
#include <QTemporaryDir>
#include <QtTest>

#include "platform/truststore.h"

namespace {
// Both constants are already in normal form, the prefix in capitals and 64 lower-case hex digits,
// so they can be compared directly with what the store hands back and with what it writes.
const QByteArray kOld = "SHA256:" + QByteArray(64, 'a');
const QByteArray kNew = "SHA256:" + QByteArray(64, 'b');

// A file that cannot be opened gives a text of its own, so a failed comparison does not look like
// an empty file.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}

class TestTrustStore : public QObject {
    Q_OBJECT
private slots:
    void answersByHostAndPort();
    void normalFingerprint_data();
    void normalFingerprint();
    void linkIsReplacedNotFollowed();
};

void TestTrustStore::answersByHostAndPort()
{
    QTemporaryDir dir;
    // The directory "sub" is not made here, so it has to come into being before the first add()
    // can succeed.
    TrustStore store(dir.filePath(QStringLiteral("sub/trusted-certificates")));
    QCOMPARE(store.check("h", 70, kOld), TrustStore::Match::Unknown);
    // toUpper() turns the whole fingerprint to capitals and replace() then makes only the prefix
    // small. With the host as "H" too, the lookups of "h" and kOld below show that case does not
    // matter in any part.
    QVERIFY(store.add({"H", 70, kOld.toUpper().replace("SHA256:", "sha256:")}));
    QVERIFY(store.add({"h", 7070, kNew}));
    QByteArray stored;
    QCOMPARE(store.check("h", 70, kOld), TrustStore::Match::Trusted);
    // A mismatch hands back the fingerprint on file, not the one offered.
    QCOMPARE(store.check("h", 70, kNew, &stored), TrustStore::Match::Changed);
    QCOMPARE(stored, kOld);
    QCOMPARE(store.check("other", 70, kOld), TrustStore::Match::Unknown);
    // Storing again replaces the pair's entry rather than adding one.
    QVERIFY(store.add({"h", 70, kNew}));
    QCOMPARE(store.entries().size(), 2);
    QVERIFY(store.remove("h", 70));
    QCOMPARE(store.check("h", 70, kNew), TrustStore::Match::Unknown);
    QCOMPARE(contents(store.path()), "h 7070 " + kNew + '\n');
    // No temporary file stays behind.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files).size(), 1);
}

void TestTrustStore::normalFingerprint_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("normal");
    QTest::newRow("upper case") << "SHA256:" + QByteArray(64, 'F') << "SHA256:" + QByteArray(64, 'f');
    // An empty result is how a text that is no SHA-256 fingerprint is refused.
    QTest::newRow("one digit short") << "SHA256:" + QByteArray(63, '0') << QByteArray();
    QTest::newRow("not hex") << "SHA256:" + QByteArray(63, '0') + 'g' << QByteArray();
    QTest::newRow("other digest") << "SHA1:" + QByteArray(40, '0') << QByteArray();
    QTest::newRow("colons between pairs") << QByteArray("SHA256:AA:BB") << QByteArray();
}

void TestTrustStore::normalFingerprint()
{
    QFETCH(QByteArray, text);
    QTEST(TrustStore::normalFingerprint(text), "normal");
}

void TestTrustStore::linkIsReplacedNotFollowed()
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim"));
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The enclosing block closes the file, so its line is on disk before the store looks.
        f.write("h 70 " + kOld + '\n');
    }
    const QString path = dir.filePath(QStringLiteral("trusted-certificates"));
    QVERIFY(QFile::link(victim, path));
    TrustStore store(path);
    // Read through a link, a planted list would be trusted.
    QCOMPARE(store.check("h", 70, kOld), TrustStore::Match::Unknown);
    QVERIFY(store.add({"h", 70, kNew}));
    // Writing through the link would have put kNew in here. The link itself has to give way to a
    // regular file.
    QCOMPARE(contents(victim), "h 70 " + kOld + '\n');
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(store.check("h", 70, kNew), TrustStore::Match::Trusted);
}

QTEST_GUILESS_MAIN(TestTrustStore)
#include "tst_truststore.moc"
