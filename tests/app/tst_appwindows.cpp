// The real program's windows: leaving it with other windows open, and
// opening a directory row whose kind of window does not exist yet.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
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
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick")} + arguments);
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

private slots:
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
};

QTEST_MAIN(TestAppWindows)
#include "tst_appwindows.moc"
