// The ask-form model without any window: which item each ask line makes
// and with what defaults, the value each item sends, the text and request
// of a submission, and where the layout puts the controls.
#include <QtTest>

#include "core/bookmark.h"
#include "gopherplus/model/askitems.h"
#include "gopherplus/model/asklayout.h"
#include "gopherplus/model/asktext.h"

namespace {
QString describe(const CAskItem &item)
{
    const QString prompt = QString::fromLatin1(item.prompt());
    switch (item.kind()) {
    case AskKind::Note:
        return QStringLiteral("note[%1]").arg(QString::fromLatin1(static_cast<const CAINote &>(item).lines().join('|')));
    case AskKind::Ask:
        return QStringLiteral("ask(%1)=%2").arg(prompt, QString::fromLatin1(item.GetValue()));
    case AskKind::AskF:
        return QStringLiteral("askf(%1)=%2").arg(prompt, QString::fromLatin1(item.GetValue()));
    case AskKind::AskP:
        return QStringLiteral("askp(%1)=%2").arg(prompt, QString::fromLatin1(item.GetValue()));
    case AskKind::AskL:
        return QStringLiteral("askl(%1)").arg(prompt);
    case AskKind::Select:
        return QStringLiteral("select(%1)=%2").arg(prompt, QString::fromLatin1(item.GetValue()));
    case AskKind::Choose: {
        const auto &choose = static_cast<const CAIChoose &>(item);
        if (choose.choices().isEmpty())
            return QStringLiteral("choose(%1) no choices").arg(prompt);
        return QStringLiteral("choose(%1)[%2]@%3")
            .arg(prompt, QString::fromLatin1(choose.choices().join('|')))
            .arg(choose.chosen());
    }
    case AskKind::ChooseF:
        return QStringLiteral("choosef(%1)=%2").arg(prompt, QString::fromLatin1(item.GetValue()));
    }
    return {};
}

QStringList describe(const AskForm &form)
{
    QStringList out;
    for (const auto &item : form.items)
        out.append(describe(*item));
    return out;
}

// Every character as wide as the average one, as a fixed-pitch font draws.
AskLayout layoutFor(const QList<QByteArray> &lines, int viewWidth, const AskFontMetrics &metrics)
{
    const AskForm form = buildAskForm(lines);
    return layoutAskForm(form, metrics, viewWidth,
                         [&metrics](const QString &text) { return int(text.size()) * metrics.averageWidth; });
}
}

class TestAskForm : public QObject {
    Q_OBJECT
private slots:
    void lineGrammar_data();
    void lineGrammar();
    void unknownLines_data();
    void unknownLines();
    void oversizedFormsAreBounded();
    void values_data();
    void values();
    void submissionRequest_data();
    void submissionRequest();
    void submissionText();
    void askRequest_data();
    void askRequest();
    void layoutOfEachKind();
    void choicesThatTakeMoreRowsStayInsideTheirBox();
    void narrowWindowGivesNoNegativeSizes();
};

void TestAskForm::lineGrammar_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QStringList>("items");
    using L = QList<QByteArray>;
    using S = QStringList;
    QTest::newRow("notes merged around an ask")
        << L{"Note: one", "Note: two", "Note:three", "Ask: Name?", "Note: four", "note: five"}
        << S{"note[one|two|three]", "ask(Name?)=", "note[four|five]"};
    QTest::newRow("note without colon is its own label") << L{"Note"} << S{"note[Note]"};
    QTest::newRow("ask without TAB: all prompt, no default") << L{"Ask: Your name?"} << S{"ask(Your name?)="};
    QTest::newRow("ask default keeps later TABs") << L{"Ask: Q\tdef\tmore"} << S{"ask(Q)=def\tmore"};
    QTest::newRow("keyword alone is also the prompt") << L{"Ask"} << S{"ask(Ask)="};
    QTest::newRow("keywords in any case") << L{"ASK: a", "aSkF: b\tc", "SELECT: d"}
                                          << S{"ask(a)=", "askf(b)=c", "select(d)=0"};
    QTest::newRow("askp and askl defaults dropped") << L{"AskP: Password\tsecret", "AskL: Story\tonce upon"}
                                                    << S{"askp(Password)=", "askl(Story)"};
    QTest::newRow("select defaults") << L{"Select: Yes?:1", "Select: No?:0", "Select: Word?:yes", "Select: Bare?:",
                                          "Select: None", "Select: Tab?\t1", "Select: One?:1 "}
                                     << S{"select(Yes?)=1", "select(No?)=0", "select(Word?)=0", "select(Bare?)=0",
                                          "select(None)=0", "select(Tab?)=1", "select(One?)=0"};
    QTest::newRow("select prompt cut at its own colon") << L{"Select: Time: now?:1"} << S{"select(Time)=0"};
    QTest::newRow("choose, first selected") << L{"Choose: Colour?\tred\tgreen\tblue"}
                                            << S{"choose(Colour?)[red|green|blue]@0"};
    QTest::newRow("choose with an empty middle choice") << L{"Choose: Q\tA\t\tB"} << S{"choose(Q)[A||B]@0"};
    QTest::newRow("choose: a trailing TAB adds no choice") << L{"Choose: Q\tA\tB\t", "Choose: R\t\t"}
                                                           << S{"choose(Q)[A|B]@0", "choose(R)[]@0"};
    QTest::newRow("choose without choices") << L{"Choose: Pick one", "Choose: Q\t"}
                                            << S{"choose(Pick one) no choices", "choose(Q) no choices"};
    QTest::newRow("choosef default dropped") << L{"ChooseF: Upload\t/etc/passwd"} << S{"choosef(Upload)=<none>"};
    QTest::newRow("leading spaces of the text go") << L{"Ask:    spaced\t  kept"} << S{"ask(spaced)=  kept"};
    QTest::newRow("empty list") << L{} << S{};
}

