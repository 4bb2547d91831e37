// Field checks, message boxes with their Help button, and the help file
// and viewer.
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "core/commandids.h"
#include "resources/stringtable.h"
#include "tests/support/testservices.h"
#include "toolkit/fieldchecks.h"
#include "toolkit/helpfile.h"
#include "toolkit/helpviewer.h"
#include "toolkit/messageboxes.h"

namespace {

QString shippedHelpFile()
{
    return qEnvironmentVariable("TARNWICK_SOURCE_DIR") + QStringLiteral("/resources/help/TARNWICK.HLP");
}

// A dialog with the field under test and another one that has the focus.
struct FieldDialog {
    QDialog dialog;
    QLineEdit *field = new QLineEdit(&dialog);
    QLineEdit *other = new QLineEdit(&dialog);
    explicit FieldDialog(const QString &text)
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        layout->addWidget(other);
        field->setText(text);
        dialog.show();
        dialog.activateWindow();
        other->setFocus();
    }
};

// Runs check while a modal box is up; returns what check found.
template <class Check>
void whenModalShows(Check check)
{
    QTimer::singleShot(0, [check] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        check(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
    });
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void integerCheck_data();
    void integerCheck();
    void numberCheck_data();
    void numberCheck();
    void lengthCheck();
    void helpFileParses();
    void shippedHelpHasTheMessageTopics();
    void viewerShowsTopicOrIndex();
    void f1ShowsTheDialogsTopic();
    void contextHelpClickShowsTopic();
    void helpButtonLeavesBoxOpen();
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void messageBoxFitsTheScreen_data();
    void messageBoxFitsTheScreen();
};

void TestDialogs::integerCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");   // empty: accepted
    QTest::addColumn<int>("value");
    const QString notInteger = QStringLiteral("Please enter an integer.");
    const QString range = QStringLiteral("Please enter an integer between 1 and 65535.");
    QTest::newRow("plain") << "70" << QString() << 70;
    QTest::newRow("blanks and sign") << "  +70 " << QString() << 70;
    QTest::newRow("lower bound") << "1" << QString() << 1;
    QTest::newRow("upper bound") << "65535" << QString() << 65535;
    QTest::newRow("below") << "0" << range << 0;
    QTest::newRow("negative") << "-5" << range << 0;
    QTest::newRow("above") << "65536" << range << 0;
    QTest::newRow("empty") << "" << notInteger << 0;
    QTest::newRow("trailing letters") << "70x" << notInteger << 0;
    QTest::newRow("decimal") << "7.0" << notInteger << 0;
    QTest::newRow("inner blank") << "7 0" << notInteger << 0;
    QTest::newRow("sign only") << "-" << notInteger << 0;
    QTest::newRow("beyond int") << "99999999999" << notInteger << 0;
}

void TestDialogs::integerCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, value);
    TestServices services;
    FieldDialog dialog(text);
    QVERIFY(QTest::qWaitForWindowActive(&dialog.dialog));
    int out = -1;
    QCOMPARE(FieldChecks::checkInteger(dialog.field, 1, 65535, &out, services), message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(out, value);
        QVERIFY(services.prompts.isEmpty());
        QVERIFY(dialog.other->hasFocus());
        return;
    }
    QCOMPARE(out, -1);
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, message);
    QCOMPARE(services.prompts[0].buttons, MsgButtons::Ok);
    QVERIFY(dialog.field->hasFocus());
    QCOMPARE(dialog.field->selectedText(), text);
}

void TestDialogs::numberCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("value");
    const QString range = QStringLiteral("Please enter a number between 0.25 and 10.");
    QTest::newRow("decimal") << "2.5" << QString() << 2.5;
    QTest::newRow("leading point, blanks") << " .5 " << QString() << 0.5;
    QTest::newRow("exponent") << "1e1" << QString() << 10.0;
    QTest::newRow("integer") << "3" << QString() << 3.0;
    QTest::newRow("below") << "0.2" << range << 0.0;
    QTest::newRow("above") << "10.5" << range << 0.0;
    QTest::newRow("comma") << "2,5" << "Please enter a number." << 0.0;
    QTest::newRow("word") << "two" << "Please enter a number." << 0.0;
    QTest::newRow("empty") << "" << "Please enter a number." << 0.0;
}

void TestDialogs::numberCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, value);
    TestServices services;
    FieldDialog dialog(text);
    QVERIFY(QTest::qWaitForWindowActive(&dialog.dialog));
    double out = -1;
    QCOMPARE(FieldChecks::checkNumber(dialog.field, 0.25, 10, &out, services), message.isEmpty());
    QCOMPARE(out, message.isEmpty() ? value : -1.0);
    QCOMPARE(services.prompts.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(services.prompts[0].text, message);
        QVERIFY(dialog.field->hasFocus());
    }
}

