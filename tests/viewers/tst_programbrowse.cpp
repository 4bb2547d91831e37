// Browsing for a program in the program's own open-file dialog: its first
// filter lists only what may be run, "All Files" everything, and the chosen
// file replaces the whole command in the field.
#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>

#include "app/appservices.h"
#include "toolkit/pathbrowser.h"

namespace {

QStringList listedNames(QFileDialog *dialog)
{
    auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (!list)
        return {"<no list>"};
    QStringList names;
    const QModelIndex root = list->rootIndex();
    for (int i = 0; i < list->model()->rowCount(root); ++i)
        names.append(list->model()->index(i, 0, root).data().toString());
    names.sort();
    return names;
}

} // namespace

class TestProgramBrowse : public QObject {
    Q_OBJECT
private slots:
    void firstFilterListsOnlyPrograms();
};

void TestProgramBrowse::firstFilterListsOnlyPrograms()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    for (const char *name : {"viewer", "notes.txt"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QFile::setPermissions(dir.filePath("viewer"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AppServices services(dir.filePath("tarnwick.ini"), nullptr);
    QLineEdit field(dir.filePath("viewer") + " %s -x");

    QStringList programsOnly, everything;
    QString title;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // The directory is read in the background.
        QTRY_COMPARE(listedNames(dialog).size(), 2);
        programsOnly = listedNames(dialog);
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentText(), QStringLiteral("All Files (*)"));
        QTRY_COMPARE(listedNames(dialog).size(), 3);
        everything = listedNames(dialog);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Into the name field, as a click puts the user there.
        QTest::mouseClick(name, Qt::LeftButton);
        QTRY_VERIFY(name->hasFocus());
        name->selectAll();
        QTest::keyClicks(name, "notes.txt");
        QTest::keyClick(name, Qt::Key_Return);
    });
    const bool chosen = CPathBrowser(services).browse(QStringLiteral("GIF viewer"), &field);
    QCOMPARE(title, QStringLiteral("Browsing for GIF viewer"));
    QCOMPARE(programsOnly, (QStringList{"folder", "viewer"}));
    QCOMPARE(everything, (QStringList{"folder", "notes.txt", "viewer"}));
    QVERIFY(chosen);
    QCOMPARE(field.text(), dir.filePath("notes.txt"));
}

QTEST_MAIN(TestProgramBrowse)
#include "tst_programbrowse.moc"