void TestAskForm::lineGrammar()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QStringList, items);
    const AskForm form = buildAskForm(lines);
    QCOMPARE(describe(form), items);
    QCOMPARE(form.unknownCount, 0);
}

void TestAskForm::unknownLines_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("items");
    using L = QList<QByteArray>;
    QTest::newRow("unknown keyword counted") << L{"Comment: hello", "Ask: Q"} << 1 << QByteArray("Comment: hello\r\n")
                                             << QStringList{"ask(Q)="};
    QTest::newRow("unknown line splits notes") << L{"Note: a", "Comment: x", "Note: b"} << 1
                                               << QByteArray("Comment: x\r\n") << QStringList{"note[a]", "note[b]"};
    QTest::newRow("space before the colon") << L{"Ask : Q"} << 1 << QByteArray("Ask : Q\r\n") << QStringList{};
    QTest::newRow("leading TAB, blank and empty lines ignored") << L{"\tAsk: Q", " Ask: R", ""} << 0 << QByteArray()
                                                                << QStringList{};
    QTest::newRow("only unknown lines") << L{"Foo", "Bar: baz"} << 2 << QByteArray("Foo\r\nBar: baz\r\n") << QStringList{};
}

void TestAskForm::unknownLines()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, count);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, items);
    const AskForm form = buildAskForm(lines);
    QCOMPARE(form.unknownCount, count);
    QCOMPARE(form.unknownText, text);
    QCOMPARE(describe(form), items);
}

void TestAskForm::oversizedFormsAreBounded()
{
    // A listing can carry any number of ask lines: the form stops growing,
    // the unknown list stops being listed, and the counts stay true.
    QList<QByteArray> lines;
    for (int i = 0; i < 5000; ++i)
        lines.append("Unknown: " + QByteArray(40, 'x'));
    lines.append("Choose: Many" + QByteArray(5000, '\t') + "last");
    for (int i = 0; i < 5000; ++i)
        lines.append("Ask: Q" + QByteArray::number(i));
    const AskForm form = buildAskForm(lines);
    QCOMPARE(form.unknownCount, 5000);
    QVERIFY(form.unknownText.size() <= AskForm::MaxUnknownText + 5);
    QVERIFY(form.unknownText.endsWith("...\r\n"));
    const auto &choose = static_cast<const CAIChoose &>(*form.items.front());
    QCOMPARE(choose.choices().size(), CAIChoose::MaxChoices);
    QVERIFY(form.items.size() < size_t(AskForm::MaxElements));
    QCOMPARE(int(form.items.size()) - 1 + form.linesLeftOut, 5000);
}

void TestAskForm::values_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QByteArray>("changed");
    QTest::newRow("ask") << QByteArray("Ask: Name\tNobody") << QByteArray("Nobody") << QByteArray("Alice");
    QTest::newRow("askf") << QByteArray("AskF: File\tf.txt") << QByteArray("f.txt") << QByteArray("Alice");
    QTest::newRow("askp") << QByteArray("AskP: Password\tsecret") << QByteArray() << QByteArray("Alice");
    QTest::newRow("askl: count, hard ends, wraps") << QByteArray("AskL: Story") << QByteArray("1\r\n")
                                                   << QByteArray("3\r\nfirst \r\r\nsecond\r\nthird");
    QTest::newRow("select") << QByteArray("Select: Agree?:1") << QByteArray("1") << QByteArray("0");
    QTest::newRow("choose") << QByteArray("Choose: Q\tA\t\tB") << QByteArray("A") << QByteArray("");
    QTest::newRow("choose without choices") << QByteArray("Choose: Q") << QByteArray("<none>") << QByteArray("<none>");
    QTest::newRow("choosef: rejected file is empty") << QByteArray("ChooseF: Upload") << QByteArray("<none>")
                                                     << QByteArray();
    QTest::newRow("note") << QByteArray("Note: hello") << QByteArray() << QByteArray();
}

