#pragma once
// The form of a telnet or 3270 window: where the session goes, the login
// hint, and Start, which runs the terminal program each time it is pressed.
#include <QWidget>

#include "core/document.h"

class CTelnetText;
class QLabel;
class QPushButton;

class CTelnetView : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    explicit CTelnetView(CTelnetText *doc, QWidget *parent = nullptr);
    ~CTelnetView() override;

    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;
    void documentClosing(CDocument *doc) override;

    QLabel *hostLabel() const { return m_host; }
    QLabel *hintLabel() const { return m_hint; }
    QPushButton *startButton() const { return m_start; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void start();

    CTelnetText *m_doc;
    QLabel *m_host;
    QLabel *m_hint;
    QPushButton *m_start;
    bool m_sized = false;
};
