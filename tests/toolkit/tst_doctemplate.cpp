// Document templates build document, frame and view; closing the frame
// takes all three down without leaving an observer behind.
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>

#include "core/commandids.h"
#include "toolkit/commandrouter.h"
#include "toolkit/doctemplate.h"

namespace {

struct Lifetimes {
    bool documentAlive = false;
    bool viewAlive = false;
    int observersAtDocumentEnd = -1;
    bool viewDiedBeforeDocument = false;
    QList<int> hints;
};
Lifetimes life;

class RecordingDocument : public CDocument {
public:
    RecordingDocument() { life.documentAlive = true; }
    ~RecordingDocument() override
    {
        life.observersAtDocumentEnd = int(observers().size());
        life.viewDiedBeforeDocument = !life.viewAlive;
        life.documentAlive = false;
    }
    bool onUpdateCommand(int id, CommandState &) override { return id == Cmd::Reload; }
};

class RecordingView : public QWidget, public DocumentObserver, public CommandTarget {
public:
    explicit RecordingView(RecordingDocument *doc) : m_doc(doc) { life.viewAlive = true; }
    ~RecordingView() override { life.viewAlive = false; }
    void documentChanged(CDocument *doc, const DocumentNotice &notice) override
    {
        QCOMPARE(doc, m_doc);
        life.hints.append(notice.isEverything() ? 0 : 1);
    }
    void documentClosing(CDocument *) override { life.hints.append(-1); }
    bool onUpdateCommand(int id, CommandState &) override { return id == Cmd::EditCopy; }

private:
    RecordingDocument *m_doc;
};

class PlainFrame : public ChildFrameBase {};

std::unique_ptr<RecordingDocument> makeDocument() { return std::make_unique<RecordingDocument>(); }

} // namespace

class TestDocTemplate : public QObject {
    Q_OBJECT
private slots:
    void init() { life = {}; }
    void templateBuildsAndCloseTearsDown();
    void failedViewDestroysDocument();
    void frameTargetsRouteInOrder();
    void listFindsById();
};

void TestDocTemplate::templateBuildsAndCloseTearsDown()
{
    QMdiArea area;
    area.show();
    auto tmpl = DocTemplate::make<RecordingDocument, PlainFrame, RecordingView>(4, makeDocument);
    std::unique_ptr<CDocument> doc = tmpl->createDocument();
    CDocument *document = doc.get();
    QVERIFY(life.documentAlive);
    ChildFrameBase *frame = tmpl->createFrame(std::move(doc), &area);
    QVERIFY(frame);
    QCOMPARE(frame->document(), document);
    QVERIFY(dynamic_cast<RecordingView *>(frame->view()));
    QCOMPARE(frame->widget(), frame->view());
    QCOMPARE(area.subWindowList(), QList<QMdiSubWindow *>{frame});
    QCOMPARE(document->observers().size(), 2);   // the view and the frame's title
    QVERIFY(!frame->isVisible());

    tmpl->initialUpdate(frame);
    QVERIFY(frame->isVisible());
    QCOMPARE(area.currentSubWindow(), frame);
    QCOMPARE(life.hints, QList<int>{0});
    document->setTitle(QStringLiteral("Home Gopher"));
    QCOMPARE(frame->windowTitle(), QStringLiteral("Home Gopher"));
    QCOMPARE(ChildFrameBase::frameOf(document, area.subWindowList()), frame);

    QSignalSpy closing(frame, &ChildFrameBase::closingDocument);
    QVERIFY(frame->close());
    QTRY_VERIFY(!life.documentAlive);
    QCOMPARE(closing.size(), 1);
    QVERIFY(!life.viewAlive);
    QVERIFY(life.viewDiedBeforeDocument);
    QCOMPARE(life.observersAtDocumentEnd, 0);
    QCOMPARE(life.hints, QList<int>{0});   // no closing notice to a dead view
    QVERIFY(area.subWindowList().isEmpty());
}

void TestDocTemplate::failedViewDestroysDocument()
{
    QMdiArea area;
    DocTemplate tmpl(
        5, [] { return std::unique_ptr<CDocument>(std::make_unique<RecordingDocument>()); },
        [] { return new PlainFrame; }, [](CDocument *) { return ViewParts{}; });
    ChildFrameBase *frame = tmpl.createFrame(tmpl.createDocument(), &area);
    QVERIFY(!frame);
    QVERIFY(!life.documentAlive);
    QVERIFY(area.subWindowList().isEmpty());
}

void TestDocTemplate::frameTargetsRouteInOrder()
{
    QMdiArea area;
    area.show();
    auto tmpl = DocTemplate::make<RecordingDocument, PlainFrame, RecordingView>(4, makeDocument);
    ChildFrameBase *frame = tmpl->createFrame(tmpl->createDocument(), &area);
    tmpl->initialUpdate(frame);
    CommandRouter router([&area] { return currentFrameTargets(&area); });
    const QList<CommandTarget *> targets = currentFrameTargets(&area);
    QCOMPARE(targets.size(), 3);
    QCOMPARE(targets[0], dynamic_cast<CommandTarget *>(frame->view()));
    QCOMPARE(targets[1], static_cast<CommandTarget *>(frame->document()));
    QCOMPARE(targets[2], static_cast<CommandTarget *>(frame));
    QVERIFY(router.update(Cmd::EditCopy).enabled);      // the view's
    QVERIFY(router.update(Cmd::Reload).enabled);        // the document's
    QVERIFY(router.update(Cmd::FileClose).enabled);     // the frame's
    QVERIFY(!router.update(Cmd::Find).enabled);

    // Esc closes the active document; with none left, Close is disabled.
    QVERIFY(router.dispatch(Cmd::FileClose));
    QTRY_VERIFY(!life.documentAlive);
    QVERIFY(!router.update(Cmd::FileClose).enabled);
}

void TestDocTemplate::listFindsById()
{
    DocTemplateList list;
    list.add(DocTemplate::make<RecordingDocument, PlainFrame, RecordingView>(4, makeDocument));
    list.add(DocTemplate::make<RecordingDocument, ChildFrameBase, RecordingView>(7, makeDocument));
    list.add(DocTemplate::make<RecordingDocument, PlainFrame, RecordingView>(362, makeDocument));
    QCOMPARE(list.all().size(), 3);
    QCOMPARE(list.all()[1]->resourceId(), 7);
    QCOMPARE(list.find(362)->resourceId(), 362);
    QCOMPARE(list.find(11), nullptr);
}

QTEST_MAIN(TestDocTemplate)
#include "tst_doctemplate.moc"
