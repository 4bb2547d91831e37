#pragma once
// The frame of every network window but the search window: a status bar of
// its own for the document's progress texts, a position inside the main
// window, and the always-maximized option.
#include <functional>

#include "toolkit/childframe.h"

class QStatusBar;

class CGopherMDIChild : public ChildFrameBase {
    Q_OBJECT
public:
    explicit CGopherMDIChild(QWidget *parent = nullptr);
    ~CGopherMDIChild() override;

    void statusText(const QString &text) override;
    QStatusBar *statusBar() const { return m_statusBar; }

    // Asked each time the frame becomes active.
    void setAlwaysMaximized(std::function<bool()> alwaysMaximized) { m_alwaysMaximized = std::move(alwaysMaximized); }
    // Told each time the frame becomes active (the item information dialog
    // follows the active window).
    void setOnActivated(std::function<void(ChildFrameBase *)> onActivated) { m_onActivated = std::move(onActivated); }

    // The top-left position a new frame of this size gets inside an area:
    // its own when it fits, else the area's corner.
    static QPoint creationPosition(const QRect &frame, const QSize &area);

protected:
    QWidget *wrapView(QWidget *view) override;
    void showEvent(QShowEvent *event) override;

private:
    void activated(Qt::WindowStates oldState, Qt::WindowStates newState);

    QStatusBar *m_statusBar = nullptr;
    bool m_placed = false;
    std::function<bool()> m_alwaysMaximized;
    std::function<void(ChildFrameBase *)> m_onActivated;
};