void TestAskForm::values()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, initial);
    QFETCH(QByteArray, changed);
    const AskForm form = buildAskForm({line});
    QCOMPARE(form.items.size(), size_t(1));
    CAskItem *item = form.items.front().get();
    QCOMPARE(item->GetValue(), initial);
    // What the user does to each kind of control.
    switch (item->kind()) {
    case AskKind::Ask:
    case AskKind::AskF: static_cast<CAIAsk *>(item)->setText("Alice"); break;
    case AskKind::AskP: static_cast<CAIAskP *>(item)->setText("Alice"); break;
    case AskKind::AskL:
        static_cast<CAIAskL *>(item)->setLines({{"first ", true}, {"second", false}, {"third", false}});
        break;
    case AskKind::Select: static_cast<CAISelect *>(item)->setChecked(false); break;
    case AskKind::Choose: static_cast<CAIChoose *>(item)->setChosen(1); break;
    case AskKind::ChooseF: static_cast<CAIChooseF *>(item)->setFileName(QString()); break;
    case AskKind::Note: break;
    }
    QCOMPARE(item->GetValue(), changed);
}

void TestAskForm::submissionRequest_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("document") << '0' << QByteArray("/form\r\n") << QByteArray("/form\t+\t1\r\n");
    QTest::newRow("directory") << '1' << QByteArray("/form\r\n") << QByteArray("/form\t$\t1\r\n");
    QTest::newRow("Gopher+ suffix already there") << '0' << QByteArray("/form\t+\r\n") << QByteArray("/form\t+\t1\r\n");
    QTest::newRow("a chosen view") << '0' << QByteArray("/form\t+text/plain\r\n")
                                   << QByteArray("/form\t+text/plain\t1\r\n");
    QTest::newRow("cut at a lone LF") << '0' << QByteArray("/form\nrest\r\n") << QByteArray("/form\t+\t1\r\n");
}

void TestAskForm::submissionRequest()
{
    QFETCH(char, type);
    QFETCH(QByteArray, selector);
    QFETCH(QByteArray, request);
    CBookmark item(type, "Form", selector, "127.0.0.1", 70);
    QCOMPARE(CAskText::submission(item, "+-1\r\n.\r\n").request(), request + "+-1\r\n.\r\n");
}

void TestAskForm::submissionText()
{
    // Notes and the file send nothing; the empty answer still has its line.
    const AskForm form = buildAskForm({"Note: Please answer", "Ask: Name", "ChooseF: Upload", "Select: Agree?"});
    const QByteArray text = CAskText::formText(form);
    QCOMPARE(text, QByteArray("\r\n0\r\n"));
    QCOMPARE(CAskText::uploadItem(form), form.firstFileItem());
    QCOMPARE(CAskText::dataBlock(text, false, false, 0), QByteArray("+-1\r\n\r\n0\r\n.\r\n"));
    QCOMPARE(CAskText::dataBlock(text, true, true, 500), QByteArray("+-1\r\n\r\n0\r\n"));
    QCOMPARE(CAskText::dataBlock(QByteArray(12, 'x'), true, false, 1000), "+1012\r\n" + QByteArray(12, 'x'));

    // The last file item is the one that is sent.
    const AskForm two = buildAskForm({"ChooseF: First", "ChooseF: Second"});
    QCOMPARE(CAskText::uploadItem(two)->prompt(), QByteArray("Second"));
    QCOMPARE(two.firstFileItem()->prompt(), QByteArray("First"));
    QCOMPARE(CAskText::formText(two), QByteArray());
}

void TestAskForm::askRequest_data()
{
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<bool>("views");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("no views") << QByteArray("/form\r\n") << false << QByteArray("/form\t!\r\n");
    QTest::newRow("views known") << QByteArray("/form\r\n") << true << QByteArray("/form\t!+ASK\r\n");
    QTest::newRow("suffix cut") << QByteArray("/form\t+\r\n") << false << QByteArray("/form\t!\r\n");
    QTest::newRow("CR before TAB") << QByteArray("/form\r\t+\r\n") << true << QByteArray("/form\t!+ASK\r\n");
}

void TestAskForm::askRequest()
{
    QFETCH(QByteArray, selector);
    QFETCH(bool, views);
    QFETCH(QByteArray, request);
    CBookmark item('0', "Form", selector, "127.0.0.1", 70);
    if (views)
        item.appendViewLine("text/plain: <1k>");
    QCOMPARE(CAskText::askRequest(item), request);
}

