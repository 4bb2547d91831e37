// The main window: its commands, their prompts and states, the child
// windows' own status bars, Esc, the find dialog, and its title.
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "app/finddialog.h"
#include "app/gophermdichild.h"
#include "app/mainframe.h"
#include "core/commandids.h"
#include "core/tarnwickdoc.h"
#include "resources/stringtable.h"
#include "tests/support/testservices.h"
#include "toolkit/commandrouter.h"
#include "toolkit/doctemplate.h"
#include "toolkit/statusprompts.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
class NetDoc : public CTarnwickDoc {
public:
    explicit NetDoc(Services &services) : CTarnwickDoc(services) {}
    bool CanFind() const override { return true; }
    void FindText(const QString &text, bool down, bool matchCase, bool) override
    {
        finds.append(QStringLiteral("%1/%2/%3").arg(text).arg(down).arg(matchCase));
    }
    QStringList finds;
};

class NetView : public QWidget, public DocumentObserver {
public:
    explicit NetView(CDocument *) {}
    void documentChanged(CDocument *, const DocumentNotice &) override {}
};

QList<QAction *> menuActions(QMenuBar *bar)
{
    QList<QAction *> all;
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator())
                all.append(a);
        }
    };
    for (QAction *a : bar->actions())
        if (a->menu())
            walk(a->menu());
    return all;
}
}

class TestMainFrame : public QObject {
    Q_OBJECT
private:
    struct Window {
        TestServices services;
        CMainFrame frame;
        std::unique_ptr<DocTemplate> docTemplate;
        Window() : frame(services, nullptr, nullptr)
        {
            docTemplate = DocTemplate::make<NetDoc, CGopherMDIChild, NetView>(
                5, [this] { return std::make_unique<NetDoc>(services); });
            frame.resize(800, 600);
            frame.show();
        }
        NetDoc *open(const CBookmark &item)
        {
            ChildFrameBase *child = docTemplate->createFrame(docTemplate->createDocument(), frame.mdiArea());
            frame.adoptFrame(child);
            auto *doc = static_cast<NetDoc *>(child->document());
            doc->OpenItem(item);
            docTemplate->initialUpdate(child);
            return doc;
        }
        CommandState state(int id)
        {
            QAction *a = frame.commandActions().action(id);
            frame.commandActions().updateAction(a);
            CommandState s;
            s.enabled = a->isEnabled();
            s.checked = a->isChecked();
            return s;
        }
    };

private slots:
    void everyMenuCommandHasItsTextKeysAndPrompt()
    {
        Window w;
        QHash<int, QAction *> byId;
        for (QAction *a : menuActions(w.frame.menuBar()))
            byId.insert(a->data().toInt(), a);
        int commands = 0;
        for (const MenuRow &row : mainMenuRows()) {
            if (row.command == 0)
                continue;
            ++commands;
            QAction *a = byId.value(row.command);
            QVERIFY2(a, qPrintable(QString::number(row.command)));
            const QString full = menuText(row.command);
            QCOMPARE(a->text(), full.section(QLatin1Char('\t'), 0, 0));
            const QString key = full.section(QLatin1Char('\t'), 1);
            if (!key.isEmpty())
                QVERIFY2(a->shortcuts().contains(QKeySequence::fromString(key, QKeySequence::PortableText)),
                         qPrintable(full));
            // Highlighting it shows its prompt.
            w.frame.statusPrompts().showPrompt(a);
            QCOMPARE(w.frame.statusBar()->currentMessage(), stringText(row.command));
        }
        QVERIFY(commands > 0);
        w.frame.statusPrompts().showReady();
        QCOMPARE(w.frame.statusBar()->currentMessage(), QStringLiteral("Tarnwick is ready ... press F1 for help"));
        // Keys without a menu entry.
        QVERIFY(w.frame.commandActions().action(Cmd::FileClose)->shortcuts().contains(QKeySequence(Qt::Key_Escape)));
    }

    void noKeyServesTwoCommands()
    {
        // Qt runs neither command of an ambiguous key, so every key of the
        // window, menu mnemonics included, must be unique.
        Window w;
        QHash<QKeySequence, QString> owners;
        auto claim = [&](const QKeySequence &key, const QString &who) {
            QVERIFY2(!owners.contains(key), qPrintable(key.toString() + " : " + owners.value(key) + " / " + who));
            owners.insert(key, who);
        };
        for (QAction *a : w.frame.menuBar()->actions()) {
            const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
            if (amp >= 0)
                claim(QKeySequence(Qt::ALT | QKeySequence(a->text().at(amp + 1)).operator[](0).key()), a->text());
        }
        // The window's own keys (the address field's) count as well.
        QList<QAction *> actions = w.frame.commandActions().actions();
        for (QAction *a : w.frame.actions())
            if (!actions.contains(a))
                actions.append(a);
        for (QAction *a : actions)
            for (const QKeySequence &k : a->shortcuts())
                claim(k, a->text());
    }

    void cancelStatesFollowTheTransfers()
    {
        FixtureServer server;
        server.enqueueScript(Script().expectLine().send("part").delay(800).send("rest").close());
        QVERIFY(server.start());
        Window w;
        QVERIFY(!w.state(Cmd::Cancel).enabled);
        QVERIFY(!w.state(Cmd::CancelAll).enabled);
        NetDoc *doc = w.open(CBookmark('0', "Slow", "/slow", "127.0.0.1", server.port()));
        QVERIFY(w.state(Cmd::Cancel).enabled);
        QVERIFY(w.state(Cmd::CancelAll).enabled);
        QTRY_VERIFY_WITH_TIMEOUT(!doc->isBusy(), 5000);
        QVERIFY(!w.state(Cmd::Cancel).enabled);
        QVERIFY(!w.state(Cmd::CancelAll).enabled);
    }

