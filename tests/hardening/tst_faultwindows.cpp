// The fault matrix in the real program: every hostile server behaviour
// against every kind of window, left to end by itself, or cancelled or
// closed by the user at the phase where it hangs. Each case must end with
// the right message or a complete window, within bounded memory, and with
// the event loop never stalled for long, so the window repaints and takes
// Cancel throughout. Prints each case's peak memory and longest stall.
//
// The stall bound here only says that the loop keeps running, and holds on
// a loaded two-core machine; the figures against the 150 ms target are
// bench_faultstalls's, which is this program built to print them.
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

#include "app/appservices.h"
#include "app/gophermdichild.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "core/transactionengine.h"
#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "documents/model/gopherxferdoc.h"
#include "documents/view/xferview.h"
#include "tests/hardening/hostilecases.h"
#include "tests/hardening/probes.h"
#include "toolkit/commandrouter.h"
#include "tools/fixture/fixtureserver.h"
#include "tools/fixture/fullbacklog.h"

using namespace hostile;

namespace {

// A window frozen for this long is one a user gives up on, whatever else
// the machine is busy with.
constexpr qint64 kStallBoundMs = 1000;
// What the program aims for on an idle machine; the benchmark reports
// against it.
constexpr qint64 kStallTargetMs = 150;

// What the user does while the case runs.
enum class Action {
    None,         // waits for the end
    CancelKeep,   // Cancel on the toolbar, then keeps what arrived
    CancelClose,  // Cancel, then lets the window close
    Close,        // Escape closes the window
};

const char *actionName(Action a)
{
    switch (a) {
    case Action::None: return "left alone";
    case Action::CancelKeep: return "cancelled, kept";
    case Action::CancelClose: return "cancelled, closed";
    case Action::Close: return "closed";
    }
    return "";
}

// Answers every message box as a user would, with a click, and keeps its text.
class MessageAnswerer : public QObject {
public:
    explicit MessageAnswerer(bool keepOnCancel) : m_keep(keepOnCancel)
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] { answer(); });
        m_poll.start();
    }
    QStringList texts;
    bool open() const { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_answered)
            return;
        m_answered = box;
        texts.append(box->text());
        QAbstractButton *button = box->button(QMessageBox::Ok);
        if (box->text().contains(QLatin1String("has been cancelled")) && m_keep)
            button = box->button(QMessageBox::Cancel);
        if (!button)
            button = box->buttons().value(0);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTimer m_poll;
    QPointer<QMessageBox> m_answered;
    const bool m_keep;
};

// Counts the paints of the windows' views while something asks them to
// repaint every 50 ms, as arriving data and a user's moves do.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QMdiArea *area) : m_area(area)
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QMdiSubWindow *w : m_area->subWindowList()) {
                w->installEventFilter(this);
                for (QWidget *child : w->findChildren<QWidget *>()) {
                    child->installEventFilter(this);
                    child->update();
                }
            }
            ++requests;
        });
        m_timer.start();
    }
    int paints = 0;
    int requests = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QMdiArea *m_area;
    QTimer m_timer;
};

ChildFrameBase *frameAt(QMdiArea *area, int i)
{
    return qobject_cast<ChildFrameBase *>(area->subWindowList().value(i));
}

QString statusOf(ChildFrameBase *frame)
{
    auto *child = qobject_cast<CGopherMDIChild *>(frame);
    return child && child->statusBar() ? child->statusBar()->currentMessage() : QString();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the window holds: items, lines or bytes.
qint64 countOf(CDocument *doc)
{
    if (auto *dir = dynamic_cast<CGopherDir *>(doc))
        return dir->itemCount();
    if (auto *text = dynamic_cast<CGopherTextDoc *>(doc))
        return text->lineCount();
    if (auto *xfer = dynamic_cast<CGopherXferDoc *>(doc))
        return qint64(xfer->bytesReceived());
    return -1;
}

bool isComplete(CDocument *doc)
{
    if (auto *dir = dynamic_cast<CGopherDir *>(doc))
        return dir->isMenuComplete();
    if (auto *text = dynamic_cast<CGopherTextDoc *>(doc))
        return text->isComplete();
    if (auto *xfer = dynamic_cast<CGopherXferDoc *>(doc))
        return !xfer->isBusy() && !xfer->isFileOpen();
    return false;
}
} // namespace

Q_DECLARE_METATYPE(Action)

