#pragma once
// "Info on Gopher Item": a small window beside the others with what is
// known about the current item, its text block and, for a Gopher+ item,
// its attributes. It follows the active window and the directory selection
// until it is closed.
#include <QByteArray>
#include <QDialog>

class CBookmark;
class QPlainTextEdit;
class QPushButton;
class Services;

class CItemInfoDialog : public QDialog {
    Q_OBJECT
public:
    // Deletes itself when closed.
    CItemInfoDialog(Services &services, QWidget *parent);

    // The item's text block, the protocol of a window that came over TLS,
    // then its attribute text when it is a Gopher+ item.
    static QByteArray informationText(const CBookmark &item);

    void showItem(const CBookmark &item);
    const QByteArray &text() const { return m_text; }

    // The selection to the clipboard; with none, and the cursor at the
    // very start, the whole text.
    void copy();

    QPlainTextEdit *textView() const { return m_view; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *helpButton() const { return m_help; }

private:
    // Room for the whole text where the screen has it, and for the buttons.
    QSize sizeForText() const;

    Services &m_services;
    bool m_fitted = false;
    int m_border = 1;
    QByteArray m_text;
    QPlainTextEdit *m_view;
    QPushButton *m_copy;
    QPushButton *m_close;
    QPushButton *m_help;
};
