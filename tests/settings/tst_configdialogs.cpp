// The three configuration dialogs, driven through their widgets: what they
// load, what OK writes, what a failed check and Cancel leave alone.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "resources/stringtable.h"
#include "settings/view/directoriesdialog.h"
#include "settings/view/homegopherdialog.h"
#include "settings/view/optionsdialog.h"
#include "tests/support/testservices.h"

namespace {

const QByteArray kAbsent("<absent>");

QByteArray fileBytes(TestServices &services)
{
    services.settings().flush();
    QFile file(services.settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// "Section/Key" = value, or kAbsent when the key is missing.
QByteArray stored(TestServices &services, const char *section, const QByteArray &key)
{
    return SettingsAccess(services.settings()).readText(section, key, kAbsent);
}

template <class T>
T *child(QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

void setField(QWidget &dialog, const QString &name, const QString &text)
{
    if (auto *check = dialog.findChild<QCheckBox *>(name)) {
        check->setChecked(text == QLatin1String("1"));
        return;
    }
    auto *edit = dialog.findChild<QLineEdit *>(name);
    if (!edit)
        qFatal("no field %s", qPrintable(name));
    edit->setText(text);
}

void clickOk(QWidget &dialog) { child<QPushButton>(dialog, "okButton")->click(); }

// Shown and active, as exec() would leave it, so focus can be checked.
void showActive(QWidget &dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// Settings left by an earlier run, so "nothing written" is visible.
void seedHome(TestServices &services)
{
    SettingsAccess settings(services.settings());
    settings.writeInt(Sect::HomeGopher, Key::HomeCount, 1);
    settings.writeText(Sect::HomeGopher, keyName(Key::HomeServer, 1), QByteArray("old.example"));
    settings.writeText(Sect::HomeGopher, keyName(Key::HomeSelector, 1), QByteArray("/caf\xe9"));
    settings.writeText(Sect::HomeGopher, keyName(Key::HomeServer, 2), QByteArray("second.example"));
    settings.writeInt(Sect::HomeGopher, keyName(Key::HomePort, 2), 7070);
    settings.writeInt(Sect::HomeGopher, keyName(Key::PlusServer, 2), 1);
    settings.writeText(Sect::HomeGopher, Key::InitialMenu, QByteArray("Old menu"));
}

std::unique_ptr<CConfigDialog> makeDialog(int dialogId, TestServices &services, QWidget *parent,
                                          bool *maximizedSeen = nullptr)
{
    switch (dialogId) {
    case CHomeGopherDialog::DialogId: return std::make_unique<CHomeGopherDialog>(services, parent);
    case CDirectoriesDialog::DialogId: return std::make_unique<CDirectoriesDialog>(services, parent);
    default:
        return std::make_unique<COptionsDialog>(
            services, [maximizedSeen](bool on) { if (maximizedSeen) *maximizedSeen = on; }, parent);
    }
}

} // namespace

class TestConfigDialogs : public QObject {
    Q_OBJECT
private slots:
    void frameOfEveryDialog_data();
    void frameOfEveryDialog();

    void homeOpensWithStoredValues();
    void homeSettles_data();
    void homeSettles();
    void homeWritesInOrder();
    void homeTlsBoxClicked();
    void homeRefusesField_data();
    void homeRefusesField();

    void optionsReadAndWrite_data();
    void optionsReadAndWrite();
    void optionsWritesChoices();

    void directoriesWriteAsTyped();
};

void TestConfigDialogs::frameOfEveryDialog_data()
{
    QTest::addColumn<int>("dialogId");
    QTest::addColumn<QString>("caption");
    QTest::newRow("home servers") << int(CHomeGopherDialog::DialogId) << QStringLiteral("Home Gopher Server(s)");
    QTest::newRow("directories") << int(CDirectoriesDialog::DialogId) << QStringLiteral("Gopher Directories");
    QTest::newRow("options") << int(COptionsDialog::DialogId) << QStringLiteral("User Options");
}

// Caption, modality, centring, Help, and Cancel after changing every field.
void TestConfigDialogs::frameOfEveryDialog()
{
    QFETCH(int, dialogId);
    QFETCH(QString, caption);
    TestServices services;
    seedHome(services);
    SettingsAccess(services.settings()).writeText(Sect::Directories, Key::DownloadDirectory, QByteArray("/srv"));
    const QByteArray before = fileBytes(services);

    QWidget mainWindow;
    // Inside the screen, where nothing pushes the dialog off centre.
    const QRect screen = mainWindow.screen()->availableGeometry();
    mainWindow.setGeometry(screen.adjusted(30, 20, -10, -40));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    bool maximizedSeen = false;
    auto dialog = makeDialog(dialogId, services, &mainWindow, &maximizedSeen);
    showActive(*dialog);

    QCOMPARE(dialog->windowTitle(), caption);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->property("helpContext").toInt(), helpContextForDialog(dialogId));
    const QPoint offset = dialog->frameGeometry().center() - mainWindow.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));

    child<QPushButton>(*dialog, "helpButton")->click();
    QCOMPARE(services.helpShown, QList<int>{helpContextForDialog(dialogId)});
    QVERIFY(dialog->isVisible());

    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        edit->setText(QStringLiteral("72"));
    for (QAbstractButton *check : dialog->findChildren<QAbstractButton *>()) {
        if (check->isCheckable())
            check->click();
    }
    child<QPushButton>(*dialog, "cancelButton")->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(fileBytes(services), before);
    QVERIFY(!maximizedSeen);
}

void TestConfigDialogs::homeOpensWithStoredValues()
{
    TestServices services;
    seedHome(services);
    CHomeGopherDialog dialog(services, nullptr);
    QCOMPARE(child<QLineEdit>(dialog, "host1Edit")->text(), QStringLiteral("old.example"));
    QCOMPARE(child<QLineEdit>(dialog, "port1Edit")->text(), QStringLiteral("70"));
    QVERIFY(!child<QCheckBox>(dialog, "plus1Check")->isChecked());
    QCOMPARE(child<QLineEdit>(dialog, "selector1Edit")->text(), QStringLiteral("/café"));
    QCOMPARE(child<QLineEdit>(dialog, "host2Edit")->text(), QStringLiteral("second.example"));
    QCOMPARE(child<QLineEdit>(dialog, "port2Edit")->text(), QStringLiteral("7070"));
    QVERIFY(child<QCheckBox>(dialog, "plus2Check")->isChecked());
    QCOMPARE(child<QLineEdit>(dialog, "menuTitleEdit")->text(), QStringLiteral("Old menu"));

    // Untouched, the Latin-1 selector goes back byte for byte, not re-encoded.
    clickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(stored(services, Sect::HomeGopher, "Home Selector 1"), QByteArray("/caf\xe9"));
    QCOMPARE(stored(services, Sect::HomeGopher, "Count of Home Gophers"), QByteArray("2"));
}

void TestConfigDialogs::homeSettles_data()
{
    // Fields as "objectName=text" (check boxes "1"/"0"), over the seeded
    // settings; the Home Gopher keys afterwards, "Key" alone for a missing key.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("only server 2 moves to slot 1")
        << QStringList{"host1Edit=", "port1Edit=80", "plus1Check=0", "selector1Edit=/gone",
                       "host2Edit=Gopher.Example.ORG", "port2Edit=7070", "plus2Check=1", "tls2Check=1",
                       "selector2Edit=/two"}
        << QByteArrayList{"Home Server 1=gopher.example.org", "Home Port 1=7070", "Plus Server 1=1", "TLS Server 1=1",
                       "TLS Server 2",
                       "Home Selector 1=/two", "Home Server 2", "Home Port 2=70", "Plus Server 2=0",
                       "Home Selector 2=", "Count of Home Gophers=1"};
    QTest::newRow("blanks and underscores dropped")
        << QStringList{"host1Edit= my_host .Ex-ample.com ", "port1Edit= 71 ", "host2Edit=",
                       "selector2Edit=/dropped", "plus2Check=1"}
        << QByteArrayList{"Home Server 1=myhost.ex-ample.com", "Home Port 1=71", "Home Selector 1=/caf\xe9",
                       "Home Server 2", "Home Port 2=70", "Plus Server 2=0", "Home Selector 2=",
                       "Count of Home Gophers=1"};
    QTest::newRow("hosts that clean to nothing count as empty")
        << QStringList{"host1Edit=", "plus1Check=1", "host2Edit=_ _\xc3\xa9", "menuTitleEdit="}
        << QByteArrayList{"Home Server 1", "Home Port 1=70", "Plus Server 1=0", "Home Selector 1=", "Home Server 2",
                       "Home Port 2=70", "Plus Server 2=0", "Home Selector 2=", "Initial Menu=",
                       "Count of Home Gophers=0"};
    QTest::newRow("both given")
        << QStringList{"host1Edit=A.example", "port1Edit=32767", "plus1Check=1", "selector1Edit=",
                       "host2Edit=b.example", "port2Edit=70", "plus2Check=0", "selector2Edit=1/b c",
                       "menuTitleEdit=Start here"}
        << QByteArrayList{"Home Server 1=a.example", "Home Port 1=32767", "Plus Server 1=1", "Home Selector 1=",
                       "Home Server 2=b.example", "Home Port 2=70", "Plus Server 2=0", "Home Selector 2=1/b c",
                       "Initial Menu=Start here", "Count of Home Gophers=2"};
}

void TestConfigDialogs::homeSettles()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArrayList, expected);
    TestServices services;
    seedHome(services);
    CHomeGopherDialog dialog(services, nullptr);
    for (const QString &f : fields)
        setField(dialog, f.section(QLatin1Char('='), 0, 0), f.section(QLatin1Char('='), 1));

    clickOk(dialog);
    QVERIFY(services.prompts.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (const QByteArray &bytes : expected) {
        const qsizetype eq = bytes.indexOf('=');
        const QByteArray key = eq < 0 ? bytes : bytes.left(eq);
        const QByteArray value = eq < 0 ? kAbsent : bytes.mid(eq + 1);
        QCOMPARE(stored(services, Sect::HomeGopher, key), value);
    }
}

