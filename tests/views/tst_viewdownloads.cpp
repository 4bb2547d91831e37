// Downloads of an item fetched in a configured view: the file takes the
// view's extension, and the view's viewer shows it before any viewer of
// the extension is asked.
#include <QtTest>

#include <QCheckBox>
#include <QFile>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "documents/model/gopherxferdoc.h"
#include "documents/view/xferview.h"
#include "gopherplus/model/viewregistry.h"
#include "settings/model/viewertable.h"
#include "tests/support/testservices.h"

namespace {

// The services with a real view registry behind the lookup.
class ViewServices : public TestServices {
public:
    // The base class and both members exist before this body runs, so the registry is built before
    // its file. That works because the registry locates and reads the file only when a view is
    // looked up.
    ViewServices()
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("#\nname=image/gif\nextension=gif89\ntype=g\nviewer=/opt/gifview --fit\nrank=1\n");
    }
    CViewInfo *findView(const QByteArray &name) override { return registry.find(name); }

    // Must stay above registry: members are initialised in declaration order, and the registry's
    // locator reads path.
    QString path = tempDir() + QStringLiteral("/extviews.cnf");
    CViewRegistry registry{*this, [this] { return CViewRegistry::Location{path, QFile::exists(path)}; }, {}};
};

} // namespace

class TestViewDownloads : public QObject {
    Q_OBJECT
private slots:
    void extensionFromTheView_data();
    void extensionFromTheView();
    void viewersViewerComesFirst();
};

void TestViewDownloads::extensionFromTheView_data()
{
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("configured view") << QByteArray("/pic\t+image/gif\r\n") << "gif89";
    QTest::newRow("view asked for in another case") << QByteArray("/pic\t+Image/GIF\r\n") << "gif89";
    QTest::newRow("view with a language") << QByteArray("/pic\t+image/gif En_US\r\n") << "gif89";
    QTest::newRow("unknown view: its MIME type") << QByteArray("/pic\t+image/png\r\n") << "png";
    // The name's own extension comes first.
    QTest::newRow("name with an extension") << QByteArray("/pic.jpeg\t+image/gif\r\n") << "jpeg";
}

void TestViewDownloads::extensionFromTheView()
{
    QFETCH(QByteArray, selector);
    QFETCH(QString, suffix);
    ViewServices services;
    CGopherXferDoc doc(services);
    // The title ends in .png, yet the configured rows expect gif89, so the suffix must come from
    // the selector and not from the title.
    CBookmark item('g', "Picture.png", "", "127.0.0.1", 7070);
    item.setSelector(selector);
    // No name was put into fileNames, so the dialog has nothing to answer. The request is recorded
    // all the same, with the suffix that was offered.
    QVERIFY(!doc.OpenItem(item));   // the save dialog was cancelled
    QCOMPARE(services.fileRequests.size(), 1);
    QCOMPARE(services.fileRequests[0].defaultSuffix, suffix);
}

void TestViewDownloads::viewersViewerComesFirst()
{
    ViewServices services;
    QTemporaryDir dir;
    SettingsAccess(services.settings()).writeFlag(Sect::Options, Key::AutoViewFile, true);
    // A rival viewer for the same extension. Without it the test would pass even if the view's
    // viewer had no precedence.
    CViewerTable(services.settings()).set(QStringLiteral("GIF89"), QStringLiteral("/opt/other"));
    const QString path = dir.filePath(QStringLiteral("pic.gif89"));
    services.fileNames.enqueue(path);
    CGopherXferDoc doc(services);
    CXferView view(&doc, XferViewContext{&services});
    // Attached before OpenItem, so that the view sees the whole transfer through to finish().
    doc.addObserver(&view);
    CBookmark item('g', "Picture", "/pic\t+image/gif\r\n", "127.0.0.1", 7070);
    QVERIFY(doc.OpenItem(item));
    doc.receive("GIF89a");
    doc.finish();
    // The command "/opt/gifview --fit" is split at the blank and the saved path is added last.
    // Comparing the whole list also proves that /opt/other was not started.
    QCOMPARE(services.recordingLauncher.launched, QList<QStringList>{QStringList({"/opt/gifview", "--fit", path})});
}

QTEST_MAIN(TestViewDownloads)
#include "tst_viewdownloads.moc"