void TestAskForm::layoutOfEachKind()
{
    // h 10, leading 2, 6 across on average, 8 at most: L = 12, G = 6,
    // left = 8, first top = 10, right edge R = 400 - 16 = 384.
    const AskFontMetrics metrics{10, 2, 6, 8};
    const AskLayout layout = layoutFor({"Note: ab", "Note: cde", "Ask: Name", "AskL: Story", "Select: Yes?",
                                        "Choose: Q\tA\tBB", "Choose: None", "ChooseF: File"},
                                       400, metrics);
    struct Expect {
        AskControl::Type type;
        QRect rect;
        int parent;
        int id;
    };
    const int Q = 2 + 6 + 10;
    const QList<Expect> expected{
        {AskControl::Label, QRect(8, 10, 12, 12), -1, -1},            // note lines, L apart
        {AskControl::Label, QRect(8, 22, 18, 12), -1, -1},
        {AskControl::Label, QRect(8, 52, 24, 12), -1, -1},            // ask: top = 10 + 3L + G
        {AskControl::LineEdit, QRect(8, 70, 376, 18), -1, 102},
        {AskControl::Label, QRect(8, 94, 30, 12), -1, -1},            // askl: three field heights
        {AskControl::MultiLineEdit, QRect(8, 112, 376, 54), -1, 103},
        {AskControl::CheckBox, QRect(8, 172, 32 + 24, 12), -1, 104},  // 4m + caption
        {AskControl::GroupBox, QRect(8, 190, 376, Q + 18), -1, 105},  // one row of two
        {AskControl::RadioButton, QRect(6, 14, 32 + 6, Q), 7, 106},
        {AskControl::RadioButton, QRect(6 + 40 + 12, 14, 32 + 12, Q), 7, 107},
        {AskControl::GroupBox, QRect(8, 232, 376, 18 + Q), -1, 108},
        {AskControl::Label, QRect(6, 14, 384 - 12 - 8 - 6, Q), 10, -1},
        {AskControl::Label, QRect(8, 274, 24, 12), -1, -1},           // the file item
        {AskControl::BrowseButton, QRect(8, 292, 30, 18), -1, 101},
        {AskControl::FileLabel, QRect(8 + 30 + 6, 292, 384 - 44, 12), -1, -1},
        {AskControl::GroupBox, QRect(8, 316, 6 + 78 + 68, 30), -1, 109},
        {AskControl::RadioButton, QRect(6, 12, 32 + 24, 10), 15, 110},
        {AskControl::RadioButton, QRect(6 + 56 + 16, 12, 32 + 36, 10), 15, 111},
        {AskControl::SendButton, QRect(8, 352, 48, 16), -1, 100},
    };
    QCOMPARE(layout.controls.size(), size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const AskControl &c = layout.controls[size_t(i)];
        QVERIFY2(c.type == expected[i].type, qPrintable(QString::number(i)));
        QCOMPARE(c.rect, expected[i].rect);
        QCOMPARE(c.parent, expected[i].parent);
        QCOMPARE(c.id, expected[i].id);
    }
    QCOMPARE(layout.controls[8].choice, 0);
    QCOMPARE(layout.controls[17].choice, 1);
    QCOMPARE(layout.controls[11].text, QStringLiteral("<No useful choices provided>"));
    QCOMPARE(layout.total, QSize(8 + 48, 352 + 16 + 10));
    QCOMPARE(layout.lineStep, 5 + 2 + 10);
}

void TestAskForm::choicesThatTakeMoreRowsStayInsideTheirBox()
{
    // A fixed-pitch font (widest = average) and a box exactly five columns
    // wide: the columns promise five a row, the buttons wrap after four.
    const AskFontMetrics metrics{10, 2, 8, 8};
    const int column = 5 * 8 + 16;
    const AskLayout layout = layoutFor({"Choose: Q\taa\tbb\tcc\tdd\tee"}, 8 + 5 * column + 16, metrics);
    const QRect box = layout.controls[0].rect;
    QCOMPARE(layout.controls.size(), size_t(7));
    for (int i = 1; i <= 5; ++i) {
        const QRect radio = layout.controls[size_t(i)].rect;
        QVERIFY2(radio.x() + radio.width() <= box.width() && radio.y() + radio.height() <= box.height(),
                 qPrintable(QStringLiteral("choice %1 outside its box").arg(i)));
    }
    QCOMPARE(layout.controls[5].rect.topLeft(), QPoint(8, 14 + 18));
}

void TestAskForm::narrowWindowGivesNoNegativeSizes()
{
    const AskLayout layout = layoutFor({"Ask: Q", "Choose: Q\ta\tb", "Choose: none", "ChooseF: F"}, 10, {10, 2, 6, 8});
    for (const AskControl &c : layout.controls)
        QVERIFY(c.rect.width() >= 0 && c.rect.height() >= 0);
    QCOMPARE(layout.controls.back().type, AskControl::SendButton);
}

QTEST_APPLESS_MAIN(TestAskForm)
#include "tst_askform.moc"
