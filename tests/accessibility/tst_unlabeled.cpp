// Every control a person can reach in the main window and the dialogs either
// shows its own text, has a label that names it (a buddy), or carries an
// accessible name: a screen reader has something to say for each.
#include <QtTest>
#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/fetchitemdialog.h"
#include "app/finddialog.h"
#include "app/mainframe.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gophertextdoc.h"
#include "documents/view/gophertextview.h"
#include "documents/model/gopherpicturedoc.h"
#include "documents/view/gopherpictureview.h"
#include "gopherplus/model/asktext.h"
#include "history/model/historystore.h"
#include "history/view/historywindow.h"
#include "gopherplus/view/askview.h"
#include "gopherplus/model/languagetable.h"
#include "gopherplus/model/viewregistry.h"
#include "gopherplus/view/iteminfodialog.h"
#include "gopherplus/view/languagesdialog.h"
#include "gopherplus/view/rankviewsdialog.h"
#include "services/model/searchtext.h"
#include "services/view/searchview.h"
#include "toolkit/childframe.h"
#include "toolkit/doctemplate.h"
#include "toolkit/itemicons.h"
#include "services/model/phonetext.h"
#include "services/view/phoneview.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"

namespace {

// The controls under root that take input and have nothing to be called by.
QStringList unlabeled(QWidget *root)
{
    // Buddies are gathered before the walk, so a label counts wherever it stands in the tree, even
    // after its control. Only widgets below root are looked at, not root itself.
    QSet<QWidget *> buddies;
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->buddy())
            buddies.insert(label->buddy());
    QStringList found;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the widget would show once root does, so controls on a hidden
        // page are passed over without root having to be on screen.
        if (!w->isVisibleTo(root) || w->focusPolicy() == Qt::NoFocus)
            continue;
        // The parts of a composite control speak through the whole.
        QWidget *parent = w->parentWidget();
        // Only the direct parent is tested. That passes over the line edit inside a combo or spin
        // box and the viewport of a scroll area, while a widget placed on a viewport, such as a
        // window in an MDI area, has the viewport as its parent and is still checked.
        if (qobject_cast<QComboBox *>(parent) || qobject_cast<QAbstractSpinBox *>(parent)
            || qobject_cast<QAbstractScrollArea *>(parent))
            continue;
        const auto *button = qobject_cast<QAbstractButton *>(w);
        // The mnemonic mark is taken out first: a caption of "&" or of blanks counts as no text,
        // and the button must then have a name like any other input.
        if (button && !button->text().remove(QLatin1Char('&')).trimmed().isEmpty())
            continue;
        // Lists and text editors come in through QAbstractScrollArea. Widgets of other classes
        // that take focus are not treated as inputs.
        const bool input = button || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                           || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractScrollArea *>(w);
        if (!input)
            continue;
        // What a screen reader says: the accessible name, else a buddy label's text.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (buddies.contains(w) || (iface && !iface->text(QAccessible::Name).trimmed().isEmpty()))
            continue;
        // The three-string arg() fills all places in one pass, so a % in an object name is not
        // taken for a place marker.
        found << QStringLiteral("%1 %2 in %3")
                     .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                          QLatin1String(root->metaObject()->className()));
    }
    return found;
}

} // namespace

