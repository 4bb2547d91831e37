// Terminal sessions see the configured views through the services: the
// viewer of a named view, every view, and a changed viewer marked for saving.
#include <QtTest>

#include "core/viewinfo.h"
#include "services/model/terminalviews.h"
#include "tests/support/testservices.h"

namespace {

class ViewServices : public TestServices {
public:
    CViewInfo *findView(const QByteArray &name) override
    {
        for (CViewInfo &v : views)
            if (v.name == name)
                return &v;
        return nullptr;
    }
    QList<CViewInfo *> configuredViews() override
    {
        QList<CViewInfo *> out;
        for (CViewInfo &v : views)
            out.append(&v);
        return out;
    }
    void markViewsChanged() override { ++changes; }
    QList<CViewInfo> views;
    int changes = 0;
};

} // namespace

class TestTerminalViews : public QObject {
    Q_OBJECT
private slots:
    void readsAndChangesTheConfiguredViews();
};

void TestTerminalViews::readsAndChangesTheConfiguredViews()
{
    ViewServices services;
    CViewInfo telnet;
    telnet.name = "terminal/telnet";
    telnet.viewer = "xterm -e telnet";
    services.views.append(telnet);
    RegistryTerminalViews views(services);
    QCOMPARE(views.viewerOf("Terminal/Telnet").value(), QStringLiteral("xterm -e telnet"));   // looked up in lower case
    QVERIFY(!views.viewerOf("terminal/tn3270"));
    QCOMPARE(views.views().size(), 1);
    QCOMPARE(views.views().first().name, QStringLiteral("terminal/telnet"));
    views.setViewer("terminal/telnet", "x-terminal-emulator -e telnet");
    QCOMPARE(services.views.first().viewer, QByteArray("x-terminal-emulator -e telnet"));
    QCOMPARE(services.changes, 1);
    views.setViewer("terminal/none", "x");   // no such view: nothing changes
    QCOMPARE(services.changes, 1);
}

QTEST_GUILESS_MAIN(TestTerminalViews)
#include "tst_terminalviews.moc"