// Another running copy reads the servers before the count that names them.
void TestConfigDialogs::homeWritesInOrder()
{
    TestServices services;
    CHomeGopherDialog dialog(services, nullptr);
    setField(dialog, "host1Edit", "a.example");
    setField(dialog, "host2Edit", "b.example");
    clickOk(dialog);
    QCOMPARE(fileBytes(services),
             QByteArray("[Home Gopher]\r\nHome Server 1=a.example\r\nHome Server 2=b.example\r\nInitial Menu=\r\n"
                        "Home Port 1=70\r\nHome Port 2=70\r\nPlus Server 1=0\r\nPlus Server 2=0\r\n"
                        "Count of Home Gophers=2\r\nHome Selector 1=\r\nHome Selector 2=\r\n"));
}

// The TLS key exists only while its box is ticked, so files of plain
// servers read and write as older versions left them.
void TestConfigDialogs::homeTlsBoxClicked()
{
    TestServices services;
    seedHome(services);
    {
        CHomeGopherDialog dialog(services, nullptr);
        showActive(dialog);
        auto *tls = child<QCheckBox>(dialog, "tls1Check");
        QVERIFY(!tls->isChecked());
        QTest::mouseClick(tls, Qt::LeftButton);
        QVERIFY(tls->isChecked());
        QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(stored(services, Sect::HomeGopher, "TLS Server 1"), QByteArray("1"));
        QCOMPARE(stored(services, Sect::HomeGopher, "TLS Server 2"), kAbsent);
    }
    CHomeGopherDialog again(services, nullptr);
    showActive(again);
    auto *tls = child<QCheckBox>(again, "tls1Check");
    QVERIFY(tls->isChecked());
    QVERIFY(!child<QCheckBox>(again, "tls2Check")->isChecked());
    QTest::mouseClick(tls, Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(again, "okButton"), Qt::LeftButton);
    QCOMPARE(stored(services, Sect::HomeGopher, "TLS Server 1"), kAbsent);
}

