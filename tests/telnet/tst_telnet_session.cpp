#include <QtTest>
class TestTelnetSession : public QObject { Q_OBJECT };
QTEST_MAIN(TestTelnetSession)
#include "tst_telnet_session.moc"
