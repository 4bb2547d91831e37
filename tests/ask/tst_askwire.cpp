// Ask forms in the real program against a scripted server that records
// what it receives: the form filled in and sent by mouse and keyboard, the
// submission checked byte for byte (answers alone, a text file ending with
// and without a line end, a binary file), and the reply in the window its
// item type calls for.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "gopherplus/model/askitems.h"
#include "gopherplus/model/asktext.h"
#include "gopherplus/view/askview.h"
#include "settings/view/fontslots.h"
#include "toolkit/childframe.h"
#include "tests/support/filedialoganswer.h"
#include "tests/support/modalanswer.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
CDocument *documentOf(QMdiSubWindow *w)
{
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    return frame ? frame->document() : nullptr;
}

CAskView *askViewIn(QMdiArea *area)
{
    for (QMdiSubWindow *w : area->subWindowList())
        if (auto *frame = qobject_cast<ChildFrameBase *>(w))
            if (auto *view = qobject_cast<CAskView *>(frame->view()))
                return view;
    return nullptr;
}

template <class W>
W *firstControl(CAskView *view, AskControl::Type type, int skip = 0)
{
    for (size_t i = 0; i < view->layout().controls.size(); ++i)
        if (view->layout().controls[i].type == type && skip-- == 0)
            return qobject_cast<W *>(view->control(int(i)));
    return nullptr;
}

void click(CAskView *view, QWidget *w)
{
    view->ensureWidgetVisible(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

class TestAskWire : public QObject {
    Q_OBJECT
private:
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
    void answersOnlyAfterFetchingTheForm_data();
    void answersOnlyAfterFetchingTheForm();
    void uploads_data();
    void uploads();
    void sendingAgainGoesOutInANewWindow();
    void noFileChosenSendsNothing();
    void shrinkingUploadSaysWhy();
    void newFormTakesTheKeysInItsFirstField();
    void openFormKeepsItsFontTheNextTakesTheNew();
};

void TestAskWire::answersOnlyAfterFetchingTheForm_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("suffix");
    QTest::newRow("document: a text window") << '0' << QByteArray("+-1\r\nThank you, Alice.\r\n.\r\n")
                                             << QByteArray("\t+\t1\r\n");
    QTest::newRow("directory: a menu") << '1' << QByteArray("0Your receipt\t/receipt\t127.0.0.1\t70\r\n.\r\n")
                                       << QByteArray("\t$\t1\r\n");
}

void TestAskWire::answersOnlyAfterFetchingTheForm()
{
    QFETCH(char, type);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, suffix);
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send("+-2\r\n+INFO: 0Survey\t/survey\t127.0.0.1\t70\t?\r\n+ASK:\r\n"
                                                    " Note: Tell us\r\n Ask: Name\tNobody\r\n"
                                                    " Select: Agree?\r\n Choose: Colour?\tred\tgreen\r\n")
                             .close());
    server.enqueueScript(Script().expectUntil(".\r\n").send(reply).close());
    QVERIFY(server.start());
    auto app = start();
    QVERIFY(app);
    QMdiArea *area = app->mainFrame()->mdiArea();

    CBookmark item(type, "Survey", "/survey", "127.0.0.1", server.port());
    item.setGopherPlus(true);
    item.setAsk(true);
    app->services().openItem(item, OpenKind::Plain, 0, {});
    CAskView *view = nullptr;
    QTRY_VERIFY((view = askViewIn(area)) && view->form());
    QCOMPARE(server.received(0), QByteArray("/survey\t!\r\n"));
    QCOMPARE(view->form()->items.size(), size_t(4));

    auto *name = firstControl<QLineEdit>(view, AskControl::LineEdit);
    QCOMPARE(name->text(), QStringLiteral("Nobody"));
    click(view, name);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Alice"));
    click(view, firstControl<QRadioButton>(view, AskControl::RadioButton, 1));
    QPointer<CAskView> form(view);
    click(view, view->sendButton());

    QVERIFY(server.waitForFinished(2));
    QCOMPARE(server.received(1), "/survey" + suffix + "+-1\r\nAlice\r\n0\r\ngreen\r\n.\r\n");
    QTRY_VERIFY(form.isNull());
    QTRY_COMPARE(area->subWindowList().size(), 1);
    CDocument *shown = documentOf(area->subWindowList().first());
    if (type == '0') {
        auto *text = dynamic_cast<CGopherTextDoc *>(shown);
        QVERIFY(text);
        QTRY_COMPARE(text->lineCount(), 1);
        QCOMPARE(text->line(0), QByteArray("Thank you, Alice."));
    } else {
        auto *dir = dynamic_cast<CGopherDir *>(shown);
        QVERIFY(dir);
        QTRY_VERIFY(dir->isMenuComplete());
        QCOMPARE(dir->itemCount(), qsizetype(1));
        QCOMPARE(dir->itemAt(0)->title(), QByteArray("Your receipt"));
    }
}

