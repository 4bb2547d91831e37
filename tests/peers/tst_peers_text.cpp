// Texts served by the two real servers, neither of which escapes a line
// holding a single period: a poem with such lines, a file whose last line
// has no line end, and a long text made here in the served tree. A real
// window and "tarnwick --dump" both give the file's lines, asked plainly and
// as Gopher+ (pygopherd then frames the reply with "+<bytes>"), and the
// window saves them with this platform's line ends.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "documents/model/gophertextdoc.h"
#include "documents/view/gophertextview.h"
#include "tests/peers/peers.h"
#include "tests/support/appwindows.h"
#include "tests/support/filedialoganswer.h"
#include "tests/support/programrun.h"
#include "core/commandids.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"

namespace {

using programrun::Run;

Run dump(const QString &url)
{
    return programrun::dump(url, programrun::noConfig(QStringLiteral("text-peers")));
}

// A text file's lines: LF or CR LF ends a line, and a last line may have none.
QList<QByteArray> linesOf(QByteArray text)
{
    text.replace("\r\n", "\n");
    QList<QByteArray> lines = text.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The long text: numbered lines with a lone period line among them, and no
// line end after the last.
constexpr int kLongLines = 40000;
QByteArray longText()
{
    QByteArray joined;
    for (int i = 0; i < kLongLines; ++i) {
        joined += i == kLongLines / 2 ? QByteArray(".") : "Line " + QByteArray::number(i) + " of a long text";
        if (i + 1 < kLongLines)
            joined += '\n';
    }
    return joined;
}

using appwindows::frameOf;


QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot read>");
}

} // namespace

class TestPeersText : public QObject {
    Q_OBJECT
private:
    Peers m_peers;
    QTemporaryDir m_config;

    void rows()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("gopherPlus");
        for (const char *server : {"pygopherd", "gophernicus"})
            for (const char *file : {"poem.txt", "unended.txt", "long.txt"})
                for (bool plus : {false, true})
                    QTest::addRow("%s %s%s", server, file, plus ? " gopher+" : "") << server << file << plus;
    }
    QString url(const QString &server, const QString &file, bool gopherPlus) const
    {
        const quint16 port = server == QLatin1String("pygopherd") ? m_peers.pygopherd : m_peers.gophernicus;
        return QStringLiteral("gopher://127.0.0.1:%1/0/%2%3").arg(port).arg(file).arg(gopherPlus ? "%09%2B" : "");
    }

private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
        QFile file(m_peers.contentPath(QStringLiteral("long.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(longText()), longText().size());
        QVERIFY(m_config.isValid());
    }

    void dumpGivesTheFilesLines_data() { rows(); }
    void dumpGivesTheFilesLines()
    {
        QFETCH(QString, server);
        QFETCH(QString, file);
        QFETCH(bool, gopherPlus);
        const QByteArray bytes = peerContentFile(m_peers, file);
        QVERIFY(!bytes.isEmpty());
        const Run r = dump(url(server, file, gopherPlus));
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(linesOf(r.out), linesOf(bytes));
        QVERIFY(r.out.endsWith('\n'));
    }

    // The user's way: the text window from the command line, End pressed.
    void windowShowsTheFilesLines_data() { rows(); }
    void windowShowsTheFilesLines()
    {
        QFETCH(QString, server);
        QFETCH(QString, file);
        QFETCH(bool, gopherPlus);
        const QList<QByteArray> expected = linesOf(peerContentFile(m_peers, file));
        qputenv("TWK_CONFIG", QFile::encodeName(m_config.path()));
        auto app = appwindows::launch({url(server, file, gopherPlus)});
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        CGopherTextDoc *doc = nullptr;
        QMdiSubWindow *window = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QMdiSubWindow *w : area->subWindowList())
                    if (auto *d = frameOf(w) ? dynamic_cast<CGopherTextDoc *>(frameOf(w)->document()) : nullptr) {
                        doc = d;
                        window = w;
                    }
                return doc != nullptr;
            }(),
            10000);
        QTRY_VERIFY_WITH_TIMEOUT(doc->isComplete() && !doc->isBusy(), 20000);
        QCOMPARE(doc->lineCount(), int(expected.size()));
        for (int i = 0; i < doc->lineCount(); ++i)
            QCOMPARE(doc->line(i), expected.at(i));

        auto *view = qobject_cast<CGopherTextView *>(frameOf(window)->view());
        QVERIFY(view);
        area->setActiveSubWindow(window);
        window->showMaximized();
        QTest::keyClick(view, Qt::Key_End);
        QTRY_VERIFY(view->topLine() + view->visibleLines() >= doc->lineCount());
        QVERIFY(view->topLine() <= doc->lineCount() - 1);

        // Save Item from the menu writes the lines with LF line ends.
        QTemporaryDir saved;
        const QString path = saved.filePath(QStringLiteral("saved.txt"));
        {
            FileDialogAnswer answer(path);
            QAction *save = app->mainFrame()->commandActions().action(Cmd::FileSave);
            app->mainFrame()->commandActions().updateAction(save);
            QVERIFY(save->isEnabled());
            save->trigger();
            QVERIFY(answer.answered);
        }
        QByteArray lines = expected.join('\n');
        lines += '\n';
        QCOMPARE(readFile(path), lines);
    }
};

QTEST_MAIN(TestPeersText)
#include "tst_peers_text.moc"
