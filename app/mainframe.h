#pragma once
// The single top-level window: a multi-document area that holds every
// document window, and the receiver of the socket events.
#include <QMainWindow>

#include "core/commandtarget.h"
#include "platform/sockets.h"

class QMdiArea;
class Services;

class CMainFrame : public QMainWindow, public CommandTarget, public SocketEventSink {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    QMdiArea *mdiArea() const { return m_mdi; }

    // SocketEventSink: the connection steps take these over once the
    // transaction engine lives here.
    void lookupDone(LookupHandle handle, int error) override;
    void connectEvent(SocketHandle socket, int error) override;
    void readEvent(SocketHandle socket, int event, int error) override;
    void writeEvent(SocketHandle socket, int error) override;

private:
    QMdiArea *m_mdi;
};
