// The address field as the tool bar shows it: a URL shown in it appears
// with its clear button drawn in full at once, with no fade that would
// repaint the tool bar for a fifth of a second, and the button clears the
// field when clicked.
#include <QtTest>

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>

#include "app/addressfield.h"

namespace {
// The field's one button, whatever made it.
QToolButton *clearButton(AddressField &field)
{
    const QList<QToolButton *> buttons = field.findChildren<QToolButton *>();
    return buttons.size() == 1 ? buttons.first() : nullptr;
}

// How much of the button is drawn: a fading button starts at nothing and
// repaints on every step to full.
qreal opacity(QToolButton *button)
{
    const QVariant value = button->property("opacity");
    return value.isValid() ? value.toReal() : 1.0;
}
}

class TestAddressField : public QObject {
    Q_OBJECT
private slots:
    void shownUrlStartsNoAnimation();
    void clearButtonClearsTheField();
};

void TestAddressField::shownUrlStartsNoAnimation()
{
    AddressField field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QToolButton *clear = clearButton(field);
    QVERIFY(clear);
    QVERIFY(!clear->isVisible());
    field.showWindowUrl("<URL=gopher://127.0.0.1:70/1/>");
    QCOMPARE(field.text(), QStringLiteral("gopher://127.0.0.1:70/1/"));
    QVERIFY(clear->isVisible());
    QCOMPARE(opacity(clear), 1.0);
    field.showWindowUrl({});
    QVERIFY(!clear->isVisible());
}

void TestAddressField::clearButtonClearsTheField()
{
    AddressField field;
    field.resize(400, field.sizeHint().height());
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QTest::keyClicks(&field, QStringLiteral("gopher.example"));
    QToolButton *clear = clearButton(field);
    QVERIFY(clear && clear->isVisible());
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    QCOMPARE(field.text(), QString());
    QCOMPARE(edited.size(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QString());
    QVERIFY(!clear->isVisible());
}

QTEST_MAIN(TestAddressField)
#include "tst_addressfield.moc"
