// Picture windows in the real program, against our fixture server: a row
// double-clicked opens one, the picture fits, the buttons and keys zoom it,
// Save writes the bytes as they came through the save dialog, Copy and
// Print take the picture, and "Open with" hands a file of it to the viewer.
// Hostile pictures (cut off, garbage, a huge area, an endless one) end in a
// clear message, in bounded memory, without a hang; with the option off a
// picture downloads as before.
#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>

#include "core/commandids.h"
#include "documents/model/gopherxferdoc.h"
#include "platform/launcher.h"
#include "tests/support/testservices.h"
#include "settings/model/viewertable.h"
#include "tests/pictures/pictureapp.h"
#include "tests/pictures/picturefiles.h"
#include "tests/support/memoryfigures.h"
#include "tests/support/pdfcheck.h"
#include "tools/fixture/fixtureserver.h"

using namespace pictureapp;
using namespace picturefiles;

namespace {

// Runs the whole program against a local Gopher server and works it through its rows, buttons,
// keys and dialogs. Files and a menu are written once into a temporary directory that the server
// hands out by selector; tests that need special timing or changing content queue a script for the
// next request instead. Each test starts its own program and waits with QTRY checks, since
// transfer and decoding go on while the event loop runs. The server, the directory and the
// recording launcher are shared, so cleanup() has to empty what a test leaves behind.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure too, and ends the run, so that no test mistakes a broken
    // fixture for a fault in the program.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class TestPicturesApp : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    fixture::FixtureServer m_server;
    QByteArray m_plan;
    // Records the command lines instead of starting programs. As a member it outlives each program
    // that is given a pointer to it.
    RecordingLauncher m_launcher;

    QString served(const QString &name) const { return m_root.filePath(QStringLiteral("served/") + name); }
    QString config() const { return m_root.filePath(QStringLiteral("config")); }

