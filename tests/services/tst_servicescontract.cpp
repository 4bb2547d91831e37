// The two implementations of the services agree. The same user actions are
// played against the desktop's real dialogs (answered by a timer, offscreen)
// and scripted for the test services: both must give the same answers, ask
// the same questions, and the real dialogs must get every field of a request.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include "app/appservices.h"
#include "core/commandids.h"
#include "tests/support/testservices.h"
#include "toolkit/helpviewer.h"

namespace {
// The topics of the two file dialogs the program runs (saving a text,
// choosing a download's file).
constexpr int SaveTextTopic = 375;
constexpr int DownloadTopic = 376;

QString shippedHelpFile()
{
    return qEnvironmentVariable("TARNWICK_SOURCE_DIR") + QStringLiteral("/resources/help/TARNWICK.HLP");
}

// What the real file dialog showed when it first opened.
struct SeenDialog {
    QString title;
    QString defaultSuffix;
    bool confirmOverwrite = false;
    QStringList nameFilters;
    QString fileName;
    QString directory;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    int helpContext = 0;
    bool helpButton = false;
    bool stuck = false;
};

QPushButton *helpButtonOf(QFileDialog *dialog)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(QDialogButtonBox::Help) : nullptr;
}

// Plays a user's actions on whatever modal window is up, one per window
// shown: "type NAME" (into the file name field, then Enter), "accept"
// (Enter on what is offered), "cancel", and "yes", "no", "ok" for a
// question box. Every action runs queued, so that a box it opens is
// answered by a later pass.
class Player : public QObject {
public:
    explicit Player(QStringList actions) : m_actions(std::move(actions))
    {
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }
    bool finished() const { return m_next >= m_actions.size(); }

    QList<SeenDialog> dialogs;
    QStringList questions;
    QString failure;
    std::function<void(QFileDialog *)> onFirstSight;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (++m_polls > 1000 && modal) {
            // Ten seconds: a dialog that went unanswered must not hang the run.
            failure = QStringLiteral("still waiting for an answer at action %1").arg(m_next);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        if (m_pending || finished() || !modal || !modal->isVisible())
            return;
        m_pending = true;
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, this, [this, target] {
            // A box that closed meanwhile leaves the action for the next window.
            if (target && target->isVisible())
                act(target, m_actions.at(m_next++));
            m_pending = false;
        });
    }

    void act(QWidget *modal, const QString &action)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questions.append(box->text());
            const QMessageBox::StandardButton which = action == QLatin1String("yes") ? QMessageBox::Yes
                                                      : action == QLatin1String("no") ? QMessageBox::No
                                                                                       : QMessageBox::Ok;
            if (QAbstractButton *b = box->button(which))
                QTest::mouseClick(b, Qt::LeftButton);
            else
                failure = QStringLiteral("no button for ") + action + QStringLiteral(" in: ") + box->text();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            failure = QStringLiteral("unexpected window ") + QString::fromLatin1(modal->metaObject()->className());
            return;
        }
        if (!m_seen.contains(dialog)) {
            m_seen.insert(dialog);
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            dialogs.append({dialog->windowTitle(), dialog->defaultSuffix(),
                            !dialog->testOption(QFileDialog::DontConfirmOverwrite), dialog->nameFilters(),
                            edit ? edit->text() : QString(), dialog->directory().absolutePath(), dialog->fileMode(),
                            dialog->acceptMode(), dialog->property("helpContext").toInt(),
                            helpButtonOf(dialog) != nullptr});
            if (onFirstSight)
                onFirstSight(dialog);
        }
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!edit || !buttons) {
            failure = QStringLiteral("file dialog without its name field or buttons");
            return;
        }
        if (action == QLatin1String("cancel")) {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }
        // Back in the dialog after a box, the user clicks into the field:
        // the dialog drops its old choice only for typing it sees there.
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            failure = QStringLiteral("the file dialog did not become active again");
        QTest::mouseClick(edit, Qt::LeftButton);
        if (action.startsWith(QLatin1String("type "))) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, action.mid(5));
        }
        m_pending = false;   // Enter may open a box: the next pass answers it
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QStringList m_actions;
    qsizetype m_next = 0;
    int m_polls = 0;
    bool m_pending = false;
    QSet<QFileDialog *> m_seen;
    QTimer m_timer;
};