void TestConfigDialogs::homeRefusesField_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");

    const QString range = QStringLiteral("Please enter an integer between 70 and 32767.");
    const QString host65 = QString(65, QLatin1Char('h'));
    QTest::newRow("port 69") << QStringList{"port1Edit=69"} << range << "port1Edit";
    QTest::newRow("port 32768") << QStringList{"port2Edit=32768"} << range << "port2Edit";
    QTest::newRow("port not a number") << QStringList{"port2Edit=abc"} << "Please enter an integer." << "port2Edit";
    QTest::newRow("empty port") << QStringList{"port1Edit="} << "Please enter an integer." << "port1Edit";
    QTest::newRow("host 1 of 65") << QStringList{"host1Edit=" + host65}
                                  << "Please enter no more than 64 characters." << "host1Edit";
    QTest::newRow("host 2 of 65") << QStringList{"host2Edit=" + host65}
                                  << "Please enter no more than 64 characters." << "host2Edit";
    QTest::newRow("menu title of 81") << QStringList{"menuTitleEdit=" + QString(81, QLatin1Char('t'))}
                                      << "Please enter no more than 80 characters." << "menuTitleEdit";
    // Checked in the order of the form: the first bad field is the one named.
    QTest::newRow("first of several") << QStringList{"menuTitleEdit=" + QString(81, QLatin1Char('t')),
                                                     "port2Edit=abc", "host2Edit=" + host65}
                                      << "Please enter no more than 64 characters." << "host2Edit";
}