void TestAskWire::uploads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("binary");    // as Browse guesses it
    QTest::addColumn<QByteArray>("after");   // what the request and answers are followed by
    QTest::newRow("text ending in a line end") << QByteArray("line one\nline two\n") << false
                                               << QByteArray("line one\nline two\n.\r\n");
    QTest::newRow("text without a line end") << QByteArray("no end in sight") << false
                                             << QByteArray("no end in sight\r\n.\r\n");
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char(i * 7);
    QTest::newRow("binary") << bytes << true << bytes;
}

void TestAskWire::uploads()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, binary);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("upload.dat"));
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    const QByteArray answers = "Alice\r\n";
    const QByteArray head = "/upload\t+\t1\r\n"
                            + (binary ? "+" + QByteArray::number(answers.size() + file.size()) + "\r\n" : "+-1\r\n")
                            + answers;
    const QByteArray expected = head + after;
    FixtureServer server;
    // Reads exactly what should come, answers and ends its reply, and goes
    // on reading until the client closes, so anything sent after the file
    // is seen.
    server.enqueueScript(
        Script().expectBytes(expected.size()).send("+-1\r\nStored.\r\n.\r\n").shutdownWrite().readAll());
    QVERIFY(server.start());
    auto app = start();
    QVERIFY(app);
    QMdiArea *area = app->mainFrame()->mdiArea();

    CBookmark item('0', "Upload", "/upload", "127.0.0.1", server.port());
    item.setGopherPlus(true);
    item.setAsk(true);
    item.setAskLines({"Ask: Name", "ChooseF: Your file"});
    app->services().openItem(item, OpenKind::Plain, 0, {});
    CAskView *view = nullptr;
    QTRY_VERIFY((view = askViewIn(area)) && view->form());
    QCOMPARE(server.connectionCount(), 0);

    auto *name = firstControl<QLineEdit>(view, AskControl::LineEdit);
    click(view, name);
    QTest::keyClicks(name, QStringLiteral("Alice"));
    {
        FileDialogAnswer answer(path);
        click(view, firstControl<QPushButton>(view, AskControl::BrowseButton));
        QVERIFY(answer.answered);
        QCOMPARE(answer.title, QStringLiteral("Select a file for upload"));
    }
    QCOMPARE(firstControl<QLabel>(view, AskControl::FileLabel)->text(), path);
    QCOMPARE(firstControl<QRadioButton>(view, AskControl::RadioButton, binary ? 1 : 0)->isChecked(), true);
    click(view, view->sendButton());

    QVERIFY(server.waitForFinished(1, 10000));
    QCOMPARE(server.received(0), expected);
    QTRY_COMPARE(area->subWindowList().size(), 1);
    auto *text = dynamic_cast<CGopherTextDoc *>(documentOf(area->subWindowList().first()));
    QVERIFY(text);
    QTRY_COMPARE(text->lineCount(), 1);
    QCOMPARE(text->line(0), QByteArray("Stored."));
}

