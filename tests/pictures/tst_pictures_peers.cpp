// A PNG and a JPEG from pygopherd, the real Gopher+ server, opened from its
// menu with a double click: each shows in a picture window, zooms, and
// saves through the save dialog the bytes the server holds.
#include "tests/peers/peers.h"
#include "core/commandids.h"
#include "tests/pictures/pictureapp.h"

using namespace pictureapp;

class TestPicturesPeers : public QObject {
    Q_OBJECT
private:
    // Filled once by initTestCase and read by both rows; it gives the port of pygopherd and the
    // path of the file behind each picture.
    Peers m_peers;
    QTemporaryDir m_root;

private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        // A skip here skips the data rows as well, so a machine without the peers reports a skip
        // and not a failure.
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
        QVERIFY(m_root.isValid());
    }

    void openZoomSave_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("Plan") << "plan.png" << QByteArray("png");
        QTest::newRow("JPEG") << QByteArray("Photo") << "photo.jpg" << QByteArray("jpeg");
    }
    void openZoomSave()
    {
        QFETCH(QByteArray, title);
        QFETCH(QString, file);
        // Both rows share the folders below m_root. mkpath also succeeds on an existing folder,
        // and the saved names differ (saved plan.png, saved photo.jpg), so the wait below cannot
        // be met by the other row's copy.
        const QString downloads = m_root.filePath(QStringLiteral("downloads"));
        QVERIFY(QDir().mkpath(downloads));
        auto app = start(m_root.filePath(QStringLiteral("config")),
                         QStringLiteral("gopher://127.0.0.1:%1/1/pictures").arg(m_peers.pygopherd), [&](SettingsAccess &s) {
                             s.writeText(Sect::Directories, Key::DownloadDirectory, QFile::encodeName(downloads));
                         });
        QVERIFY(app);
        QVERIFY(doubleClickRow(*app, title));
        CGopherPictureDoc *doc = openedPicture(*app, 0);
        QVERIFY(doc);
        // pygopherd serves Gopher+: the attributes came first, then the picture.
        QVERIFY(doc->item().isGopherPlus());
        QCOMPARE(doc->decode().outcome, PictureDecode::Outcome::Whole);
        // QTEST looks up the row's format column itself, so this column has no QFETCH.
        QTEST(doc->decode().format, "format");
        CGopherPictureView *view = viewOf(*app, doc);
        QCOMPARE(view->canvas()->image().size(), QSize(96, 64));

        // One step multiplies the scale by about the square root of two, so 100% becomes 141%; the
        // fit button then replaces that zoom and brings the picture back to 100%.
        QTest::keyClick(view->canvas(), Qt::Key_Plus);
        QCOMPARE(view->zoomText(), QStringLiteral("141%"));
        QTest::mouseClick(toolButton(view, "fit"), Qt::LeftButton);
        QCOMPARE(view->zoomText(), QStringLiteral("Fit (100%)"));

        QString dialogTitle;
        // The answer has to be set up before the toolbar press that opens the dialog.
        answerSaveDialog(QStringLiteral("saved ") + file, &dialogTitle);
        QVERIFY(pressToolbar(*app, Cmd::FileSave));
        const QString saved = downloads + QStringLiteral("/saved ") + file;
        QTRY_VERIFY(QFile::exists(saved));
        QCOMPARE(readFile(saved), readFile(m_peers.contentPath(QStringLiteral("pictures/") + file)));
    }
};

QTEST_MAIN(TestPicturesPeers)
#include "tst_pictures_peers.moc"
