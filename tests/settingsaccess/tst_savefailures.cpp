// A settings file that cannot be written, as the user meets it: one message
// naming the file and the reason at the first failed write, and an added
// bookmark that is never reported as saved.
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

#include "bookmarks/model/bookmarkstore.h"
#include "core/settingsaccess.h"
#include "platform/profile.h"
#include "tests/support/testservices.h"

class TestSaveFailures : public QObject {
    Q_OBJECT
private slots:
    void bookmarkNotReportedSaved_data();
    void bookmarkNotReportedSaved();
};

void TestSaveFailures::bookmarkNotReportedSaved_data()
{
    QTest::addColumn<bool>("readOnly");   // else a folder stands in the file's place
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder in the file's place") << false << "A folder is in its place.";
    QTest::newRow("read-only file") << true << "The file is read-only.";
}

void TestSaveFailures::bookmarkNotReportedSaved()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    TestServices s;
    SettingsAccess(s.settings()).writeText("Bookmark Categories", "Category0", QByteArray("Work"));
    CBookmarkStore store(s);
    QVERIFY(s.settings().flush());
    const QByteArray native = QFile::encodeName(s.settingsPath());
    QByteArray before;
    if (readOnly) {
        QCOMPARE(::chmod(native.constData(), 0444), 0);
        QFile r(s.settingsPath());
        QVERIFY(r.open(QIODevice::ReadOnly));
        before = r.readAll();
    } else {
        QVERIFY(QFile::remove(s.settingsPath()));
        QVERIFY(QDir().mkdir(s.settingsPath()));
    }

    auto *doc = reinterpret_cast<CDocument *>(quintptr(0x10));   // only compared, never used
    QVERIFY(!store.addBookmark(CBookmark('0', "About", "/about", "h.example", 70), doc));
    QCOMPARE(s.statusFor(doc), QStringList{"Couldn't save 'About' in 'Work'"});
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text, settingsWriteFailureText(s.settingsPath(), reason));
    QVERIFY(s.prompts.first().text.contains(s.settingsPath()));
    QCOMPARE(s.prompts.first().icon, MsgIcon::Exclamation);

    // The second failure of the run says nothing more than the status line.
    QVERIFY(!store.addBookmark(CBookmark('0', "Again", "/again", "h.example", 70), doc));
    QCOMPARE(s.statusFor(doc).last(), QStringLiteral("Couldn't save 'Again' in 'Work'"));
    QCOMPARE(s.prompts.size(), 1);

    if (readOnly) {
        QFile r(s.settingsPath());
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(r.readAll(), before);
        struct stat st;
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
    } else {
        QVERIFY(QFileInfo(s.settingsPath()).isDir());
    }
}

QTEST_GUILESS_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
