// The ask window as a user meets it: the controls made from the form with
// their defaults, typing and clicking into them, the multi-line answer as
// its edit lays it out, the status texts and the unknown-lines message,
// the scrolling keys, Browse and Send.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "gopherplus/model/askitems.h"
#include "gopherplus/model/asktext.h"
#include "gopherplus/view/askview.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"
#include "toolkit/doctemplate.h"

namespace {
// One ask window in an area of its own, opened on an item that already
// carries its ask lines.
class AskWindow {
public:
    explicit AskWindow(const QList<QByteArray> &lines, QSize size = QSize(640, 480))
        : m_template(
              363, [this] { return std::unique_ptr<CDocument>(std::make_unique<CAskText>(services)); },
              [] { return new ChildFrameBase; },
              [this](CDocument *doc) {
                  auto *view = new CAskView(static_cast<CAskText *>(doc), AskViewContext{&services, [this] { return font; }});
                  return ViewParts{view, view, view};
              })
    {
        font = QFont(QStringLiteral("Monospace"), 11);
        services.opener = [this](CBookmark &item, int kind, int, const UploadRecord &upload) -> CTarnwickDoc * {
            opened.append(item);
            kinds.append(kind);
            uploads.append(upload);
            return nullptr;
        };
        area.resize(size + QSize(40, 60));
        area.show();
        frame = m_template.createFrame(m_template.createDocument(), &area);
        doc = static_cast<CAskText *>(frame->document());
        view = static_cast<CAskView *>(frame->view());
        frame->resize(size);
        CBookmark item('0', "Survey", "/form", "127.0.0.1", 70);
        item.setGopherPlus(true);
        item.setAsk(true);
        item.setAskLines(lines);
        doc->OpenItem(item);
        m_template.initialUpdate(frame);
    }
    ~AskWindow()
    {
        for (const UploadRecord &u : uploads)
            if (u.file >= 0)
                ::close(u.file);
        delete frame;
    }

    bool built() { return QTest::qWaitFor([this] { return view->form() != nullptr; }, 2000); }

    // The widgets made for one kind of control, in form order.
    template <class W>
    QList<W *> controls(AskControl::Type type) const
    {
        QList<W *> out;
        for (size_t i = 0; i < view->layout().controls.size(); ++i)
            if (view->layout().controls[i].type == type)
                out.append(qobject_cast<W *>(view->control(int(i))));
        return out;
    }

