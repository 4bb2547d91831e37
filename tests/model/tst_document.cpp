// The observer contract every view relies on: who is told, who is skipped,
// and that a closing document reaches everyone.
#include <QtTest>

#include "core/document.h"

namespace {

struct Added {
    int rows = 0;
};

class Recorder : public DocumentObserver {
public:
    void documentChanged(CDocument *doc, const DocumentNotice &notice) override
    {
        if (notice.isEverything())
            log.append("everything");
        else if (const auto *added = notice.as<Added>())
            log.append(QStringLiteral("added %1").arg(added->rows));
        else
            log.append("other");
        if (onChange)
            onChange(doc);
    }
    void documentClosing(CDocument *doc) override
    {
        log.append("closing");
        if (onClosing)
            onClosing(doc);
    }
    QStringList log;
    std::function<void(CDocument *)> onChange;
    std::function<void(CDocument *)> onClosing;
};

} // namespace

class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void noticesCarryTheirKindAndPayload();
    void senderIsSkipped();
    void observerRemovedDuringANoticeIsNotTold();
    void closingReachesEveryObserver();
};

void TestDocument::noticesCarryTheirKindAndPayload()
{
    Recorder r;   // outlives the document, as views outlive nothing they watch
    CDocument doc;
    doc.addObserver(&r);
    doc.updateAllViews(nullptr);
    doc.updateAllViews(nullptr, Added{7});
    struct Unknown {};
    doc.updateAllViews(nullptr, Unknown{});
    QCOMPARE(r.log, QStringList({"everything", "added 7", "other"}));
    const DocumentNotice notice = Added{3};
    QVERIFY(!notice.isEverything());
    QVERIFY(!notice.is<EverythingChanged>());
    QCOMPARE(notice.as<Added>()->rows, 3);
}

void TestDocument::senderIsSkipped()
{
    Recorder a, b;
    CDocument doc;
    doc.addObserver(&a);
    doc.addObserver(&b);
    doc.addObserver(&a);   // once only
    doc.updateAllViews(&a, Added{1});
    QVERIFY(a.log.isEmpty());
    QCOMPARE(b.log, QStringList{"added 1"});
}

void TestDocument::observerRemovedDuringANoticeIsNotTold()
{
    Recorder first, second, third;
    CDocument doc;
    doc.addObserver(&first);
    doc.addObserver(&second);
    doc.addObserver(&third);
    // The first view closes the second one's window while being told.
    first.onChange = [&](CDocument *d) { d->removeObserver(&second); };
    doc.updateAllViews(nullptr, Added{2});
    QCOMPARE(first.log, QStringList{"added 2"});
    QVERIFY(second.log.isEmpty());
    QCOMPARE(third.log, QStringList{"added 2"});
}

void TestDocument::closingReachesEveryObserver()
{
    Recorder a, b, c;
    {
        CDocument doc;
        doc.addObserver(&a);
        doc.addObserver(&b);
        doc.addObserver(&c);
        // Views let go of the document when told; that must not cut the round short.
        a.onClosing = [](CDocument *d) { d->removeObserver(nullptr); };
        b.onClosing = [&b](CDocument *d) { d->removeObserver(&b); };
    }
    QCOMPARE(a.log, QStringList{"closing"});
    QCOMPARE(b.log, QStringList{"closing"});
    QCOMPARE(c.log, QStringList{"closing"});
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
