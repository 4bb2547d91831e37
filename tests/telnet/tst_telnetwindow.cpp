// The telnet window in the real program: opened from a directory row, it
// takes the size its form needs, every text whole, and opens inside the
// area beside the window it came from.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "directory/view/gopherdirview.h"
#include "services/view/telnetview.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

class TestTelnetWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

private slots:
    void sizedToItsFormInsideTheArea_data()
    {
        QTest::addColumn<QByteArray>("hint");
        QTest::addColumn<bool>("fits");   // the form fits the area whole
        QTest::newRow("short hint") << QByteArray("guest") << true;
        QTest::newRow("a server's endless hint") << QByteArray(5000, 'g') << false;
    }
    void sizedToItsFormInsideTheArea()
    {
        QFETCH(QByteArray, hint);
        QFETCH(bool, fits);
        FixtureServer gopher;
        gopher.setDefaultScript(
            Script().expectLine().send("8Library catalogue\t" + hint + "\t127.0.0.1\t2323\r\n.\r\n"));
        QVERIFY(gopher.start());
        qputenv("TWK_CONFIG", m_home.path().toLocal8Bit());
        CTarnwickApp app(QStringList{QStringLiteral("tarnwick"),
                                     QStringLiteral("gopher://127.0.0.1:%1/1/").arg(gopher.port())});
        app.setHomeDialogRunner([](Services &, QWidget *) { return false; });
        QVERIFY(app.initInstance());
        QMdiArea *area = app.mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        auto *dirFrame = qobject_cast<ChildFrameBase *>(area->subWindowList().first());
        auto *dir = qobject_cast<CGopherDirView *>(dirFrame->view());
        QVERIFY(dir);
        QTRY_COMPARE(dir->list()->model()->rowCount(), 1);
        QTest::mouseClick(dir->list()->viewport(), Qt::LeftButton, {},
                          dir->list()->visualRect(dir->list()->model()->index(0, 0)).center());
        QTest::keyClick(dir->list(), Qt::Key_Return);
        QTRY_COMPARE(area->subWindowList().size(), 2);
        ChildFrameBase *frame = nullptr;
        for (QMdiSubWindow *w : area->subWindowList())
            if (qobject_cast<CTelnetView *>(qobject_cast<ChildFrameBase *>(w)->view()))
                frame = qobject_cast<ChildFrameBase *>(w);
        QVERIFY(frame);
        auto *view = static_cast<CTelnetView *>(frame->view());
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QTest::qWait(50);   // the area's own placing runs after the show

        QCOMPARE(view->hostLabel()->text(), QStringLiteral("Using host 127.0.0.1 port 2323"));
        // Every text whole (it was cut at both ends: "ost 127.0.0.1 pc").
        QList<QWidget *> whole{view->hostLabel(), view->startButton()};
        if (fits)
            whole.append(view->hintLabel());
        for (QWidget *w : whole) {
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
            QVERIFY2(view->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        if (fits)
            QCOMPARE(view->size(), view->sizeHint());
        // Inside the area, and not over the corner of the window it came from.
        QVERIFY(QRect(QPoint(0, 0), area->viewport()->size()).contains(frame->geometry()));
        QVERIFY(frame->pos() != dirFrame->pos());
    }
};

QTEST_MAIN(TestTelnetWindow)
#include "tst_telnetwindow.moc"