    // Brings the control into sight and clicks it, as the user would.
    void click(QWidget *w)
    {
        view->ensureWidgetVisible(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    }

    TestServices services;
    QFont font;
    QMdiArea area;
    ChildFrameBase *frame = nullptr;
    CAskText *doc = nullptr;
    CAskView *view = nullptr;
    QList<CBookmark> opened;
    QList<int> kinds;
    QList<UploadRecord> uploads;

private:
    DocTemplate m_template;
};
}

class TestAskView : public QObject {
    Q_OBJECT
private slots:
    void controlsShowTheFormAndItsDefaults();
    void answersTypedAndClickedAreSent();
    void multiLineAnswerFollowsTheEditsLayout();
    void statusAndUnknownLines_data();
    void statusAndUnknownLines();
    void scrollingKeys();
    void browseThenSendUploads();
    void openFormKeepsItsFont();
};

void TestAskView::controlsShowTheFormAndItsDefaults()
{
    AskWindow w({"Note: Fish & <b>chips</b>", "Note: second line", "Ask: Your name?\tNobody", "AskP: Password\tsecret",
                 "AskL: Story", "Select: Agree?:1", "Select: Spam?", "Choose: Colour?\tred\t\tblue", "Choose: Empty",
                 "ChooseF: Upload"});
    QVERIFY(w.built());

    const auto labels = w.controls<QLabel>(AskControl::Label);
    QStringList texts;
    for (QLabel *label : labels) {
        texts.append(label->text());
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(texts, (QStringList{"Fish & <b>chips</b>", "second line", "Your name?", "Password", "Story",
                                 "<No useful choices provided>", "Upload"}));
    const auto edits = w.controls<QLineEdit>(AskControl::LineEdit);
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.first()->text(), QStringLiteral("Nobody"));
    const auto passwords = w.controls<QLineEdit>(AskControl::PasswordEdit);
    QCOMPARE(passwords.first()->text(), QString());
    QCOMPARE(passwords.first()->echoMode(), QLineEdit::Password);
    const auto multi = w.controls<QPlainTextEdit>(AskControl::MultiLineEdit);
    QCOMPARE(multi.first()->toPlainText(), QString());
    QCOMPARE(multi.first()->height(), 3 * edits.first()->height());
    const auto boxes = w.controls<QCheckBox>(AskControl::CheckBox);
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[0]->isChecked());
    QVERIFY(!boxes[1]->isChecked());
    const auto groups = w.controls<QGroupBox>(AskControl::GroupBox);
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0]->title(), QStringLiteral("Colour?"));
    QCOMPARE(groups[1]->title(), QStringLiteral("Empty"));
    const auto radios = w.controls<QRadioButton>(AskControl::RadioButton);
    QCOMPARE(radios.size(), 5);
    QCOMPARE(radios[0]->text(), QStringLiteral("red"));
    QCOMPARE(radios[1]->text(), QString());
    QVERIFY(radios[0]->isChecked() && !radios[1]->isChecked() && !radios[2]->isChecked());
    QCOMPARE(radios[0]->parentWidget(), groups[0]);
    QCOMPARE(radios[3]->text(), QStringLiteral("Text"));
    QCOMPARE(radios[4]->text(), QStringLiteral("Binary"));
    QVERIFY(!radios[3]->isChecked() && !radios[4]->isChecked());
    QCOMPARE(w.controls<QLabel>(AskControl::FileLabel).first()->text(), QStringLiteral("<none>"));
    QCOMPARE(w.controls<QPushButton>(AskControl::BrowseButton).first()->text(), QStringLiteral(" ... "));

    // Send comes last and lowest; every control is in the form's font.
    QPushButton *send = w.view->sendButton();
    QCOMPARE(send->text(), QStringLiteral("  Send  "));
    QCOMPARE(w.view->control(int(w.view->layout().controls.size()) - 1), send);
    for (size_t i = 0; i + 1 < w.view->layout().controls.size(); ++i) {
        QWidget *c = w.view->control(int(i));
        QCOMPARE(c->font(), w.font);
        if (c->parentWidget() == send->parentWidget())
            QVERIFY(c->geometry().bottom() < send->geometry().top());
    }
    QCOMPARE(w.services.statusFor(w.doc).last(), QStringLiteral("Found 9 ask items"));
    QVERIFY(w.services.prompts.isEmpty());
}

void TestAskView::answersTypedAndClickedAreSent()
{
    AskWindow w({"Note: Welcome", "Ask: Name\tNobody", "AskP: Password", "Select: Agree?", "Choose: Colour?\tred\tgreen"});
    QVERIFY(w.built());
    QLineEdit *name = w.controls<QLineEdit>(AskControl::LineEdit).first();
    w.click(name);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Zo"));
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QStringLiteral("ë"), Qt::NoModifier);
    QLineEdit *password = w.controls<QLineEdit>(AskControl::PasswordEdit).first();
    w.click(password);
    QTest::keyClicks(password, QStringLiteral("pw"));
    // A visible mark per typed character, never the characters.
    const QString shown = password->displayText();
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0] == shown[1] && shown[0].isPrint() && !shown[0].isSpace() && shown[0] != u'p');
    w.click(w.controls<QCheckBox>(AskControl::CheckBox).first());
    w.click(w.controls<QRadioButton>(AskControl::RadioButton).at(1));

    w.click(w.view->sendButton());
    QCOMPARE(w.opened.size(), 1);
    QCOMPARE(w.opened.first().request(),
             QByteArray("/form\t+\t1\r\n+-1\r\nZo\xc3\xab\r\npw\r\n1\r\ngreen\r\n.\r\n"));
    QCOMPARE(w.kinds.first(), int(OpenKind::Plain));
    QCOMPARE(w.services.closedDocuments, QList<CDocument *>{w.doc});
    // A second press before the window has gone sends nothing more.
    w.click(w.view->sendButton());
    QCOMPARE(w.opened.size(), 1);
}