void TestDialogs::lengthCheck()
{
    TestServices services;
    FieldDialog dialog(QStringLiteral("abcdef"));
    QVERIFY(QTest::qWaitForWindowActive(&dialog.dialog));
    QVERIFY(FieldChecks::checkLength(dialog.field, 6, services));
    QVERIFY(services.prompts.isEmpty());
    QVERIFY(!FieldChecks::checkLength(dialog.field, 5, services));
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, QStringLiteral("Please enter no more than 5 characters."));
    QVERIFY(dialog.field->hasFocus());
    QCOMPARE(dialog.field->selectedText(), QStringLiteral("abcdef"));
}

void TestDialogs::helpFileParses()
{
    const HelpFile help = HelpFile::parse("# comment\r\n"
                                          "text before any topic\n"
                                          "@@ 0 Index\n"
                                          "First line\r\n"
                                          "  continued.\n"
                                          "\n"
                                          "Second paragraph.\n"
                                          "@@ command 1000 Fetch Item\n"
                                          "Fetches.\n"
                                          "@@ dialog 365 Select Extended View\n"
                                          "@@ broken header\n"
                                          "lost text\n"
                                          "@@ 365 Host lookup \xe9t\xe9\n");
    QCOMPARE(help.topics().size(), 4);
    QCOMPARE(help.topic(0)->paragraphs, QStringList({"First line continued.", "Second paragraph."}));
    QCOMPARE(help.topic(helpContextForCommand(1000))->title, QStringLiteral("Fetch Item"));
    QCOMPARE(help.topic(helpContextForCommand(1000))->paragraphs, QStringList{"Fetches."});
    // Dialog 365 and message 365 are different topics.
    QCOMPARE(help.topic(helpContextForDialog(365))->title, QStringLiteral("Select Extended View"));
    QCOMPARE(help.topic(365)->title, QStringLiteral("Host lookup \u00e9t\u00e9"));
    QVERIFY(!help.topic(1000));
}

void TestDialogs::shippedHelpHasTheMessageTopics()
{
    HelpFile help;
    QVERIFY(help.load(shippedHelpFile()));
    QVERIFY(help.topic(0));
    for (int context = HelpCtx::SocketCreate; context <= HelpCtx::SocketsStartup; ++context) {
        QVERIFY2(help.topic(context), qPrintable(QString::number(context)));
        QVERIFY(!help.topic(context)->paragraphs.isEmpty());
    }
    QVERIFY(help.topic(helpContextForDialog(305)));
    QVERIFY(!HelpFile().load(QStringLiteral("/nonexistent/TARNWICK.HLP")));
}

void TestDialogs::viewerShowsTopicOrIndex()
{
    HelpViewer viewer(shippedHelpFile());
    QVERIFY(viewer.isLoaded());
    viewer.showTopic(HelpCtx::Connect);
    QVERIFY(viewer.window() && viewer.window()->isVisible());
    QCOMPARE(viewer.shownContext(), int(HelpCtx::Connect));
    QVERIFY(viewer.window()->toPlainText().contains(QStringLiteral("Connecting to a server")));
    viewer.showTopic(424242);
    QCOMPARE(viewer.shownContext(), 0);
    QVERIFY(viewer.window()->toPlainText().contains(QStringLiteral("Tarnwick Help Index")));
    QVERIFY(viewer.window()->toHtml().contains(QStringLiteral("topic:367")));

    HelpViewer missing(QStringLiteral("/nonexistent/TARNWICK.HLP"));
    QVERIFY(!missing.isLoaded());
    missing.showTopic(HelpCtx::Connect);
    QVERIFY(missing.window()->toPlainText().contains(QStringLiteral("could not be read")));
}

void TestDialogs::f1ShowsTheDialogsTopic()
{
    HelpViewer viewer(shippedHelpFile());
    viewer.installKeyHandler();
    FieldDialog dialog(QStringLiteral("x"));
    dialog.dialog.setProperty("helpContext", helpContextForDialog(305));
    QVERIFY(QTest::qWaitForWindowActive(&dialog.dialog));
    QTest::keyClick(dialog.other, Qt::Key_F1);
    QCOMPARE(viewer.shownContext(), helpContextForDialog(305));
    QVERIFY(dialog.dialog.isVisible());
}

void TestDialogs::contextHelpClickShowsTopic()
{
    HelpViewer viewer(shippedHelpFile());
    QSignalSpy mode(&viewer, &HelpViewer::contextHelpChanged);
    FieldDialog dialog(QStringLiteral("x"));
    dialog.field->setProperty("helpContext", helpContextForDialog(181));
    QVERIFY(QTest::qWaitForWindowActive(&dialog.dialog));
    dialog.other->setFocus();
    QCOMPARE(dialog.dialog.focusWidget(), dialog.other);
    viewer.beginContextHelp();
    QVERIFY(QGuiApplication::overrideCursor());
    QTest::mouseClick(dialog.field, Qt::LeftButton);
    QCOMPARE(viewer.shownContext(), helpContextForDialog(181));
    QVERIFY(!viewer.inContextHelp());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(mode.size(), 2);
    // The click was taken by the mode, not by the field.
    QCOMPARE(dialog.dialog.focusWidget(), dialog.other);

    viewer.beginContextHelp();
    QTest::keyClick(dialog.other, Qt::Key_Escape);
    QVERIFY(!viewer.inContextHelp());
    QVERIFY(dialog.dialog.isVisible());
}

