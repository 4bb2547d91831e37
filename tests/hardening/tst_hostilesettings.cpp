// The settings file as hostile input to the real program: garbage, 100 MB,
// a million keys, 64 MB of empty lines, 1 MB lines, NUL bytes, a read-only
// file and a folder in its place. Each time the program starts and runs its first window, and at
// exit saves its placement. Where it can write, every line the user had
// is still in the file; where it cannot, it says so once, naming the file
// and the reason, and leaves the file as it was. Files are made at run time.
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/settingsaccess.h"
#include "platform/profile.h"
#include "tests/hardening/probes.h"

namespace {
// What stands at the path, to show it was left alone.
struct Snapshot {
    bool exists = false, isDir = false;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const Snapshot &o) const
    {
        return exists == o.exists && isDir == o.isDir && inode == o.inode && mode == o.mode && size == o.size
               && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
    static Snapshot of(const QString &path)
    {
        Snapshot s;
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return s;
        return {true, S_ISDIR(st.st_mode), st.st_ino, st.st_mode, S_ISDIR(st.st_mode) ? 0 : st.st_size, st.st_mtim};
    }
};

// The user's own settings, in every file: they must read back after the run.
const QByteArray kUserHead = "[Options]\r\nAuto View File=1\r\n[User's]\r\nKeep=this\r\n";
const QByteArray kUserTail = "\r\n[User's tail]\r\nAlso=kept\r\n";

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.generate());
    return bytes;
}

QByteArray millionKeys()
{
    QByteArray keys = "[Big]\r\n";
    keys.reserve(20 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i)
        keys += "k" + QByteArray::number(i) + "=v" + QByteArray::number(i) + "\r\n";
    return keys;
}

QByteArray longLines()
{
    const QByteArray mb(1 << 20, 'x');
    return "[Long]\r\nValue=" + mb + "\r\n;" + mb + "\r\n[" + mb + "]\r\nk=v\r\n" + mb + "\r\n";
}

QByteArray nulBytes()
{
    return QByteArray("[Nul]\r\nValue=a\0b\r\n\0\0\0\r\nKey\0=x\r\n", 30) + QByteArray(64 * 1024, '\0');
}

// Lines without their line ends.
QList<QByteArrayView> linesOf(const QByteArray &text)
{
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = text.indexOf('\n', from);
        if (to < 0)
            to = text.size();
        QByteArrayView line = QByteArrayView(text).sliced(from, to - from);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        from = to + 1;
    }
    return lines;
}

// The original lines appear in the new file in their order; only the
// program's own keys may have changed.
QString missingLine(const QByteArray &before, const QByteArray &after, const QByteArrayList &ownKeys)
{
    const QList<QByteArrayView> old = linesOf(before), now = linesOf(after);
    qsizetype at = 0;
    for (QByteArrayView line : old) {
        const bool own = std::any_of(ownKeys.begin(), ownKeys.end(),
                                     [&](const QByteArray &key) { return line.startsWith(key + '='); });
        if (own)
            continue;
        while (at < now.size() && now[at] != line)
            ++at;
        if (at == now.size())
            return QString::fromLatin1(line.first(qMin<qsizetype>(line.size(), 80)).toByteArray().toPercentEncoding());
        ++at;
    }
    return {};
}

class MessageAnswerer : public QObject {
public:
    MessageAnswerer()
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == m_answered)
                return;
            m_answered = box;
            texts.append(box->text());
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        m_poll.start();
    }
    QStringList texts;

private:
    QTimer m_poll;
    QPointer<QMessageBox> m_answered;
};
} // namespace

class TestHostileSettings : public QObject {
    Q_OBJECT
private slots:
    void startsAndKeepsTheUsersSettings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");   // empty: the file can be written
        QTest::newRow("garbage") << "garbage" << QString();
        QTest::newRow("100 MB") << "huge"
                                << "The file is 64 MB or larger: too large for a settings file, so it is left as it is.";
        const QString tooManyLines =
            QStringLiteral("The file has more than 1,000,000 lines: too large for a settings file, so it is left as it is.");
        QTest::newRow("a million keys") << "keys" << tooManyLines;
        // Some two hundred bytes of memory a line: unchecked, gigabytes.
        QTest::newRow("64 MB of empty lines") << "emptylines" << tooManyLines;
        QTest::newRow("1 MB lines") << "long" << QString();
        QTest::newRow("NUL bytes") << "nul" << QString();
        // Root ignores the mode bits; the file is left alone all the same.
        QTest::newRow("read-only") << "readonly" << "The file is read-only.";
        QTest::newRow("a folder in its place") << "folder" << "A folder is in its place.";
    }

    void startsAndKeepsTheUsersSettings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString path = home.filePath(QStringLiteral("tarnwick.ini"));
        QByteArray contents = kUserHead;
        if (kind == "garbage")
            contents += randomBytes(256 * 1024, 7);
        else if (kind == "huge")
            contents += QByteArray(";").repeated(1000) + randomBytes(100 * 1024 * 1024, 9);
        else if (kind == "keys")
            contents += millionKeys();
        else if (kind == "emptylines")
            contents += QByteArray(64 * 1024 * 1024, '\n');
        else if (kind == "long")
            contents += longLines();
        else if (kind == "nul")
            contents += nulBytes();
        contents += kUserTail;
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(contents), contents.size());
            file.close();
            if (kind == "readonly")
                QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        }
        const Snapshot before = Snapshot::of(path);

        probes::MemoryPeak memory;
        memory.begin();
        QElapsedTimer clock;
        clock.start();
        MessageAnswerer answers;
        qint64 startMs = 0;
        {
            qputenv("TWK_CONFIG", home.path().toLocal8Bit());
            CTarnwickApp app(QStringList{QStringLiteral("tarnwick")});
            app.setHomeDialogRunner([](Services &, QWidget *) { return false; });
            QVERIFY(app.initInstance());
            startMs = clock.elapsed();
            QCOMPARE(app.settingsPath(), path);
            QVERIFY(app.mainFrame()->isVisible());
            QTest::qWait(50);
            // What the start wrote goes to disk a moment after the window
            // is drawn; a write that fails is said then, while it runs.
            if (!reason.isEmpty())
                QTRY_COMPARE(answers.texts.size(), 1);
            // The user closes the program: its placement is saved.
            app.mainFrame()->close();
            QTest::qWait(50);
        }
        const double grownMb = memory.growthMb();
        qInfo("SETTINGS | %-22s | start %5lld ms | whole run %5lld ms | %7.1f MB", QTest::currentDataTag(), startMs,
              clock.elapsed(), grownMb);

        if (probes::kBoundsHold)
            QVERIFY2(grownMb < 400, qPrintable(QString::number(grownMb)));
        if (!reason.isEmpty()) {
            QCOMPARE(answers.texts, QStringList{settingsWriteFailureText(path, reason)});
            QVERIFY(Snapshot::of(path) == before);
            return;
        }
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        const QString lost = missingLine(contents, after, {"WindowPos"});
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost));
        PrivateProfile reread(path);
        QCOMPARE(reread.readString("User's", "Keep"), QByteArray("this"));
        QCOMPARE(reread.readString("User's tail", "Also"), QByteArray("kept"));
        QCOMPARE(reread.readInt("Options", "Auto View File", 0), 1);
        QVERIFY2(!reread.readString("Settings", "WindowPos").isEmpty(), "the placement was not saved");
    }
};

QTEST_MAIN(TestHostileSettings)
#include "tst_hostilesettings.moc"
