// The phone-book window as a user works it, against the fixture's ph
// server: the field list in the drop-down, a query built by choosing a
// field and typing, the entries with their separators, selecting with the
// mouse, Copy, a double click for a whole entry, Find, printing, the
// layout and the phone font.
#include <QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>

#include "core/commandids.h"
#include "services/model/phonetext.h"
#include "services/view/phoneview.h"
#include "settings/view/fontslots.h"
#include "tests/support/pdfcheck.h"
#include "tests/support/testservices.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::PhoneBook;
using fixture::Script;

namespace {

// Lines of the sample book's reply to "dept=physics": the count line, then
// per entry a separator and alias, name, email and phone.
constexpr int kPhysicsLines = 11;

struct Window {
    FixtureServer server;
    TestServices services;
    FontSlots fonts{services};
    CPhoneText doc{services};
    CPhoneView view{&doc, PhoneViewContext{&services, &fonts, nullptr}};

    explicit Window(const Script &script = Script().playPhoneBook(PhoneBook::sample()))
    {
        server.setDefaultScript(script);
        server.start();
        doc.OpenItem(CBookmark('2', "Campus phones", "", "127.0.0.1", server.port()));
        view.documentChanged(&doc, EverythingChanged{});   // the window's first update
        view.resize(640, 420);
        view.show();
    }
    QListView *list() const { return view.list(); }
    QPoint rowCentre(int row) const { return list()->visualRect(list()->model()->index(row, 0)).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rowCentre(row), 300);
    }
    void doubleClick(int row)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(row), 1000);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }
    // Types a query into the edit and presses Search.
    void query(const QString &text)
    {
        view.queryEdit()->clear();
        QTest::keyClicks(view.queryEdit(), text);
        QTest::mouseClick(view.searchButton(), Qt::LeftButton);
    }
    // Opens the drop-down with the mouse and clicks the field's row.
    bool pickField(const QString &name)
    {
        QComboBox *fields = view.fieldList();
        QTest::mouseClick(fields, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return fields->view()->isVisible(); }))
            return false;
        const int row = fields->findText(name);
        const QRect rect = fields->view()->visualRect(fields->model()->index(row, 0));
        // The drop-down takes no release as a pick within a double-click
        // time of opening, so the click comes as a user's would, later.
        QTest::mouseMove(fields->view()->viewport(), rect.center());
        QTest::mouseClick(fields->view()->viewport(), Qt::LeftButton, {}, rect.center(),
                          QApplication::doubleClickInterval() + 100);
        return QTest::qWaitFor([&] { return !fields->view()->isVisible(); }) && fields->currentText() == name;
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < list()->model()->rowCount(); ++i)
            out.append(list()->model()->index(i, 0).data().toString());
        return out;
    }
};

} // namespace

class TestPhoneView : public QObject {
    Q_OBJECT
private slots:
    void fieldsFillTheDropDownAndAQueryTheList();
    void aBareQuerySearchesThePickedField();
    void pastedLineEndsStayInsideTheQuery_data();
    void pastedLineEndsStayInsideTheQuery();
    void failedQueryLeavesSearchDisabledButEnterStillSearches();
    void copyTakesTheSelectedLinesOrAll();
    void doubleClickSelectsTheWholeEntry();
    void findAddsTheMatchToTheSelection();
    void printsTheSelectedLinesOrAll();
    void layoutArithmetic();
    void layoutFollowsTheSizeAndThePhoneFont();
    void wideLineWidensTheList();
    void fullListSaysSo();
};

