// The Viewers dialog driven as a user drives it, and the program browser
// behind its "..." button.
#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/commandrunner.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "platform/launcher.h"
#include "settings/model/viewertable.h"
#include "settings/view/viewersdialog.h"
#include "tests/support/testservices.h"
#include "toolkit/pathbrowser.h"

namespace {

void storeRows(TestServices &services, const QList<QPair<QByteArray, QByteArray>> &rows)
{
    SettingsAccess access(services.settings());
    access.writeInt(Sect::Viewers, Key::ViewerCount, int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        access.writeText(Sect::Viewers, keyName(Key::Ext, i), rows[i].first);
        access.writeText(Sect::Viewers, keyName(Key::Viewer, i), rows[i].second);
    }
}

QTreeWidgetItem *row(QTreeWidget *list, const QString &extension)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == extension)
            return list->topLevelItem(i);
    return nullptr;
}

void clickRow(QTreeWidget *list, QTreeWidgetItem *item)
{
    QVERIFY(item);
    const QRect r = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A program under a directory with blanks, longer than the settings'
// usual 259 bytes, that writes its arguments beside itself.
QString longProgramWithBlanks(const QString &base, const QString &name)
{
    const QString dir = base + QStringLiteral("/My Programs/") + QString(120, u'd') + u'/' + QString(120, u'e');
    if (!QDir().mkpath(dir))
        return {};
    const QString path = dir + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\nprintf '[%s]' \"$@\" > \"$0.out\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class LaunchingServices : public TestServices {
public:
    ProgramLauncher &launcher() override { return system; }
    SystemLauncher system;
};

} // namespace

class TestViewersDialog : public QObject {
    Q_OBJECT
private slots:
    void browseStart_data();
    void browseStart();
    void selectingAnEntryFillsTheFields();
    void leavingTheExtensionShowsItsProgram();
    void addOfAnExistingExtensionChangesItsRow();
    void okKeepsAndCancelDropsTheChanges();
    void browseNeedsAnExtensionAndReplacesTheProgram();
    void aBrowsedViewerWithBlanksAndALongPathRuns();
    void anOverlongProgramIsRefusedWithAMessage();
};

void TestViewersDialog::browseStart_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("command with a placeholder") << "/usr/bin/eog %s" << "/usr/bin" << "eog";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("program on the path") << "feh" << "" << "feh";
    QTest::newRow("in the root") << "/viewer" << "/" << "viewer";
    QTest::newRow("blank in the directory") << "/opt/my tools/view %f" << "/opt/my tools" << "view";
    QTest::newRow("quoted, as the browse writes it") << "'/opt/my tools/my view' %f" << "/opt/my tools" << "my view";
    QTest::newRow("double-quoted with a quote inside")
        << "\"/opt/o'brien/\\\"view\\\"\" -x %f" << "/opt/o'brien" << "\"view\"";
}

void TestViewersDialog::browseStart()
{
    QFETCH(QString, field);
    QFETCH(QString, directory);
    QFETCH(QString, fileName);
    const ProgramBrowseStart start = programBrowseStart(field);
    QCOMPARE(start.directory, directory);
    QCOMPARE(start.fileName, fileName);
}

