// The Gopher+ windows and dialogs of the real program in German
// (LANG=de_DE.UTF-8, set by the test run): the views, ranking and
// languages dialogs from their menu commands, the item information of a
// Gopher+ text, the ask form of a real server's ask file, the view choice
// and the window that says it was cancelled; and the messages of a refused
// connection, a host that does not resolve and a transfer cut off. None of
// their texts is left in English where a translation exists, and the socket
// errors keep their numbers.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "core/commandids.h"
#include "documents/model/gophertextdoc.h"
#include "gopherplus/model/extinfodoc.h"
#include "gopherplus/view/askview.h"
#include "gopherplus/view/iteminfodialog.h"
#include "gopherplus/view/selectviewdialog.h"
#include "platform/resolver.h"
#include "platform/sockets.h"
#include "tests/peers/peers.h"
#include "tests/support/appwindows.h"
#include "tests/support/messagecatcher.h"
#include "tests/support/modalanswer.h"
#include "tests/support/translationcheck.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {

using translationcheck::textsOf;

// The status line a window's document writes to: its own, or the main
// window's when it has none.
QString statusOf(CTarnwickApp &app, QMdiSubWindow *window)
{
    if (auto *bar = window ? window->findChild<QStatusBar *>(QStringLiteral("frameStatusBar")) : nullptr)
        return bar->currentMessage();
    return app.mainFrame()->statusBar()->currentMessage();
}

template <class View>
QMdiSubWindow *windowWithView(CTarnwickApp &app)
{
    for (QMdiSubWindow *w : app.mainFrame()->mdiArea()->subWindowList())
        if (appwindows::frameOf(w) && qobject_cast<View *>(appwindows::frameOf(w)->view()))
            return w;
    return nullptr;
}

// A Gopher+ reply to "\t!" offering two views, so that the user is asked.
QByteArray twoViews(quint16 port)
{
    return "+-2\r\n+INFO: 0Report\t/report\t127.0.0.1\t" + QByteArray::number(port)
           + "\t+\r\n+VIEWS:\r\n text/plain: <1k>\r\n application/pdf: <20k>\r\n.\r\n";
}

} // namespace

class TestGermanPlus : public QObject {
    Q_OBJECT
private:
    Peers m_peers;
    QTemporaryDir m_root;
    translationcheck::Catalogue m_catalogue;

    // The program in German with a fresh configuration whose view file
    // ranks plain text first and knows a picture view it does not rank.
    std::unique_ptr<CTarnwickApp> start(const QByteArray &viewFile = "#\nname=text/plain\nextension=txt\ntype=0\n"
                                                                      "viewer=\nrank=1\n#\nname=image/gif\n"
                                                                      "extension=gif\ntype=g\nviewer=\nrank=0\n")
    {
        const QString config = m_root.filePath(QStringLiteral("config"));
        QDir(config).removeRecursively();
        QDir().mkpath(config);
        qputenv("TWK_CONFIG", QFile::encodeName(config));
        QFile views(config + QStringLiteral("/extviews.cnf"));
        if (!views.open(QIODevice::WriteOnly))
            return nullptr;
        views.write(viewFile);
        views.close();
        return appwindows::launch();
    }

    // The item-type drop-down fills its rows in the toolkit, whose German
    // lands apart from this folder's; its rows are left out until then.
    QString englishLeft(QWidget *w) const
    {
        QStringList left = translationcheck::englishLeft(w, m_catalogue);
        left.removeIf([](const QString &line) { return line.startsWith(QLatin1String("QComboBox itemType:")); });
        return left.join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(m_catalogue.size() > 0);
        m_peers = Peers::load();
    }