void TestPhoneView::fieldsFillTheDropDownAndAQueryTheList()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    QVERIFY(!w.view.searchButton()->isEnabled());
    QTRY_COMPARE(w.view.fieldList()->count(), 5);
    QTRY_VERIFY(!w.doc.isBusy());
    QCOMPARE(w.view.fieldList()->itemText(4), QStringLiteral("dept"));
    QVERIFY(w.view.searchButton()->isEnabled());
    QCOMPARE(w.list()->model()->rowCount(), 0);

    // Choosing a field starts the query; the user types the value after it.
    // Moving in the open list chooses nothing; Enter chooses.
    w.view.fieldList()->setFocus();
    QTest::keyClick(w.view.fieldList(), Qt::Key_F4);
    QTRY_VERIFY(w.view.fieldList()->view()->isVisible());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w.view.fieldList()->view(), Qt::Key_Down);
    QCOMPARE(w.view.queryEdit()->text(), QString());
    QTest::keyClick(w.view.fieldList()->view(), Qt::Key_Return);
    QCOMPARE(w.view.queryEdit()->text(), QStringLiteral("dept="));
    w.view.queryEdit()->setFocus();
    w.view.queryEdit()->end(false);
    QTest::keyClicks(w.view.queryEdit(), QStringLiteral("physics"));
    QCOMPARE(w.view.queryEdit()->text(), QStringLiteral("dept=physics"));
    QTest::mouseClick(w.view.searchButton(), Qt::LeftButton);
    QVERIFY(!w.view.searchButton()->isEnabled());

    QTRY_VERIFY(!w.doc.isBusy());
    QTRY_COMPARE(w.server.received(1), QByteArray("query dept=physics\r\nquit\r\nbye\r\nexit\r\n"));
    QCOMPARE(w.rows().size(), kPhysicsLines);
    QCOMPARE(w.rows().mid(0, 3), (QStringList{"There were 2 matches to your request.", " ", "alias: jdoe"}));
    QCOMPARE(w.rows().at(6), QStringLiteral(" "));
    QCOMPARE(w.rows().at(8), QStringLiteral(" name: Smith Alice"));
    QVERIFY(w.view.searchButton()->isEnabled());
    QCOMPARE(w.services.statusFor(&w.doc).last(), QStringLiteral("Received 2 responses ... done"));
    // The drop-down keeps the fields for the next query.
    QCOMPARE(w.view.fieldList()->count(), 5);
    w.view.fieldList()->setFocus();
    QTest::keyClick(w.view.fieldList(), Qt::Key_F4);
    QTRY_VERIFY(w.view.fieldList()->view()->isVisible());
    QTest::keyClick(w.view.fieldList()->view(), Qt::Key_Up);
    QTest::keyClick(w.view.fieldList()->view(), Qt::Key_Return);
    QCOMPARE(w.view.queryEdit()->text(), QStringLiteral("dept=physics phone="));
}

void TestPhoneView::aBareQuerySearchesThePickedField()
{
    Window w;
    QTRY_COMPARE(w.view.fieldList()->count(), 5);
    QTRY_VERIFY(!w.doc.isBusy());
    // Nothing picked yet: the box shows no field and the query goes as typed.
    QCOMPARE(w.view.fieldList()->currentIndex(), -1);
    w.query(QStringLiteral("doe"));
    QTRY_COMPARE(w.server.received(1), QByteArray("query doe\r\nquit\r\nbye\r\nexit\r\n"));
    QTRY_VERIFY(!w.doc.isBusy());

    QVERIFY(w.pickField(QStringLiteral("dept")));
    QCOMPARE(w.view.queryEdit()->text(), QStringLiteral("doe dept="));
    // A bare value searches the picked field; a query with its own '=' is
    // left alone.
    w.query(QStringLiteral("physics"));
    QTRY_COMPARE(w.server.received(2), QByteArray("query dept=physics\r\nquit\r\nbye\r\nexit\r\n"));
    QTRY_COMPARE(w.rows().size(), kPhysicsLines);
    w.query(QStringLiteral("name=jones"));
    QTRY_COMPARE(w.server.received(3), QByteArray("query name=jones\r\nquit\r\nbye\r\nexit\r\n"));
    QTRY_VERIFY(!w.doc.isBusy());

    // Reload fetches the fields again and forgets the pick.
    QVERIFY(w.doc.onCommand(Cmd::Reload));
    QTRY_COMPARE(w.view.fieldList()->count(), 5);
    QTRY_VERIFY(!w.doc.isBusy());
    QCOMPARE(w.view.fieldList()->currentIndex(), -1);
    w.query(QStringLiteral("smith"));
    QTRY_COMPARE(w.server.received(5), QByteArray("query smith\r\nquit\r\nbye\r\nexit\r\n"));
}