void TestViewersDialog::selectingAnEntryFillsTheFields()
{
    TestServices services;
    storeRows(services, {{"GIF", "/usr/bin/eog"}, {"PS", "/usr/bin/gv"}, {"jpg", "/usr/bin/feh"}});
    CViewerTable table(services.settings());
    CViewersDialog dialog(services, table, {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Sorted without regard to case.
    QCOMPARE(dialog.list()->topLevelItem(0)->text(0), QStringLiteral("GIF"));
    QCOMPARE(dialog.list()->topLevelItem(1)->text(0), QStringLiteral("jpg"));
    clickRow(dialog.list(), row(dialog.list(), "PS"));
    QCOMPARE(dialog.extensionField()->text(), QStringLiteral("PS"));
    QCOMPARE(dialog.programField()->text(), QStringLiteral("/usr/bin/gv"));
}

void TestViewersDialog::leavingTheExtensionShowsItsProgram()
{
    TestServices services;
    storeRows(services, {{"GIF", "/usr/bin/eog"}, {"PS", "/usr/bin/gv"}});
    CViewerTable table(services.settings());
    CViewersDialog dialog(services, table, {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(dialog.extensionField(), "gif");
    QCOMPARE(dialog.extensionField()->text(), QStringLiteral("GIF"));   // upper-cased as typed
    QTest::keyClick(dialog.extensionField(), Qt::Key_Tab);
    QCOMPARE(dialog.programField()->text(), QStringLiteral("/usr/bin/eog"));
    QCOMPARE(dialog.list()->currentItem()->text(0), QStringLiteral("GIF"));
}

void TestViewersDialog::addOfAnExistingExtensionChangesItsRow()
{
    TestServices services;
    storeRows(services, {{"GIF", "/usr/bin/eog"}});
    CViewerTable table(services.settings());
    CViewersDialog dialog(services, table, {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(dialog.extensionField(), "GIF");
    typeInto(dialog.programField(), "/opt/gifview");
    QTest::keyClick(dialog.programField(), Qt::Key_Return);   // Enter is Add
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.list()->topLevelItemCount(), 1);
    QCOMPARE(dialog.list()->topLevelItem(0)->text(1), QStringLiteral("/opt/gifview"));
    QCOMPARE(table.lookUp("GIF").value(), QStringLiteral("/opt/gifview"));
    typeInto(dialog.extensionField(), "PNG");
    typeInto(dialog.programField(), "/opt/pngview");
    QTest::mouseClick(dialog.findChild<QPushButton *>("addButton"), Qt::LeftButton);
    QCOMPARE(dialog.list()->topLevelItemCount(), 2);
    // Missing input adds nothing and says nothing.
    dialog.programField()->clear();
    typeInto(dialog.extensionField(), "TIF");
    QTest::mouseClick(dialog.findChild<QPushButton *>("addButton"), Qt::LeftButton);
    QCOMPARE(dialog.list()->topLevelItemCount(), 2);
    QVERIFY(services.prompts.isEmpty());
}

void TestViewersDialog::okKeepsAndCancelDropsTheChanges()
{
    TestServices services;
    storeRows(services, {{"GIF", "/usr/bin/eog"}, {"PS", "/usr/bin/gv"}, {"TXT", "/usr/bin/less"}});
    auto runAndPress = [&](const char *button, const std::function<void(CViewersDialog *)> &edit) {
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CViewersDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            edit(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        });
        return runViewersDialog(services, nullptr);
    };
    auto addAndDelete = [](CViewersDialog *dialog) {
        typeInto(dialog->extensionField(), "PNG");
        typeInto(dialog->programField(), "/opt/pngview");
        QTest::mouseClick(dialog->findChild<QPushButton *>("addButton"), Qt::LeftButton);
        clickRow(dialog->list(), row(dialog->list(), "PS"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("deleteButton"), Qt::LeftButton);
        clickRow(dialog->list(), row(dialog->list(), "TXT"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("deleteButton"), Qt::LeftButton);
    };
    QVERIFY(!runAndPress("cancelButton", addAndDelete));
    SettingsAccess access(services.settings());
    QCOMPARE(access.readInt(Sect::Viewers, Key::ViewerCount, 0), 3);
    QCOMPARE(access.readText(Sect::Viewers, keyName(Key::Ext, 1)), QByteArray("PS"));

    QVERIFY(runAndPress("okButton", addAndDelete));
    CViewerTable table(services.settings());
    QCOMPARE(table.rows().size(), 2);
    QVERIFY(table.lookUp("GIF") && table.lookUp("PNG"));
    QVERIFY(!table.lookUp("PS") && !table.lookUp("TXT"));

    // An edit not yet added is kept by OK.
    QVERIFY(runAndPress("okButton", [](CViewersDialog *dialog) {
        clickRow(dialog->list(), row(dialog->list(), "GIF"));
        typeInto(dialog->programField(), "/opt/other");
    }));
    CViewerTable after(services.settings());
    QCOMPARE(after.lookUp("GIF").value(), QStringLiteral("/opt/other"));
}

void TestViewersDialog::browseNeedsAnExtensionAndReplacesTheProgram()
{
    TestServices services;
    CViewerTable table(services.settings());
    CViewersDialog dialog(services, table, {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *browseButton = dialog.findChild<QPushButton *>("browseButton");
    QTest::mouseClick(browseButton, Qt::LeftButton);
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, QStringLiteral("You should specify an extension first"));
    QVERIFY(services.fileRequests.isEmpty());

    typeInto(dialog.extensionField(), "GIF");
    typeInto(dialog.programField(), "/usr/bin/eog %s");
    services.fileNames.enqueue(QString());   // cancelled: the field stays
    QTest::mouseClick(browseButton, Qt::LeftButton);
    QCOMPARE(dialog.programField()->text(), QStringLiteral("/usr/bin/eog %s"));
    QCOMPARE(services.fileRequests.size(), 1);
    const FileDialogRequest request = services.fileRequests[0];
    QCOMPARE(request.title, QStringLiteral("Browsing for GIF viewer"));
    QCOMPARE(request.initialDirectory, QStringLiteral("/usr/bin"));
    QCOMPARE(request.initialName, QStringLiteral("eog"));
    QVERIFY(request.executablesInFirstFilter);

    const QString viewer = services.tempDir() + "/gifview";
    QFile program(viewer);
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    services.fileNames.enqueue(viewer);
    QTest::mouseClick(browseButton, Qt::LeftButton);
    QCOMPARE(dialog.programField()->text(), viewer);   // parameters gone too
}

void TestViewersDialog::aBrowsedViewerWithBlanksAndALongPathRuns()
{
    LaunchingServices services;
    const QString viewer = longProgramWithBlanks(services.tempDir(), QStringLiteral("gif view"));
    QVERIFY(!viewer.isEmpty());
    QVERIFY(viewer.size() >= SettingsRoom::Default);
    {
        CViewerTable table(services.settings());
        CViewersDialog dialog(services, table, {}, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        typeInto(dialog.extensionField(), "GIF");
        services.fileNames.enqueue(viewer);
        QTest::mouseClick(dialog.findChild<QPushButton *>("browseButton"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>("addButton"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(services.prompts.isEmpty());
    // Read back from the file and run as a downloaded file's viewer is.
    CViewerTable table(services.settings());
    const QString program = table.lookUp("GIF").value_or(QString());
    QCOMPARE(splitCommandLine(program), QStringList{viewer});
    QVERIFY(runCommand(services, program, {QStringLiteral("/tmp/picture.gif")}, program));
    QTRY_VERIFY(QFileInfo(viewer + ".out").size() > 0);
    QFile out(viewer + ".out");
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("[/tmp/picture.gif]"));
}

void TestViewersDialog::anOverlongProgramIsRefusedWithAMessage()
{
    TestServices services;
    CViewerTable table(services.settings());
    CViewersDialog dialog(services, table, {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(dialog.extensionField(), "GIF");
    QApplication::clipboard()->setText(u'/' + QString(CommandChars, u'v'));
    QTest::mouseClick(dialog.programField(), Qt::LeftButton);
    QTest::keyClick(dialog.programField(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dialog.programField()->text().size(), CommandChars + 1);
    QTest::mouseClick(dialog.findChild<QPushButton *>("addButton"), Qt::LeftButton);
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, QStringLiteral("Please enter no more than 8191 characters."));
    QVERIFY(!table.lookUp("GIF"));
    QVERIFY(dialog.programField()->hasFocus());
    // One character fewer fits.
    QTest::keyClick(dialog.programField(), Qt::Key_End);
    QTest::keyClick(dialog.programField(), Qt::Key_Backspace);
    QTest::mouseClick(dialog.findChild<QPushButton *>("addButton"), Qt::LeftButton);
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(table.lookUp("GIF").value_or(QString()).size(), CommandChars);
}

QTEST_MAIN(TestViewersDialog)
#include "tst_viewersdialog.moc"
