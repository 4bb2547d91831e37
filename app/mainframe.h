#pragma once
// The single top-level window: a multi-document area that holds every
// document window, and the receiver of the socket events.
#include <QMainWindow>

#include "core/commandtarget.h"

class QMdiArea;
class Services;

class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    QMdiArea *mdiArea() const { return m_mdi; }

private:
    QMdiArea *m_mdi;
};