void TestConfigDialogs::homeRefusesField()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TestServices services;
    seedHome(services);
    const QByteArray before = fileBytes(services);
    CHomeGopherDialog dialog(services, nullptr);
    // Fields that pass, and would change the file if anything were written.
    setField(dialog, "host1Edit", "new.example");
    setField(dialog, "host2Edit", "");
    showActive(dialog);
    child<QLineEdit>(dialog, "selector1Edit")->setFocus();
    for (const QString &f : fields)
        setField(dialog, f.section(QLatin1Char('='), 0, 0), f.section(QLatin1Char('='), 1));

    clickOk(dialog);
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts.first().text, message);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget()->objectName(), focused);
    QCOMPARE(fileBytes(services), before);
}

void TestConfigDialogs::optionsReadAndWrite_data()
{
    // Stored Options keys, the buttons that are on when the dialog opens, and
    // what OK writes back untouched.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("empty file gives the defaults")
        << QStringList{} << QStringList{"autoSelectViewCheck", "autoStripDotsCheck", "autoViewFileCheck", "showPicturesCheck", "keepEditorRadio",
                                        "keepHistoryCheck"}
        << QStringList{"Auto Select View=1", "Auto Strip Dots=1", "Auto File Name=0", "Auto View File=1",
                       "Show Pictures=1", "Always Maximized=0", "Bookmark Editor Fetch Action=0", "Keep History=1"};
    QTest::newRow("file name, minimize, pictures as files")
        << QStringList{"Auto Select View=0", "Auto Strip Dots=0", "Auto File Name=1", "Show Pictures=0",
                       "Bookmark Editor Fetch Action=1", "Keep History=0"}
        << QStringList{"autoFileNameCheck", "autoViewFileCheck", "minimizeEditorRadio"}
        << QStringList{"Auto Select View=0", "Auto Strip Dots=0", "Auto File Name=1", "Auto View File=1",
                       "Show Pictures=0", "Always Maximized=0", "Bookmark Editor Fetch Action=1", "Keep History=0"};
    QTest::newRow("view file, maximized, close")
        << QStringList{"Auto Strip Dots=0", "Auto View File=1", "Always Maximized=5",
                       "Bookmark Editor Fetch Action=2"}
        << QStringList{"autoSelectViewCheck", "autoViewFileCheck", "showPicturesCheck", "alwaysMaximizedCheck", "closeEditorRadio",
                       "keepHistoryCheck"}
        << QStringList{"Auto Select View=1", "Auto Strip Dots=0", "Auto File Name=0", "Auto View File=1",
                       "Always Maximized=1", "Bookmark Editor Fetch Action=2"};
    QTest::newRow("unknown fetch action keeps the editor")
        << QStringList{"Bookmark Editor Fetch Action=7"}
        << QStringList{"autoSelectViewCheck", "autoStripDotsCheck", "autoViewFileCheck", "showPicturesCheck", "keepEditorRadio",
                       "keepHistoryCheck"}
        << QStringList{"Bookmark Editor Fetch Action=0"};
}