    // Each dialog opened by its menu command and closed with Escape.
    void dialogsAreGerman_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("extended views") << int(Cmd::EditViews) << "Erweiterte Ansichten" << "Hinzufügen";
        QTest::newRow("ranking of views") << int(Cmd::PreferredView) << "Erweiterte Ansichten nach Vorliebe ordnen"
                                          << "Ungeordnete Ansichten:";
        QTest::newRow("languages") << int(Cmd::Languages) << "Sprachen" << "Beschreibender Name:";
    }
    void dialogsAreGerman()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        auto app = start();
        QVERIFY(app);
        QString left = QStringLiteral("<no dialog came up>");
        QStringList texts;
        ModalAnswer answer([&](QWidget *dialog) {
            left = englishLeft(dialog);
            texts = textsOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        app->mainFrame()->commandActions().updateAll();
        QAction *action = app->mainFrame()->commandActions().action(command);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(answer.seen, QStringList{title});
        QVERIFY2(left.isEmpty(), qPrintable(left));
        QVERIFY2(texts.contains(shown), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The extended-views dialog's status line as it opens.
    void extendedViewsStatusIsGerman()
    {
        auto app = start();
        QVERIFY(app);
        QString status;
        ModalAnswer answer([&](QWidget *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("status")))
                status = label->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        app->mainFrame()->commandActions().updateAll();
        app->mainFrame()->commandActions().action(Cmd::EditViews)->trigger();
        QCOMPARE(status, QStringLiteral("Status: 2 erweiterte Ansichten geladen ... fertig"));
    }

    // Ctrl+I over a Gopher+ text of the real server: the headings the
    // client writes are German, the server's abstract is as it came, and
    // the item's own text keeps the English headings it is copied with.
    void itemInformationIsGerman()
    {
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
        auto app = start();
        QVERIFY(app);
        CBookmark item('0', "Plain text", "/plain.txt", "127.0.0.1", m_peers.pygopherd);
        item.setGopherPlus(true);
        app->services().openItem(item, OpenKind::Plain, 0, {});
        QMdiArea *area = app->mainFrame()->mdiArea();
        CGopherTextDoc *text = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((text = appwindows::documents<CGopherTextDoc>(*app).value(0)) && text->lineCount() > 0,
                                 10000);
        QMdiSubWindow *window = appwindows::windowOf(*app, text);
        area->setActiveSubWindow(window);
        QTest::keyClick(area, Qt::Key_I, Qt::ControlModifier);
        CItemInfoDialog *info = nullptr;
        QTRY_VERIFY((info = app->mainFrame()->findChild<CItemInfoDialog *>()) && info->isVisible());
        QVERIFY2(englishLeft(info).isEmpty(), qPrintable(englishLeft(info)));
        QCOMPARE(info->windowTitle(), QStringLiteral("Informationen zum Gopher-Eintrag"));
        const QStringList lines = info->textView()->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("Erweiterte Informationen:")), qPrintable(lines.join('|')));
        QVERIFY2(lines.contains(QStringLiteral("Zusammenfassung:")), qPrintable(lines.join('|')));
        QVERIFY(lines.contains(QStringLiteral("A short abstract of the plain text.")));
        QVERIFY(info->text().contains("\r\nAbstract:\r\n"));
        info->close();
    }

    // The real server's ask file as a form: its own questions as they
    // came, the form's captions and its status line German.
    void askFormIsGerman()
    {
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
        auto app = start();
        QVERIFY(app);
        CBookmark form('0', "Form to fill in", "/form.txt", "127.0.0.1", m_peers.pygopherd);
        form.setGopherPlus(true);
        form.setAsk(true);
        app->services().openItem(form, OpenKind::Plain, 0, {});
        QMdiSubWindow *window = nullptr;
        CAskView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((window = windowWithView<CAskView>(*app))
                                     && (view = qobject_cast<CAskView *>(appwindows::frameOf(window)->view()))
                                     && view->form(),
                                 10000);
        QVERIFY2(englishLeft(window).isEmpty(), qPrintable(englishLeft(window)));
        auto *send = view->findChild<QPushButton *>(QStringLiteral("sendButton"));
        QVERIFY(send);
        QCOMPARE(send->text(), QStringLiteral("  Senden  "));
        QVERIFY(textsOf(window).contains(QStringLiteral("Your name?")));
        QTRY_COMPARE(statusOf(*app, window), QStringLiteral("3 Formularelemente gefunden"));
    }

    // Two views offered, none ranked: the choice comes up, and cancelled,
    // the window that fetched the attributes says so.
    void viewChoiceIsGerman()
    {
        FixtureServer server;
        server.enqueueScript(Script().expectLine().send(twoViews(0)).close());
        QVERIFY(server.start());
        // Neither view offered is ranked, so the user chooses.
        auto app = start("#\nname=image/gif\nextension=gif\ntype=g\nviewer=\nrank=1\n");
        QVERIFY(app);
        QString left = QStringLiteral("<no dialog came up>");
        ModalAnswer answer([&](QWidget *dialog) {
            if (!qobject_cast<CSelectViewDialog *>(dialog))
                return;
            left = englishLeft(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        });
        CBookmark item('0', "Report", "/report", "127.0.0.1", server.port());
        item.setGopherPlus(true);
        app->services().openItem(item, OpenKind::Plain, 0, {});
        QTRY_VERIFY_WITH_TIMEOUT(!answer.seen.isEmpty(), 10000);
        QCOMPARE(answer.seen, QStringList{"Erweiterte Ansicht auswählen"});
        QVERIFY2(left.isEmpty(), qPrintable(left));
        const QString cancelled = QStringLiteral("Für „Report“ wurde keine Ansicht gewählt: das Öffnen wurde abgebrochen.");
        QMdiSubWindow *window = nullptr;
        QTRY_VERIFY((window = appwindows::windowOf(*app, appwindows::documents<CExtInfoDoc>(*app).value(0)))
                    && textsOf(window).contains(cancelled));
        QVERIFY2(englishLeft(window).isEmpty(), qPrintable(englishLeft(window)));
    }

    // A refused connection and a name the resolver does not know end in a
    // German message that keeps the socket error's number.
    void connectionFailuresAreGerman_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("message");   // a pattern of the whole message
        QTest::newRow("refused connection")
            << QByteArray("127.0.0.1")
            << "^(Verbindungsfehler zum Host\\n127\\.0\\.0\\.1\\n|Keine Verbindung mit 127\\.0\\.0\\.1 möglich \\n )"
               "\\[10061\\] Verbindung abgelehnt$";
        QTest::newRow("host that does not resolve")
            << QByteArray("nowhere.invalid")
            << "^Fehler beim Auflösen des Hostnamens nowhere\\.invalid :\\n\\[11001\\] Host nicht gefunden$";
    }
    void connectionFailuresAreGerman()
    {
        QFETCH(QByteArray, host);
        QFETCH(QString, message);
        auto app = start();
        QVERIFY(app);
        // Names are answered from a table: nothing is looked up.
        app->services().sockets().setResolver(std::make_unique<TableResolver>());
        MessageCatcher catcher;
        CBookmark item('0', "Nowhere", "/nothing", host, FixtureServer::unusedPort());
        app->services().openItem(item, OpenKind::Plain, 0, {});
        QTRY_VERIFY_WITH_TIMEOUT(!catcher.texts.isEmpty(), 10000);
        QVERIFY2(QRegularExpression(message).match(catcher.texts.first()).hasMatch(), qPrintable(catcher.texts.first()));
    }

    // A reset in the middle of a text: what arrived stays, and the status
    // line says in German how much it was.
    void cutOffTransferIsGerman()
    {
        FixtureServer server;
        server.enqueueScript(Script().expectLine().send("One line\r\nTwo").reset());
        QVERIFY(server.start());
        auto app = start();
        QVERIFY(app);
        CBookmark item('0', "Cut short", "/cut", "127.0.0.1", server.port());
        app->services().openItem(item, OpenKind::Plain, 0, {});
        CGopherTextDoc *text = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((text = appwindows::documents<CGopherTextDoc>(*app).value(0)) && !text->isBusy(),
                                 10000);
        QTRY_COMPARE(statusOf(*app, appwindows::windowOf(*app, text)),
                     QStringLiteral("Übertragung nach 13 Bytes abgebrochen: der Server hat die Verbindung zurückgesetzt"));
    }
};

QTEST_MAIN(TestGermanPlus)
#include "tst_german_plus.moc"
