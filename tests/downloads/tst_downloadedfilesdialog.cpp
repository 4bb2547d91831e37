// The Downloaded Files dialog as a user works it: clicks flip marks, the
// summary follows, Delete Now deletes the marked files, Close keeps marks.
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "printing/model/downloadedfiles.h"
#include "printing/view/downloadedfilesdialog.h"
#include "tests/downloads/testfiles.h"
#include "tests/support/testservices.h"

namespace {


void clickRow(QTreeWidget *list, int row)
{
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestDownloadedFilesDialog : public QObject {
    Q_OBJECT
private slots:
    void clicksFlipTheMarks();
    void deleteNowDeletesTheMarkedFiles();
};

void TestDownloadedFilesDialog::clicksFlipTheMarks()
{
    QTemporaryDir dir;
    TestServices services;
    CDownloadedFiles files(services);
    const QString marked = writeTestFile(dir, "marked.bin", 2048), kept = writeTestFile(dir, "kept.bin", 10);
    files.add(marked, nullptr);
    files.add(kept, nullptr);
    files.setKeep(kept, true);
    {
        CDownloadedFilesDialog dialog(services, files, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.list()->topLevelItem(0)->text(0), QStringLiteral("x"));
        QCOMPARE(dialog.list()->topLevelItem(0)->text(1), marked);
        QCOMPARE(dialog.list()->topLevelItem(1)->text(0), QStringLiteral(" "));
        QCOMPARE(dialog.summary(), QStringLiteral("1 marked file, 2048 bytes"));
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels.append(label->text());
        QVERIFY2(labels.contains(QStringLiteral("Marked files will be deleted when Tarnwick exits")),
                 qPrintable(labels.join(QLatin1Char('|'))));
        clickRow(dialog.list(), 0);
        QCOMPARE(dialog.list()->topLevelItem(0)->text(0), QStringLiteral(" "));
        QCOMPARE(dialog.summary(), QStringLiteral("0 marked files, 0 bytes"));
        QVERIFY(dialog.list()->selectedItems().isEmpty());
        // The same row again flips it back.
        clickRow(dialog.list(), 0);
        QCOMPARE(dialog.list()->topLevelItem(0)->text(0), QStringLiteral("x"));
        clickRow(dialog.list(), 1);
        QCOMPARE(dialog.summary(), QStringLiteral("2 marked files, 2058 bytes"));
        clickRow(dialog.list(), 1);
        QTest::mouseClick(dialog.findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    QVERIFY(!files.at(0).keep);
    QVERIFY(files.at(1).keep);
    QVERIFY(QFile::exists(marked));
}

void TestDownloadedFilesDialog::deleteNowDeletesTheMarkedFiles()
{
    QTemporaryDir dir;
    TestServices services;
    CDownloadedFiles files(services);
    const QString a = writeTestFile(dir, "a.bin", 5), b = writeTestFile(dir, "b.bin", 5);
    files.add(a, nullptr);
    files.add(b, nullptr);
    CDownloadedFilesDialog dialog(services, files, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    clickRow(dialog.list(), 1);   // keep b
    QTest::keyClick(dialog.list(), Qt::Key_Return);   // Delete Now is the default button
    QVERIFY(!dialog.isVisible());
    QVERIFY(!QFile::exists(a));
    QVERIFY(QFile::exists(b));
    QCOMPARE(files.count(), 1);
    CDownloadedFilesDialog again(services, files, nullptr);
    QCOMPARE(again.list()->topLevelItemCount(), 1);
    QCOMPARE(again.list()->topLevelItem(0)->text(1), b);
}

QTEST_MAIN(TestDownloadedFilesDialog)
#include "tst_downloadedfilesdialog.moc"
