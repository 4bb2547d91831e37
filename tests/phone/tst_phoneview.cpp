// placeholder
#include <QtTest>
class TestPhoneView : public QObject { Q_OBJECT };
QTEST_MAIN(TestPhoneView)
#include "tst_phoneview.moc"
