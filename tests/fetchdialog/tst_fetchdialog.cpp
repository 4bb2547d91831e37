// The fetch dialog: typed, pasted and prefilled items, and what OK opens.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/fetchitemdialog.h"
#include "core/itemurl.h"
#include "tests/support/testservices.h"

namespace {
QLineEdit *field(QDialog &d, const char *name) { return d.findChild<QLineEdit *>(QLatin1String(name)); }
}

class TestFetchDialog : public QObject {
    Q_OBJECT
private slots:
    void okOpens_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QByteArray>("opened");   // "" when nothing opens
        QTest::addColumn<QString>("prompt");      // "" when nothing is said
        QTest::newRow("a typed URL alone") << "gopher://host.example:7070/1/pub" << "" << "70"
                                           << QByteArray("<URL=gopher://host.example:7070/1/pub>") << "";
        QTest::newRow("URL and server name: the fields win") << "gopher://other.example/" << "Host.Example"
                                                             << "71" << QByteArray("<URL=gopher://host.example:71/>") << "";
        QTest::newRow("IPv6 URL") << "GOPHER://[::1]:7070/1/" << "" << "70" << QByteArray("<URL=gopher://[::1]:7070/1/>") << "";
        QTest::newRow("server name with port 0: says why") << "" << "host.example" << "0" << QByteArray()
                                                           << "Please enter an integer between 1 and 65535.";
        QTest::newRow("URL with port 0: says why")
            << "gopher://host.example:0/" << "" << "70" << QByteArray()
            << "\"gopher://host.example:0/\" is not a Gopher address.\nThe port \"0\" is not a number from 1 to 65535.";
        QTest::newRow("URL with a user name: says why")
            << "gopher://me@host.example/" << "" << "70" << QByteArray()
            << "\"gopher://me@host.example/\" is not a Gopher address.\n"
               "A Gopher address takes no user name or password (\"user@host\").";
        QTest::newRow("nothing at all") << "" << "" << "70" << QByteArray() << "";
    }
    void okOpens()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QByteArray, opened);
        QFETCH(QString, prompt);
        TestServices s;
        CFetchItemDialog d(s, nullptr);
        field(d, "urlEdit")->setText(url);
        field(d, "hostEdit")->setText(host);
        field(d, "portEdit")->setText(port);
        d.accept();
        if (opened.isEmpty()) {
            QVERIFY(s.openCalls.isEmpty());
            QCOMPARE(d.result(), int(QDialog::Rejected));   // still open
            QCOMPARE(field(d, "urlEdit")->text(), url);        // kept for mending
        } else {
            QCOMPARE(s.openCalls.size(), 1);
            QCOMPARE(s.openCalls.first().url, opened);
            QCOMPARE(s.openCalls.first().kind, 0);
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        if (prompt.isEmpty()) {
            QVERIFY(s.prompts.isEmpty());
        } else {
            QCOMPARE(s.prompts.size(), 1);
            QCOMPARE(s.prompts.first().text, prompt);
            QCOMPARE(s.prompts.first().icon, MsgIcon::Exclamation);
        }
    }
    void selectorWithALineBreakIsRefused()
    {
        // Pasted from several lines of text, the field keeps the line end,
        // which would end the request early and send the rest as another.
        TestServices s;
        CFetchItemDialog d(s, nullptr);
        d.show();
        field(d, "hostEdit")->setText(QStringLiteral("h.example"));
        field(d, "selectorEdit")->setText(QStringLiteral("/a\nEVIL"));
        d.accept();
        QVERIFY(s.openCalls.isEmpty());
        QCOMPARE(s.prompts.size(), 1);
        QCOMPARE(s.prompts.first().text,
                 QStringLiteral("The selector holds a line break (%0D or %0A), which would split the request in two."));
        QCOMPARE(field(d, "selectorEdit")->text(), QStringLiteral("/a\nEVIL"));
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    void fieldChecks()
    {
        TestServices s;
        CFetchItemDialog d(s, nullptr);
        d.show();
        field(d, "hostEdit")->setText(QString(65, 'h'));
        d.accept();
        QCOMPARE(s.prompts.size(), 1);
        QCOMPARE(s.prompts.first().text, QStringLiteral("Please enter no more than 64 characters."));
        QVERIFY(s.openCalls.isEmpty());
        field(d, "hostEdit")->setText(QStringLiteral("h"));
        field(d, "portEdit")->setText(QStringLiteral("7o"));
        d.accept();
        QCOMPARE(s.prompts.last().text, QStringLiteral("Please enter an integer."));
        QVERIFY(s.openCalls.isEmpty());
    }
    // Typed with the keyboard and confirmed with a click on OK, as a user does.
    void typedThenOk_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");   // "-" leaves the field as it is
        QTest::addColumn<QByteArray>("opened");   // "" when nothing opens
        QTest::addColumn<QString>("prompt");       // "" when nothing is said
        QTest::addColumn<QString>("focused");      // the field made active, "" for none
        QTest::newRow("a URL in the title field is the URL")
            << "gopher://127.0.0.1:7070/0/readme" << "" << "-" << QByteArray("<URL=gopher://127.0.0.1:7070/0/readme>")
            << "" << "";
        QTest::newRow("a URL with blanks around it") << "  gopher://127.0.0.1/1/pub  " << "" << "-"
                                                     << QByteArray("<URL=gopher://127.0.0.1/1/pub>") << "" << "";
        QTest::newRow("a URL in the title with the port field emptied")
            << "gopher://127.0.0.1:7070/1/pub" << "" << "" << QByteArray("<URL=gopher://127.0.0.1:7070/1/pub>") << ""
            << "";
        QTest::newRow("a server name typed: the title is a title")
            << "gopher://other.example/" << "127.0.0.1" << "7071" << QByteArray("<URL=gopher://127.0.0.1:7071/>")
            << "" << "";
        QTest::newRow("an emptied port is no integer") << "Docs" << "127.0.0.1" << "" << QByteArray()
                                                       << "Please enter an integer." << "portEdit";
        QTest::newRow("blanks are no integer either") << "" << "127.0.0.1" << "   " << QByteArray()
                                                      << "Please enter an integer." << "portEdit";
        // No server listens on port 0: it used to leave the dialog open
        // without a word.
        QTest::newRow("port 0 is out of range") << "Docs" << "127.0.0.1" << "0" << QByteArray()
                                                << "Please enter an integer between 1 and 65535." << "portEdit";
        QTest::newRow("port 65536 is out of range") << "Docs" << "127.0.0.1" << "65536" << QByteArray()
                                                    << "Please enter an integer between 1 and 65535." << "portEdit";
        QTest::newRow("port 1 opens") << "Docs" << "127.0.0.1" << "1" << QByteArray("<URL=gopher://127.0.0.1:1/>")
                                      << "" << "";
        QTest::newRow("a gophers URL in the title field")
            << "gophers://127.0.0.1:7443/0/readme" << "" << "-"
            << QByteArray("<URL=gophers://127.0.0.1:7443/0/readme>") << "" << "";
        QTest::newRow("a plain title alone: nothing") << "Docs" << "" << "-" << QByteArray() << "" << "";
    }
    void typedThenOk()
    {
        QFETCH(QString, title);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QByteArray, opened);
        QFETCH(QString, prompt);
        QFETCH(QString, focused);
        TestServices s;
        CFetchItemDialog d(s, nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto type = [&](const char *name, const QString &text) {
            QLineEdit *edit = field(d, name);
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, text);
        };
        type("titleEdit", title);
        if (!host.isEmpty())
            type("hostEdit", host);
        if (port != QLatin1String("-"))
            type("portEdit", port);
        QTest::mouseClick(d.findChild<QPushButton *>("okButton"), Qt::LeftButton);

        QStringList prompts;
        for (const RecordedPrompt &p : s.prompts)
            prompts.append(p.text);
        QCOMPARE(prompts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
        if (opened.isEmpty()) {
            QVERIFY(s.openCalls.isEmpty());
            QVERIFY(d.isVisible());
            if (!focused.isEmpty())
                QCOMPARE(QApplication::focusWidget(), field(d, focused.toLatin1().constData()));
        } else {
            QCOMPARE(s.openCalls.size(), 1);
            QCOMPARE(s.openCalls.first().url, opened);
            QVERIFY(!d.isVisible());
        }
    }

    void tlsBoxClickedFetchesOverTls()
    {
        TestServices s;
        CFetchItemDialog d(s, nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(field(d, "hostEdit"), Qt::LeftButton);
        QTest::keyClicks(field(d, "hostEdit"), QStringLiteral("127.0.0.1"));
        auto *tls = d.findChild<QCheckBox *>("tlsCheck");
        QVERIFY(tls && !tls->isChecked());
        QTest::mouseClick(tls, Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>("okButton"), Qt::LeftButton);
        QCOMPARE(s.openCalls.size(), 1);
        // The default port stays 70 over TLS too.
        QCOMPARE(s.openCalls.first().url, QByteArray("<URL=gophers://127.0.0.1/>"));

        // Opened again from a TLS item, the box is ticked for it.
        CBookmark item('1', "Secure", "/", "127.0.0.1", 7443);
        item.setTls(true);
        CFetchItemDialog again(s, &item);
        QVERIFY(again.findChild<QCheckBox *>("tlsCheck")->isChecked());
    }

    void prefilledWithGopherPlusItem()
    {
        TestServices s;
        CBookmark item('0', "Readme", "/docs/readme\t+", "host.example", 7070);
        item.setGopherPlus(true);
        item.setAsk(true);
        CFetchItemDialog d(s, &item);
        QCOMPARE(field(d, "selectorEdit")->text(), QStringLiteral("/docs/readme"));
        QCOMPARE(field(d, "hostEdit")->text(), QStringLiteral("host.example"));
        QCOMPARE(field(d, "portEdit")->text(), QStringLiteral("7070"));
        QCOMPARE(field(d, "titleEdit")->text(), QStringLiteral("Readme"));
        QVERIFY(d.findChild<QCheckBox *>("gopherPlusCheck")->isChecked());
        QVERIFY(d.findChild<QCheckBox *>("askCheck")->isChecked());
        QCOMPARE(d.findChild<QComboBox *>("typeCombo")->currentText(), QStringLiteral("Text file"));
        QVERIFY(!d.findChild<QPushButton *>("pasteButton")->isEnabled());
    }
    void paste_data()
    {
        QTest::addColumn<QByteArray>("clipboard");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("url");
        CBookmark block('7', "Find it", "/search", "search.example", 7000);
        block.setGopherPlus(true);
        QTest::newRow("item text block") << itemTextBlock(block) << true << "Find it" << "search.example" << "7000"
                                         << "/search\r\n" << "Index search" << true << "";
        QTest::newRow("only a URL") << QByteArray("see <gopher://Host.Example:7070/0/a%20b> now") << true
                                    << "host.example:7070" << "host.example" << "7070" << "/a b" << "Text file"
                                    << false << "gopher://Host.Example:7070/0/a%20b";
        QTest::newRow("unrelated text: paste disabled") << QByteArray("hello") << false << "" << "" << "70" << ""
                                                        << "Directory" << false << "";
    }
    void paste()
    {
        QFETCH(QByteArray, clipboard);
        QFETCH(bool, enabled);
        QFETCH(QString, title);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, selector);
        QFETCH(QString, type);
        QFETCH(bool, plus);
        QFETCH(QString, url);
        TestServices s;
        s.memoryClipboard.open();
        s.memoryClipboard.setText(clipboard);
        s.memoryClipboard.close();
        CFetchItemDialog d(s, nullptr);
        QCOMPARE(d.findChild<QPushButton *>("pasteButton")->isEnabled(), enabled);
        d.paste();
        QCOMPARE(field(d, "titleEdit")->text(), title);
        QCOMPARE(field(d, "hostEdit")->text(), host);
        QCOMPARE(field(d, "portEdit")->text(), port);
        // The block's Path= of a search keeps its line end; the field shows it as typed.
        QCOMPARE(field(d, "selectorEdit")->text(), selector.remove(QStringLiteral("\r\n")));
        QCOMPARE(d.findChild<QComboBox *>("typeCombo")->currentText(), type);
        QCOMPARE(d.findChild<QCheckBox *>("gopherPlusCheck")->isChecked(), plus);
        QCOMPARE(field(d, "urlEdit")->text(), url);
    }
};

QTEST_MAIN(TestFetchDialog)
#include "tst_fetchdialog.moc"
