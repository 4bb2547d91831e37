// Copy as Bytes: the server's bytes reach the clipboard untouched while Copy
// gives the decoded text, in the test services and, between two processes,
// on a real X server.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QSocketNotifier>
#include <QStyle>
#include <QtTest>

#include <cstdio>

#include "core/commandids.h"
#include "core/commandtarget.h"
#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "documents/view/gophertextview.h"
#include "documents/view/textlinemetrics.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"
#include "toolkit/qtclipboardtext.h"

namespace {
// Double lines around shaded blocks, as the PC drew them.
const QByteArray Art = "\xC9\xCD\xCD\xBB\r\n\xBA\xB0\xDB\xBA\r\n\xC8\xCD\xCD\xBC\r\n";
// From the second column of the first line to the third of the second.
const QByteArray MarkedBytes = "\xCD\xCD\xBB\n\xBA\xB0";
const QByteArray MarkedText = QStringLiteral("\u2550\u2550\u2557\n\u2551\u2591").toUtf8();
constexpr int Cp437 = Cmd::EncodingFirst + 4;

// The real desktop clipboard behind the otherwise recording services.
class DesktopClipboardServices : public TestServices {
public:
    ClipboardText &clipboard() override { return desktop; }
    QtClipboardText desktop;
};

// A text window of the art, read as CP437.
struct ArtWindow {
    explicit ArtWindow(TestServices &s) : services(s)
    {
        view.setFrameShape(QFrame::NoFrame);
        doc.OpenItem(CBookmark('0', "Art", "/art", "127.0.0.1", 7070));
        doc.receive(Art);
        doc.finish();
        doc.onCommand(Cp437);
        view.resize(400, 10 * view.lineHeight());
        view.show();
        QCoreApplication::processEvents();
    }
    QPoint pointOf(int column, int line) const
    {
        const CTextLineMetrics metrics(QFontMetrics(view.font()));
        return {metrics.extent(doc.lineText(line), column) + 1, line * view.lineHeight() + view.lineHeight() / 2};
    }
    bool enabled(int id)
    {
        CommandState state;
        return doc.onUpdateCommand(id, state) && state.enabled;
    }
    // Marks with the left button held from one place to the other.
    void drag(QPoint from, QPoint to)
    {
        QWidget *viewport = view.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    }
    void markTheRange() { drag(pointOf(1, 0), pointOf(2, 1)); }

    TestServices &services;
    FontSlots fonts{services};
    CGopherTextDoc doc{services};
    CGopherTextView view{&doc, TextViewContext{&services, &fonts, nullptr}};
};

// The clipboard's owner: copies as bytes, then keeps the selection until
// its standard input closes.
int runOwner()
{
    DesktopClipboardServices services;
    ArtWindow w(services);
    w.markTheRange();
    if (!w.doc.onCommand(Cmd::EditCopyBytes))
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

}

class TestCopyBytes : public QObject {
    Q_OBJECT
private slots:
    void textWindowCopiesBytesAndText();
    void directoryCopiesTitleBytes();
    void otherProgramGetsTheBytes();
};

void TestCopyBytes::textWindowCopiesBytesAndText()
{
    TestServices services;
    ArtWindow w(services);
    QWidget *viewport = w.view.viewport();

    // Mid-drag nothing is marked yet: neither copy is offered.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, w.pointOf(1, 0));
    QVERIFY(!w.enabled(Cmd::EditCopy));
    QVERIFY(!w.enabled(Cmd::EditCopyBytes));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, w.pointOf(1, 0));

    w.markTheRange();
    QCOMPARE(w.doc.selectionMode(), int(SelectionMode::Marked));
    QVERIFY(w.enabled(Cmd::EditCopy));
    QVERIFY(w.enabled(Cmd::EditCopyBytes));

    QVERIFY(w.doc.onCommand(Cmd::EditCopy));
    QCOMPARE(services.memoryClipboard.text(), MarkedText);
    QVERIFY(services.memoryClipboard.bytes().isEmpty());

    QVERIFY(w.doc.onCommand(Cmd::EditCopyBytes));
    QCOMPARE(services.memoryClipboard.bytes(), MarkedBytes);

    // And Copy after it is text again.
    QVERIFY(w.doc.onCommand(Cmd::EditCopy));
    QCOMPARE(services.memoryClipboard.text(), MarkedText);
    QVERIFY(services.memoryClipboard.bytes().isEmpty());

    // A clipboard that refuses the bytes is reported, not passed over.
    services.memoryClipboard.failSet = true;
    QVERIFY(w.doc.onCommand(Cmd::EditCopyBytes));
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts.last().text, QStringLiteral("Couldn't store text in the clipboard ..."));
}

void TestCopyBytes::directoryCopiesTitleBytes()
{
    TestServices services;
    CGopherDir dir(services);
    dir.OpenItem(CBookmark('1', "Menu", "/", "127.0.0.1", 7070));
    dir.receive("0\xC9\xCD\xBB Art\t/art\t127.0.0.1\t7070\r\n0Plain\t/plain\t127.0.0.1\t7070\r\n.\r\n");
    dir.finish();
    dir.onCommand(Cp437);

    QVERIFY(dir.onCommand(Cmd::EditCopy));
    QCOMPARE(services.memoryClipboard.text(), QStringLiteral("\u2554\u2550\u2557 Art\r\nPlain\r\n").toUtf8());
    QVERIFY(dir.onCommand(Cmd::EditCopyBytes));
    QCOMPARE(services.memoryClipboard.bytes(), QByteArray("\xC9\xCD\xBB Art\r\nPlain\r\n"));
}

void TestCopyBytes::otherProgramGetsTheBytes()
{
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("800x600x24")});
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QSKIP("xclip is not installed (scripts/deps.sh)");
    if (!xvfb.waitForStarted())
        QSKIP("Xvfb is not installed");
    QVERIFY(xvfb.waitForReadyRead(10000));
    const QByteArray display = ":" + xvfb.readLine().trimmed();
    const auto stopXvfb = qScopeGuard([&] {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    });

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString self = QCoreApplication::applicationFilePath();

    QProcess owner;
    owner.setProcessEnvironment(env);
    owner.start(self, {QStringLiteral("--own-clipboard")});
    QVERIFY(owner.waitForReadyRead(20000));
    QCOMPARE(owner.readLine().trimmed(), QByteArray("ready"));
    const auto stopOwner = qScopeGuard([&] {
        owner.closeWriteChannel();
        if (!owner.waitForFinished(5000))
            owner.kill();
    });

    // xclip reads as any other X program does: the owner is asked for one
    // target and hands over its bytes. UTF8_STRING is what a UTF-8 editor or
    // terminal asks for when it pastes text.
    const auto paste = [&](const QString &target) {
        QProcess xclip;
        xclip.setProcessEnvironment(env);
        xclip.start(QStringLiteral("xclip"),
                    {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                     QStringLiteral("-t"), target});
        if (!xclip.waitForFinished(20000) || xclip.exitCode() != 0)
            return QByteArray("(xclip failed)");
        return xclip.readAllStandardOutput();
    };
    QCOMPARE(paste(QStringLiteral("application/octet-stream")), MarkedBytes);
    QCOMPARE(paste(QStringLiteral("UTF8_STRING")), MarkedBytes);
    QCOMPARE(paste(QStringLiteral("text/plain")), MarkedBytes);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.contains(QStringLiteral("--own-clipboard")))
        return runOwner();
    TestCopyBytes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_copybytes.moc"