    // Opens the program on the served menu. The port is known only once initTestCase() has started
    // the server, and the result is null if the start failed, so callers check it first.
    std::unique_ptr<CTarnwickApp> startOnMenu(const std::function<void(SettingsAccess &)> &set = {})
    {
        auto app = start(config(), QStringLiteral("gopher://127.0.0.1:%1/1/menu").arg(m_server.port()), set);
        if (app)
            app->services().setLauncher(&m_launcher);
        return app;
    }

private slots:
    // The order matters: the directory must exist before files go into it, and the server must run
    // before the menu is built, because the rows carry its port.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("served"))));
        m_server.setDefaultScript(fixture::Script().serveSelected(m_root.filePath(QStringLiteral("served"))));
        QVERIFY(m_server.start());
        m_plan = encoded(sample(), "png");
        const QByteArray jpeg = encoded(sample(), "jpeg", 90);
        writeFile(served("plan.png"), m_plan);
        writeFile(served("photo.jpg"), jpeg);
        // Half a JPEG still has its header and upper rows, so it gives a partial picture and not
        // an unreadable one.
        writeFile(served("cut.jpg"), jpeg.left(jpeg.size() / 2));
        writeFile(served("garbage.png"), garbage(3000));
        writeFile(served("huge.png"), hugePng(40000, 40000));
        // Large enough that its decode is still going on when a test closes or reloads the window
        // right after the last byte.
        writeFile(served("big.png"), encoded(sample({3000, 3000}), "png"));
        QByteArray menu;
        const QByteArray at = "\t127.0.0.1\t" + QByteArray::number(m_server.port()) + "\r\n";
        // A row is the type letter and title, the selector, the host and the port, parted by tabs;
        // a line with a single dot ends the menu. The letter only picks the window: Big is sent
        // under 'g' although it is a PNG.
        for (const char *row : {"pPlan\t/plan.png", "IPhoto\t/photo.jpg", "ICut\t/cut.jpg", "pGarbage\t/garbage.png",
                                "pHuge\t/huge.png", "gBig\t/big.png"})
            menu += row + at;
        writeFile(served("menu"), menu + ".\r\n");
    }

    // Waits for decodes still running in the pool, so that a late one cannot take threads or
    // memory from the next test, which may be measuring its peak.
    void cleanup()
    {
        m_launcher.launched.clear();
        QThreadPool::globalInstance()->waitForDone();
    }

    // One window goes through the whole round, and later steps build on the earlier ones: copying
    // and printing happen while the window is too small for the picture.
    void openZoomSaveCopyPrint()
    {
        auto app = startOnMenu();
        QVERIFY(app);
        QVERIFY(doubleClickRow(*app, "Plan"));
        CGopherPictureDoc *doc = openedPicture(*app, 0);
        QVERIFY(doc);
        CGopherPictureView *view = viewOf(*app, doc);
        QVERIFY(view);
        QCOMPARE(doc->decode().outcome, PictureDecode::Outcome::Whole);
        QCOMPARE(view->canvas()->image().size(), QSize(96, 64));
        QVERIFY(view->problemLabel()->isHidden());
        // Smaller than its window: shown at its own size.
        QCOMPARE(view->zoomText(), QStringLiteral("Fit (100%)"));

        QTest::mouseClick(toolButton(view, "zoomIn"), Qt::LeftButton);
        QCOMPARE(view->zoomText(), QStringLiteral("141%"));
        // One step is a factor of about 1.414: 96 becomes 135.8 and 64 becomes 90.5, shown as 136
        // × 91.
        QCOMPARE(view->canvas()->zoom().scaledSize(), QSize(136, 91));
        QTest::keyClick(view->canvas(), Qt::Key_Plus);
        QCOMPARE(view->zoomText(), QStringLiteral("200%"));
        QTest::keyClick(view->canvas(), Qt::Key_Minus);
        QCOMPARE(view->zoomText(), QStringLiteral("141%"));
        QTest::keyClick(view->canvas(), Qt::Key_1);
        QCOMPARE(view->zoomText(), QStringLiteral("100%"));
        QTest::mouseClick(toolButton(view, "zoomOut"), Qt::LeftButton);
        // One step below 100% is 1 / 1.414, about 71%.
        QCOMPARE(view->zoomText(), QStringLiteral("71%"));
        QTest::mouseClick(toolButton(view, "fit"), Qt::LeftButton);
        QCOMPARE(view->zoomText(), QStringLiteral("Fit (100%)"));
        // A window smaller than the picture shrinks it to fit.
        windowOf(*app, doc)->resize(100, 100);
        // The new size reaches the viewport through the event loop, so the fit has to be waited
        // for. The percentage is left open because it depends on the window's frame and bars.
        QTRY_VERIFY(view->canvas()->zoom().scaledSize().width() <= view->canvas()->viewport()->width());
        QVERIFY(view->zoomText().startsWith(QStringLiteral("Fit (")));

        // Save, from the main toolbar, through the save dialog.
        QString title;
        // Set up before the button is pressed, as the dialog may hold up the test's own code while
        // it is open.
        answerSaveDialog(QStringLiteral("saved plan.png"), &title);
        QVERIFY(pressToolbar(*app, Cmd::FileSave));
        const QString saved = QDir::current().filePath(QStringLiteral("saved plan.png"));
        QTRY_VERIFY(QFile::exists(saved));
        QCOMPARE(title, QStringLiteral("Save Picture As"));
        QCOMPARE(readFile(saved), m_plan);
        QFile::remove(saved);

        QVERIFY(pressToolbar(*app, Cmd::EditCopy));
        // The clipboard gets the picture at its own size, not as shrunk for the window.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(96, 64));

        QPrinter printer;
        const QString pdf = m_root.filePath(QStringLiteral("plan.pdf"));
        setUpLetterPdf(printer, pdf);
        QVERIFY(view->printPicture(printer));
        // The tool lists the pictures inside the PDF with their width and height in pixels.
        // Finding 96 and 64 there shows that the print took the picture itself and not its scaled
        // view.
        const QByteArray images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY2(images.contains(" 96 ") && images.contains(" 64 "), images.constData());

        // Open with: a file of the bytes goes to the viewer of its extension.
        CViewerTable(app->services().settings()).set(QStringLiteral("PNG"), QStringLiteral("picture-viewer --fit"));
        QTest::mouseClick(toolButton(view, "openWith"), Qt::LeftButton);
        QCOMPARE(m_launcher.launched.size(), 1);
        const QStringList argv = m_launcher.launched.first();
        // The command from the viewer table is split at its spaces, and the path of the file is
        // added as the last argument.
        QCOMPARE(argv.mid(0, 2), (QStringList{QStringLiteral("picture-viewer"), QStringLiteral("--fit")}));
        QVERIFY(argv.last().endsWith(QStringLiteral(".png")));
        QCOMPARE(readFile(argv.last()), m_plan);
        // The file is a download of this run: it goes when the program does.
        app.reset();
        // The path is still at hand because the launcher belongs to the test; the document and
        // view pointers are dead from here on.
        QVERIFY(!QFile::exists(argv.last()));
    }

    void jpegOpensToo()
    {
        auto app = startOnMenu();
        QVERIFY(app);
        QVERIFY(doubleClickRow(*app, "Photo"));
        CGopherPictureDoc *doc = openedPicture(*app, 0);
        QVERIFY(doc);
        QCOMPARE(doc->decode().outcome, PictureDecode::Outcome::Whole);
        QCOMPARE(doc->decode().format, QByteArray("jpeg"));
        QCOMPARE(viewOf(*app, doc)->canvas()->image().size(), QSize(96, 64));
    }

    // The problem column holds only the beginning of the message. The asked column marks the one
    // case where the program offers the external viewer in a message box.
    void hostilePictures_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("asked");
        QTest::newRow("truncated JPEG") << QByteArray("Cut") << "The picture is damaged or incomplete" << true << false;
        QTest::newRow("garbage bytes as a PNG") << QByteArray("Garbage") << "Tarnwick cannot read this picture" << false << false;
        QTest::newRow("40000 × 40000 pixels") << QByteArray("Huge")
                                              << "The picture is 40000 × 40000 pixels, more than the 100 megapixels" << false << true;
    }
    void hostilePictures()
    {
        QFETCH(QByteArray, title);
        QFETCH(QString, problem);
        QFETCH(bool, shown);
        QFETCH(bool, asked);
        auto app = startOnMenu();
        QVERIFY(app);
        QString question;
        if (asked) {
            // Must be waiting before the row is opened, since the box comes up by itself once the
            // header has been judged. Answering No lets the test check that nothing is launched
            // without consent.
            whenModal<QMessageBox>([&question](QMessageBox *box) {
                question = box->text();
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            });
        }
        // VmHWM is the highest resident memory the process has had so far. It never sinks by
        // itself, so the difference shows only growth beyond the earlier peak.
        const qint64 before = memoryfigures::statusKb("VmHWM");
        QVERIFY(doubleClickRow(*app, title));
        CGopherPictureDoc *doc = openedPicture(*app, 0);
        QVERIFY(doc);
        CGopherPictureView *view = viewOf(*app, doc);
        QTRY_VERIFY(view->problemLabel()->isVisible());
        QVERIFY2(view->problemLabel()->text().startsWith(problem), qPrintable(view->problemLabel()->text()));
        QCOMPARE(!view->canvas()->image().isNull(), shown);
        if (asked) {
            QTRY_VERIFY(!question.isEmpty());
            QVERIFY(question.startsWith(problem));
            QVERIFY(question.endsWith(QStringLiteral("Open it with the external viewer now?")));
            QVERIFY(m_launcher.launched.isEmpty());
        }
        const qint64 grown = memoryfigures::statusKb("VmHWM") - before;
        qInfo("%s: %lld KiB more peak memory", title.constData(), grown);
        // Decoding the huge picture would take 40000 × 40000 bytes, 1.6 GB even at one byte per
        // pixel, so a limit of 64 MiB shows clearly whether it was refused from its header.
        if (memoryfigures::kBoundsHold)
            QVERIFY2(grown < 64 * 1024, qPrintable(QString::number(grown)));
        // The window stays usable: Save still writes what came.
        CommandState state;
        QVERIFY(doc->onUpdateCommand(Cmd::FileSave, state));
        QVERIFY(state.enabled);
    }

    void endlessPictureIsCut()
    {
        // A PNG that never ends: its header, then bytes for ever.
        m_server.enqueueScript(fixture::Script().expectLine().send(hugePng(4000, 4000)).repeat(garbage(64 * 1024), 0));
        // The header sent claims 4000 × 4000 = 16 megapixels, under the 100 that are shown, so the
        // picture is not refused for its area and the bound on bytes has to end it. The 'p' in the
        // address picks the picture window.
        auto app = start(config(), QStringLiteral("gopher://127.0.0.1:%1/p/endless").arg(m_server.port()));
        QVERIFY(app);
        const qint64 before = memoryfigures::statusKb("VmHWM");
        QTRY_VERIFY_WITH_TIMEOUT(!documents<CGopherPictureDoc>(*app).isEmpty(), 10000);
        CGopherPictureDoc *doc = documents<CGopherPictureDoc>(*app).first();
        // Comes true only after the document has filled up to its bound and the last decode is
        // back, hence the long timeout.
        QTRY_VERIFY_WITH_TIMEOUT(doc->decode().final, 60000);
        QVERIFY(doc->wasCapped());
        QCOMPARE(doc->bytes().size(), CGopherPictureDoc::MaxBytes);
        // The server would go on sending, so being idle here means that the program ended the
        // transfer itself.
        QVERIFY(!doc->isBusy());
        CGopherPictureView *view = viewOf(*app, doc);
        QVERIFY2(view->problemLabel()->text().startsWith(QStringLiteral("The picture is larger than 64 MB")),
                 qPrintable(view->problemLabel()->text()));
        const qint64 grown = memoryfigures::statusKb("VmHWM") - before;
        qInfo("endless picture: %lld KiB more peak memory", grown);
        // Four times the 64 MB that are kept, which leaves room for the decoded picture beside its
        // bytes.
        if (memoryfigures::kBoundsHold)
            QVERIFY2(grown < 256 * 1024, qPrintable(QString::number(grown)));
    }

    // A picture that comes slowly shows while it comes.
    void pictureShowsWhileItArrives()
    {
        QImage image = sample({400, 400});
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                if ((x * 7 + y * 13) % 3 == 0)
                    image.setPixel(x, y, qRgb((x * y) & 255, (x ^ y) & 255, 3));
        const QByteArray png = encoded(image, "png");
        // Guards the test's own premise: the speckles must keep the file from compressing well.
        // Over 200 KiB in pieces of 16 KiB makes at least 13 pieces, enough time for a partial
        // decode to show.
        QVERIFY(png.size() > 200 * 1024);
        m_server.enqueueScript(fixture::Script().expectLine().sendChunks(png, 16 * 1024, 40));
        auto app = start(config(), QStringLiteral("gopher://127.0.0.1:%1/p/slow.png").arg(m_server.port()));
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(!documents<CGopherPictureDoc>(*app).isEmpty(), 10000);
        CGopherPictureDoc *doc = documents<CGopherPictureDoc>(*app).first();
        CGopherPictureView *view = viewOf(*app, doc);
        // Waits for whichever comes first, the image or the end of the transfer, so that the next
        // check can tell a late picture from a slow one.
        QTRY_VERIFY_WITH_TIMEOUT(!view->canvas()->image().isNull() || doc->isTransferDone(), 20000);
        QVERIFY2(!doc->isTransferDone(), "the picture showed only once it was whole");
        QCOMPARE(doc->decode().outcome, PictureDecode::Outcome::Partial);
        // Said only once the end is known, and no viewer gets half a file.
        QVERIFY(view->problemLabel()->isHidden());
        QVERIFY(!toolButton(view, "openWith")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(doc->decode().final, 20000);
        QVERIFY(toolButton(view, "openWith")->isEnabled());
        QCOMPARE(doc->decode().outcome, PictureDecode::Outcome::Whole);
        // PNG loses nothing, so the final picture must match pixel for pixel once both have the
        // same format. Any trace of an earlier partial decode would show here.
        QCOMPARE(view->canvas()->image().convertToFormat(QImage::Format_RGB32), image);
        QVERIFY(view->problemLabel()->isHidden());
    }

    void windowClosedWhileItDecodes()
    {
        auto app = startOnMenu();
        QVERIFY(app);
        QVERIFY(doubleClickRow(*app, "Big"));
        QTRY_VERIFY_WITH_TIMEOUT(!documents<CGopherPictureDoc>(*app).isEmpty(), 10000);
        CGopherPictureDoc *doc = documents<CGopherPictureDoc>(*app).first();
        CGopherPictureView *view = viewOf(*app, doc);
        // Closed by the user the moment the last byte is in, while the
        // picture decodes: the close is queued behind the view's start of
        // the decode, and ahead of its result.
        struct CloseWhenDone : DocumentObserver {
            QMdiSubWindow *window;
            CGopherPictureView *view;
            // Proves that the close really fell into the decode; without it the test would pass
            // even if the decode had finished first.
            bool wasDecoding = false;
            void documentChanged(CDocument *, const DocumentNotice &notice) override
            {
                if (notice.is<PictureTransferDone>())
                    QMetaObject::invokeMethod(window, [this] {
                        // Read before the close, which may take the view and its decoder away.
                        wasDecoding = view->decoder()->isBusy();
                        window->close();
                    }, Qt::QueuedConnection);
            }
        } closer;
        closer.window = windowOf(*app, doc);
        closer.view = view;
        doc->addObserver(&closer);
        // The document goes with its window, so the observer needs no removing: it lives on the
        // stack until after this wait.
        QTRY_VERIFY_WITH_TIMEOUT(documents<CGopherPictureDoc>(*app).isEmpty(), 10000);
        QVERIFY(closer.wasDecoding);
        // Lets the orphaned worker finish, then runs the event loop, so that a result delivered to
        // the closed view would strike here and not in a later test.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(20);
        // The program goes on: another picture opens.
        QVERIFY(doubleClickRow(*app, "Plan"));
        QVERIFY(openedPicture(*app, 0));
    }

    // Reloaded while the last picture still decodes: what the window then
    // shows and says is the new picture's alone.
    void reloadMidDecodeShowsOnlyTheNewPicture()
    {
        const QByteArray big = readFile(served("big.png"));
        // Two scripts for one address: the first request gets the big picture, the reload gets the
        // small one.
        m_server.enqueueScript(fixture::Script().expectLine().send(big));
        m_server.enqueueScript(fixture::Script().expectLine().send(m_plan));
        auto app = start(config(), QStringLiteral("gopher://127.0.0.1:%1/p/changing.png").arg(m_server.port()));
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(!documents<CGopherPictureDoc>(*app).isEmpty(), 10000);
        CGopherPictureDoc *doc = documents<CGopherPictureDoc>(*app).first();
        CGopherPictureView *view = viewOf(*app, doc);
        struct ReloadWhenDone : DocumentObserver {
            CGopherPictureDoc *doc;
            CGopherPictureView *view;
            bool reloaded = false;
            bool wasDecoding = false;
            QList<QSize> sizesAfter;
            void documentChanged(CDocument *, const DocumentNotice &notice) override
            {
                if (notice.is<PictureTransferDone>() && !reloaded) {
                    // Set at once and not in the queued call, so that the end of the second
                    // transfer does not start another reload.
                    reloaded = true;
                    QMetaObject::invokeMethod(view, [this] {
                        wasDecoding = view->decoder()->isBusy();
                        doc->onCommand(Cmd::Reload);
                    }, Qt::QueuedConnection);
                } else if (notice.is<PictureDecoded>() && reloaded) {
                    // Notes the size at each decode told after the first transfer. A 3000 × 3000
                    // entry would mean that the old result got through.
                    sizesAfter.append(doc->decode().size);
                }
            }
        } reloader;
        reloader.doc = doc;
        reloader.view = view;
        doc->addObserver(&reloader);
        // The reloaded flag has to be part of the condition, because the first picture's transfer
        // and decode could satisfy the other two by themselves.
        QTRY_VERIFY_WITH_TIMEOUT(reloader.reloaded && doc->isTransferDone() && doc->decode().final, 20000);
        QVERIFY(reloader.wasDecoding);
        QCOMPARE(doc->bytes(), m_plan);
        QVERIFY2(!reloader.sizesAfter.contains(QSize(3000, 3000)), "the picture from before the reload came back");
        QCOMPARE(view->canvas()->image().size(), QSize(96, 64));
        // The document is still open and the program is destroyed after this observer, so leaving
        // it registered would leave a dangling pointer.
        doc->removeObserver(&reloader);
    }

    void optionOffDownloadsAsBefore()
    {
        QTemporaryDir downloads;
        // The automatic file name keeps a dialog from stopping the test, and the directory of its
        // own keeps the download apart from other files.
        auto app = startOnMenu([&](SettingsAccess &s) {
            s.writeFlag(Sect::Options, Key::ShowPictures, false);
            s.writeFlag(Sect::Options, Key::AutoFileName, true);
            s.writeText(Sect::Directories, Key::DownloadDirectory, QFile::encodeName(downloads.path()));
        });
        QVERIFY(app);
        QVERIFY(doubleClickRow(*app, "Plan"));
        QTRY_VERIFY_WITH_TIMEOUT(!documents<CGopherXferDoc>(*app).isEmpty(), 10000);
        CGopherXferDoc *doc = documents<CGopherXferDoc>(*app).first();
        // Waits for the file to be closed as well as for the transfer to end, since bytes may
        // still sit in a buffer while it is open.
        QTRY_VERIFY_WITH_TIMEOUT(!doc->isBusy() && !doc->isFileOpen(), 10000);
        QCOMPARE(readFile(doc->path()), m_plan);
        QVERIFY(documents<CGopherPictureDoc>(*app).isEmpty());
    }
};

// Windows, the clipboard and printing need a full GUI application, unlike the tests of the plain
// parts.
QTEST_MAIN(TestPicturesApp)
#include "tst_pictures_app.moc"