// The same actions as a script for the test services.
void script(TestServices &s, const QStringList &actions, const FileDialogRequest &request)
{
    for (const QString &a : actions) {
        if (a.startsWith(QLatin1String("type ")))
            s.fileNames.enqueue(a.mid(5));
        else if (a == QLatin1String("accept"))
            s.fileNames.enqueue(request.initialName);
        else if (a == QLatin1String("cancel"))
            s.fileNames.enqueue(QString());
        else
            s.answers.enqueue(a == QLatin1String("yes") ? MsgAnswer::Yes : a == QLatin1String("no") ? MsgAnswer::No
                                                                                                    : MsgAnswer::Ok);
    }
}
}

class TestServicesContract : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;   // Qt's own dialog keeps its history here
    QTemporaryDir m_files;
    std::unique_ptr<HelpViewer> m_help;
    std::unique_ptr<AppServices> m_real;

    QString withDir(QString text) const { return text.replace(QStringLiteral("%D"), m_files.path()); }

private slots:
    void initTestCase();
    void fileDialogs_data();
    void fileDialogs();
    void fileDialogHelp();
    void messageBoxes_data();
    void messageBoxes();
};

void TestServicesContract::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QDir(m_files.path()).mkdir(QStringLiteral("sub"));
    QFile existing(m_files.filePath(QStringLiteral("exists.txt")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    m_help = std::make_unique<HelpViewer>(shippedHelpFile());
    QVERIFY(m_help->isLoaded());
    m_help->installKeyHandler();
    m_real = std::make_unique<AppServices>(m_config.filePath(QStringLiteral("tarnwick.ini")), m_help.get());
}

void TestServicesContract::fileDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("directory");   // %D: the test's directory
    QTest::addColumn<QString>("initialName");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("answer");      // "" for cancelled
    QTest::addColumn<int>("questions");

    const QString txt = QStringLiteral("txt");
    QTest::newRow("save: offered name") << true << "%D" << "readme.txt" << txt << true << QStringList{"accept"}
                                        << "%D/readme.txt" << 0;
    QTest::newRow("save: typed name gets the suffix")
        << true << "%D" << "readme.txt" << txt << true << QStringList{"type notes"} << "%D/notes.txt" << 0;
    QTest::newRow("save: a suffix of its own is kept")
        << true << "%D" << "" << txt << true << QStringList{"type notes.log"} << "%D/notes.log" << 0;
    QTest::newRow("save: no default suffix")
        << true << "%D" << "" << "" << true << QStringList{"type plain"} << "%D/plain" << 0;
    QTest::newRow("save: a whole path typed")
        << true << "/" << "" << txt << true << QStringList{"type %D/sub/deep"} << "%D/sub/deep.txt" << 0;
    QTest::newRow("save: a directory typed opens it")
        << true << "%D" << "" << txt << true << QStringList{"type sub", "type inner"} << "%D/sub/inner.txt" << 0;
    QTest::newRow("save: empty directory is the current one")
        << true << "" << "" << txt << true << QStringList{"type here"} << "%D/here.txt" << 0;
    QTest::newRow("save: existing file replaced")
        << true << "%D" << "" << txt << true << QStringList{"type exists", "yes"} << "%D/exists.txt" << 1;
    QTest::newRow("save: existing file kept, then cancelled")
        << true << "%D" << "" << txt << true << QStringList{"type exists.txt", "no", "cancel"} << "" << 1;
    QTest::newRow("save: existing file kept, another chosen")
        << true << "%D" << "" << txt << true << QStringList{"type exists.txt", "no", "type fresh"} << "%D/fresh.txt"
        << 1;
    QTest::newRow("save: no overwrite question asked")
        << true << "%D" << "" << txt << false << QStringList{"type exists.txt"} << "%D/exists.txt" << 0;
    QTest::newRow("save: cancelled") << true << "%D" << "readme.txt" << txt << true << QStringList{"cancel"} << ""
                                     << 0;
    QTest::newRow("open: existing file") << false << "%D" << "" << "" << true << QStringList{"type exists.txt"}
                                         << "%D/exists.txt" << 0;
    QTest::newRow("open: missing file refused, another chosen")
        << false << "%D" << "" << "" << true << QStringList{"type missing.txt", "ok", "type exists.txt"}
        << "%D/exists.txt" << 1;
    QTest::newRow("open: cancelled") << false << "%D" << "" << "" << true << QStringList{"cancel"} << "" << 0;
}

