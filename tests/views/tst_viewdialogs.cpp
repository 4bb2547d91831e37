// "Select Extended View", "Extended Views", "Rank Extended Views by User
// Preference" and "Languages", driven with the mouse and keyboard.
#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "gopherplus/model/languagetable.h"
#include "gopherplus/model/viewregistry.h"
#include "gopherplus/view/arrowbutton.h"
#include "gopherplus/view/dialogsupport.h"
#include "gopherplus/view/extviewsdialog.h"
#include "gopherplus/view/languagesdialog.h"
#include "gopherplus/view/rankviewsdialog.h"
#include "gopherplus/view/selectviewdialog.h"
#include "tests/support/testservices.h"

namespace {

void clickRow(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void doubleClickRow(QListWidget *list, int row)
{
    clickRow(list, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

QStringList rowsOf(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

int rowNamed(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

ViewRecords recordsOf(const QList<CViewInfo> &views)
{
    ViewRecords records;
    for (const CViewInfo &v : views)
        records[v.name] = std::make_unique<CViewInfo>(v);
    return records;
}

QList<qint16> ranksOf(const QListWidget *list)
{
    QList<qint16> out;
    for (int i = 0; i < list->count(); ++i)
        out.append(CRankViewsDialog::recordOf(list->item(i))->rank);
    return out;
}

template <class Dialog>
void showDialog(Dialog &dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

CEvalView offered(const QByteArray &type, const QByteArray &name, const QByteArray &size)
{
    CEvalView eval;
    eval.type = type;
    eval.languageName = name;
    eval.sizeText = size;
    return eval;
}

} // namespace

class TestViewDialogs : public QObject {
    Q_OBJECT
private slots:
    void selectShowsColumnsAndNeedsARow();
    void selectOkEnsuresTheView();

    void editForcesLowerCaseAndAdds();
    void editStoredWhenAnotherViewIsChosen();
    void addOfExistingNameModifiesIt();
    void browseFillsTheViewer();
    void cancelAfterChangesAsks();
    void ensurePrefillsAndCountsAsChange();
    void ensureKeepsALetterTheDropDownDoesNotOffer();
    void rankingButtonShowsWhatTheRegistryHolds();
    void withoutRecordsSaysSo();

    void rankOrderOnOpening_data();
    void rankOrderOnOpening();
    void rankAndUnrank();
    void higherAndLowerStopAtTheEnds();
    void rankCancelAfterChangesAsks();
    void arrowsAreTheirPictures();

    void languageRowsAndEdits();
    void languageRenamedTagLeavesOnlyTheNewOne();
    void languageCancelDiscards();
};

void TestViewDialogs::selectShowsColumnsAndNeedsARow()
{
    TestServices services;
    const EvalViews views{offered("text/plain", "English", "<1k>"), offered("image/gif", "", "<2k>")};
    CSelectViewDialog dialog(services, views, '0', -1, {}, nullptr);
    showDialog(dialog);
    QCOMPARE(dialog.windowTitle(), QString("Select Extended View"));
    QCOMPARE(rowsOf(dialog.list()), (QStringList{"text/plain\tEnglish\t<1k>", "image/gif\t\t<2k>"}));
    // Longest type 10 and longest name 7 characters.
    QCOMPARE(dialog.tabStopUnits(), (QList<int>{(10 + 4) * 4, (10 + 7 + 8) * 4}));
    auto *delegate = qobject_cast<CTabStopDelegate *>(dialog.list()->itemDelegate());
    QVERIFY(delegate);
    const QFontMetrics metrics(dialog.list()->font());
    const QList<int> at = delegate->fieldPositions(metrics, dialog.list()->item(0)->text());
    QCOMPARE(at, (QList<int>{0, dialogUnitsToPixels(metrics, 56), dialogUnitsToPixels(metrics, 100)}));

    QVERIFY(!dialog.okButton()->isEnabled());
    clickRow(dialog.list(), 1);
    QVERIFY(dialog.okButton()->isEnabled());
    QCOMPARE(dialog.chosenRow(), 1);
    // Taking the selection away disables OK again.
    QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      dialog.list()->visualItemRect(dialog.list()->item(1)).center());
    QVERIFY(!dialog.okButton()->isEnabled());

    CSelectViewDialog preselected(services, views, '0', 1, {}, nullptr);
    showDialog(preselected);
    QVERIFY(preselected.list()->item(1)->isSelected());
    QVERIFY(preselected.okButton()->isEnabled());
    QTest::mouseClick(preselected.findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
    QCOMPARE(preselected.result(), int(QDialog::Rejected));
}

void TestViewDialogs::selectOkEnsuresTheView()
{
    TestServices services;
    const EvalViews views{offered("text/plain", "", "<1k>"), offered("image/gif", "", "<2k>")};
    QList<QByteArray> ensured;
    bool configured = false;
    CSelectViewDialog dialog(services, views, 'I', -1,
                             [&](const QByteArray &type, char letter) {
                                 ensured.append(type + ' ' + letter);
                                 return configured;
                             },
                             nullptr);
    showDialog(dialog);
    // A view that does not get configured keeps the dialog open.
    doubleClickRow(dialog.list(), 1);
    QCOMPARE(ensured, QList<QByteArray>{"image/gif I"});
    QVERIFY(dialog.isVisible());
    configured = true;
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenRow(), 1);
}

void TestViewDialogs::editForcesLowerCaseAndAdds()
{
    TestServices services;
    ViewRecords records = recordsOf({{"text/plain", "txt", '0', "less", 2}});
    CExtViewsDialog dialog(services, records, {}, 0, {}, nullptr);
    showDialog(dialog);
    QCOMPARE(dialog.statusText(), QString("Status: Loaded 1 extended views ... done"));
    QCOMPARE(dialog.typeBox()->currentText(), QString("Directory"));
    QCOMPARE(dialog.typeBox()->count(), 19);
    // Every label is a mnemonic, "&View:" too: Alt+V goes to the field.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        QVERIFY2(!label->text().contains('&') || label->buddy(), qPrintable(label->text()));
    dialog.extensionField()->setFocus();
    QTest::keyClick(&dialog, Qt::Key_V, Qt::AltModifier);
    QVERIFY(dialog.nameField()->hasFocus());

    typeInto(dialog.nameField(), "Image/GIF");
    QCOMPARE(dialog.nameField()->text(), QString("image/gif"));
    typeInto(dialog.viewerField(), "eog");
    typeInto(dialog.extensionField(), "gif");
    dialog.typeBox()->setFocus();
    QTest::keyClick(dialog.typeBox(), Qt::Key_Down);   // Directory -> Image
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);

    QVERIFY(records.count("image/gif"));
    const CViewInfo &added = *records["image/gif"];
    QCOMPARE(added.viewer, QByteArray("eog"));
    QCOMPARE(added.extension, QByteArray("gif"));
    QCOMPARE(added.type, 'I');
    QCOMPARE(added.rank, qint16(0));
    QCOMPARE(rowsOf(dialog.list()), (QStringList{"image/gif", "text/plain"}));
    QCOMPARE(dialog.statusText(), QString("Status: Added view image/gif"));
    QVERIFY(dialog.isChanged());
}

void TestViewDialogs::editStoredWhenAnotherViewIsChosen()
{
    TestServices services;
    ViewRecords records = recordsOf({{"image/gif", "gif", 'g', "eog", 3}, {"text/plain", "txt", '0', "less", 0}});
    CExtViewsDialog dialog(services, records, {}, 0, {}, nullptr);
    showDialog(dialog);
    clickRow(dialog.list(), 0);
    QCOMPARE(dialog.viewerField()->text(), QString("eog"));
    QCOMPARE(dialog.typeBox()->currentText(), QString("GIF file"));
    QCOMPARE(dialog.rankingButton()->text(), QString("Ranking: 3"));
    QVERIFY(!dialog.isChanged());

    typeInto(dialog.viewerField(), "feh");
    clickRow(dialog.list(), 1);
    QCOMPARE(records["image/gif"]->viewer, QByteArray("feh"));
    QCOMPARE(dialog.statusText(), QString("Status: Modified view image/gif"));
    QCOMPARE(dialog.viewerField()->text(), QString("less"));
    QCOMPARE(dialog.typeBox()->currentText(), QString("Text file"));
    QCOMPARE(dialog.rankingButton()->text(), QString("Ranking: 0"));

    // Choosing without an edit stores nothing; an edit left in the fields
    // is stored on OK.
    clickRow(dialog.list(), 0);
    QCOMPARE(records["text/plain"]->viewer, QByteArray("less"));
    typeInto(dialog.extensionField(), "img");
    QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(records["image/gif"]->extension, QByteArray("img"));
}

void TestViewDialogs::addOfExistingNameModifiesIt()
{
    TestServices services;
    ViewRecords records = recordsOf({{"image/gif", "gif", 'g', "eog", 3}});
    CExtViewsDialog dialog(services, records, {}, 0, {}, nullptr);
    showDialog(dialog);
    typeInto(dialog.nameField(), "image/gif");
    typeInto(dialog.viewerField(), "display");
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QCOMPARE(records.size(), size_t(1));
    QCOMPARE(dialog.list()->count(), 1);
    QCOMPARE(records["image/gif"]->viewer, QByteArray("display"));
    // The fields were filled by hand: the item type is the drop-down's.
    QCOMPARE(records["image/gif"]->type, '1');
    QCOMPARE(records["image/gif"]->rank, qint16(3));
    QCOMPARE(dialog.statusText(), QString("Status: Modified view image/gif"));
}

void TestViewDialogs::browseFillsTheViewer()
{
    TestServices services;
    ViewRecords records = recordsOf({{"image/gif", "gif", 'g', "eog", 0}});
    CExtViewsDialog dialog(services, records, {}, 0, {}, nullptr);
    showDialog(dialog);
    clickRow(dialog.list(), 0);
    // A program that exists: this test's own.
    const QString program = QCoreApplication::applicationFilePath();
    services.fileNames.enqueue(program);
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    QCOMPARE(services.fileRequests.last().title, QString("Browsing for image/gif viewer"));
    QCOMPARE(dialog.viewerField()->text(), program);
    QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    QCOMPARE(records["image/gif"]->viewer, program.toUtf8());
}

void TestViewDialogs::cancelAfterChangesAsks()
{
    TestServices services;
    ViewRecords records = recordsOf({{"image/gif", "gif", 'g', "eog", 0}});
    {
        CExtViewsDialog untouched(services, records, {}, 0, {}, nullptr);
        showDialog(untouched);
        QTest::keyClick(&untouched, Qt::Key_Escape);
        QCOMPARE(untouched.result(), int(QDialog::Rejected));
        QVERIFY(services.prompts.isEmpty());
    }
    CExtViewsDialog dialog(services, records, {}, 0, {}, nullptr);
    showDialog(dialog);
    typeInto(dialog.nameField(), "text/plain");
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QPushButton *cancel = dialog.findChild<QPushButton *>("cancelButton");
    services.answers.enqueue(MsgAnswer::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, QString("Cancelling will cause changes to be ignored"));
    QCOMPARE(services.prompts[0].buttons, MsgButtons::OkCancel);
    QVERIFY(dialog.isVisible());
    services.answers.enqueue(MsgAnswer::Ok);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestViewDialogs::ensurePrefillsAndCountsAsChange()
{
    TestServices services;
    ViewRecords records = recordsOf({{"text/plain", "txt", '0', "less", 0}});
    CExtViewsDialog dialog(services, records, "image/gif", 'g', {}, nullptr);
    showDialog(dialog);
    QCOMPARE(dialog.nameField()->text(), QString("image/gif"));
    QCOMPARE(dialog.typeBox()->currentText(), QString("GIF file"));
    QCOMPARE(dialog.statusText(), QString("Status: Edit this view, then click the 'Add' button"));
    // Nothing typed, and still a change: Cancel asks.
    services.answers.enqueue(MsgAnswer::Ok);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!records.count("image/gif"));
}

void TestViewDialogs::ensureKeepsALetterTheDropDownDoesNotOffer()
{
    // A PNG item has no row in the drop-down: its view must not become a
    // directory, on Add or when the views are clicked through.
    TestServices services;
    ViewRecords records = recordsOf({{"text/plain", "txt", '0', "less", 0}});
    CExtViewsDialog dialog(services, records, "image/png", 'p', {}, nullptr);
    showDialog(dialog);
    QCOMPARE(dialog.typeBox()->currentText(), QString("PNG image (p)"));
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QVERIFY(records.count("image/png"));
    QCOMPARE(records["image/png"]->type, 'p');

    clickRow(dialog.list(), rowNamed(dialog.list(), "text/plain"));
    QCOMPARE(dialog.typeBox()->currentText(), QString("Text file"));
    typeInto(dialog.viewerField(), "more");
    clickRow(dialog.list(), rowNamed(dialog.list(), "image/png"));
    QCOMPARE(dialog.typeBox()->currentText(), QString("PNG image (p)"));
    typeInto(dialog.viewerField(), "eog");
    QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    QCOMPARE(records["text/plain"]->type, '0');
    QCOMPARE(records["image/png"]->type, 'p');
    QCOMPARE(records["image/png"]->viewer, QByteArray("eog"));
}

void TestViewDialogs::rankingButtonShowsWhatTheRegistryHolds()
{
    TestServices services;
    ViewRecords records = recordsOf({{"image/gif", "gif", 'g', "eog", 1}, {"text/plain", "txt", '0', "", 0}});
    int rankings = 0;
    CExtViewsDialog dialog(services, records, {}, 0,
                           [&] {
                               // A cancelled ranking: the file read again holds other records.
                               ++rankings;
                               records = recordsOf({{"image/gif", "gif", 'g', "eog", 4}, {"audio/wav", "", 's', "", 0}});
                           },
                           nullptr);
    showDialog(dialog);
    clickRow(dialog.list(), 0);
    QTest::mouseClick(dialog.rankingButton(), Qt::LeftButton);
    QCOMPARE(rankings, 1);
    QCOMPARE(rowsOf(dialog.list()), (QStringList{"audio/wav", "image/gif"}));
    QCOMPARE(dialog.rankingButton()->text(), QString("Ranking: 4"));
    QVERIFY(dialog.list()->currentItem() && dialog.list()->currentItem()->text() == "image/gif");
    QVERIFY(dialog.isChanged());
}

void TestViewDialogs::withoutRecordsSaysSo()
{
    TestServices services;
    EditDialogResult result = CExtViewsDialog::run(services, nullptr, {}, 0, {}, nullptr);
    QVERIFY(!result.accepted);
    result = CRankViewsDialog::run(services, nullptr, nullptr);
    QVERIFY(!result.accepted);
    QCOMPARE(services.prompts.size(), 2);
    QCOMPARE(services.prompts[0].text, QString("Cannot edit extended views\nno info provided"));
    QCOMPARE(services.prompts[1].text, QString("Cannot edit extended views\nno info provided"));
}

void TestViewDialogs::rankOrderOnOpening_data()
{
    QTest::addColumn<QList<qint16>>("ranks");    // of views a, b, c, d in name order
    QTest::addColumn<QStringList>("ranked");
    QTest::addColumn<QStringList>("unranked");
    QTest::newRow("ranks 3, 1, 2 shown as 3, 2, 1") << QList<qint16>{3, 1, 2, 0} << QStringList{"a", "c", "b"}
                                                   << QStringList{"d"};
    QTest::newRow("ranks that do not fit keep the name order")
        << QList<qint16>{7, 9, 1, 0} << QStringList{"a", "b", "c"} << QStringList{"d"};
    QTest::newRow("a negative rank is ranked") << QList<qint16>{0, -5, 0, 0} << QStringList{"b"}
                                               << QStringList{"a", "c", "d"};
}

void TestViewDialogs::rankOrderOnOpening()
{
    QFETCH(QList<qint16>, ranks);
    QFETCH(QStringList, ranked);
    QFETCH(QStringList, unranked);
    TestServices services;
    // Added in another order than the names sort in.
    ViewRecords records = recordsOf({{"d", {}, '0', {}, ranks[3]},
                                     {"b", {}, '0', {}, ranks[1]},
                                     {"c", {}, '0', {}, ranks[2]},
                                     {"a", {}, '0', {}, ranks[0]}});
    CRankViewsDialog dialog(services, records, nullptr);
    showDialog(dialog);
    QCOMPARE(rowsOf(dialog.rankedList()), ranked);
    QCOMPARE(rowsOf(dialog.unrankedList()), unranked);

    // OK at once numbers the ranked list from the top, and that counts as
    // a change whenever something is ranked.
    QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    QList<qint16> expected;
    for (qsizetype k = 0; k < ranked.size(); ++k)
        expected.append(qint16(ranked.size() - k));
    QCOMPARE(ranksOf(dialog.rankedList()), expected);
    QVERIFY(dialog.isChanged());
}

void TestViewDialogs::rankAndUnrank()
{
    TestServices services;
    ViewRecords records = recordsOf({{"a", {}, '0', {}, 2}, {"b", {}, '0', {}, 1}, {"c", {}, '0', {}, 0},
                                     {"d", {}, '0', {}, 0}, {"e", {}, '0', {}, 0}});
    CRankViewsDialog dialog(services, records, nullptr);
    showDialog(dialog);
    QListWidget *ranked = dialog.rankedList(), *unranked = dialog.unrankedList();

    // Nothing chosen in the ranked list: in at the top.
    dialog.rankedList()->setFocus();
    clickRow(unranked, 1);
    QTest::mouseClick(dialog.rankButton(), Qt::LeftButton);
    QCOMPARE(rowsOf(ranked), (QStringList{"d", "a", "b"}));
    QVERIFY(ranked->item(0)->isSelected());
    // The row that took its place is chosen in its own list.
    QCOMPARE(rowsOf(unranked), (QStringList{"c", "e"}));
    QVERIFY(unranked->item(1)->isSelected());
    QVERIFY(dialog.isChanged());

    // With a ranked row chosen: in just below it.
    clickRow(ranked, 1);
    clickRow(unranked, 1);
    QTest::mouseClick(dialog.rankButton(), Qt::LeftButton);
    QCOMPARE(rowsOf(ranked), (QStringList{"d", "a", "e", "b"}));
    // The last row went: the one before it is chosen.
    QVERIFY(unranked->item(0)->isSelected());

    // Out of the ranking at once, into its sorted place.
    clickRow(ranked, 0);
    QTest::mouseClick(dialog.unrankButton(), Qt::LeftButton);
    QCOMPARE(rowsOf(unranked), (QStringList{"c", "d"}));
    QVERIFY(unranked->item(1)->isSelected());
    QCOMPARE(records["d"]->rank, qint16(0));
    for (int i = 0; i < 3; ++i) {
        clickRow(ranked, 0);
        QTest::mouseClick(dialog.unrankButton(), Qt::LeftButton);
    }
    QCOMPARE(ranked->count(), 0);
    QCOMPARE(rowsOf(unranked), (QStringList{"a", "b", "c", "d", "e"}));
    QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    QVERIFY(dialog.isChanged());
    for (const auto &entry : records)
        QCOMPARE(entry.second->rank, qint16(0));
}

void TestViewDialogs::higherAndLowerStopAtTheEnds()
{
    TestServices services;
    ViewRecords records = recordsOf({{"a", {}, '0', {}, 3}, {"b", {}, '0', {}, 2}, {"c", {}, '0', {}, 1}});
    CRankViewsDialog dialog(services, records, nullptr);
    showDialog(dialog);
    QListWidget *ranked = dialog.rankedList();
    QTest::mouseClick(dialog.higherButton(), Qt::LeftButton);   // nothing chosen
    clickRow(ranked, 0);
    QTest::mouseClick(dialog.higherButton(), Qt::LeftButton);   // already at the top
    QVERIFY(!dialog.isChanged());

    QTest::mouseClick(dialog.lowerButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.lowerButton(), Qt::LeftButton);
    QCOMPARE(rowsOf(ranked), (QStringList{"b", "c", "a"}));
    QVERIFY(ranked->item(2)->isSelected());
    QTest::mouseClick(dialog.lowerButton(), Qt::LeftButton);    // already at the bottom
    QTest::mouseClick(dialog.higherButton(), Qt::LeftButton);
    QCOMPARE(rowsOf(ranked), (QStringList{"b", "a", "c"}));
    QVERIFY(ranked->item(1)->isSelected());
    QVERIFY(dialog.isChanged());
    QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    QCOMPARE(records["b"]->rank, qint16(3));
    QCOMPARE(records["a"]->rank, qint16(2));
    QCOMPARE(records["c"]->rank, qint16(1));
}

void TestViewDialogs::rankCancelAfterChangesAsks()
{
    TestServices services;
    ViewRecords records = recordsOf({{"a", {}, '0', {}, 1}, {"b", {}, '0', {}, 0}});
    CRankViewsDialog dialog(services, records, nullptr);
    showDialog(dialog);
    QPushButton *cancel = dialog.findChild<QPushButton *>("cancelButton");
    clickRow(dialog.unrankedList(), 0);
    QTest::mouseClick(dialog.rankButton(), Qt::LeftButton);
    services.answers.enqueue(MsgAnswer::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(services.prompts.size(), 2);
    QCOMPARE(services.prompts[1].text, QString("Cancelling will cause changes to be ignored"));
}

void TestViewDialogs::arrowsAreTheirPictures()
{
    TestServices services;
    ViewRecords records;
    CRankViewsDialog dialog(services, records, nullptr);
    showDialog(dialog);
    QSet<QByteArray> pictures;
    for (CArrowButton *arrow : {dialog.higherButton(), dialog.lowerButton(), dialog.unrankButton(), dialog.rankButton()}) {
        QVERIFY(!arrow->upPicture().isNull());
        QVERIFY(!arrow->pressedPicture().isNull());
        QCOMPARE(arrow->size(), arrow->upPicture().size());
        QVERIFY(arrow->upPicture().toImage() != arrow->pressedPicture().toImage());
        // A press shows the pressed picture.
        QTest::mousePress(arrow, Qt::LeftButton);
        QCOMPARE(arrow->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                 arrow->pressedPicture().toImage().convertToFormat(QImage::Format_ARGB32));
        QTest::mouseRelease(arrow, Qt::LeftButton);
        const QImage up = arrow->upPicture().toImage();
        pictures.insert(QByteArray(reinterpret_cast<const char *>(up.constBits()), up.sizeInBytes()));
    }
    QCOMPARE(pictures.size(), 4);
}

void TestViewDialogs::languageRowsAndEdits()
{
    TestServices services;
    LanguageNames names{{"en_US", "English (United States)"}, {"de_DE", "German"}};
    CLanguagesDialog dialog(services, names, nullptr);
    showDialog(dialog);
    QCOMPARE(rowsOf(dialog.list()), (QStringList{"de_DE\tGerman", "en_US\tEnglish (United States)"}));

    // A new row is added, chosen, and the table holds it.
    typeInto(dialog.tagField(), "fr_FR");
    typeInto(dialog.nameField(), "French");
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QCOMPARE(names["fr_FR"], QByteArray("French"));
    QCOMPARE(rowsOf(dialog.list()),
             (QStringList{"de_DE\tGerman", "en_US\tEnglish (United States)", "fr_FR\tFrench"}));
    QVERIFY(dialog.list()->item(2)->isSelected());
    QVERIFY(dialog.isChanged());

    // An edit is stored into its row when another is chosen.
    clickRow(dialog.list(), 0);
    QCOMPARE(dialog.nameField()->text(), QString("German"));
    typeInto(dialog.nameField(), "Deutsch");
    clickRow(dialog.list(), 1);
    QCOMPARE(names["de_DE"], QByteArray("Deutsch"));
    QCOMPARE(dialog.tagField()->text(), QString("en_US"));

    // Add of a known tag changes its name, one row a tag.
    typeInto(dialog.tagField(), "fr_FR");
    typeInto(dialog.nameField(), "Francais");
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QCOMPARE(names.size(), size_t(3));
    QCOMPARE(names["fr_FR"], QByteArray("Francais"));
    QCOMPARE(names["en_US"], QByteArray("English (United States)"));
    QCOMPARE(rowsOf(dialog.list()),
             (QStringList{"de_DE\tDeutsch", "en_US\tEnglish (United States)", "fr_FR\tFrancais"}));
}

void TestViewDialogs::languageRenamedTagLeavesOnlyTheNewOne()
{
    TestServices services;
    const QString path = services.tempDir() + QStringLiteral("/language.cnf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("en=English\nde=German\n");
    }
    CLanguageTable table(services, path);
    table.setDialog([&](LanguageNames &names) {
        CLanguagesDialog dialog(services, names, nullptr);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            qWarning("the dialog was never shown");
        clickRow(dialog.list(), rowNamed(dialog.list(), "en\tEnglish"));
        typeInto(dialog.tagField(), "en_GB");
        QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
        return EditDialogResult{dialog.result() == QDialog::Accepted, dialog.isChanged()};
    });
    table.edit();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("de=German\r\nen_GB=English\r\n"));
}

void TestViewDialogs::languageCancelDiscards()
{
    TestServices services;
    const QString path = services.tempDir() + QStringLiteral("/language.cnf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("en=English\n");
    }
    CLanguageTable table(services, path);
    table.setDialog([&](LanguageNames &names) {
        CLanguagesDialog dialog(services, names, nullptr);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            qWarning("the dialog was never shown");
        clickRow(dialog.list(), 0);
        typeInto(dialog.nameField(), "Englisch");
        QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
        services.answers.enqueue(MsgAnswer::Ok);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return EditDialogResult{dialog.result() == QDialog::Accepted, dialog.isChanged()};
    });
    table.edit();
    QCOMPARE(services.prompts.size(), 1);
    QCOMPARE(services.prompts[0].text, QString("Cancelling will cause changes to be ignored"));
    QVERIFY(!table.isLoaded());
    QCOMPARE(table.nameOf("en"), QByteArray("English"));
}

QTEST_MAIN(TestViewDialogs)
#include "tst_viewdialogs.moc"
