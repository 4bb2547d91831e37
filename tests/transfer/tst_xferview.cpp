// The transfer window: its texts while bytes arrive and at the end, the two
// boxes, and handing the file to a viewer with its path as one argument.
#include <QtTest>

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "documents/model/gopherxferdoc.h"
#include "documents/view/xferview.h"
#include "platform/launcher.h"
#include "printing/model/downloadedfiles.h"
#include "settings/model/viewertable.h"
#include "tests/support/testservices.h"

namespace {

class Services_ : public TestServices {
public:
    CDownloadedFiles *downloadedFiles() override { return &files; }
    CDownloadedFiles files{*this};
};

struct Window {
    Services_ services;
    QTemporaryDir dir;
    std::unique_ptr<CGopherXferDoc> doc;
    std::unique_ptr<CXferView> view;

    explicit Window(const QString &fileName, bool autoView = false)
    {
        SettingsAccess(services.settings()).writeFlag(Sect::Options, Key::AutoViewFile, autoView);
        services.fileNames.enqueue(fileName.startsWith('/') ? fileName : dir.filePath(fileName));
        doc = std::make_unique<CGopherXferDoc>(services);
        view = std::make_unique<CXferView>(doc.get(), XferViewContext{&services});
        doc->addObserver(view.get());
        if (!doc->OpenItem(CBookmark('9', "File", "/file", "127.0.0.1", 7070)))
            qFatal("no download file");
        view->documentChanged(doc.get(), EverythingChanged{});
        view->show();
    }
    ~Window()
    {
        view.reset();
        doc.reset();
        // Nothing the tests made outlives them.
        services.files.deleteMarked();
    }
    void setViewer(const QString &extension, const QString &program)
    {
        CViewerTable table(services.settings());
        table.set(extension, program);
    }
};

// On the box itself: a check box laid out wider than its label takes no
// click at the middle of its row.
void clickBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

} // namespace

class TestXferView : public QObject {
    Q_OBJECT
private slots:
    void textsFollowTheTransfer();
    void fastChunksShowAtAReadingPace();
    void countsPastFourGigabytes();
    void viewWhenCompleteRunsTheViewerWithThePathAsOneArgument();
    void checkingViewAfterTheEndViewsAtOnce();
    void aViewerThatCannotRunIsReported();
    void noViewerAsksWithTheViewersDialog();
    void keepBoxAndListAgree();
};

void TestXferView::textsFollowTheTransfer()
{
    Window w("plain.bin");
    QCOMPARE(w.view->pathText(), w.dir.filePath("plain.bin"));
    w.services.manualClock.advance(1000);
    w.doc->receive(QByteArray(2000, 'a'));
    QCOMPARE(w.view->bytesText(), QStringLiteral("2000 bytes"));
    QCOMPARE(w.view->rateText(), QStringLiteral("2.0 KBytes/sec"));
    w.doc->finish();
    QCOMPARE(w.view->bytesText(), QStringLiteral("2000 bytes ... done"));
    QVERIFY(w.services.recordingLauncher.launched.isEmpty());   // the view box was off
}

void TestXferView::fastChunksShowAtAReadingPace()
{
    Window w("fast.bin");
    w.doc->receive(QByteArray(100, 'a'));
    w.doc->receive(QByteArray(100, 'b'));
    w.doc->receive(QByteArray(100, 'c'));
    // The first at once, the latest soon after; none is lost.
    QCOMPARE(w.view->bytesText(), QStringLiteral("100 bytes"));
    QTRY_COMPARE(w.view->bytesText(), QStringLiteral("300 bytes"));
    w.doc->receive(QByteArray(100, 'd'));
    w.doc->finish();
    QCOMPARE(w.view->bytesText(), QStringLiteral("400 bytes ... done"));
    QTest::qWait(150);
    QCOMPARE(w.view->bytesText(), QStringLiteral("400 bytes ... done"));   // no late progress over it
}