    void childWindowsHaveTheirOwnStatusBars()
    {
        Window w;
        const quint16 port = FixtureServer::unusedPort();
        NetDoc *a = w.open(CBookmark('0', "A", "/a", "127.0.0.1", port));
        NetDoc *b = w.open(CBookmark('0', "B", "/b", "127.0.0.1", port));
        auto *fa = static_cast<CGopherMDIChild *>(w.frame.frameOf(a));
        auto *fb = static_cast<CGopherMDIChild *>(w.frame.frameOf(b));
        QVERIFY(fa && fb && fa->statusBar() && fb->statusBar());
        fa->statusText(QStringLiteral("for a"));
        fb->statusText(QStringLiteral("for b"));
        QCOMPARE(fa->statusBar()->currentMessage(), QStringLiteral("for a"));
        QCOMPARE(fb->statusBar()->currentMessage(), QStringLiteral("for b"));
        QVERIFY(w.frame.statusBar()->currentMessage() != QStringLiteral("for a"));
    }

    void escClosesTheActiveWindow()
    {
        Window w;
        const quint16 port = FixtureServer::unusedPort();
        w.open(CBookmark('0', "A", "/a", "127.0.0.1", port));
        NetDoc *b = w.open(CBookmark('0', "B", "/b", "127.0.0.1", port));
        QCOMPARE(w.frame.activeDocument(), b);
        QVERIFY(w.state(Cmd::FileClose).enabled);
        w.frame.commandActions().action(Cmd::FileClose)->trigger();
        QTRY_COMPARE(w.frame.mdiArea()->subWindowList().size(), 1);
    }

    void findAndFindAgain()
    {
        Window w;
        NetDoc *doc = w.open(CBookmark('0', "A", "/a", "127.0.0.1", FixtureServer::unusedPort()));
        QVERIFY(w.state(Cmd::Find).enabled);
        QVERIFY(!w.state(Cmd::FindAgain).enabled);   // nothing searched yet
        w.frame.commandActions().action(Cmd::Find)->trigger();
        CFindDialog *dialog = w.frame.findDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<QWidget *>("wholeWordCheck")->isVisible());
        dialog->findChild<QLineEdit *>("findText")->setText(QStringLiteral("gopher"));
        emit dialog->findNext(dialog->options());
        QCOMPARE(doc->finds, QStringList{"gopher/1/0"});
        QVERIFY(w.state(Cmd::FindAgain).enabled);
        w.frame.commandActions().action(Cmd::FindAgain)->trigger();
        QCOMPARE(doc->finds.size(), 2);
        // A second Find while the dialog is open does nothing new.
        w.frame.commandActions().action(Cmd::Find)->trigger();
        QCOMPARE(w.frame.findDialog(), dialog);
        dialog->close();
        QTRY_VERIFY(!w.frame.findDialog());
        // The options survive into the next dialog.
        w.frame.commandActions().action(Cmd::Find)->trigger();
        QCOMPARE(w.frame.findDialog()->options().text, QStringLiteral("gopher"));
    }

    void titleNamesTheActiveDocument()
    {
        Window w;
        const quint16 port = FixtureServer::unusedPort();
        const QString app = QStringLiteral("Tarnwick 1.2");
        QCOMPARE(w.frame.windowTitle(), app);
        NetDoc *a = w.open(CBookmark('0', "Alpha", "/a", "127.0.0.1", port));
        QTRY_COMPARE(w.frame.windowTitle(), app + " - Alpha");
        NetDoc *b = w.open(CBookmark('0', "Beta", "/b", "127.0.0.1", port));
        QTRY_COMPARE(w.frame.windowTitle(), app + " - Beta");

        // A click on the other window's title bar makes it the active one.
        ChildFrameBase *frameA = w.frame.frameOf(a);
        QTest::mouseClick(frameA, Qt::LeftButton, {}, QPoint(frameA->width() / 2, 8));
        QCOMPARE(w.frame.mdiArea()->activeSubWindow(), frameA);
        QTRY_COMPARE(w.frame.windowTitle(), app + " - Alpha");

        a->setTitle(QStringLiteral("Gamma"));
        QTRY_COMPARE(w.frame.windowTitle(), app + " - Gamma");
        // Maximized, the window's title stands in brackets, once.
        frameA->showMaximized();
        QTRY_COMPARE(w.frame.windowTitle(), app + " - [Gamma]");
        a->setTitle(QStringLiteral("Delta"));
        QTRY_COMPARE(w.frame.windowTitle(), app + " - [Delta]");
        frameA->showNormal();
        QTRY_COMPARE(w.frame.windowTitle(), app + " - Delta");

        frameA->close();
        QTRY_COMPARE(w.frame.windowTitle(), app + " - Beta");
        w.frame.frameOf(b)->close();
        QTRY_COMPARE(w.frame.windowTitle(), app);
    }

    void findFieldAnswersItsMnemonic()
    {
        Window w;
        w.open(CBookmark('0', "A", "/a", "127.0.0.1", FixtureServer::unusedPort()));
        w.frame.commandActions().action(Cmd::Find)->trigger();
        CFindDialog *dialog = w.frame.findDialog();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *matchCase = dialog->findChild<QCheckBox *>("matchCaseCheck");
        QTest::mouseClick(matchCase, Qt::LeftButton);
        QVERIFY(matchCase->hasFocus());
        QTest::keyClick(dialog, Qt::Key_N, Qt::AltModifier);
        QVERIFY(dialog->findChild<QLineEdit *>("findText")->hasFocus());
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
