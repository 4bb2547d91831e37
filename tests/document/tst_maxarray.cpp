// The block store for very many lines.
#include <QtTest>

#include "core/maxarray.h"

class TestMaxArray : public QObject {
    Q_OBJECT
private slots:
    void addGetAcrossBlocks()
    {
        CMaxArray a;
        const qsizetype n = 3 * CMaxArray::BlockSize + 5;
        for (qsizetype i = 0; i < n; ++i)
            a.add(QByteArray::number(i));
        QCOMPARE(a.position(), n);
        QCOMPARE(a.count(), n);
        for (qsizetype i : {qsizetype(0), CMaxArray::BlockSize - 1, CMaxArray::BlockSize, n - 1})
            QCOMPARE(a.get(i), QByteArray::number(i));
        QVERIFY(a.get(n).isEmpty());
        QVERIFY(a.get(-1).isEmpty());
        quint64 total = 0;
        for (qsizetype i = 0; i < n; ++i)
            total += QByteArray::number(i).size();
        QCOMPARE(a.totalLength(), total);
    }
    void removeAndClear()
    {
        CMaxArray a;
        for (qsizetype i = 0; i <= CMaxArray::BlockSize; ++i)
            a.add("x");
        // The position is one past the last text: nothing there to remove.
        a.removeAtPosition();
        QCOMPARE(a.count(), CMaxArray::BlockSize + 1);
        a.set(CMaxArray::BlockSize, "last");
        a.removeAtPosition();   // slot 0 of the second block: the block goes too
        QCOMPARE(a.count(), CMaxArray::BlockSize);
        QCOMPARE(a.position(), CMaxArray::BlockSize - 1);
        a.clear();
        QCOMPARE(a.count(), 0);
        QCOMPARE(a.position(), 0);
        QCOMPARE(a.totalLength(), quint64(0));
    }
    void replacingKeepsTheTotal()
    {
        CMaxArray a;
        a.set(0, "abc");
        a.set(0, "de");
        QCOMPARE(a.totalLength(), quint64(2));
    }
};

QTEST_GUILESS_MAIN(TestMaxArray)
#include "tst_maxarray.moc"