void TestXferView::countsPastFourGigabytes()
{
    Window w("/dev/null");   // only the count matters
    w.services.files.setKeep("/dev/null", true);
    w.services.manualClock.advance(1000);
    const QByteArray mebibyte(1 << 20, 'x');
    for (int i = 0; i < 5 * 1024; ++i)
        w.doc->receive(mebibyte);
    w.doc->finish();
    QCOMPARE(w.view->bytesText(), QStringLiteral("5368709120 bytes ... done"));
    QCOMPARE(w.view->rateText(), QStringLiteral("5368709.1 KBytes/sec"));
}

void TestXferView::viewWhenCompleteRunsTheViewerWithThePathAsOneArgument()
{
    Window w("my file; $(x) 'q'.gif", true);
    w.setViewer("GIF", "/opt/view --fast");
    QVERIFY(w.view->viewWhenCompleteBox()->isChecked());
    w.doc->receive("GIF89a");
    w.doc->finish();
    const QString path = w.dir.filePath("my file; $(x) 'q'.gif");
    QCOMPARE(w.services.recordingLauncher.launched,
             QList<QStringList>{QStringList({"/opt/view", "--fast", path})});
    QCOMPARE(w.services.statusFor(w.doc.get()).last(), "Running '/opt/view --fast " + path + "'");
}

void TestXferView::checkingViewAfterTheEndViewsAtOnce()
{
    Window w("a.gif");
    w.setViewer("GIF", "/opt/view");
    w.doc->receive("x");
    w.doc->finish();
    QVERIFY(w.services.recordingLauncher.launched.isEmpty());
    clickBox(w.view->viewWhenCompleteBox());
    QCOMPARE(w.services.recordingLauncher.launched.size(), 1);
}

void TestXferView::aViewerThatCannotRunIsReported()
{
    Window w("a.gif", true);
    w.setViewer("GIF", "/no/such/viewer");
    w.services.recordingLauncher.result = LaunchResult::FileNotFound;
    w.doc->receive("x");
    w.doc->finish();
    QCOMPARE(w.services.prompts.size(), 1);
    QCOMPARE(w.services.prompts[0].text,
             "Couldn't run /no/such/viewer " + w.dir.filePath("a.gif") + "\nThe file was not found");
    QVERIFY(QFile::exists(w.dir.filePath("a.gif")));   // the file stays
}

void TestXferView::noViewerAsksWithTheViewersDialog()
{
    Window w("a.xyz", true);
    bool asked = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        asked = dialog->windowTitle() == QStringLiteral("Viewers");
        QTest::mouseClick(dialog->findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
    });
    w.doc->receive("x");
    w.doc->finish();
    QVERIFY(asked);
    QVERIFY(w.services.recordingLauncher.launched.isEmpty());
    // A desktop association spares the question.
    Window v("b.xyz", true);
    const QStringList desktop{"/usr/bin/assoc", "--file=" + v.dir.filePath("b.xyz"), "-x"};
    v.services.recordingLauncher.associations.insert(v.dir.filePath("b.xyz"), desktop);
    v.doc->receive("x");
    v.doc->finish();
    QCOMPARE(v.services.recordingLauncher.launched, QList<QStringList>{desktop});
    QCOMPARE(v.services.statusFor(v.doc.get()).last(), "Running '" + desktop.join(' ') + "'");
}

void TestXferView::keepBoxAndListAgree()
{
    Window w("k.bin");
    // As wide as a window on a large font: the box's row reaches far past
    // its label.
    w.view->resize(900, w.view->height());
    // A name the user chose is kept, and the box says so.
    QVERIFY(w.view->keepBox()->isChecked());
    clickBox(w.view->keepBox());
    QVERIFY(!w.services.files.at(0).keep);
    clickBox(w.view->keepBox());
    clickBox(w.view->keepBox());
    QVERIFY(!w.services.files.at(0).keep);
    w.services.files.toggleKeep(0);   // the dialog's click
    QVERIFY(w.view->keepBox()->isChecked());
    w.services.files.toggleKeep(0);
    QVERIFY(!w.view->keepBox()->isChecked());
}

QTEST_MAIN(TestXferView)
#include "tst_xferview.moc"
