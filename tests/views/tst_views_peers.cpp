// The view choice against a real Gopher+ server: the attributes are
// fetched, the view the user ranks highest (or the only one offered) is
// asked for on the wire, and its content arrives.
#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "documents/model/gophertextdoc.h"
#include "gopherplus/view/selectviewdialog.h"
#include "tests/peers/peers.h"
#include "tests/peers/recordingproxy.h"
#include "toolkit/childframe.h"

namespace {
CGopherTextDoc *textOf(QMdiSubWindow *w)
{
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    return frame ? dynamic_cast<CGopherTextDoc *>(frame->document()) : nullptr;
}

CSelectViewDialog *selectDialog() { return qobject_cast<CSelectViewDialog *>(QApplication::activeModalWidget()); }

// The dialog runs its own loop inside the network step that opens it, so
// it is answered from a timer in that loop: what it showed is noted, then
// the button is clicked.
class SelectAnswer : public QObject {
public:
    explicit SelectAnswer(const char *button) : m_button(button)
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            CSelectViewDialog *dialog = selectDialog();
            if (!dialog || !dialog->isVisible())
                return;
            m_poll.stop();
            for (int i = 0; i < dialog->list()->count(); ++i)
                rows.append(dialog->list()->item(i)->text());
            for (QListWidgetItem *item : dialog->list()->selectedItems())
                selected.append(dialog->list()->row(item));
            okEnabled = dialog->okButton()->isEnabled();
            QTest::mouseClick(dialog->findChild<QPushButton *>(m_button), Qt::LeftButton);
            answered = true;
        });
        m_poll.start();
    }
    QStringList rows;
    QList<int> selected;
    bool okEnabled = false;
    bool answered = false;

private:
    const char *m_button;
    QTimer m_poll;
};
} // namespace

class TestViewsPeers : public QObject {
    Q_OBJECT
private:
    Peers m_peers;
    std::unique_ptr<QTemporaryDir> m_config;

    // A program whose configuration holds the given view file and options.
    std::unique_ptr<CTarnwickApp> start(const QByteArray &views, const QByteArray &options)
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("TWK_CONFIG", m_config->path().toLocal8Bit());
        QFile ini(m_config->filePath(QStringLiteral("tarnwick.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return nullptr;
        ini.write("[Options]\r\n" + options);
        ini.close();
        QFile cnf(m_config->filePath(QStringLiteral("extviews.cnf")));
        if (!cnf.open(QIODevice::WriteOnly))
            return nullptr;
        cnf.write(views);
        cnf.close();
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick")});
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

    // The plain text item as a Gopher+ menu offers it, its attributes not
    // yet known.
    static CBookmark plainText(quint16 port)
    {
        CBookmark item('0', "Plain text", "/plain.txt", "127.0.0.1", port);
        item.setGopherPlus(true);
        return item;
    }

    // The text window shows the served file.
    void expectContent(CTarnwickApp &app)
    {
        QMdiArea *area = app.mainFrame()->mdiArea();
        CGopherTextDoc *text = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((text = textOf(area->currentSubWindow())) && text->lineCount() > 0, 10000);
        QCOMPARE(text->line(0), QByteArray("First line of plain text."));
        QTRY_COMPARE(area->subWindowList().size(), 1);
    }

private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }

    void rankedViewIsAskedForWithoutADialog()
    {
        RecordingProxy proxy(m_peers.pygopherd);
        auto app = start("#\nname=text/plain\nextension=txt\ntype=0\nviewer=\nrank=1\n"
                         "#\nname=image/gif\ntype=g\nrank=5\n",
                         "");
        QVERIFY(app);
        CBookmark item = plainText(proxy.port());
        app->services().openItem(item, OpenKind::Plain, 0, {});
        expectContent(*app);
        QVERIFY(!selectDialog());
        QCOMPARE(proxy.requests(), (QList<QByteArray>{"/plain.txt\t!\r\n", "/plain.txt\t+text/plain\r\n"}));
    }

    void oneViewIsTakenWithoutAsking_data()
    {
        QTest::addColumn<QByteArray>("views");
        QTest::addColumn<QByteArray>("options");
        QTest::newRow("ranked, auto select off") << QByteArray("#\nname=text/plain\ntype=0\nrank=2\n")
                                                 << QByteArray("Auto Select View=0\r\n");
        QTest::newRow("unranked") << QByteArray("#\nname=text/plain\ntype=0\nrank=0\n") << QByteArray();
        QTest::newRow("not configured") << QByteArray("#\nname=image/gif\ntype=g\nrank=1\n") << QByteArray();
    }

    void oneViewIsTakenWithoutAsking()
    {
        // The file is served in one view: nothing to choose, so no dialog
        // (which used to open with OK greyed out), whatever the ranks.
        QFETCH(QByteArray, views);
        QFETCH(QByteArray, options);
        RecordingProxy proxy(m_peers.pygopherd);
        auto app = start(views, options);
        QVERIFY(app);
        CBookmark item = plainText(proxy.port());
        SelectAnswer answer("cancelButton");
        app->services().openItem(item, OpenKind::Plain, 0, {});
        expectContent(*app);
        QVERIFY(!answer.answered);
        QCOMPARE(proxy.requests(), (QList<QByteArray>{"/plain.txt\t!\r\n", "/plain.txt\t+text/plain\r\n"}));
    }
};

QTEST_MAIN(TestViewsPeers)
#include "tst_views_peers.moc"
