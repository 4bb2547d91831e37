#pragma once
// The Gopher item: a directory line, the item a window shows, a bookmark,
// the item a transaction fetches. A plain value; owners copy it, they never
// share one.
//
// The item keeps its selector apart from what a request adds to it (search
// words, Gopher+ marks and view names after a TAB; an ask submission's data
// block after the line end), and builds the request text in one place, so
// no caller cuts a selector at TAB or line end by hand. Everything here
// stays bytes, titles included.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class CBookmark {
public:
    // Gopher+ (bit 0) and ask form (bit 1); no other bit is ever set.
    enum Flag : quint8 { GopherPlusFlag = 0x01, AskFlag = 0x02 };

    static constexpr quint16 DefaultPort = 70;

    // Empty strings and lists, type 0, port 0, no flags.
    CBookmark() = default;
    // An item built by hand (home server, fetch dialog, stored bookmark).
    // An empty title becomes "host:port".
    CBookmark(char type, const QByteArray &title, const QByteArray &selector,
              const QByteArray &host, quint16 port);

    // One line of a directory listing, without its line end. Never fails:
    // missing fields get defaults that turn the line into an error or
    // unknown item, so any server output gives a usable item.
    static CBookmark fromMenuLine(QByteArrayView line);
    // Single fields of what fromMenuLine makes of a line, read without
    // building the item: for stores that keep the line and build the item
    // only when it is wanted. The title is a view into line, or into static
    // text for a line without a title.
    static char menuLineType(QByteArrayView line);
    static quint8 menuLineFlags(QByteArrayView line);
    static QByteArrayView menuLineTitle(QByteArrayView line);
    // The fields of what fromMenuLine makes of a line, as views into it (or
    // into static text), read in one pass: for storing and printing a
    // million lines without building a million items. The host is not
    // lower-cased yet.
    struct MenuLineFields {
        char type = 0;
        quint8 flags = 0;
        QByteArrayView title;
        QByteArrayView selector;
        QByteArrayView host;
        quint16 port = 0;
    };
    static MenuLineFields menuLineFields(QByteArrayView line);

    // Copies every field into destination; a list is copied only when this
    // item's list is not empty, so a directory line never wipes out views or
    // ask lines that the destination already learnt.
    void copyInto(CBookmark &destination) const;

    const QByteArray &host() const { return m_host; }
    // Lower-cases ASCII letters only: other bytes may be UTF-8.
    void setHost(const QByteArray &host);

    // The request text, byte for byte what a transaction sends: selector,
    // suffix, CR LF, then any data block. Empty for an empty item.
    QByteArray request() const;
    // Takes a whole request text apart: its line ends at the first CR LF
    // pair (text without one is all line) and the selector at the line's
    // first TAB; request() gives the text back, with "\r\n" added when it
    // held no pair.
    void setSelector(const QByteArray &request);

    // The selector alone, as a menu lists it.
    const QByteArray &bareSelector() const { return m_selector; }
    // The rest of the request line, from its first TAB: search words,
    // Gopher+ "+", "$" or "!", a view name, an ask submission's "1".
    // Empty for a plain request.
    const QByteArray &requestSuffix() const { return m_suffix; }
    void setRequestSuffix(const QByteArray &suffix)
    {
        m_suffix = suffix;
        m_hasRequest = true;
    }
    // After the request line's CR LF: an ask submission's data block.
    const QByteArray &requestData() const { return m_requestData; }
    void setRequestData(const QByteArray &data)
    {
        m_requestData = data;
        m_hasRequest = true;
    }
    // The request line without its CR LF, as the user reads and edits it.
    QByteArray requestLine() const { return m_selector + m_suffix; }
    // The selector up to the first stray CR or LF a damaged menu line left
    // in it, and the suffix likewise (empty once the selector held one): a
    // request built anew from this item's parts never splits in two there.
    QByteArrayView unbrokenSelector() const;
    QByteArrayView unbrokenSuffix() const;

    const QByteArray &title() const { return m_title; }
    void setTitle(const QByteArray &title) { m_title = title; }

    char type() const { return m_type; }
    void setType(char type) { m_type = type; }

    quint16 port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }

    // URL of the directory window the item was opened from; empty otherwise.
    const QByteArray &parentUrl() const { return m_parentUrl; }
    void setParentUrl(const QByteArray &url) { m_parentUrl = url; }

    // Reply bytes the chosen view announced; 0 when unknown.
    quint32 expectedSize() const { return m_expectedSize; }
    void setExpectedSize(quint32 size) { m_expectedSize = size; }

    // Readable rendering of the attribute blocks, CR LF between lines.
    // Empty means the attributes were never fetched.
    const QByteArray &attributeText() const { return m_attributeText; }
    void setAttributeText(const QByteArray &text) { m_attributeText = text; }
    // The attribute text when the server speaks Gopher+ for this item.
    QByteArray gopherPlusText() const;

    // Data lines of the +VIEWS and +ASK blocks, in arrival order.
    const QList<QByteArray> &viewLines() const { return m_viewLines; }
    void setViewLines(const QList<QByteArray> &lines) { m_viewLines = lines; }
    void appendViewLine(const QByteArray &line) { m_viewLines.append(line); }
    const QList<QByteArray> &askLines() const { return m_askLines; }
    void setAskLines(const QList<QByteArray> &lines) { m_askLines = lines; }
    void appendAskLine(const QByteArray &line) { m_askLines.append(line); }

    // Fetched over TLS; never in plain text.
    bool isTls() const { return m_tls; }
    void setTls(bool on) { m_tls = on; }
    // How the window's reply came, "TLS 1.3" or empty for plain text: shown
    // to the user, never stored with a bookmark.
    const QByteArray &connection() const { return m_connection; }
    void setConnection(const QByteArray &protocol) { m_connection = protocol; }
    // An item of a directory fetched over TLS that names the same server
    // is fetched over TLS too; items naming other servers keep what they say.
    void inheritTls(const CBookmark &directory);

    quint8 flags() const { return m_flags; }
    bool isGopherPlus() const { return m_flags & GopherPlusFlag; }
    void setGopherPlus(bool on) { setFlag(GopherPlusFlag, on); }
    bool isAsk() const { return m_flags & AskFlag; }
    void setAsk(bool on) { setFlag(AskFlag, on); }
    void clearFlags() { m_flags = 0; }

    // "host:port", the title of an item nobody named; an IPv6 host in
    // brackets.
    static QByteArray hostPortTitle(const QByteArray &host, quint16 port);
    // The selector with "\r\n" added unless it already holds the pair.
    static QByteArray withLineEnd(QByteArrayView selector);
    // ASCII letters lower-cased, every other byte unchanged.
    static QByteArray asciiLower(QByteArrayView text);
    // The leading decimal digits as a port; no digits, or a value above
    // 65535, give 0 (no port), which callers refuse.
    static quint16 portFromDigits(QByteArrayView text);

private:
    void setFlag(Flag flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    QByteArray m_host;
    QByteArray m_selector;
    QByteArray m_suffix;
    QByteArray m_requestData;
    // An empty item has no request at all, not an empty line.
    bool m_hasRequest = false;
    QByteArray m_title;
    char m_type = 0;
    quint16 m_port = 0;
    QByteArray m_parentUrl;
    quint32 m_expectedSize = 0;
    QByteArray m_attributeText;
    QList<QByteArray> m_viewLines;
    QList<QByteArray> m_askLines;
    quint8 m_flags = 0;
    bool m_tls = false;
    QByteArray m_connection;
};
