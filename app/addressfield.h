#pragma once
// The address field of the toolbar: shows the URL of the active window and
// takes a gopher URL, or the short form host[:port][/type/selector], typed
// or pasted, to open with Enter. Esc puts the shown URL back.
#include <QByteArray>
#include <QLineEdit>

class QAction;

class AddressField : public QLineEdit {
    Q_OBJECT
public:
    explicit AddressField(QWidget *parent = nullptr);

    // The gopher URL that text stands for; empty when it is a URL of
    // another scheme or one that cannot be fetched, and then problem says
    // why (nothing for another scheme).
    static QByteArray urlFromAddress(const QString &text, QString *problem = nullptr);

    // windowUrl: the window table's form, "<URL=gopher://...>", or empty
    // for no active window. What the user is typing is left alone.
    void showWindowUrl(const QByteArray &windowUrl);

    // Ctrl+L and F6, as in browsers: the cursor in the field and its text
    // selected, so that typing replaces it.
    void focusForTyping();

signals:
    // Enter on an address; url is empty when it is not a gopher one.
    void openRequested(const QByteArray &url, const QString &typed);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_shown;
    QAction *m_clear = nullptr;
};
