// A window closed by the user while its reply is still arriving, in the
// real program: the server goes on sending, and nothing may reach the
// closed window; its transfer ends and its entry leaves the window table.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/transactionengine.h"
#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
QByteArray menuLines(int from, int to, quint16 port)
{
    QByteArray out;
    for (int i = from; i < to; ++i)
        out += "0File " + QByteArray::number(i) + "\t/f" + QByteArray::number(i) + "\t127.0.0.1\t"
               + QByteArray::number(port) + "\r\n";
    return out;
}

QByteArray textLines(int from, int to)
{
    QByteArray out;
    for (int i = from; i < to; ++i)
        out += "Line " + QByteArray::number(i) + " of a slow text\r\n";
    return out;
}

// What the window has shown of the reply so far.
qsizetype shownSoFar(CDocument *doc)
{
    if (auto *dir = dynamic_cast<CGopherDir *>(doc))
        return dir->itemCount();
    if (auto *text = dynamic_cast<CGopherTextDoc *>(doc))
        return text->lineCount();
    return -1;
}
}

class TestMidTransferClose : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

private slots:
    void closedWhileDataArrives_data()
    {
        QTest::addColumn<char>("type");
        QTest::newRow("directory window") << '1';
        QTest::newRow("text window") << '0';
    }

    void closedWhileDataArrives()
    {
        QFETCH(char, type);
        FixtureServer server;
        QVERIFY(server.start());
        const quint16 port = server.port();
        const bool dir = type == '1';
        const QByteArray first = dir ? menuLines(0, 5, port) : textLines(0, 5);
        const QByteArray rest = (dir ? menuLines(5, 200, port) : textLines(5, 200)) + ".\r\n";
        // The rest comes only once the window has been closed, and slowly.
        server.enqueueScript(Script().expectLine().send(first).delay(500).sendChunks(rest, 64, 2).close());

        qputenv("TWK_CONFIG", m_home.path().toLocal8Bit());
        const QString url = QStringLiteral("gopher://127.0.0.1:%1/%2/slow").arg(port).arg(QLatin1Char(type));
        CTarnwickApp app(QStringList{QStringLiteral("tarnwick"), url});
        app.setHomeDialogRunner([](Services &, QWidget *) { return false; });
        QVERIFY(app.initInstance());
        CMainFrame *frame = app.mainFrame();
        QMdiArea *area = frame->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        auto *window = qobject_cast<ChildFrameBase *>(area->subWindowList().first());
        QVERIFY(window);
        auto *doc = dynamic_cast<CTarnwickDoc *>(window->document());
        QVERIFY(doc);
        const QByteArray docUrl = doc->url();
        QCOMPARE(frame->findWindow(docUrl), doc);
        QTRY_COMPARE(shownSoFar(doc), qsizetype(5));
        QVERIFY(doc->isBusy());
        CTransactionEngine &engine = app.services().transactions();
        QCOMPARE(engine.liveTransactionCount(), 1);

        // Escape closes the active window, as a user would.
        frame->QWidget::activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        area->setActiveSubWindow(window);
        QPointer<ChildFrameBase> closing(window);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && window->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Escape);
        QTRY_VERIFY(closing.isNull());
        QCOMPARE(server.finishedCount(), 0);   // closed before the rest was sent
        QVERIFY(area->subWindowList().isEmpty());
        QVERIFY(!frame->findWindow(docUrl));

        // The server sends the rest into a connection nobody reads for.
        QVERIFY(server.waitForFinished(1, 10000));
        QTRY_COMPARE(engine.liveTransactionCount(), 0);
        QVERIFY(!engine.anyBusy());
        QTest::qWait(100);
        QVERIFY(area->subWindowList().isEmpty());
    }
};

QTEST_MAIN(TestMidTransferClose)
#include "tst_midtransferclose.moc"
