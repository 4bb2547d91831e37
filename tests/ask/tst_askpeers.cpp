// A real Gopher+ server's ask file, opened in the real program: the form
// comes either from the item's own attribute request or from the Gopher+
// listing of its directory, and shows the file's questions and defaults;
// filled in and sent twice, both submissions reach the server.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "directory/model/gopherdir.h"
#include "gopherplus/model/askitems.h"
#include "gopherplus/view/askview.h"
#include "documents/model/gophertextdoc.h"
#include "tests/peers/peers.h"
#include "tests/peers/recordingproxy.h"
#include "toolkit/childframe.h"

namespace {
template <class Doc>
Doc *documentIn(QMdiArea *area)
{
    for (QMdiSubWindow *w : area->subWindowList())
        if (auto *frame = qobject_cast<ChildFrameBase *>(w))
            if (auto *doc = dynamic_cast<Doc *>(frame->document()))
                return doc;
    return nullptr;
}

CAskView *askViewIn(QMdiArea *area)
{
    for (QMdiSubWindow *w : area->subWindowList())
        if (auto *frame = qobject_cast<ChildFrameBase *>(w))
            if (auto *view = qobject_cast<CAskView *>(frame->view()))
                return view;
    return nullptr;
}

// The widgets of one kind of control, in form order.
template <class W>
QList<W *> controls(CAskView *view, AskControl::Type type)
{
    QList<W *> out;
    for (size_t i = 0; i < view->layout().controls.size(); ++i)
        if (view->layout().controls[i].type == type)
            out.append(qobject_cast<W *>(view->control(int(i))));
    return out;
}
}

class TestAskPeers : public QObject {
    Q_OBJECT
private:
    Peers m_peers;
    QTemporaryDir m_home;

    std::unique_ptr<CTarnwickApp> start()
    {
        qputenv("TWK_CONFIG", m_home.path().toLocal8Bit());
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick")});
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }

    void formOfTheAskFile_data()
    {
        QTest::addColumn<bool>("fromListing");
        QTest::newRow("attribute request") << false;
        QTest::newRow("Gopher+ listing") << true;
    }

    void formOfTheAskFile()
    {
        QFETCH(bool, fromListing);
        auto app = start();
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();

        CBookmark form('0', "Form to fill in", "/form.txt", "127.0.0.1", m_peers.pygopherd);
        form.setGopherPlus(true);
        if (fromListing) {
            CBookmark root('1', "Peers", "", "127.0.0.1", m_peers.pygopherd);
            root.setGopherPlus(true);
            app->services().openItem(root, OpenKind::Plain, 0, {});
            CGopherDir *dir = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((dir = documentIn<CGopherDir>(area)) && dir->isMenuComplete(), 10000);
            qsizetype row = -1;
            for (qsizetype i = 0; i < dir->itemCount(); ++i)
                if (dir->itemAt(i)->title() == "Form to fill in")
                    row = i;
            QVERIFY(row >= 0);
            form = *dir->itemAt(row);
            QCOMPARE(form.askLines().size(), 3);
        }
        // The server marks no item as a form: the user's bookmark does.
        form.setAsk(true);
        app->services().openItem(form, OpenKind::Plain, 0, {});

        CAskView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = askViewIn(area)) && view->form(), 10000);
        QCOMPARE(view->form()->items.size(), size_t(3));
        QCOMPARE(view->form()->unknownCount, 0);

        QList<QLabel *> labels = controls<QLabel>(view, AskControl::Label);
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[0]->text(), QStringLiteral("Your name?"));
        QCOMPARE(labels[1]->text(), QStringLiteral("Thank you."));
        QCOMPARE(controls<QLineEdit>(view, AskControl::LineEdit).first()->text(), QStringLiteral("Nobody"));
        QCOMPARE(controls<QGroupBox>(view, AskControl::GroupBox).first()->title(), QStringLiteral("Colour?"));
        const QList<QRadioButton *> radios = controls<QRadioButton>(view, AskControl::RadioButton);
        QCOMPARE(radios.size(), 3);
        QCOMPARE(radios[0]->text(), QStringLiteral("red"));
        QCOMPARE(radios[2]->text(), QStringLiteral("blue"));
        QVERIFY(radios[0]->isChecked());
        QVERIFY(view->sendButton()->isVisible());
    }

    void formSentTwiceReachesTheServerTwice()
    {
        // The form of the ask file, answered by keys typed at once (the
        // first field has the focus) and sent with the mouse; then the
        // same again while the first reply is still open.
        RecordingProxy proxy(m_peers.pygopherd);
        auto app = start();
        QVERIFY(app);
        app->mainFrame()->show();
        QVERIFY(QTest::qWaitForWindowActive(app->mainFrame()));
        QMdiArea *area = app->mainFrame()->mdiArea();
        const QStringList names{QStringLiteral("Alice"), QStringLiteral("Bob")};
        for (int round = 0; round < 2; ++round) {
            CBookmark form('0', "Form to fill in", "/form.txt", "127.0.0.1", proxy.port());
            form.setGopherPlus(true);
            form.setAsk(true);
            app->services().openItem(form, OpenKind::Plain, 0, {});
            CAskView *view = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((view = askViewIn(area)) && view->form(), 10000);
            auto *name = controls<QLineEdit>(view, AskControl::LineEdit).first();
            QTRY_COMPARE(QApplication::focusWidget(), name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), names[round]);
            QPointer<CAskView> shown(view);
            view->ensureWidgetVisible(view->sendButton());
            QTest::mouseClick(view->sendButton(), Qt::LeftButton);
            QTRY_VERIFY(shown.isNull());
            QTRY_COMPARE_WITH_TIMEOUT(area->subWindowList().size(), round + 1, 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(proxy.requests().size(), 4, 10000);
        const QList<QByteArray> sent = proxy.requests();
        QCOMPARE(sent[0], QByteArray("/form.txt\t!\r\n"));
        QCOMPARE(sent[1], QByteArray("/form.txt\t+\t1\r\n+-1\r\nAlice\r\nred\r\n.\r\n"));
        QCOMPARE(sent[2], QByteArray("/form.txt\t!\r\n"));
        QCOMPARE(sent[3], QByteArray("/form.txt\t+\t1\r\n+-1\r\nBob\r\nred\r\n.\r\n"));
    }
};

QTEST_MAIN(TestAskPeers)
#include "tst_askpeers.moc"