void TestAskWire::sendingAgainGoesOutInANewWindow()
{
    // The reply of a first submission is still open when the form is
    // filled in and sent again, with other answers and another file: the
    // second submission reaches the server too, in a window of its own,
    // and neither file stays open behind it.
    QTemporaryDir dir;
    const QStringList paths{dir.filePath(QStringLiteral("first.txt")), dir.filePath(QStringLiteral("second.txt"))};
    writeFile(paths[0], "first file\n");
    writeFile(paths[1], "second file\n");
    const auto fileIsOpen = [&paths] {
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
            if (paths.contains(QFileInfo(fds.filePath(fd)).symLinkTarget()))
                return true;
        return false;
    };
    FixtureServer server;
    server.setDefaultScript(Script().expectUntil("\n.\r\n").send("+-1\r\nStored.\r\n.\r\n").close());
    QVERIFY(server.start());
    auto app = start();
    QVERIFY(app);
    QMdiArea *area = app->mainFrame()->mdiArea();
    CBookmark item('0', "Upload", "/upload", "127.0.0.1", server.port());
    item.setGopherPlus(true);
    item.setAsk(true);
    item.setAskLines({"Ask: Name", "ChooseF: Your file"});

    const QStringList names{QStringLiteral("Alice"), QStringLiteral("Bob")};
    for (int round = 0; round < 2; ++round) {
        CBookmark copy = item;
        app->services().openItem(copy, OpenKind::Plain, 0, {});
        CAskView *view = nullptr;
        QTRY_VERIFY((view = askViewIn(area)) && view->form());
        auto *name = firstControl<QLineEdit>(view, AskControl::LineEdit);
        click(view, name);
        QTest::keyClicks(name, names[round]);
        {
            FileDialogAnswer answer(paths[round]);
            click(view, firstControl<QPushButton>(view, AskControl::BrowseButton));
            QVERIFY(answer.answered);
        }
        QPointer<CAskView> form(view);
        click(view, view->sendButton());
        QTRY_VERIFY(form.isNull());
        QVERIFY(server.waitForFinished(round + 1));
        QTRY_COMPARE(area->subWindowList().size(), round + 1);
    }
    QCOMPARE(server.connectionCount(), 2);
    QCOMPARE(server.received(0), QByteArray("/upload\t+\t1\r\n+-1\r\nAlice\r\nfirst file\n.\r\n"));
    QCOMPARE(server.received(1), QByteArray("/upload\t+\t1\r\n+-1\r\nBob\r\nsecond file\n.\r\n"));
    for (QMdiSubWindow *w : area->subWindowList()) {
        auto *text = dynamic_cast<CGopherTextDoc *>(documentOf(w));
        QVERIFY(text);
        QTRY_COMPARE(text->lineCount(), 1);
    }
    QTRY_VERIFY(!fileIsOpen());
}

void TestAskWire::noFileChosenSendsNothing()
{
    // What the file label shows without a file is no file name: a file
    // of that name in the working directory is not sent.
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(dir.filePath(QStringLiteral("<none>")), "not to be sent\n");
    FixtureServer server;
    server.setDefaultScript(Script().readAll());
    QVERIFY(server.start());
    auto app = start();
    QVERIFY(app);
    QMdiArea *area = app->mainFrame()->mdiArea();
    CBookmark item('0', "Upload", "/upload", "127.0.0.1", server.port());
    item.setGopherPlus(true);
    item.setAsk(true);
    item.setAskLines({"Ask: Name", "ChooseF: Your file"});
    app->services().openItem(item, OpenKind::Plain, 0, {});
    CAskView *view = nullptr;
    QTRY_VERIFY((view = askViewIn(area)) && view->form());
    QCOMPARE(firstControl<QLabel>(view, AskControl::FileLabel)->text(), QStringLiteral("<none>"));
    {
        ModalAnswer answer;
        click(view, view->sendButton());
        QTRY_COMPARE(answer.seen, QStringList{CAskText::noFileChosen()});
    }
    QTest::qWait(50);
    QCOMPARE(server.connectionCount(), 0);
    QCOMPARE(askViewIn(area), view);
    QVERIFY(QDir::setCurrent(before));
}