void TestDialogs::helpButtonLeavesBoxOpen()
{
    HelpViewer viewer(shippedHelpFile());
    bool boxStayedOpen = false;
    whenModalShows([&](QMessageBox *box) {
        QAbstractButton *help = box->button(QMessageBox::Help);
        QVERIFY(help);
        help->click();
        boxStayedOpen = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    const int answer = showMessage(nullptr, QStringLiteral("Hostname lookup failure for x"), MsgIcon::Exclamation,
                                   MsgButtons::Ok, HelpCtx::HostLookup, &viewer);
    QCOMPARE(answer, int(MsgAnswer::Ok));
    QVERIFY(boxStayedOpen);
    QCOMPARE(viewer.shownContext(), int(HelpCtx::HostLookup));
}

void TestDialogs::messageBoxAnswers_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<int>("click");   // a QMessageBox::StandardButton
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << MsgButtons::Ok << int(QMessageBox::Ok) << int(MsgAnswer::Ok);
    QTest::newRow("ok/cancel: cancel") << MsgButtons::OkCancel << int(QMessageBox::Cancel) << int(MsgAnswer::Cancel);
    QTest::newRow("yes/no: no") << MsgButtons::YesNo << int(QMessageBox::No) << int(MsgAnswer::No);
    QTest::newRow("yes/no/cancel: yes") << MsgButtons::YesNoCancel << int(QMessageBox::Yes) << int(MsgAnswer::Yes);
    QTest::newRow("retry/cancel: retry") << MsgButtons::RetryCancel << int(QMessageBox::Retry) << int(MsgAnswer::Retry);
    QTest::newRow("abort/retry/ignore: ignore")
        << MsgButtons::AbortRetryIgnore << int(QMessageBox::Ignore) << int(MsgAnswer::Ignore);
}

void TestDialogs::messageBoxAnswers()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(int, click);
    QFETCH(int, answer);
    QString shownText;
    bool hasHelp = true;
    whenModalShows([&](QMessageBox *box) {
        shownText = box->text();
        hasHelp = box->button(QMessageBox::Help) != nullptr;
        box->button(QMessageBox::StandardButton(click))->click();
    });
    // Server text is shown as it is, never as markup.
    QCOMPARE(showMessage(nullptr, QStringLiteral("<b>x</b>"), MsgIcon::Question, buttons, 0, nullptr), answer);
    QCOMPARE(shownText, QStringLiteral("<b>x</b>"));
    QVERIFY(!hasHelp);
}

void TestDialogs::messageBoxFitsTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    auto lines = [](int n) {
        QString text = QStringLiteral("Re: the item 'Thing'\r\n");
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("Line %1 of what the server said about it\r\n").arg(i);
        return text;
    };
    QTest::newRow("short text: a plain box") << lines(3) << false;
    QTest::newRow("32 KiB server text scrolls") << lines(900) << true;
    QTest::newRow("32 KiB without a space") << QString(32 * 1024, QLatin1Char('x')) << true;
}

void TestDialogs::messageBoxFitsTheScreen()
{
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    QRect room, box, ok;
    QString shown;
    bool hasScrollBar = false;
    whenModalShows([&](QMessageBox *b) {
        QTRY_VERIFY(b->isVisible());
        QApplication::processEvents();   // a relayout the box asked for has run
        room = b->screen()->availableGeometry();
        box = b->frameGeometry();
        QAbstractButton *button = b->button(QMessageBox::Ok);
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        // The text the user reads: the box's label, or the view it scrolls in.
        if (auto *view = b->findChild<QPlainTextEdit *>(); view && view->isVisibleTo(b)) {
            hasScrollBar = view->verticalScrollBar()->isVisibleTo(b) && view->verticalScrollBar()->maximum() > 0;
            shown = view->toPlainText();
        } else {
            shown = b->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        }
        QCOMPARE(b->text(), text);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QCOMPARE(showMessage(nullptr, text, MsgIcon::Exclamation, MsgButtons::Ok, 0, nullptr), int(MsgAnswer::Ok));
    QVERIFY2(box.height() <= room.height(), qPrintable(QStringLiteral("%1 > %2").arg(box.height()).arg(room.height())));
    QVERIFY2(room.contains(box), qPrintable(QStringLiteral("box %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    QVERIFY(room.contains(ok));
    // A text view keeps lines, not their CR LF ends.
    QCOMPARE(shown, scrolls ? QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : text);
    QCOMPARE(hasScrollBar, scrolls);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
