#pragma once
// Fetches the attribute blocks of one Gopher+ item, then opens the item
// again: with its attributes known, open-item goes on to the view choice or
// the plain Gopher+ request. The window lives only for the one exchange.
#include <QByteArray>
#include <QString>

#include "core/tarnwickdoc.h"

// Told to the view when the user cancelled the opening the attributes were
// fetched for: the window stays and says so.
struct ExtInfoCancelled {
    QString text;
};

class CExtInfoDoc : public CTarnwickDoc {
public:
    // Attribute replies are small; a server that sends more is cut here so
    // it cannot make the client hold an unbounded reply.
    static constexpr qsizetype MaxReply = 32766;

    explicit CExtInfoDoc(Services &services);

    // Sends "<selector before its first TAB/CR/LF>\t!\r\n". The window is
    // not entered in the window table: it stands for the item only until
    // the item's own window opens.
    bool OpenItem(const CBookmark &item) override;

    const QByteArray &attributeReply() const { return m_attributeReply; }
    const QByteArray &savedSelector() const { return m_savedSelector; }

    // Turns the item's request into the one for its attributes.
    static void askForAttributes(CBookmark &item);

    // A refused or failed connection brought no attributes: said so, and
    // the window closes, as when the server sent nothing.
    void connectionFailure() override { TransferComplete(); }

protected:
    void ProcessData() override;
    void TransferComplete() override;

private:
    QByteArray m_attributeReply;
    QByteArray m_savedSelector;
};
