// The viewer table in the settings file and the search for a file's viewer.
#include <QtTest>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "platform/launcher.h"
#include "platform/profile.h"
#include "settings/model/viewertable.h"
#include "tests/support/testservices.h"

namespace {

class FakeLauncher : public ProgramLauncher {
public:
    int launch(const QStringList &) override { return LaunchResult::Success; }
    QStringList associatedCommand(const QString &filePath) override
    {
        asked.append(filePath);
        return association;
    }
    QStringList association;
    QStringList asked;
};

void writePair(PrivateProfile &settings, int i, const QByteArray &ext, const QByteArray &viewer)
{
    SettingsAccess(settings).writeText(Sect::Viewers, keyName(Key::Ext, i), ext);
    SettingsAccess(settings).writeText(Sect::Viewers, keyName(Key::Viewer, i), viewer);
}

} // namespace

class TestViewerTable : public QObject {
    Q_OBJECT
private slots:
    void loadsTheCountedPairs();
    void savesOnlyWhenChanged();
    void deletingRowsLeavesStalePairsAlone();
    void findViewerTriesTableThenDesktopThenDialog();
    void cancelledDialogKeepsNothing();
};

void TestViewerTable::loadsTheCountedPairs()
{
    TestServices services;
    SettingsAccess(services.settings()).writeInt(Sect::Viewers, Key::ViewerCount, 3);
    writePair(services.settings(), 0, "GIF", "/usr/bin/eog");
    // Pairs 1 and 2 are missing: both become one empty row.
    CViewerTable table(services.settings());
    QCOMPARE(table.rows().size(), 2);
    QCOMPARE(table.lookUp("GIF").value(), QStringLiteral("/usr/bin/eog"));
    QCOMPARE(table.lookUp("").value(), QString());
    QVERIFY(!table.lookUp("gif"));   // letter case counts
    QVERIFY(!table.isChanged());
}

void TestViewerTable::savesOnlyWhenChanged()
{
    TestServices services;
    SettingsAccess(services.settings()).writeInt(Sect::Viewers, Key::ViewerCount, 1);
    writePair(services.settings(), 0, "PS", "gv");
    const int writes = services.settings().diskWrites();
    { CViewerTable table(services.settings()); }
    QCOMPARE(services.settings().diskWrites(), writes);
    {
        CViewerTable table(services.settings());
        table.set("PS", "evince");   // replaces, never a second row
        table.set("PDF", "evince");
        QCOMPARE(table.rows().size(), 2);
    }
    CViewerTable again(services.settings());
    QCOMPARE(again.lookUp("PS").value(), QStringLiteral("evince"));
    QCOMPARE(again.lookUp("PDF").value(), QStringLiteral("evince"));
}

void TestViewerTable::deletingRowsLeavesStalePairsAlone()
{
    TestServices services;
    SettingsAccess access(services.settings());
    access.writeInt(Sect::Viewers, Key::ViewerCount, 5);
    for (int i = 0; i < 5; ++i)
        writePair(services.settings(), i, "E" + QByteArray::number(i), "viewer" + QByteArray::number(i));
    {
        CViewerTable table(services.settings());
        table.remove("E1");
        table.remove("E3");
        table.remove("NONE");
    }
    QCOMPARE(access.readInt(Sect::Viewers, Key::ViewerCount, 0), 3);
    QCOMPARE(access.readText(Sect::Viewers, keyName(Key::Ext, 0)), QByteArray("E0"));
    QCOMPARE(access.readText(Sect::Viewers, keyName(Key::Ext, 1)), QByteArray("E2"));
    QCOMPARE(access.readText(Sect::Viewers, keyName(Key::Ext, 2)), QByteArray("E4"));
    // Beyond the count, ignored and left as they were.
    QCOMPARE(access.readText(Sect::Viewers, keyName(Key::Ext, 3)), QByteArray("E3"));
    QCOMPARE(access.readText(Sect::Viewers, keyName(Key::Ext, 4)), QByteArray("E4"));
    CViewerTable table(services.settings());
    QCOMPARE(table.rows().size(), 3);
}

void TestViewerTable::findViewerTriesTableThenDesktopThenDialog()
{
    TestServices services;
    FakeLauncher launcher;
    CViewerTable table(services.settings());
    table.set("GIF", "/opt/gifview");
    int dialogs = 0;
    auto dialog = [&](CViewerTable &t, const QString &ext) {
        ++dialogs;
        t.set(ext, "/opt/entered");
        return true;
    };
    QCOMPARE(table.findViewer("GIF", "/d/a.gif", launcher, dialog).program, QStringLiteral("/opt/gifview"));
    QVERIFY(launcher.asked.isEmpty());
    launcher.association = QStringList{"/usr/bin/xdg-viewer", "/d/a.png"};
    const FoundViewer desktop = table.findViewer("PNG", "/d/a.png", launcher, dialog);
    QCOMPARE(desktop.desktopCommand, launcher.association);
    QVERIFY(desktop.program.isEmpty());
    QCOMPARE(launcher.asked, QStringList{"/d/a.png"});
    QVERIFY(!table.lookUp("PNG"));   // an association is not copied into the table
    launcher.association.clear();
    const FoundViewer entered = table.findViewer("XYZ", "/d/a.xyz", launcher, dialog);
    QCOMPARE(entered.program, QStringLiteral("/opt/entered"));
    QVERIFY(entered.desktopCommand.isEmpty());
    QCOMPARE(dialogs, 1);
}

void TestViewerTable::cancelledDialogKeepsNothing()
{
    TestServices services;
    FakeLauncher launcher;
    {
        CViewerTable table(services.settings());
        auto cancelled = [](CViewerTable &t, const QString &ext) {
            t.set(ext, "/opt/typed-then-cancelled");
            return false;
        };
        QVERIFY(table.findViewer("XYZ", "/d/a.xyz", launcher, cancelled).isEmpty());
        QVERIFY(!table.isChanged());
    }
    QCOMPARE(SettingsAccess(services.settings()).readInt(Sect::Viewers, Key::ViewerCount, -1), -1);
}

QTEST_GUILESS_MAIN(TestViewerTable)
#include "tst_viewertable.moc"