void TestServicesContract::fileDialogs()
{
    QFETCH(bool, save);
    QFETCH(QString, directory);
    QFETCH(QString, initialName);
    QFETCH(QString, suffix);
    QFETCH(bool, confirm);
    QFETCH(QStringList, actions);
    QFETCH(QString, answer);
    QFETCH(int, questions);
    for (QString &a : actions)
        a = withDir(a);
    answer = withDir(answer);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_files.path());
    auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

    FileDialogRequest request;
    request.title = QStringLiteral("Save Gopher Text File As");
    request.filter = QStringLiteral("Text files (*.txt);;All files (*)");
    request.defaultSuffix = suffix;
    request.initialName = initialName;
    request.initialDirectory = withDir(directory);
    request.helpContext = SaveTextTopic;
    request.confirmOverwrite = confirm;

    Player player(actions);
    const QString real = save ? m_real->saveFileName(request) : m_real->openFileName(request);
    QVERIFY2(player.failure.isEmpty(), qPrintable(player.failure));
    QVERIFY(player.finished());
    QCOMPARE(real, answer);

    QCOMPARE(player.dialogs.size(), 1);
    const SeenDialog &seen = player.dialogs.first();
    QCOMPARE(seen.title, request.title);
    QCOMPARE(seen.nameFilters, request.filter.split(QStringLiteral(";;")));
    QCOMPARE(seen.defaultSuffix, suffix);
    QCOMPARE(seen.confirmOverwrite, confirm);
    QCOMPARE(seen.fileName, initialName);
    QCOMPARE(seen.directory, QDir(request.initialDirectory.isEmpty() ? m_files.path() : request.initialDirectory)
                                 .absolutePath());
    QCOMPARE(seen.acceptMode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(seen.fileMode, save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QCOMPARE(seen.helpContext, SaveTextTopic);
    QVERIFY(seen.helpButton);

    TestServices test;
    script(test, actions, request);
    const QString scripted = save ? test.saveFileName(request) : test.openFileName(request);
    QCOMPARE(scripted, answer);
    QVERIFY(test.fileNames.isEmpty() && test.answers.isEmpty());
    QStringList asked;
    for (const RecordedPrompt &p : test.prompts)
        asked.append(p.text);
    QCOMPARE(asked, player.questions);
    QCOMPARE(asked.size(), questions);
}

void TestServicesContract::fileDialogHelp()
{
    // The Help button and F1 show the request's topic and leave the dialog open.
    FileDialogRequest request;
    request.title = QStringLiteral("Select File for Gopher Download");
    request.initialDirectory = m_files.path();
    request.helpContext = DownloadTopic;
    int byButton = -1, byKey = -1;
    bool stayedOpen = false;
    Player player({"cancel"});
    player.onFirstSight = [&](QFileDialog *dialog) {
        m_help->showTopic(0);
        QTest::mouseClick(helpButtonOf(dialog), Qt::LeftButton);
        byButton = m_help->shownContext();
        m_help->showTopic(0);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        byKey = m_help->shownContext();
        stayedOpen = dialog->isVisible();
    };
    QCOMPARE(m_real->saveFileName(request), QString());
    QCOMPARE(byButton, DownloadTopic);
    QCOMPARE(byKey, DownloadTopic);
    QVERIFY(stayedOpen);

    // Without a context there is no Help button.
    request.helpContext = 0;
    Player plain({"cancel"});
    QCOMPARE(m_real->openFileName(request), QString());
    QCOMPARE(plain.dialogs.size(), 1);
    QVERIFY(!plain.dialogs.first().helpButton);
}

void TestServicesContract::messageBoxes_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QString>("action");   // a button, "enter", or "escape"
    QTest::addColumn<int>("answer");
    QTest::newRow("OK by Enter") << MsgButtons::Ok << "enter" << int(MsgAnswer::Ok);
    QTest::newRow("OK/Cancel by Enter") << MsgButtons::OkCancel << "enter" << int(MsgAnswer::Ok);
    QTest::newRow("OK/Cancel: Cancel") << MsgButtons::OkCancel << "Cancel" << int(MsgAnswer::Cancel);
    QTest::newRow("OK/Cancel by Escape") << MsgButtons::OkCancel << "escape" << int(MsgAnswer::Cancel);
    QTest::newRow("Yes/No by Enter") << MsgButtons::YesNo << "enter" << int(MsgAnswer::Yes);
    QTest::newRow("Yes/No: No") << MsgButtons::YesNo << "No" << int(MsgAnswer::No);
    QTest::newRow("Yes/No/Cancel: Cancel") << MsgButtons::YesNoCancel << "Cancel" << int(MsgAnswer::Cancel);
    QTest::newRow("Retry/Cancel by Enter") << MsgButtons::RetryCancel << "enter" << int(MsgAnswer::Retry);
    QTest::newRow("Abort/Retry/Ignore by Enter") << MsgButtons::AbortRetryIgnore << "enter" << int(MsgAnswer::Abort);
    QTest::newRow("Abort/Retry/Ignore: Ignore") << MsgButtons::AbortRetryIgnore << "Ignore" << int(MsgAnswer::Ignore);
}

