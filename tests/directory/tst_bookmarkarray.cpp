// The owned item array: order under insert and remove, references that
// survive growth, and indexes out of range.
#include <QtTest>

#include "core/bookmarkarray.h"

namespace {
CBookmark named(const QByteArray &title) { return CBookmark('0', title, "/" + title, "h", 70); }

QByteArray order(const CBookmarkArray &a)
{
    QByteArray out;
    for (qsizetype i = 0; i < a.count(); ++i)
        out += a.at(i).title();
    return out;
}
}

class TestBookmarkArray : public QObject {
    Q_OBJECT
private slots:
    void editsKeepOrder();
    void referencesSurviveGrowth();
};

void TestBookmarkArray::editsKeepOrder()
{
    CBookmarkArray a;
    QVERIFY(a.isEmpty());
    a.add(named("b"));
    a.add(named("d"));
    a.insertAt(0, named("a"));
    a.insertAt(2, named("c"));
    a.insertAt(99, named("e"));    // past the end: appended
    a.insertAt(-5, named("0"));    // before the start: first
    QCOMPARE(order(a), QByteArray("0abcde"));
    a.removeAt(0);
    a.removeAt(a.count());        // out of range: nothing
    a.removeAt(-1);
    QCOMPARE(order(a), QByteArray("abcde"));
    const std::unique_ptr<CBookmark> taken = a.takeAt(2);
    QCOMPARE(taken->title(), QByteArray("c"));
    QVERIFY(!a.takeAt(4));
    QCOMPARE(order(a), QByteArray("abde"));
    QVERIFY(!a.value(4));
    QVERIFY(!a.value(-1));
    QCOMPARE(a.value(3)->title(), QByteArray("e"));
    a.clear();
    QCOMPARE(a.count(), qsizetype(0));
    QCOMPARE(a.capacity(), qsizetype(0));
}

void TestBookmarkArray::referencesSurviveGrowth()
{
    CBookmarkArray a;
    const CBookmark *first = &a.add(named("first"));
    for (int i = 0; i < 100000; ++i)
        a.add(named(QByteArray::number(i)));
    a.insertAt(0, named("front"));
    a.removeAt(50);
    QCOMPARE(first, &a.at(1));
    QCOMPARE(first->title(), QByteArray("first"));
    QCOMPARE(a.count(), qsizetype(100001));
    a.squeeze();
    QCOMPARE(a.capacity(), a.count());
    QCOMPARE(first, &a.at(1));
}

QTEST_GUILESS_MAIN(TestBookmarkArray)
#include "tst_bookmarkarray.moc"
