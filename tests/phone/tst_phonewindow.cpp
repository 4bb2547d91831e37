// The phone-book window inside the real program, where the main window's
// keys meet the window's own controls: Esc on the open Fields drop-down
// closes the drop-down, not the window around it.
#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "services/model/phonetext.h"
#include "services/view/phoneview.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::PhoneBook;
using fixture::Script;

class TestPhoneWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

private slots:
    void escapeClosesOnlyTheOpenDropDown()
    {
        FixtureServer server;
        server.setDefaultScript(Script().playPhoneBook(PhoneBook::sample()));
        QVERIFY(server.start());
        qputenv("TWK_CONFIG", m_home.path().toLocal8Bit());
        CTarnwickApp app(QStringList{QStringLiteral("tarnwick"),
                                     QStringLiteral("gopher://127.0.0.1:%1/2").arg(server.port())});
        app.setHomeDialogRunner([](Services &, QWidget *) { return false; });
        QVERIFY(app.initInstance());
        CMainFrame *frame = app.mainFrame();
        QMdiArea *area = frame->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QPointer<QMdiSubWindow> window(area->subWindowList().first());
        auto *view = qobject_cast<CPhoneView *>(qobject_cast<ChildFrameBase *>(window.data())->view());
        QVERIFY(view);
        QTRY_COMPARE(view->fieldList()->count(), 5);
        QTRY_VERIFY(view->searchButton()->isEnabled());

        frame->QWidget::activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        area->setActiveSubWindow(window);
        QComboBox *fields = view->fieldList();
        QTest::mouseClick(fields, Qt::LeftButton);
        QTRY_VERIFY(fields->view()->isVisible());
        QTest::keyClick(fields->view(), Qt::Key_Escape);
        QTRY_VERIFY(!fields->view()->isVisible());
        QTest::qWait(50);
        QVERIFY(!window.isNull());
        QCOMPARE(area->subWindowList().size(), 1);
        QCOMPARE(view->queryEdit()->text(), QString());

        // With the drop-down shut, Esc is the main window's Close again.
        // (The offscreen platform leaves the shut drop-down the active window.)
        QApplication::setActiveWindow(frame);
        QTRY_COMPARE(QApplication::activeWindow(), frame);
        fields->setFocus();
        QTest::keyClick(fields, Qt::Key_Escape);
        QTRY_VERIFY(window.isNull());
    }
};

QTEST_MAIN(TestPhoneWindow)
#include "tst_phonewindow.moc"