void TestAskWire::shrinkingUploadSaysWhy()
{
    // The file loses bytes between Send, which announced its size, and
    // the upload reading it: the message says what happened.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shrinks.bin"));
    writeFile(path, QByteArray(3000, '\x01'));
    FixtureServer server;
    server.setDefaultScript(Script().readAll());
    QVERIFY(server.start());
    auto app = start();
    QVERIFY(app);
    QMdiArea *area = app->mainFrame()->mdiArea();
    CBookmark item('0', "Upload", "/upload", "127.0.0.1", server.port());
    item.setGopherPlus(true);
    item.setAsk(true);
    item.setAskLines({"ChooseF: Your file"});
    app->services().openItem(item, OpenKind::Plain, 0, {});
    CAskView *view = nullptr;
    QTRY_VERIFY((view = askViewIn(area)) && view->form());
    {
        FileDialogAnswer answer(path);
        click(view, firstControl<QPushButton>(view, AskControl::BrowseButton));
        QVERIFY(answer.answered);
    }
    ModalAnswer answer;
    click(view, view->sendButton());
    // The connection is still to be made: nothing of the file is read yet.
    QVERIFY(QFile::resize(path, 0));
    QTRY_VERIFY_WITH_TIMEOUT(!answer.seen.isEmpty(), 10000);
    QCOMPARE(answer.seen.first(),
             QStringLiteral("Error reading file for upload:\nThe file ended after 0 of its 3000 bytes: it became "
                            "shorter after it was chosen. Nothing more was sent."));
    QTest::qWait(100);
    QCOMPARE(answer.seen.size(), 1);
}

void TestAskWire::newFormTakesTheKeysInItsFirstField()
{
    // Typed at once, without a click: the keys land in the first field.
    FixtureServer server;
    server.enqueueScript(Script().expectUntil(".\r\n").send("+-1\r\nHello.\r\n.\r\n").close());
    QVERIFY(server.start());
    auto app = start();
    QVERIFY(app);
    app->mainFrame()->show();
    QVERIFY(QTest::qWaitForWindowActive(app->mainFrame()));
    QMdiArea *area = app->mainFrame()->mdiArea();
    CBookmark item('0', "Greeting", "/greet", "127.0.0.1", server.port());
    item.setGopherPlus(true);
    item.setAsk(true);
    item.setAskLines({"Note: Who are you?", "Ask: Name", "AskP: Secret"});
    app->services().openItem(item, OpenKind::Plain, 0, {});
    CAskView *view = nullptr;
    QTRY_VERIFY((view = askViewIn(area)) && view->form());
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Alice"));
    click(view, view->sendButton());
    QVERIFY(server.waitForFinished(1));
    QCOMPARE(server.received(0), QByteArray("/greet\t+\t1\r\n+-1\r\nAlice\r\n\r\n.\r\n"));
}

void TestAskWire::openFormKeepsItsFontTheNextTakesTheNew()
{
    auto app = start();
    QVERIFY(app);
    QMdiArea *area = app->mainFrame()->mdiArea();
    const auto openForm = [&](const QByteArray &selector) -> CAskView * {
        CBookmark item('0', "Form", selector, "127.0.0.1", FixtureServer::unusedPort());
        item.setGopherPlus(true);
        item.setAsk(true);
        item.setAskLines({"Ask: Name"});
        app->services().openItem(item, OpenKind::Plain, 0, {});
        for (QMdiSubWindow *w : area->subWindowList())
            if (auto *view = qobject_cast<CAskView *>(qobject_cast<ChildFrameBase *>(w)->view()))
                if (static_cast<CTarnwickDoc *>(qobject_cast<ChildFrameBase *>(w)->document())->item().request()
                    == selector + "\r\n")
                    return view;
        return nullptr;
    };
    CAskView *first = openForm("/first");
    QVERIFY(first);
    QTRY_VERIFY(first->form());
    const QFont before = app->fonts().font(FontKind::Ask);
    QCOMPARE(first->formFont(), before);

    FontDescription bigger = app->fonts().description(FontKind::Ask);
    bigger.height = qint16(2 * bigger.height);
    app->fonts().setFont(FontKind::Ask, bigger);
    const QFont after = app->fonts().font(FontKind::Ask);
    QVERIFY(after != before);
    QTest::qWait(20);   // a change notice would have arrived by now
    QCOMPARE(first->formFont(), before);
    CAskView *second = openForm("/second");
    QVERIFY(second);
    QTRY_VERIFY(second->form());
    QCOMPARE(second->formFont(), after);
    QVERIFY(second->sendButton()->height() > first->sendButton()->height());
}

QTEST_MAIN(TestAskWire)
#include "tst_askwire.moc"
