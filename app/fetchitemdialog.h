#pragma once
// "Fetch this Gopher Item": type, paste or edit an item and open it.
#include <QDialog>
#include <optional>

#include "core/bookmark.h"

class CItemTypeCombo;
class QCheckBox;
class QLineEdit;
class QPushButton;
class Services;

// What the dialog's fields hold, and the rules that fill and read them.
struct FetchItemFields {
    QByteArray title;
    QByteArray host;
    quint16 port = 70;
    QByteArray selector;
    char type = '1';
    bool gopherPlus = false;
    bool ask = false;
    bool tls = false;
    QByteArray url;

    // The fields of an item to fetch again: its selector without the
    // Gopher+ suffix or search words.
    static FetchItemFields fromItem(const CBookmark &item);
    // Clipboard text worth pasting: it names an item or holds a gopher URL.
    static bool looksPasteable(const QByteArray &text);
    // From an item text block, else from a gopher URL in the text.
    static FetchItemFields fromClipboardText(const QByteArray &text);
    // From the first gopher URL in the text, up to a blank, '>' or line end.
    static std::optional<FetchItemFields> fromUrlIn(const QByteArray &text);
    // The item OK opens, or none (the dialog then stays open); for a
    // refused URL, problem says why.
    std::optional<CBookmark> itemToOpen(QString *problem = nullptr) const;
};

class CFetchItemDialog : public QDialog {
    Q_OBJECT
public:
    // prefill: the item of Fetch Item As; null for New Gopher Item.
    CFetchItemDialog(Services &services, const CBookmark *prefill, QWidget *parent = nullptr);

    static void run(Services &services, const CBookmark *prefill, QWidget *parent);

    FetchItemFields fields() const;
    void setFields(const FetchItemFields &fields);
    void paste();
    void accept() override;

private:
    bool probeClipboard();

    Services &m_services;
    QByteArray m_clipboardText;
    QLineEdit *m_title;
    QLineEdit *m_host;
    QLineEdit *m_port;
    QLineEdit *m_selector;
    CItemTypeCombo *m_type;
    QCheckBox *m_plus;
    QCheckBox *m_tls;
    QCheckBox *m_ask;
    QLineEdit *m_url;
    QPushButton *m_paste;
};
