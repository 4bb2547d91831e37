// The find pattern: how a pattern splits into terms and operator, what each
// operator matches and which region of the line it reports.
#include <QtTest>

#include "services/model/boolsearch.h"
#include "tests/support/testservices.h"

class TestBoolSearch : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void badPatternsTellTheUser_data();
    void badPatternsTellTheUser();
    void match_data();
    void match();
    void reparseForgetsTheLastMatch();
};

void TestBoolSearch::parse_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");

    QTest::newRow("single term kept as typed, blanks included")
        << "  Cat  " << true << 0 << "  Cat  " << "";
    QTest::newRow("single term lower-cased") << "CaT" << false << 0 << "cat" << "";
    QTest::newRow("AND") << "cat AND dog" << false << 1 << "cat" << "dog";
    QTest::newRow("OR") << "cat OR dog" << false << 2 << "cat" << "dog";
    QTest::newRow("NOT") << "cat NOT dog" << false << 3 << "cat" << "dog";
    QTest::newRow("ADJ") << "cat ADJ dog" << false << 4 << "cat" << "dog";
    QTest::newRow("blanks and tabs around the terms trimmed")
        << "cat \t AND \t dog " << false << 1 << "cat" << "dog ";
    QTest::newRow("AND wins over an earlier OR") << "a OR b AND c" << false << 1 << "a or b" << "c";
    QTest::newRow("only one operator: the rest is literal")
        << "a AND b OR c" << true << 1 << "a" << "b OR c";
    QTest::newRow("operator word at index 0 is no operator") << " AND x" << true << 0 << " AND x" << "";
    QTest::newRow("a later occurrence does not count when the first is at 0")
        << " AND x AND y" << true << 0 << " AND x AND y" << "";
    QTest::newRow("lower-case operator words are text") << "cat and dog" << true << 0 << "cat and dog" << "";
    QTest::newRow("operator needs its blanks") << "catANDdog" << true << 0 << "catANDdog" << "";
    QTest::newRow("case kept when sensitive") << "Cat OR Dog" << true << 2 << "Cat" << "Dog";
}

void TestBoolSearch::parse()
{
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(int, op);
    QFETCH(QString, left);
    QFETCH(QString, right);
    TestServices s;
    CBoolSearch search(s);
    search.setCaseSensitive(caseSensitive);
    QVERIFY(search.Parse(pattern));
    QCOMPARE(search.op(), op);
    QCOMPARE(search.leftTerm(), left);
    QCOMPARE(search.rightTerm(), right);
    QVERIFY(s.prompts.isEmpty());
}

void TestBoolSearch::badPatternsTellTheUser_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("message");
    const QString missing = "You used one of the search operators\nAND, OR, NOT or ADJ.  Each of these requires two\n"
                            "arguments, for example:\nUniversity AND Quenby";
    QTest::newRow("empty") << "" << "Please enter a search pattern";
    QTest::newRow("nothing after the operator") << "cat AND " << missing;
    QTest::newRow("only blanks after the operator") << "cat OR \t  " << missing;
    QTest::newRow("only blanks before the operator") << " \t NOT dog" << missing;
}

void TestBoolSearch::badPatternsTellTheUser()
{
    QFETCH(QString, pattern);
    QFETCH(QString, message);
    TestServices s;
    CBoolSearch search(s);
    QVERIFY(!search.Parse(pattern));
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text, message);
    QCOMPARE(s.prompts.first().icon, MsgIcon::None);
    QCOMPARE(s.prompts.first().buttons, MsgButtons::Ok);
}

void TestBoolSearch::match_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("start");   // -1: no match
    QTest::addColumn<int>("end");

    QTest::newRow("term") << "dog" << false << "hot dog" << 4 << 7;
    QTest::newRow("term absent") << "cat" << false << "hot dog" << -1 << -1;
    QTest::newRow("insensitive: Cat in CATALOG") << "Cat" << false << "CATALOG" << 0 << 3;
    QTest::newRow("sensitive: Cat not in CATALOG") << "Cat" << true << "CATALOG" << -1 << -1;
    QTest::newRow("AND, right term first") << "cat AND dog" << false << "the dog and the cat" << 4 << 19;
    QTest::newRow("AND, left term first") << "cat AND dog" << false << "cat meets dog" << 0 << 13;
    QTest::newRow("AND, one missing") << "cat AND dog" << false << "cat only" << -1 << -1;
    QTest::newRow("OR, right only") << "cat OR dog" << false << "hot dog" << 4 << 7;
    QTest::newRow("OR, left only") << "cat OR dog" << false << "a cat" << 2 << 5;
    QTest::newRow("OR, both: spans them") << "cat OR dog" << false << "dog, cat" << 0 << 8;
    QTest::newRow("OR, neither") << "cat OR dog" << false << "bird" << -1 << -1;
    QTest::newRow("NOT, both present") << "cat NOT dog" << false << "cat and dog" << -1 << -1;
    QTest::newRow("NOT, left alone") << "cat NOT dog" << false << "cat" << 0 << 3;
    QTest::newRow("ADJ, touching") << "x ADJ y" << false << "xy" << 0 << 2;
    QTest::newRow("ADJ, gap over half the line") << "x ADJ y" << false << "x.........y" << -1 << -1;
    QTest::newRow("ADJ, gap exactly half the line") << "x ADJ y" << false << "x....y....." << 0 << 6;
    QTest::newRow("ADJ, right term first") << "y ADJ x" << false << "xy" << 0 << 2;
    QTest::newRow("literal rest after the one operator") << "a AND b OR c" << false << "b OR c then a" << 0 << 13;
    QTest::newRow("single term with its blanks") << " AND x" << false << "this AND x" << 4 << 10;
    QTest::newRow("non-ASCII letters fold too") << "ÄPFEL" << false << "grüne äpfel" << 6 << 11;
}

void TestBoolSearch::match()
{
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, line);
    QFETCH(int, start);
    QFETCH(int, end);
    TestServices s;
    CBoolSearch search(s);
    search.setCaseSensitive(caseSensitive);
    QVERIFY(search.Parse(pattern));
    QCOMPARE(search.Match(line), start >= 0);
    QCOMPARE(search.matchStart(), qsizetype(start));
    QCOMPARE(search.matchEnd(), qsizetype(end));
}

void TestBoolSearch::reparseForgetsTheLastMatch()
{
    TestServices s;
    CBoolSearch search(s);
    QCOMPARE(search.matchStart(), qsizetype(-1));
    QVERIFY(search.Parse("dog AND cat"));
    QVERIFY(search.Match("dog cat"));
    QVERIFY(search.Parse("dog"));
    QCOMPARE(search.op(), int(CBoolSearch::None));
    QCOMPARE(search.matchStart(), qsizetype(-1));
    QCOMPARE(search.matchEnd(), qsizetype(-1));
    QVERIFY(search.Match("hot dog"));
    QVERIFY(!search.Match("cat"));
    QCOMPARE(search.matchStart(), qsizetype(-1));
}

QTEST_GUILESS_MAIN(TestBoolSearch)
#include "tst_boolsearch.moc"
