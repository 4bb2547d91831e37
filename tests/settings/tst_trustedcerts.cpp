// The Trusted Certificates dialog, driven by mouse and keys: what it lists,
// what Remove and OK take out of the trust file, and what Cancel keeps.
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "platform/truststore.h"
#include "settings/view/trustedcertsdialog.h"
#include "tests/support/testservices.h"

namespace {

QByteArray fingerprint(char digit) { return "SHA256:" + QByteArray(64, digit); }

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void clickRow(QTreeWidget *list, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

} // namespace

class TestTrustedCerts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listsAndRemovesChosen();
    void cancelKeepsEverything();
    void keyboardRemoves();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestTrustedCerts::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("trusted-certificates"));
    QFile::remove(m_path);
    TrustStore store(m_path);
    QVERIFY(store.add({"one.example", 70, fingerprint('a')}));
    QVERIFY(store.add({"two.example", 7070, fingerprint('b')}));
    QVERIFY(store.add({"one.example", 71, fingerprint('c')}));
}

void TestTrustedCerts::listsAndRemovesChosen()
{
    TestServices services;
    CTrustedCertificatesDialog dialog(services, m_path, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("certificateList"));
    auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("removeButton"));
    QVERIFY(list && remove);
    QCOMPARE(list->topLevelItemCount(), 3);
    const QTreeWidgetItem *second = list->topLevelItem(1);
    QCOMPARE(second->text(0), QStringLiteral("two.example"));
    QCOMPARE(second->text(1), QStringLiteral("7070"));
    QCOMPARE(second->text(2), QString::fromLatin1(fingerprint('b')));

    // The same host on another port is another entry: only the chosen go.
    clickRow(list, 1);
    clickRow(list, 2, Qt::ControlModifier);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("70"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const QList<TrustStore::Entry> left = TrustStore(m_path).entries();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].host, QByteArray("one.example"));
    QCOMPARE(left[0].port, quint16(70));
    QCOMPARE(TrustStore(m_path).check("two.example", 7070, fingerprint('b')), TrustStore::Match::Unknown);
}

void TestTrustedCerts::cancelKeepsEverything()
{
    const QByteArray before = fileBytes(m_path);
    TestServices services;
    CTrustedCertificatesDialog dialog(services, m_path, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("certificateList"));
    clickRow(list, 0);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("removeButton")), Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 2);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fileBytes(m_path), before);
}

// Alt+R is Remove, Enter confirms: the dialog works without a mouse.
void TestTrustedCerts::keyboardRemoves()
{
    TestServices services;
    CTrustedCertificatesDialog dialog(services, m_path, nullptr);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("certificateList"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_R, Qt::AltModifier);
    // A mnemonic clicks the button after its press has been shown.
    QTRY_COMPARE(list->topLevelItemCount(), 2);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(TrustStore(m_path).entries().size(), 2);
    QCOMPARE(TrustStore(m_path).check("one.example", 71, fingerprint('c')), TrustStore::Match::Unknown);
}

QTEST_MAIN(TestTrustedCerts)
#include "tst_trustedcerts.moc"
