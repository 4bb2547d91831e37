// The real program's windows: leaving it with other windows open, opening a
// directory row whose kind of window does not exist yet, a link to another
// Gopher server opened here, and the small form windows at their forms' size.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "tests/support/appwindows.h"
#include "core/commandids.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gophertextdoc.h"
#include "gopherplus/view/iteminfodialog.h"
#include "tests/support/messagecatcher.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
QWidgetList visibleWindows()
{
    QWidgetList shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown.append(w);
    return shown;
}

CGopherDirView *dirViewOf(QMdiSubWindow *w)
{
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    return frame ? qobject_cast<CGopherDirView *>(frame->view()) : nullptr;
}

QString describe(const QWidgetList &windows)
{
    QStringList names;
    for (QWidget *w : windows)
        names.append(QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), w->windowTitle()));
    return names.join(QStringLiteral(", "));
}
}

class TestAppWindows : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;

    std::unique_ptr<CTarnwickApp> start(const QStringList &arguments = {})
    {
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        return appwindows::launch(arguments);
    }

private slots:
    void cleanup() { QFile::remove(m_config.filePath(QStringLiteral("tarnwick.ini"))); }

    void leavingClosesEveryWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("window closed") << "close";
        QTest::newRow("Exit command") << "exit";
    }
    void leavingClosesEveryWindow()
    {
        QFETCH(QString, how);
        auto app = start();
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));

        QTest::keyClick(frame, Qt::Key_F1);
        QTextBrowser *help = nullptr;
        for (QWidget *w : visibleWindows())
            if (auto *browser = qobject_cast<QTextBrowser *>(w))
                help = browser;
        QVERIFY2(help, qPrintable(describe(visibleWindows())));
        frame->onCommand(Cmd::Find);   // a modeless dialog of the main window
        QVERIFY(frame->findDialog() && frame->findDialog()->isVisible());

        // The program's own loop, as main() runs it: it must end by itself.
        bool stuck = false;
        QTimer::singleShot(0, frame, [&] {
            if (how == QLatin1String("close"))
                frame->close();
            else
                frame->commandActions().action(Cmd::AppExit)->trigger();
        });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&] {
            stuck = true;
            QCoreApplication::exit(1);
        });
        guard.start(5000);
        const int rc = QApplication::exec();
        QVERIFY2(!stuck, qPrintable(QStringLiteral("still open: ") + describe(visibleWindows())));
        QCOMPARE(rc, 0);
        QVERIFY2(visibleWindows().isEmpty(), qPrintable(describe(visibleWindows())));
    }

    void formWindowsFitTheirForms()
    {
        // A directory with a long name, and a download in it, named without
        // asking.
        FixtureServer server;
        QVERIFY(server.start());
        const QByteArray dirSelector = "/archives/of/the/department/of/physics";
        server.enqueueScript(Script().expectLine().send("9Program\t/prog.bin\t127.0.0.1\t"
                                                         + QByteArray::number(server.port()) + "\r\n.\r\n").close());
        server.enqueueScript(Script().expectLine().send(QByteArray(3000, 'p')).close());
        QTemporaryDir downloads;
        {
            QFile ini(m_config.filePath(QStringLiteral("tarnwick.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Options]\r\nAuto File Name=1\r\n[Directories]\r\nDownload directory="
                      + QFile::encodeName(downloads.path()) + "\r\n");
        }
        auto app = start({QStringLiteral("gopher://127.0.0.1:%1/1%2").arg(server.port()).arg(QLatin1String(dirSelector))});
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        // The whole screen: a share of its area is far more than a form.
        frame->showMaximized();
        QTRY_COMPARE(frame->frameGeometry().size(), frame->screen()->availableGeometry().size());
        QMdiArea *area = frame->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *dirWindow = area->subWindowList().first();
        QTRY_VERIFY(dynamic_cast<CGopherDir *>(qobject_cast<ChildFrameBase *>(dirWindow)->document())->isMenuComplete());
        QListView *list = dirViewOf(dirWindow)->list();
        QTRY_COMPARE(list->model()->rowCount(), 1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(area->subWindowList().size(), 2);

        // The transfer window holds its form: every text whole, no more.
        QMdiSubWindow *xfer = area->subWindowList().last();
        QWidget *form = qobject_cast<ChildFrameBase *>(xfer)->view();
        QTRY_VERIFY(xfer->isVisible());
        auto *bytes = form->findChild<QLabel *>(QStringLiteral("bytes"));
        QTRY_VERIFY(bytes->text().endsWith(QLatin1String("... done")));
        QCOMPARE(xfer->size(), xfer->sizeHint());
        QVERIFY(form->width() >= form->sizeHint().width() && form->height() >= form->sizeHint().height());
        QVERIFY2(area->viewport()->rect().contains(xfer->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                     .arg(xfer->x()).arg(xfer->y()).arg(xfer->width()).arg(xfer->height())));

        // The information on the directory opens at the size of its text,
        // on the screen.
        area->setActiveSubWindow(dirWindow);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_I, Qt::ControlModifier);
        CItemInfoDialog *info = nullptr;
        QTRY_VERIFY((info = frame->findChild<CItemInfoDialog *>()) && info->isVisible());
        auto *text = info->findChild<QPlainTextEdit *>(QStringLiteral("information"));
        QVERIFY(text->toPlainText().contains(QLatin1String(dirSelector)));
        QTRY_COMPARE(text->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
        QVERIFY(info->screen()->availableGeometry().contains(info->frameGeometry()));
        info->close();
    }

    void rowsOfKindsNotBuiltYetSaySo_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");   // "" when nothing is said
        QTest::newRow("error line: nothing to say") << QByteArray("3No such file\t") << "Enter" << QString();
    }
    void rowsOfKindsNotBuiltYetSaySo()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, how);
        QFETCH(QString, message);
        FixtureServer server;
        server.enqueueScript(Script().expectLine().send("iAbove\t\terror.host\t1\r\n" + row
                                                         + "\t127.0.0.1\t7\r\n.\r\n").close());
        QVERIFY(server.start());
        auto app = start({QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port())});
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *window = area->subWindowList().first();
        CGopherDirView *view = dirViewOf(window);
        QVERIFY(view);
        auto *dir = dynamic_cast<CGopherDir *>(qobject_cast<ChildFrameBase *>(window)->document());
        QTRY_VERIFY(dir->isMenuComplete());
        QListView *list = view->list();
        QTRY_COMPARE(list->model()->rowCount(), 2);

        MessageCatcher catcher;
        const QModelIndex index = list->model()->index(1, 0);
        const QPoint at = list->visualRect(index).center();
        if (how == QLatin1String("double click")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
        QTest::qWait(100);   // a box that should not come has its chance to
        QCOMPARE(catcher.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(area->subWindowList().size(), 1);
        QCOMPARE(server.connectionCount(), 1);
    }
    void windowsShareOnePrinterMadeWhenAskedFor()
    {
        FixtureServer server;
        server.enqueueScript(Script().expectLine().send("0Hello\t/hello\t127.0.0.1\t70\r\n.\r\n").close());
        QVERIFY(server.start());
        auto app = start({QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port())});
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        CGopherDirView *view = dirViewOf(area->subWindowList().first());
        QVERIFY(view);
        QTRY_COMPARE(view->list()->model()->rowCount(), 1);
        // A start and a window that has not printed leave the print system alone.
        QVERIFY(!app->sharedPrinter().exists());
        // The window prints with the program's printer, the one Print Setup sets up.
        QCOMPARE(&view->printer(), &app->printer());
        QVERIFY(app->sharedPrinter().exists());
    }
    void gopherLinkOpensHere()
    {
        // The link names the same server under another selector: the second
        // connection must ask for that selector, never for the "URL:" text.
        FixtureServer server;
        QVERIFY(server.start());
        const QByteArray port = QByteArray::number(server.port());
        server.enqueueScript(Script().expectLine().send("hElsewhere\tURL:gopher://127.0.0.1:" + port
                                                        + "/0/hello\t127.0.0.1\t" + port + "\r\n.\r\n").close());
        server.enqueueScript(Script().expectLine().send("Hello from the link.\r\n.\r\n").close());
        auto app = start({QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port())});
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *window = area->subWindowList().first();
        CGopherDirView *view = dirViewOf(window);
        QVERIFY(view);
        QListView *list = view->list();
        QTRY_COMPARE(list->model()->rowCount(), 1);
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(area->subWindowList().size(), 2);
        auto *text = dynamic_cast<CGopherTextDoc *>(qobject_cast<ChildFrameBase *>(area->currentSubWindow())->document());
        QVERIFY(text);
        QTRY_COMPARE(text->lineCount(), 1);
        QCOMPARE(text->line(0), QByteArray("Hello from the link."));
        QCOMPARE(text->item().title(), QByteArray("Elsewhere"));
        QCOMPARE(server.received(1), QByteArray("/hello\r\n"));
    }
};

QTEST_MAIN(TestAppWindows)
#include "tst_appwindows.moc"