class TestFaultWindows : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;
    QString m_downloads;
    QList<QPair<QByteArray, qint64>> m_stalls;

    std::unique_ptr<CTarnwickApp> start(const QString &url)
    {
        qputenv("TWK_CONFIG", m_home.path().toLocal8Bit());
        QFile ini(m_home.filePath(QStringLiteral("tarnwick.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return nullptr;
        // Downloads are named without asking, into a directory of the test's,
        // and no viewer is asked for.
        ini.write("[Options]\r\nAuto File Name=1\r\nAuto View File=0\r\n[Directories]\r\nDownload directory=" + m_downloads.toLocal8Bit()
                  + "\r\n[Bookmark Categories]\r\nCategory0=Main\r\n[Default Category]\r\nCategory=Main\r\n");
        ini.close();
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick"), url});
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_downloads = m_home.filePath(QStringLiteral("downloads"));
        QVERIFY(QDir().mkpath(m_downloads));
        // The first window of a process loads fonts and styles once; that
        // is no case's memory.
        fixture::FixtureServer server;
        server.setDefaultScript(Script().expectLine().send("0A\t/a\t127.0.0.1\t70\r\n.\r\n").close());
        QVERIFY(server.start());
        auto app = start(QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port()));
        QVERIFY(app);
        QTRY_COMPARE(app->mainFrame()->mdiArea()->subWindowList().size(), 1);
        QTRY_VERIFY(!app->services().transactions().anyBusy());
        app->mainFrame()->grab();
    }

    void cleanupTestCase()
    {
        if (m_stalls.isEmpty())
            return;
        const auto longest = std::max_element(m_stalls.cbegin(), m_stalls.cend(),
                                               [](const auto &a, const auto &b) { return a.second < b.second; });
        const auto over = std::count_if(m_stalls.cbegin(), m_stalls.cend(),
                                        [](const auto &s) { return s.second >= kStallTargetMs; });
        qInfo("STALLS | %lld cases | longest %lld ms (%s) | %lld at %lld ms or more | target %s", qint64(m_stalls.size()),
              longest->second, longest->first.constData(), qint64(over), kStallTargetMs, over ? "missed" : "holds");
    }

    void faults_data()
    {
        QTest::addColumn<int>("kindIndex");
        QTest::addColumn<QByteArray>("caseName");
        QTest::addColumn<Action>("action");
        for (int k = 0; k < kinds().size(); ++k) {
            for (const Case &c : casesFor(kinds()[k], 70)) {
                QList<Action> actions;
                if (c.endless)
                    actions = {Action::CancelKeep, Action::Close};
                else if (c.name == "1-byte drip")
                    actions = {Action::None, Action::CancelClose, Action::Close};
                else
                    actions = {Action::None};
                for (Action a : actions)
                    QTest::addRow("%s, %s, %s", kinds()[k].name, c.name.constData(), actionName(a))
                        << k << c.name << a;
            }
        }
    }

    void faults()
    {
        QFETCH(int, kindIndex);
        QFETCH(QByteArray, caseName);
        QFETCH(Action, action);
        const KindInfo &kind = kinds()[kindIndex];

        fixture::FixtureServer server;
        fixture::FullBacklogListener backlog;
        QVERIFY(server.start());
        QVERIFY(backlog.start());
        const Case c = caseNamed(kind, caseName, server.port());
        const quint16 port = portFor(c, server.port(), backlog.port(), fixture::FixtureServer::unusedPort());
        server.enqueueScript(c.script);
        // After an attribute fetch, the item's own request.
        server.setDefaultScript(Script().expectLine().send(attributeItemReply()).close());

        probes::MemoryPeak memory;
        memory.begin();
        auto app = start(url(kind, port));
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        QMdiArea *area = frame->mdiArea();
        CTransactionEngine &engine = app->services().transactions();
        probes::StallMeter stalls;
        stalls.start();
        PaintCounter paints(area);
        MessageAnswerer answers(action == Action::CancelKeep);
        QElapsedTimer clock;
        clock.start();

        const WindowEnd *expected = &c.window;
        if (action != Action::None) {
            // The phase where the case hangs: connecting, waiting for the
            // reply, or receiving it.
            QTRY_VERIFY_WITH_TIMEOUT(frameAt(area, 0), 5000);
            ChildFrameBase *window = frameAt(area, 0);
            auto *doc = dynamic_cast<CTarnwickDoc *>(window->document());
            QVERIFY(doc);
            switch (c.phase) {
            case Phase::Connecting: QTRY_VERIFY(statusOf(window).startsWith(QLatin1String("Connecting to"))); break;
            case Phase::WaitingForReply:
                QTRY_VERIFY(statusOf(window).startsWith(QLatin1String("Sent request to")));
                break;
            case Phase::Receiving: QTRY_VERIFY(doc->bytesReceived() > 0); break;
            }
            // Long enough for an endless reply to show whether memory grows.
            QTest::qWait(c.endless ? 700 : 100);
            QVERIFY2(doc->isBusy(), "the case ended before the user could act");
            if (action == Action::Close) {
                frame->QWidget::activateWindow();
                area->setActiveSubWindow(window);
                QPointer<ChildFrameBase> closing(window);
                QWidget *focus = QApplication::focusWidget();
                QVERIFY(focus && window->isAncestorOf(focus));
                QTest::keyClick(focus, Qt::Key_Escape);
                QTRY_VERIFY(closing.isNull());
                // Nobody wants the reply any more: the connection goes too.
                QTRY_COMPARE(engine.liveTransactionCount(), 0);
                if (c.peer == Peer::Scripted)
                    QVERIFY(server.waitForFinished(1, 5000));
            } else {
                area->setActiveSubWindow(window);
                CommandActions &commands = frame->commandActions();
                commands.updateAll();
                QAction *cancel = commands.action(Cmd::Cancel);
                QVERIFY(cancel->isEnabled());
                auto *button = qobject_cast<QToolButton *>(frame->findChild<QToolBar *>()->widgetForAction(cancel));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
                QTRY_COMPARE(engine.liveTransactionCount(), 0);
            }
            // Cancelled after bytes came, the window asks whether to keep them.
            static const WindowEnd closedQuietly = closed({QString()});
            static const WindowEnd closedOnAnswer = closed({QStringLiteral("has been cancelled")});
            expected = action == Action::CancelKeep ? &c.kept
                       : action == Action::CancelClose ? &closedOnAnswer
                                                        : &closedQuietly;
        }

        // The end: nothing busy and no message up, for a moment.
        QElapsedTimer quiet;
        while (!(quiet.isValid() && quiet.elapsed() > 60) && clock.elapsed() < 20000) {
            QTest::qWait(5);
            if (engine.anyBusy() || answers.open())
                quiet.invalidate();
            else if (!quiet.isValid())
                quiet.start();
        }
        QVERIFY2(quiet.isValid(), "the case did not end");
        // A last full paint of everything, measured like any other event.
        QTimer::singleShot(0, frame, [frame] { frame->grab(); });
        QTest::qWait(30);
        stalls.stop();
        const double grownMb = memory.growthMb();
        const qint64 stallMs = stalls.longestStallMs();
        qInfo("FAULT window | %-16s | %-30s | %-17s | %7.1f MB | stall %4lld ms | %5lld ms", kind.name,
              caseName.constData(), actionName(action), grownMb, stallMs, clock.elapsed());
        m_stalls.append({QTest::currentDataTag(), stallMs});

        const QString shown = answers.texts.join(QStringLiteral("\n---\n"));
        for (const QString &part : expected->messages) {
            if (part.isEmpty())
                QVERIFY2(answers.texts.isEmpty(), qPrintable(shown));
            else
                QVERIFY2(shown.contains(part), qPrintable(shown));
        }
        if (expected->end == WindowEnd::Closed) {
            QVERIFY2(area->subWindowList().isEmpty(), qPrintable(statusOf(frameAt(area, 0))));
        } else {
            QCOMPARE(area->subWindowList().size(), 1);
            ChildFrameBase *window = frameAt(area, 0);
            CDocument *doc = window->document();
            const QString status = statusOf(window);
            QVERIFY2(isComplete(doc), qPrintable(status));
            if (!expected->status.isEmpty())
                QVERIFY2(status.contains(expected->status), qPrintable(status));
            if (auto *xfer = dynamic_cast<CGopherXferDoc *>(doc)) {
                auto *view = qobject_cast<CXferView *>(window->view());
                QVERIFY(view);
                // Byte for byte where the bytes are known, else their number.
                if (expected->file)
                    QCOMPARE(fileBytes(xfer->path()), *expected->file);
                else if (expected->count >= 0)
                    QCOMPARE(QFileInfo(xfer->path()).size(), expected->count);
                // A short reply is a failed download; a reset one is cut off; neither is done.
                const QString shown = view->bytesText();
                if (xfer->transferCutOff())
                    QVERIFY2((shown.contains(QLatin1String("cut off")) || shown.contains(QLatin1String("download failed")))
                                 && !shown.contains(QLatin1String("... done")),
                             qPrintable(shown));
                else
                    QVERIFY2(shown.contains(QLatin1String("... done")), qPrintable(shown));
            } else if (expected->count >= 0) {
                QCOMPARE(countOf(doc), expected->count);
            }
        }
        QVERIFY2(paints.paints > 0 || expected->end == WindowEnd::Closed, "nothing was painted");
        if (probes::kBoundsHold) {
            QVERIFY2(grownMb < c.windowMb, qPrintable(QString::number(grownMb)));
#ifndef TARNWICK_STALL_BENCH
            QVERIFY2(stallMs < kStallBoundMs, qPrintable(QString::number(stallMs)));
#endif
        }
    }
};

QTEST_MAIN(TestFaultWindows)
#include "tst_faultwindows.moc"