void TestConfigDialogs::optionsReadAndWrite()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, written);
    TestServices services;
    SettingsAccess settings(services.settings());
    for (const QString &s : stored)
        settings.writeText(Sect::Options, s.section(QLatin1Char('='), 0, 0).toLatin1(),
                           s.section(QLatin1Char('='), 1).toLatin1());

    std::optional<bool> maximized;
    COptionsDialog dialog(services, [&maximized](bool on) { maximized = on; }, nullptr);
    QStringList on;
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        if (button->isCheckable() && button->isChecked())
            on.append(button->objectName());
    }
    on.sort();
    checked.sort();
    QCOMPARE(on, checked);

    clickOk(dialog);
    for (const QString &w : written)
        QCOMPARE(::stored(services, Sect::Options, w.section(QLatin1Char('='), 0, 0).toLatin1()),
                 w.section(QLatin1Char('='), 1).toLatin1());
    QVERIFY(maximized.has_value());
    QCOMPARE(*maximized, checked.contains(QLatin1String("alwaysMaximizedCheck")));
}

void TestConfigDialogs::optionsWritesChoices()
{
    TestServices services;
    std::optional<bool> maximized;
    COptionsDialog dialog(services, [&maximized](bool on) { maximized = on; }, nullptr);
    child<QCheckBox>(dialog, "alwaysMaximizedCheck")->click();
    child<QCheckBox>(dialog, "autoSelectViewCheck")->click();
    child<QRadioButton>(dialog, "closeEditorRadio")->click();
    clickOk(dialog);
    QCOMPARE(maximized, std::optional<bool>(true));
    QCOMPARE(stored(services, Sect::Options, Key::AlwaysMaximized), QByteArray("1"));
    QCOMPARE(stored(services, Sect::Options, Key::AutoSelectView), QByteArray("0"));
    QCOMPARE(stored(services, Sect::Options, Key::BookmarkEditorFetchAction), QByteArray("2"));
}

void TestConfigDialogs::directoriesWriteAsTyped()
{
    TestServices services;
    SettingsAccess settings(services.settings());
    settings.writeText(Sect::Directories, Key::TemporaryDirectory, QByteArray("/var/tmp"));
    settings.writeText(Sect::Directories, Key::DownloadDirectory, QByteArray("/home/u/D\xf6wnloads"));
    CDirectoriesDialog dialog(services, nullptr);
    QCOMPARE(child<QLineEdit>(dialog, "temporaryDirEdit")->text(), QStringLiteral("/var/tmp"));
    QCOMPARE(child<QLineEdit>(dialog, "downloadDirEdit")->text(), QStringLiteral("/home/u/Döwnloads"));

    setField(dialog, "temporaryDirEdit", "");
    setField(dialog, "downloadDirEdit", "/srv/Gopher Files/Not There");
    clickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(stored(services, Sect::Directories, Key::TemporaryDirectory), QByteArray(""));
    QCOMPARE(stored(services, Sect::Directories, Key::DownloadDirectory), QByteArray("/srv/Gopher Files/Not There"));
}

QTEST_MAIN(TestConfigDialogs)
#include "tst_configdialogs.moc"