void TestPhoneView::pastedLineEndsStayInsideTheQuery_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("CR LF") << QStringLiteral("doe\r\nsiteinfo") << QByteArray("query doe  siteinfo\r\n");
    QTest::newRow("bare LF") << QStringLiteral("doe\nsiteinfo") << QByteArray("query doe siteinfo\r\n");
    QTest::newRow("bare CR") << QStringLiteral("doe\rsiteinfo") << QByteArray("query doe siteinfo\r\n");
}

void TestPhoneView::pastedLineEndsStayInsideTheQuery()
{
    // A line end in the query would end it early and hand the rest to the
    // server as commands of their own.
    QFETCH(QString, pasted);
    QFETCH(QByteArray, sent);
    Window w;
    QTRY_COMPARE(w.view.fieldList()->count(), 5);
    QTRY_VERIFY(!w.doc.isBusy());
    QApplication::clipboard()->setText(pasted);
    QTest::mouseClick(w.view.queryEdit(), Qt::LeftButton);
    QTest::keyClick(w.view.queryEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.view.queryEdit()->text(), pasted);
    QTest::mouseClick(w.view.searchButton(), Qt::LeftButton);
    QTRY_VERIFY(!w.doc.isBusy());
    QCOMPARE(w.server.received(1), sent + "quit\r\nbye\r\nexit\r\n");
    // One query, one answer: the server ran no second command.
    QCOMPARE(w.rows(), (QStringList{"No matches to your query.", "Bye!"}));
}

void TestPhoneView::failedQueryLeavesSearchDisabledButEnterStillSearches()
{
    Window w;
    QTRY_COMPARE(w.view.fieldList()->count(), 5);
    QTRY_VERIFY(!w.doc.isBusy());
    w.server.setDefaultScript(Script().expectLine().close());
    w.query(QStringLiteral("doe"));
    QTRY_VERIFY(!w.doc.isBusy());
    QCOMPARE(w.doc.responseCount(), 0);
    QCOMPARE(w.list()->model()->rowCount(), 0);
    QVERIFY(!w.view.searchButton()->isEnabled());

    w.server.setDefaultScript(Script().playPhoneBook(PhoneBook::sample()));
    QTest::keyClick(w.view.queryEdit(), Qt::Key_Return);
    QTRY_COMPARE(w.server.connectionCount(), 3);
    QTRY_VERIFY(!w.doc.isBusy());
    QCOMPARE(w.doc.highestEntry(), 2);   // John and Carol Doe
    QVERIFY(w.view.onCommand(Cmd::FetchItem));
    QTRY_COMPARE(w.server.connectionCount(), 4);

    // Without a query nothing is sent.
    QTRY_VERIFY(!w.doc.isBusy());
    w.view.queryEdit()->clear();
    QTest::keyClick(w.view.queryEdit(), Qt::Key_Return);
    w.view.onCommand(Cmd::FetchItem);
    QTest::qWait(50);
    QCOMPARE(w.server.connectionCount(), 4);
}

void TestPhoneView::copyTakesTheSelectedLinesOrAll()
{
    Window w;
    QTRY_VERIFY(!w.doc.isBusy());
    w.query(QStringLiteral("dept=physics"));
    QTRY_COMPARE(w.rows().size(), kPhysicsLines);
    QTRY_VERIFY(w.doc.isComplete());

    w.click(3);
    w.click(9, Qt::ControlModifier);
    QCOMPARE(w.view.selectedLines(), (QList<int>{3, 9}));
    QCOMPARE(w.doc.findPosition(), 3);
    CommandState state;
    QVERIFY(w.doc.onUpdateCommand(Cmd::EditCopy, state) && state.enabled);
    QVERIFY(w.doc.onCommand(Cmd::EditCopy));
    QCOMPARE(w.services.memoryClipboard.text(), QByteArray(" name: Doe John\r\nemail: asmith@phones.example\r\n"));

    // With nothing selected every line goes.
    w.click(3, Qt::ControlModifier);
    w.click(9, Qt::ControlModifier);
    QCOMPARE(w.view.selectedLines(), QList<int>());
    QCOMPARE(w.services.statusFor(&w.doc).last(), QStringLiteral("Phone list has invalid selection"));
    w.doc.onCommand(Cmd::EditCopy);
    const QByteArray all = w.services.memoryClipboard.text();
    QCOMPARE(all.count("\r\n"), kPhysicsLines);
    QVERIFY(all.startsWith("There were 2 matches to your request.\r\n \r\nalias: jdoe\r\n"));
}