void TestServicesContract::messageBoxes()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(QString, action);
    QFETCH(int, answer);
    const QString text = QStringLiteral("Hostname lookup failure for nohost.example :\n[11001] Host not found");

    // The real box: the button pressed gives the answer, and help on the
    // way shows the topic without closing it.
    QString shownText;
    int shownHelp = -1;
    bool helpButton = false;
    bool stuck = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            timer.start(10);
            return;
        }
        shownText = box->text();
        helpButton = box->button(QMessageBox::Help) != nullptr;
        m_help->showTopic(0);
        // F1 rather than a click on Help, which would make Help the
        // button that Enter presses.
        QTest::keyClick(box, Qt::Key_F1);
        shownHelp = m_help->shownContext();
        if (action == QLatin1String("enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            for (QAbstractButton *b : box->buttons())
                if (b->text().remove(QLatin1Char('&')) == action)
                    QTest::mouseClick(b, Qt::LeftButton);
        if (box->isVisible()) {   // the action missed: fail rather than hang
            stuck = true;
            box->done(0);
        }
    });
    timer.start(10);
    QCOMPARE(m_real->messageBox(text, MsgIcon::Exclamation, buttons, HelpCtx::HostLookup), answer);
    QVERIFY(!stuck);
    QCOMPARE(shownText, text);
    QCOMPARE(shownHelp, int(HelpCtx::HostLookup));
    QVERIFY(helpButton);

    // The test services: Enter is the unscripted answer, a button its own.
    TestServices test;
    if (action != QLatin1String("enter") && action != QLatin1String("escape"))
        test.answers.enqueue(answer);
    else if (action == QLatin1String("escape"))
        test.answers.enqueue(MsgAnswer::Cancel);
    QCOMPARE(test.messageBox(text, MsgIcon::Exclamation, buttons, HelpCtx::HostLookup), answer);
    QCOMPARE(test.prompts.size(), 1);
    QCOMPARE(test.prompts.first().text, shownText);
    QCOMPARE(test.prompts.first().helpContext, shownHelp);
}

QTEST_MAIN(TestServicesContract)
#include "tst_servicescontract.moc"
