#include "app/mainframe.h"

#include <QMdiArea>
#include <QStatusBar>

CMainFrame::CMainFrame(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("Tarnwick 1.2"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    statusBar()->showMessage(QStringLiteral("Tarnwick is ready ... press F1 for help"));
}

CMainFrame::~CMainFrame() = default;
