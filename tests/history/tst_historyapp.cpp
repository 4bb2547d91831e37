// The history in the real program on a real server, used with the mouse
// and the keys: what was opened survives a restart and opens again from
// the history window; Back and Forward across three windows, with a closed
// window opened again; the option that turns the history off.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "core/tarnwickdoc.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "history/model/historyfile.h"
#include "history/model/historystore.h"
#include "history/view/historylistmodel.h"
#include "history/view/historywindow.h"
#include "settings/view/optionsdialog.h"
#include "tests/peers/peers.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"

namespace {
// Null when the window is null, is no child frame, or holds another kind of document, so a caller
// may pass whatever the MDI area has active.
CTarnwickDoc *docOf(QMdiSubWindow *w)
{
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    return frame ? dynamic_cast<CTarnwickDoc *>(frame->document()) : nullptr;
}

// Null for a window whose view is not a directory view, such as a text window. The callers here
// use the result unchecked, so they first wait until rowWithTitle() finds a row in that window.
QListView *listOf(QMdiSubWindow *w)
{
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    auto *view = frame ? qobject_cast<CGopherDirView *>(frame->view()) : nullptr;
    return view ? view->list() : nullptr;
}

// The first item whose title begins with the text. The result is -1 both for a window that is no
// directory and for a listing that has not arrived yet, so QTRY_VERIFY(rowWithTitle(...) >= 0)
// also serves as the wait for the server. The number is used as a row of the list's model, which
// therefore has to keep the order of the document's items.
int rowWithTitle(QMdiSubWindow *w, const QByteArray &title)
{
    auto *dir = dynamic_cast<CGopherDir *>(docOf(w));
    for (qsizetype i = 0; dir && i < dir->itemCount(); ++i)
        if (dir->itemAt(i)->title().startsWith(title))
            return int(i);
    return -1;
}

// Answers every message box with the given button, as a user would click
// it, and keeps its text.
class MessageAnswerer : public QObject {
public:
    // Has to exist before the click that brings up the box: that click does not return while the
    // box runs its own event loop, and only a timer still gets a turn in there. Polling starts
    // here and ends with the object, so the enclosing block sets how long boxes are answered.
    explicit MessageAnswerer(QMessageBox::StandardButton button) : m_button(button)
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                // A box without the wanted button is closed with its first one, so that an
                // unexpected question fails a comparison instead of blocking the run.
                QAbstractButton *b = box->button(m_button) ? box->button(m_button) : box->buttons().first();
                QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        m_poll.start();
    }
    QMessageBox::StandardButton m_button;
    // One text per box answered, so its size also shows how many questions were asked.
    QStringList texts;

private:
    QTimer m_poll;
};
} // namespace

// Drives whole runs of the program against one server and one settings folder. Each start() is a
// run, and destroying the returned object ends it and leaves the history in the file for the next.
// The folder outlives the single tests, so a later test starts with what an earlier one left:
// checks on the file's entries after opening items use "at least", and exact counts follow only
// after a clear.
class TestHistoryApp : public QObject {
    Q_OBJECT
private:
    // Filled in initTestCase(); rootUrl() takes the server's port from it and means nothing before
    // that.
    Peers m_peers;
    QTemporaryDir m_home;

    // The "1" after the port is the gopher type of a directory. The history window shows URLs in
    // this bare form, which lets the restart test compare a row with it directly.
    QString rootUrl() const { return QStringLiteral("gopher://127.0.0.1:%1/1/subdir").arg(m_peers.gophernicus); }

