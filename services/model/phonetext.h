#pragma once
// A CSO phone-book window's document. Each exchange with the ph server is a
// connection of its own: first the field request, whose reply names the
// searchable fields, then one connection per query, whose reply is stored
// line by line with a separator line before every entry.
#include <QByteArray>
#include <QList>
#include <QString>

#include "core/tarnwickdoc.h"

// What the document tells its views.
struct PhoneLinesChanged {};       // new lines, or the list was emptied
struct PhoneMatchFound {
    int line = 0;                  // the line Find stopped at
};
struct PhoneCopyRequested {};      // Copy: the view knows the selection
struct PhoneCleared {};            // Reload emptied everything
struct PhoneListFull {};           // the line limit was reached; the rest was dropped

class CPhoneText : public CTarnwickDoc {
public:
    // A stored line holding only this starts an entry.
    static constexpr char EntrySeparator[] = " ";
    // A 16-bit count of lines, and the longest line kept: a server cannot
    // fill memory with an endless reply or an endless line.
    static constexpr int MaxLines = 32767;
    static constexpr qsizetype MaxLineLength = 64 * 1024;

    explicit CPhoneText(Services &services);

    static QByteArray fieldRequest();
    static QByteArray queryRequest(const QByteArray &query);

    // Enters the window and asks the server for its fields.
    bool OpenItem(const CBookmark &item) override;
    // The request goes out on a copy of the item, so the item itself (for
    // bookmarks and the window table) keeps the phone book's own selector.
    const CBookmark &GetItem() const override { return m_request; }

    // Sends one query (the text as typed) and empties the list.
    void Query(const QString &query);

    // --- State ----------------------------------------------------------
    bool isFieldsPhase() const { return m_fieldsPhase; }
    bool isComplete() const { return m_completed; }
    const QString &queryText() const { return m_queryText; }
    int responseCount() const { return int(m_responses.size()); }
    QByteArray response(int i) const { return i >= 0 && i < m_responses.size() ? m_responses.at(i) : QByteArray(); }
    static bool isSeparator(const QByteArray &line) { return line == EntrySeparator; }
    int highestEntry() const { return m_highestEntry; }
    int findPosition() const { return m_findPosition; }
    // The line the user selected: Find starts there.
    void setFindPosition(int line);

    // Copies these lines (all lines when none are given), each with CR LF.
    void copyLines(const QList<int> &lines);

    // --- Hooks and commands -----------------------------------------------
    void FindText(const QString &pattern, bool down, bool matchCase, bool wholeWord) override;
    bool CanFind() const override { return true; }
    void deleteContents() override;
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

protected:
    bool ShowsServerText() const override { return true; }
    void ProcessData() override;
    void TransferComplete() override;
    void OnUpdateCopy(CommandState &state) override;
    void OnUpdateReload(CommandState &state) override { state.enabled = !isBusy(); }

private:
    void setRequest(const QByteArray &request);
    // False once the list is full.
    bool store(const QByteArray &line);
    void showReceived();

    bool m_fieldsPhase = true;
    QString m_queryText;
    QList<QByteArray> m_responses;
    int m_highestEntry = 0;
    // The entries of the current query reply that came.
    int m_entryCount = 0;
    int m_findPosition = 0;
    CBookmark m_request;
    // Dropping the rest of an over-long line until its line end.
    bool m_skipping = false;
    bool m_full = false;
    bool m_lastFindMatched = false;
};