// Misses from all the windows are added to one list and checked once at the end, so a single
// failure names every control found without a name.
class TestUnlabeled : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasAName()
    {
        // Declared first and so destroyed last: the windows and documents below are built on these
        // services.
        TestServices services;
        FontSlots fonts(services);
        QStringList found;

        CMainFrame frame(services, nullptr, nullptr);
        frame.resize(800, 600);
        frame.show();
        // Scanned before a dialog is made with the frame as parent. findChildren() goes into child
        // dialogs too, so a later scan would report their controls a second time under the frame's
        // name.
        found += unlabeled(&frame);

        // The dialogs are locals with the frame as parent. Being declared after it they are
        // destroyed first, and leave the frame nothing on the stack to delete.
        CFindDialog find(FindOptions{}, &frame);
        find.show();
        found += unlabeled(&find);

        CFetchItemDialog fetch(services, nullptr, &frame);
        fetch.show();
        found += unlabeled(&fetch);

        CItemInfoDialog info(services, &frame);
        info.show();
        found += unlabeled(&info);

        ViewRecords records;
        records["text/plain"] = std::make_unique<CViewInfo>(CViewInfo{"text/plain", "txt", '0', "less", 1});
        CRankViewsDialog rank(services, records, &frame);
        rank.show();
        found += unlabeled(&rank);

        LanguageNames languages{{"En_US", "English"}};
        CLanguagesDialog languagesDialog(services, languages, &frame);
        languagesDialog.show();
        found += unlabeled(&languagesDialog);

        CPhoneText phone(services);
        // The view is declared after its document and so goes first. The pairs below keep the same
        // order.
        CPhoneView phoneView(&phone, PhoneViewContext{&services, &fonts, nullptr});
        phoneView.show();
        found += unlabeled(&phoneView);

        CGopherTextDoc text(services);
        text.OpenItem(CBookmark('0', "Some text", "/t", "127.0.0.1", 70));
        text.receive("a line\r\n");
        CGopherTextView textView(&text, TextViewContext{&services, &fonts, nullptr});
        textView.show();
        found += unlabeled(&textView);

        ItemIcons icons;
        CGopherDir dir(services);
        dir.OpenItem(CBookmark('1', "A menu", "/", "127.0.0.1", 70));
        CGopherDirView dirView(&dir, DirViewContext{&services, &fonts, &icons, nullptr});
        dirView.show();
        found += unlabeled(&dirView);

        CSearchText search(services);
        CSearchView searchView(&search);
        searchView.show();
        found += unlabeled(&searchView);

        CGopherPictureDoc picture(services);
        CGopherPictureView pictureView(&picture, PictureViewContext{&services, nullptr});
        pictureView.show();
        found += unlabeled(&pictureView);

        QTemporaryDir home;
        CHistoryStore history(home.filePath(QStringLiteral("history")), &services);
        CHistoryWindow historyWindow(services, history, fonts, nullptr, [](const QByteArray &, const QByteArray &) {},
                                     &frame);
        // The qualified call runs QWidget::show() itself, whatever CHistoryWindow declares under
        // that name.
        historyWindow.QWidget::show();
        found += unlabeled(&historyWindow);

        // An ask form with one control of each kind.
        DocTemplate askTemplate(
            363, [&] { return std::unique_ptr<CDocument>(std::make_unique<CAskText>(services)); },
            [] { return new ChildFrameBase; },
            [&](CDocument *doc) {
                auto *view = new CAskView(static_cast<CAskText *>(doc), AskViewContext{&services, [] { return QFont(); }});
                return ViewParts{view, view, view};
            });
        QMdiArea area;
        area.resize(700, 500);
        area.show();
        // Owned here although the area is its parent. It is declared after the area, so it is
        // deleted first and takes itself out of the area's children.
        std::unique_ptr<ChildFrameBase> askFrame(askTemplate.createFrame(askTemplate.createDocument(), &area));
        auto *askView = static_cast<CAskView *>(askFrame->view());
        askFrame->resize(640, 440);
        CBookmark form('0', "Survey", "/form", "127.0.0.1", 70);
        form.setGopherPlus(true);
        form.setAsk(true);
        form.setAskLines({"Note: Tell us", "Ask: Your name?\tNobody", "AskP: Password\tsecret", "AskL: Story",
                          "Select: Agree?:1", "Choose: Colour?\tred\tblue", "ChooseF: Upload"});
        static_cast<CAskText *>(askFrame->document())->OpenItem(form);
        askTemplate.initialUpdate(askFrame.get());
        // The form is not there at once. A scan before it exists would find none of its controls
        // and pass without having checked them.
        QVERIFY(QTest::qWaitFor([askView] { return askView->form() != nullptr; }, 2000));
        found += unlabeled(askView);

        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestUnlabeled)
#include "tst_unlabeled.moc"