void TestAskView::multiLineAnswerFollowsTheEditsLayout()
{
    AskWindow w({"AskL: Story"}, QSize(400, 300));
    QVERIFY(w.built());
    QPlainTextEdit *edit = w.controls<QPlainTextEdit>(AskControl::MultiLineEdit).first();
    w.click(edit);
    QTest::keyClicks(edit, QStringLiteral("first"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("second"));
    w.view->send();
    QCOMPARE(w.opened.last().request(), QByteArray("/form\t+\t1\r\n+-1\r\n2\r\nfirst\r\nsecond\r\n.\r\n"));

    // A paragraph longer than the edit is wide wraps: each wrap shows as
    // CR CR LF, and the count is of the lines the edit shows.
    AskWindow wide({"AskL: Story"}, QSize(400, 300));
    QVERIFY(wide.built());
    edit = wide.controls<QPlainTextEdit>(AskControl::MultiLineEdit).first();
    wide.click(edit);
    const QString words = QStringLiteral("lorem ipsum dolor sit amet ").repeated(6).trimmed();
    QTest::keyClicks(edit, words);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("end"));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);   // a line break inside the paragraph
    QTest::keyClicks(edit, QStringLiteral("more"));
    int shown = 0;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        shown += b.layout()->lineCount();
    QVERIFY2(shown >= 5, qPrintable(QString::number(shown)));
    wide.view->send();
    const QByteArray selector = wide.opened.last().request();
    const QByteArray value = selector.mid(selector.indexOf("+-1\r\n") + 5).chopped(2 + 3);
    QVERIFY2(value.startsWith(QByteArray::number(shown) + "\r\n"), value.constData());
    const QByteArray body = value.mid(value.indexOf("\r\n") + 2);
    QCOMPARE(body.count("\r\r\n"), shown - 3);
    QByteArray unwrapped = body;
    unwrapped.replace("\r\r\n", "");
    QCOMPARE(unwrapped, words.toUtf8() + "\r\nend\r\nmore");
}

void TestAskView::statusAndUnknownLines_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    using L = QList<QByteArray>;
    QTest::newRow("one item") << L{"Ask: Q"} << QString() << "Found 1 ask item";
    QTest::newRow("one unknown") << L{"Ask: Q", "Note: n", "Comment: c"}
                                 << "Encountered the following unknown items:\r\n\r\nComment: c\r\n"
                                 << "Found 2 ask items and 1 unknown item";
    QTest::newRow("only unknown lines") << L{"Foo: 1", "Bar: 2"}
                                        << "Encountered the following unknown items:\r\n\r\nFoo: 1\r\nBar: 2\r\n"
                                        << "Found 0 ask item and 2 unknown items";
}

void TestAskView::statusAndUnknownLines()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QString, message);
    QFETCH(QString, status);
    AskWindow w(lines);
    QVERIFY(w.built());
    QCOMPARE(w.services.prompts.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(w.services.prompts.first().text, message);
    QCOMPARE(w.services.statusFor(w.doc).last(), status);
    QVERIFY(w.view->sendButton() && w.view->sendButton()->isVisible());
}