void TestPhoneView::doubleClickSelectsTheWholeEntry()
{
    Window w;
    QTRY_VERIFY(!w.doc.isBusy());
    w.query(QStringLiteral("dept=physics"));
    QTRY_COMPARE(w.rows().size(), kPhysicsLines);

    // The entry's separator, its lines and the next separator.
    w.doubleClick(3);
    QCOMPARE(w.view.selectedLines(), (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(w.doc.findPosition(), 3);
    // The last entry runs to the end of the list.
    w.doubleClick(8);
    QCOMPARE(w.view.selectedLines(), (QList<int>{6, 7, 8, 9, 10}));
}

void TestPhoneView::findAddsTheMatchToTheSelection()
{
    Window w;
    QTRY_VERIFY(!w.doc.isBusy());
    w.query(QStringLiteral("dept=physics"));
    QTRY_COMPARE(w.rows().size(), kPhysicsLines);
    w.click(2);
    w.doc.FindText(QStringLiteral("Smith"), true, false, false);
    QCOMPARE(w.view.selectedLines(), (QList<int>{2, 7}));
    w.doc.FindText(QStringLiteral("Smith"), true, false, false);
    QCOMPARE(w.view.selectedLines(), (QList<int>{2, 7, 8}));
    w.doc.FindText(QStringLiteral("Smith"), true, false, false);
    QCOMPARE(w.view.selectedLines(), (QList<int>{2, 7, 8, 9}));
    QCOMPARE(w.doc.findPosition(), 9);
    QVERIFY(w.services.prompts.isEmpty());
    w.doc.FindText(QStringLiteral("Smith"), true, false, false);
    QCOMPARE(w.services.prompts.size(), 1);
    QCOMPARE(w.services.prompts[0].text, QStringLiteral("Text not found"));
}

void TestPhoneView::printsTheSelectedLinesOrAll()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    Window w;
    QTRY_VERIFY(!w.doc.isBusy());
    w.query(QStringLiteral("dept=physics"));
    QTRY_COMPARE(w.rows().size(), kPhysicsLines);
    QTRY_VERIFY(w.doc.isComplete());
    CommandState state;
    QVERIFY(w.view.onUpdateCommand(Cmd::FilePrint, state) && state.enabled);

    const auto printed = [&](const QString &name) {
        const QString file = w.services.tempDir() + u'/' + name;
        QPrinter printer(QPrinter::HighResolution);
        setUpLetterPdf(printer, file);
        if (!w.view.print(printer))
            return QList<QStringList>();
        return pdfText(file);
    };
    const QList<QStringList> all = printed(QStringLiteral("all.pdf"));
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].first(), QStringLiteral("Campus phones"));
    QVERIFY(all[0].contains(QStringLiteral("name: Doe John")));
    QVERIFY(all[0].contains(QStringLiteral("email: asmith@phones.example")));

    w.click(4);
    w.click(10, Qt::ControlModifier);
    const QList<QStringList> selected = printed(QStringLiteral("selected.pdf"));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0], (QStringList{"Campus phones", "email: jdoe@phones.example", "phone: 555 0102", "Page 1"}));
    QCOMPARE(w.view.GetPrintFont(), w.fonts.font(FontKind::Phone));
    QVERIFY(w.services.prompts.isEmpty());
}

