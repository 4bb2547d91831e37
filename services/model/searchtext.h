#pragma once
// An index-search window's document. Nothing is fetched for the index item
// itself: each search builds a directory item whose request carries the
// words and opens it, so the results arrive in a directory window of their
// own while this window stays for the next search.
#include <QByteArray>
#include <QString>

#include "core/tarnwickdoc.h"

class CSearchText : public CTarnwickDoc {
public:
    explicit CSearchText(Services &services);

    // Takes the index item and enters the window; starts no transfer.
    bool OpenItem(const CBookmark &item) override;

    // Starts as the words of the last search of any window (and any run).
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text) { m_searchText = text; }

    // Opens the result window for the search text; nothing when it is empty.
    void Submit();

    bool onCommand(int id) override;

protected:
    void TransferComplete() override {}

private:
    QString m_searchText;
};

// The directory a search opens: its request is the index selector up to any
// line break, TAB, the words, then the index's own suffix (Gopher+ marks).
CBookmark searchResults(const CBookmark &index, const QByteArray &words);