void TestAskView::scrollingKeys()
{
    QList<QByteArray> lines;
    for (int i = 0; i < 60; ++i)
        lines.append("Select: Question " + QByteArray::number(i));
    AskWindow w(lines, QSize(400, 240));
    QVERIFY(w.built());
    QScrollBar *bar = w.view->verticalScrollBar();
    QVERIFY(bar->maximum() > 2 * bar->pageStep());
    QCOMPARE(bar->pageStep(), w.view->viewport()->height());
    QCOMPARE(bar->singleStep(), w.view->layout().lineStep);
    QCOMPARE(w.view->widget()->height(), w.view->layout().total.height());

    w.view->setFocus();
    QTest::keyClick(w.view, Qt::Key_PageDown);
    QCOMPARE(bar->value(), bar->pageStep());
    QTest::keyClick(w.view, Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    // "  Send  " is in sight at the bottom.
    const QRect send = w.view->sendButton()->geometry().translated(0, -bar->value());
    QVERIFY(w.view->viewport()->rect().contains(send));
    QTest::keyClick(w.view, Qt::Key_PageUp);
    QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
    // From a check box too: it has no use for the keys.
    QCheckBox *box = w.controls<QCheckBox>(AskControl::CheckBox).at(3);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!box->isChecked());

    // A new size is a new page; the form keeps its extent.
    const int extent = w.view->widget()->height();
    w.frame->resize(400, 400);
    QTRY_COMPARE(bar->pageStep(), w.view->viewport()->height());
    QCOMPARE(w.view->widget()->height(), extent);
}

void TestAskView::browseThenSendUploads()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("notes.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plain text\n");
    file.close();
    AskWindow w({"Ask: Name", "ChooseF: Upload"});
    QVERIFY(w.built());
    w.services.fileNames.enqueue(file.fileName());
    w.click(w.controls<QPushButton>(AskControl::BrowseButton).first());
    QCOMPARE(w.controls<QLabel>(AskControl::FileLabel).first()->text(), file.fileName());
    const auto radios = w.controls<QRadioButton>(AskControl::RadioButton);
    QVERIFY(radios[0]->isChecked() && !radios[1]->isChecked());
    // The user knows better: binary after all.
    w.click(radios[1]);

    w.click(w.view->sendButton());
    QCOMPARE(w.kinds, QList<int>{OpenKind::Upload});
    QCOMPARE(w.opened.first().request(), QByteArray("/form\t+\t1\r\n+13\r\n\r\n"));
    QCOMPARE(w.uploads.first().size, quint32(11));
    QVERIFY(!w.uploads.first().terminate);

    // Of two file items the last is sent: its own button gives it its file.
    AskWindow two({"ChooseF: First", "ChooseF: Second"});
    QVERIFY(two.built());
    two.services.fileNames.enqueue(file.fileName());
    two.click(two.controls<QPushButton>(AskControl::BrowseButton).at(1));
    const auto names = two.controls<QLabel>(AskControl::FileLabel);
    QCOMPARE(names.at(0)->text(), QStringLiteral("<none>"));
    QCOMPARE(names.at(1)->text(), file.fileName());
    two.click(two.view->sendButton());
    QCOMPARE(two.kinds, QList<int>{OpenKind::Upload});
    QVERIFY(two.uploads.first().terminate);

    // Without a file the form cannot go: it says so and stays.
    AskWindow none({"ChooseF: Upload"});
    QVERIFY(none.built());
    none.click(none.view->sendButton());
    QCOMPARE(none.services.prompts.size(), 1);
    QCOMPARE(none.services.prompts.first().text, CAskText::noFileChosen());
    QVERIFY(none.opened.isEmpty());
    QVERIFY(none.services.closedDocuments.isEmpty());
}

void TestAskView::openFormKeepsItsFont()
{
    AskWindow w({"Ask: Name"});
    QVERIFY(w.built());
    const QFont laidOut = w.font;
    w.font = QFont(QStringLiteral("Serif"), 20);
    QCoreApplication::postEvent(w.view, new QEvent(FontChanged::EventType));
    QCoreApplication::processEvents();
    QCOMPARE(w.view->formFont(), laidOut);
    QCOMPARE(w.controls<QLineEdit>(AskControl::LineEdit).first()->font(), laidOut);
}

QTEST_MAIN(TestAskView)
#include "tst_askview.moc"
