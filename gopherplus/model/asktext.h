#pragma once
// The document of an ask-form window: it makes sure the item's ask lines
// are known, fetching its attribute blocks when they are not, and turns the
// answers into a Gopher+ submission that opens the reply as an ordinary
// fetch of the item, optionally with a local file sent after the answers.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include "core/tarnwickdoc.h"

struct AskForm;
class CAIChooseF;

// Told to the views when the ask lines are known (at once, or after the
// fetch): the form is built from them.
struct AskListArrived {
    QList<QByteArray> lines;
};

class CAskText : public CTarnwickDoc {
    Q_DECLARE_TR_FUNCTIONS(CAskText)

public:
    // Said when Send finds the form's file item without a file.
    static QString noFileChosen()
    {
        return tr("No file has been chosen for upload.\nPlease choose one with the \" ... \" button, then send the "
                  "form again.");
    }
    // Attribute replies are small; a server that sends more is cut here so
    // it cannot make the client hold an unbounded reply.
    static constexpr qsizetype MaxReply = 32766;

    explicit CAskText(Services &services);

    // Fetches the ask lines unless the item carries them already.
    bool OpenItem(const CBookmark &item) override;

    const QByteArray &attributeReply() const { return m_attributeReply; }

    // "<selector before its first TAB/CR/LF>\t!+ASK\r\n" for an item whose
    // views are known, "...\t!\r\n" otherwise.
    static QByteArray askRequest(const CBookmark &item);
    // The item a submission sends: the item's selector and suffix up to any
    // line break, its Gopher+ suffix when it has none yet, "\t1", and the
    // data block after the line end.
    static CBookmark submission(const CBookmark &item, const QByteArray &block);
    // The answers of every item but notes and the file, each ending CR LF.
    static QByteArray formText(const AskForm &form);
    // The file the form sends, when it has one (the last file item wins).
    static const CAIChooseF *uploadItem(const AskForm &form);
    // What follows the request line: the answers in a "+-1" block that ends
    // with a period line (text mode: the transaction ends it after the
    // file), or a "+<bytes>" block of answers and file.
    static QByteArray dataBlock(const QByteArray &text, bool withFile, bool textMode, quint64 fileSize);

    // Sends the answers and opens the reply; the window then closes. False
    // when the form has a file item without a file, or its file cannot be
    // opened: said so, nothing is sent and the form stays.
    bool send(const AskForm &form);
    // Asks for a file to upload for the file item, guessing text or binary
    // from its first bytes. True when the item changed (it may have been
    // reset to no file).
    bool browse(CAIChooseF &item);

    // A refused or failed connection brought no ask lines: said so, and
    // the window closes, as when the server sent none.
    void connectionFailure() override { TransferComplete(); }

protected:
    void ProcessData() override;
    void TransferComplete() override;

private:
    void submit(const QByteArray &text, int file, quint64 size, bool textMode);

    QByteArray m_attributeReply;
    QByteArray m_savedSelector;
};