void TestPhoneView::layoutArithmetic()
{
    PhoneMetrics m;
    m.maxCharWidth = 10;
    m.averageCharWidth = 7;
    m.height = 15;
    m.labelHeight = 13;
    m.searchForWidth = 60;
    m.fieldsWidth = 35;
    m.buttonTextWidth = 55;
    const PhoneLayout l = PhoneLayout::compute(m, QSize(800, 500));
    QCOMPARE(l.searchLabel, QRect(10, 15, 60, 16));
    QCOMPARE(l.edit, QRect(77, 15, 800 - 10 - 77, 19));
    QCOMPARE(l.fieldsLabel, QRect(35, 41, 35, 13));
    QCOMPARE(l.fields, QRect(77, 41, 224, 19));
    QCOMPARE(l.droppedHeight, 160);
    QCOMPARE(l.button, QRect(800 - 10 - 55, 41, 55, 20));
    QCOMPARE(l.list, QRect(10, 68, 780, 500 - 7 - 68));
    QCOMPARE(l.minimum, QSize(35 + 55 + 238 + 20 + 3, 61 + 15 + 32));
    // Smaller than the minimum: laid out at the minimum.
    const PhoneLayout small = PhoneLayout::compute(m, QSize(100, 50));
    QCOMPARE(small.button.right() + 1, l.minimum.width() - 10);
    QCOMPARE(small.list.bottom() + 1, l.minimum.height() - 7);
}

void TestPhoneView::layoutFollowsTheSizeAndThePhoneFont()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    const PhoneMetrics before = w.view.metrics();
    QCOMPARE(w.view.list()->geometry(), w.view.layoutRects().list);
    QCOMPARE(w.view.searchButton()->geometry().right() + 1, 640 - before.maxCharWidth);
    w.view.resize(700, 500);
    QCOMPARE(w.view.searchButton()->geometry().right() + 1, 700 - before.maxCharWidth);
    QCOMPARE(w.view.list()->geometry().bottom() + 1, 500 - before.height / 2);
    QCOMPARE(w.view.minimumSize(), w.view.layoutRects().minimum);

    FontDescription big = FontSlots::defaults(FontKind::Phone);
    big.height = -30;
    w.fonts.setFont(FontKind::Phone, big);
    QCoreApplication::sendPostedEvents(&w.view, FontChanged::EventType);
    const QFont font = w.fonts.font(FontKind::Phone);
    QCOMPARE(w.view.queryEdit()->font(), font);
    QCOMPARE(w.view.list()->font(), font);
    QCOMPARE(w.view.searchLabel()->font(), font);
    QVERIFY(w.view.metrics().height > before.height);
    QCOMPARE(w.view.layoutRects().searchLabel.top(), w.view.metrics().height);
    QCOMPARE(w.view.searchLabel()->geometry(), w.view.layoutRects().searchLabel);
}

void TestPhoneView::wideLineWidensTheList()
{
    Window w(Script().expectLine().readAll());
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    w.doc.receive("-200:1:name:max 64 Lookup\r\n200:Ok.\r\n");
    w.query(QStringLiteral("x"));
    w.doc.receive("-200:1:name: short\r\n");
    QTest::qWait(20);
    QCOMPARE(w.list()->horizontalScrollBar()->maximum(), 0);
    const QString wide = QStringLiteral("note: ") + QString(150, u'W');
    w.doc.receive("-200:1:" + wide.toLatin1() + "\r\n");
    QTRY_VERIFY(w.list()->horizontalScrollBar()->maximum() > 0);
    const int needed = QFontMetrics(w.fonts.font(FontKind::Phone)).horizontalAdvance(wide);
    QCOMPARE(w.list()->horizontalScrollBar()->maximum() + w.list()->viewport()->width(), needed);
}

void TestPhoneView::fullListSaysSo()
{
    Window w(Script().expectLine().readAll());
    w.doc.receive("-200:1:name:max 64 Lookup\r\n200:Ok.\r\n");
    w.query(QStringLiteral("x"));
    QByteArray many;
    for (int i = 0; i < CPhoneText::MaxLines + 1; ++i)
        many += "-200:1:l: " + QByteArray::number(i) + "\r\n";
    w.doc.receive(many);
    QCOMPARE(w.list()->model()->rowCount(), CPhoneText::MaxLines);
    QCOMPARE(w.services.prompts.size(), 1);
    QCOMPARE(w.services.prompts[0].text, QStringLiteral("The CSO responses list is out of space"));
    QCOMPARE(w.services.prompts[0].icon, MsgIcon::None);
}

QTEST_MAIN(TestPhoneView)
#include "tst_phoneview.moc"