    std::unique_ptr<CTarnwickApp> start()
    {
        // Set before the application object is built, so that the run keeps its history in the
        // temporary folder where historyPath() looks for it.
        qputenv("TWK_CONFIG", m_home.path().toLocal8Bit());
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick"), rootUrl()});
        // Stands in for the home dialog and returns false at once, so that no dialog waits for a
        // user during initInstance().
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

    QString historyPath() const { return m_home.filePath(QStringLiteral("history.txt")); }

    // The row opened from a directory window with a double click.
    static QMdiSubWindow *doubleClickRow(CTarnwickApp &app, QMdiSubWindow *from, int row)
    {
        QListView *list = listOf(from);
        const QModelIndex index = list->model()->index(row, 0);
        // visualRect() answers in the viewport's coordinates, so the mouse events go to the
        // viewport and not to the list itself.
        const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // The window active at this moment, which may still be the old one. Callers wait for the
        // window count to grow and then ask for the current window again.
        return app.mainFrame()->mdiArea()->currentSubWindow();
    }

    // A key of the main window, pressed where the focus is.
    static void press(CTarnwickApp &app, int key, Qt::KeyboardModifiers modifiers)
    {
        // The focus may be nowhere or in another top-level window, such as the history window. The
        // key then goes to the current child window, so that the main window's shortcuts still see
        // it.
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != app.mainFrame())
            target = app.mainFrame()->mdiArea()->currentSubWindow();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    // Empty when there is no window or document, so a QTRY_COMPARE on it keeps waiting during a
    // switch of windows instead of crashing.
    static QByteArray currentUrl(CTarnwickApp &app)
    {
        const CTarnwickDoc *doc = docOf(app.mainFrame()->mdiArea()->currentSubWindow());
        return doc ? doc->url() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        // A skip in initTestCase() skips all the tests of the class, so without the servers
        // nothing below runs.
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }

    void backAndForwardAcrossThreeWindows()
    {
        auto app = start();
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *root = area->subWindowList().first();
        QTRY_VERIFY(rowWithTitle(root, "deeper") >= 0);
        QMdiSubWindow *deeper = doubleClickRow(*app, root, rowWithTitle(root, "deeper"));
        QTRY_COMPARE(area->subWindowList().size(), 2);
        // The assignment is repeated on each try, so the pointer ends up on the new window even if
        // the double click returned the root.
        QTRY_VERIFY((deeper = area->currentSubWindow()) != root);
        QTRY_VERIFY(rowWithTitle(deeper, "deep.txt") >= 0);
        // This item is opened with the keyboard, the one before with the mouse, so both ways of
        // opening feed the Back and Forward links.
        listOf(deeper)->setCurrentIndex(listOf(deeper)->model()->index(rowWithTitle(deeper, "deep.txt"), 0));
        QTest::keyClick(listOf(deeper), Qt::Key_Return);
        QTRY_COMPARE(area->subWindowList().size(), 3);
        QMdiSubWindow *text = area->currentSubWindow();
        // Copies, because the directory window is closed further down and its document must not be
        // asked after that.
        const QByteArray rootUrl = docOf(root)->url(), deeperUrl = docOf(deeper)->url(), textUrl = docOf(text)->url();

        CommandActions &actions = app->mainFrame()->commandActions();
        QAction *back = actions.action(Cmd::Back), *forward = actions.action(Cmd::Forward);
        QCOMPARE(back->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
        QCOMPARE(forward->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));

        press(*app, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(currentUrl(*app), deeperUrl);
        press(*app, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(currentUrl(*app), rootUrl);
        // The top window came from nowhere: no way back.
        actions.updateAction(back);
        QVERIFY(!back->isEnabled());
        press(*app, Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE(currentUrl(*app), deeperUrl);
        // The toolbar's button does the same as the key.
        QToolBar *toolBar = app->mainFrame()->findChild<QToolBar *>(QStringLiteral("toolbar"));
        // The enabled state is brought up to date by hand before it is read; the click below needs
        // it too, as a disabled button ignores the mouse.
        actions.updateAction(forward);
        QVERIFY(forward->isEnabled());
        QTest::mouseClick(toolBar->widgetForAction(forward), Qt::LeftButton);
        QTRY_COMPARE(currentUrl(*app), textUrl);
        actions.updateAction(forward);
        QVERIFY(!forward->isEnabled());
        // Still three: Back and Forward went to the windows already open and opened no second
        // copy.
        QCOMPARE(area->subWindowList().size(), 3);

        // The directory in between closed: Back opens it again, and Forward
        // from there still knows the way.
        QPointer<QMdiSubWindow> closing = deeper;
        deeper->close();
        // The window is deleted some time after close() returns, and the QPointer turns null when
        // that has happened. From here on the plain pointer to it dangles, and only its saved URL
        // is used.
        QTRY_VERIFY(!closing);
        QCOMPARE(area->subWindowList().size(), 2);
        // Which window becomes active after a close is up to the MDI area, so the text is made
        // current explicitly as the place Back starts from.
        area->setActiveSubWindow(text);
        QTRY_COMPARE(currentUrl(*app), textUrl);
        actions.updateAction(back);
        QVERIFY(back->isEnabled());
        QTest::mouseClick(toolBar->widgetForAction(back), Qt::LeftButton);
        // From two windows back to three, since the closed directory had to be opened anew. The
        // Forward below leaves it at three, because the text window is still there.
        QTRY_COMPARE(area->subWindowList().size(), 3);
        QTRY_COMPARE(currentUrl(*app), deeperUrl);
        press(*app, Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE(currentUrl(*app), textUrl);
        QCOMPARE(area->subWindowList().size(), 3);
    }

    void historySurvivesARestartAndReopensAnItem()
    {
        // The run before (the test above, or this one's first part) ended
        // normally: what it opened is in the file.
        {
            // The block ends this run: leaving it destroys the application, which writes out the
            // history before the file is read below.
            auto app = start();
            QVERIFY(app);
            QMdiArea *area = app->mainFrame()->mdiArea();
            QTRY_COMPARE(area->subWindowList().size(), 1);
            QMdiSubWindow *root = area->subWindowList().first();
            QTRY_VERIFY(rowWithTitle(root, "deeper") >= 0);
            doubleClickRow(*app, root, rowWithTitle(root, "deeper"));
            QTRY_COMPARE(area->subWindowList().size(), 2);
            QTRY_VERIFY(rowWithTitle(area->currentSubWindow(), "deep.txt") >= 0);
            doubleClickRow(*app, area->currentSubWindow(), rowWithTitle(area->currentSubWindow(), "deep.txt"));
            QTRY_COMPARE(area->subWindowList().size(), 3);
        }
        const HistoryFile::ReadResult written = HistoryFile::read(historyPath());
        QCOMPARE(int(written.status), int(HistoryFile::ReadResult::Ok));
        // The root, the directory below it and the text. Opening a URL again raises its count and
        // adds no entry.
        QVERIFY(written.entries.size() >= 3);
        QVERIFY2(written.entries.first().url.contains("deep.txt"), written.entries.first().url.constData());

        auto app = start();
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QTRY_VERIFY(rowWithTitle(area->currentSubWindow(), "deeper") >= 0);

        press(*app, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        CHistoryWindow *window = nullptr;
        // The window may not exist until the command has run, so the search is repeated until it
        // is found and shown.
        QTRY_VERIFY((window = app->mainFrame()->findChild<CHistoryWindow *>()) && window->isVisible());
        QTreeView *list = window->list();
        // Newest first: the directory this run opened at its start, then
        // the text the last run opened last.
        QCOMPARE(list->model()->index(0, CHistoryListModel::Url).data().toString(), rootUrl());
        QVERIFY(list->model()->index(1, CHistoryListModel::Url).data().toString().contains(QLatin1String("deep.txt")));

        // Typing in the list filters it.
        list->setFocus();
        // Typed in capitals on purpose: the one row left is the lower-case deep.txt, so the filter
        // ignores case.
        QTest::keyClicks(list, QStringLiteral("DEEP.T"));
        QCOMPARE(window->filterField()->text(), QStringLiteral("DEEP.T"));
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(list->model()->index(0, CHistoryListModel::Title).data().toString().startsWith(QLatin1String("deep.txt")));

        // Ctrl+C copies the marked entry as its URL.
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        // The "/0/" is the gopher type of a text file, and the closing ">" belongs to the
        // <URL=...> form. The clipboard gets that form, while the list shows the bare URL.
        QVERIFY2(QApplication::clipboard()->text().contains(QLatin1String("/0/subdir/deeper/deep.txt>")),
                 qPrintable(QApplication::clipboard()->text()));

        // Enter opens it: a text window, and one more visit.
        const quint32 times = list->model()->index(0, CHistoryListModel::Times).data().toUInt();
        QVERIFY(times >= 1);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(area->subWindowList().size(), 2);
        QTRY_VERIFY(currentUrl(*app).contains("deep.txt"));
        QTRY_COMPARE(app->history()->entries().first().count, times + 1);

        // Printing prints the rows shown.
        QCOMPARE(window->GetPrintLineCount(), 1);
        QVERIFY(window->GetPrintLine(0).contains(QLatin1String("deep.txt")));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_home.filePath(QStringLiteral("history.pdf")));
        QVERIFY(window->print(printer));
        QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);

        // A double click on an entry opens it too.
        window->filterField()->clear();
        // Taken with the filter cleared. Opening known entries below only reorders the rows, so
        // this number stays right until the delete.
        const int all = list->model()->rowCount();
        QVERIFY(all >= 3);
        int deeperRow = -1;
        // Looked up by URL because each opening moves rows. The match is on the end of the URL,
        // since that of deep.txt contains "/deeper/" as well.
        for (int r = 0; r < all; ++r)
            if (list->model()->index(r, CHistoryListModel::Url).data().toString().endsWith(QLatin1String("/deeper/")))
                deeperRow = r;
        QVERIFY(deeperRow >= 0);
        const QPoint at = list->visualRect(list->model()->index(deeperRow, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(area->subWindowList().size(), 3);
        QTRY_VERIFY(list->model()->index(0, CHistoryListModel::Url).data().toString().endsWith(QLatin1String("/deeper/")));

        // Opened from the keys, an entry moves to the top and the mark goes with it.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        // Kept as text because the row number is worthless once the entry has moved to the top.
        const QString bottom = list->currentIndex().siblingAtColumn(CHistoryListModel::Url).data().toString();
        QVERIFY(list->currentIndex().row() > 0);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(list->model()->index(0, CHistoryListModel::Url).data().toString(), bottom);
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list->selectionModel()->selectedRows().first().row(), 0);

        // Delete removes the marked entry.
        window->activateWindow();
        list->setCurrentIndex(list->model()->index(all - 1, 0));
        const QString last = list->model()->index(all - 1, CHistoryListModel::Url).data().toString();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->model()->rowCount(), all - 1);
        // The row count alone would not tell which entry went, so the removed URL is looked for in
        // all the rows that are left.
        for (int r = 0; r < all - 1; ++r)
            QVERIFY(list->model()->index(r, CHistoryListModel::Url).data().toString() != last);

        // Clear All asks; No keeps everything, Yes clears.
        QPushButton *clearAll = window->findChild<QPushButton *>(QStringLiteral("clearAll"));
        {
            // In a block of its own, so that this answerer is gone before the next click; two at
            // once would compete for the same box.
            MessageAnswerer no(QMessageBox::No);
            QTest::mouseClick(clearAll, Qt::LeftButton);
            QCOMPARE(no.texts.size(), 1);
            QVERIFY(no.texts.first().startsWith(QLatin1String("Clear the whole history")));
        }
        QCOMPARE(list->model()->rowCount(), all - 1);
        {
            MessageAnswerer yes(QMessageBox::Yes);
            QTest::mouseClick(clearAll, Qt::LeftButton);
            QCOMPARE(yes.texts.size(), 1);
        }
        QCOMPARE(list->model()->rowCount(), 0);
        // Ends the run so that the clear reaches the file, which until then may still hold the
        // entries of the run before.
        app.reset();
        QCOMPARE(HistoryFile::read(historyPath()).entries.size(), 0);
    }

    void turningTheOptionOffAsksAndStopsRecording()
    {
        auto app = start();
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        // Opening the start directory is itself recorded, so there is something to clear and the
        // question will be asked.
        QTRY_VERIFY(app->history()->size() >= 1);

        // User Options: the box unticked and OK clicked, then Yes to the
        // question whether to clear what is kept.
        QStringList asked;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // Tested before the dialog, as the question comes up on top of it and is then the
            // active modal widget.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                asked.append(box->text());
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            } else if (auto *options = qobject_cast<COptionsDialog *>(modal)) {
                // Clicked after this timer's turn: OK opens the question
                // in a loop of its own, where the timer must fire again.
                QMetaObject::invokeMethod(options, [options] {
                    auto *keep = options->findChild<QCheckBox *>(QStringLiteral("keepHistoryCheck"));
                    // Clicked only while ticked, since a second pass would otherwise turn the
                    // option on again.
                    if (keep->isChecked())
                        QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(4, keep->height() / 2));
                    QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
                }, Qt::QueuedConnection);
            }
        });
        poll.start();
        // Does not return until the dialog is closed, so the timer has to be running already.
        app->mainFrame()->commandActions().action(Cmd::UserOptions)->trigger();
        poll.stop();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QLatin1String("Clear the history that is kept?")), qPrintable(asked.first()));
        QCOMPARE(app->history()->size(), 0);

        // Opening goes on, unrecorded.
        QMdiSubWindow *root = area->subWindowList().first();
        QTRY_VERIFY(rowWithTitle(root, "deeper") >= 0);
        doubleClickRow(*app, root, rowWithTitle(root, "deeper"));
        QTRY_COMPARE(area->subWindowList().size(), 2);
        // Checked after the new window is there, with the earlier clear as the baseline: an entry
        // now could only come from this opening.
        QCOMPARE(app->history()->size(), 0);
        app.reset();
        QCOMPARE(HistoryFile::read(historyPath()).entries.size(), 0);
    }
};

QTEST_MAIN(TestHistoryApp)
#include "tst_historyapp.moc"
