#pragma once
// The document of a directory window: turns a Gopher or Gopher+ menu into
// items as its chunks arrive, groups the attribute lines of a Gopher+ menu
// with their item, retries an empty Gopher+ menu request once with the
// plain attribute form, and keeps the current line that the shared item
// commands act on. No widgets: the view learns what changed from the hints.
//
// A server decides how long a menu is, so the document keeps its items
// compact (the received lines, built into items only when asked for) and
// stops at MaxItems items or CDirItemStore::MaxBytes of lines, keeping what
// it has and saying so.
#include <QCoreApplication>
#include <QString>

#include "core/tarnwickdoc.h"
#include "directory/model/diritemstore.h"

// One item of a directory, built when it is asked for: a value of its own,
// so changing it changes nothing in the directory. False when there was no
// such item.
class DirItem {
public:
    DirItem() = default;
    explicit DirItem(CBookmark item) : m_item(std::move(item)), m_valid(true) {}

    explicit operator bool() const { return m_valid; }
    const CBookmark *operator->() const { return &m_item; }
    const CBookmark &operator*() const & { return m_item; }
    // On a temporary, the item itself: a reference bound to
    // `*dir.itemAt(i)` keeps it alive instead of dangling.
    CBookmark operator*() && { return std::move(m_item); }

private:
    CBookmark m_item;
    bool m_valid = false;
};

// Indexes into the document's items.
struct DirRows {
    qsizetype first = 0;
    qsizetype count = 0;
};

// What a directory tells its views.
struct DirItemsAdded {
    DirRows rows;   // the new items
};
struct DirLineSelected {
    qsizetype item = 0;   // the line a find selected
};
struct DirMenuComplete {};
struct DirCleared {};

class CGopherDir : public CTarnwickDoc {
    Q_DECLARE_TR_FUNCTIONS(CGopherDir)

public:
    // A menu line longer than this is cut here: the rest of it is dropped
    // up to the next line end, so a server that never ends a line cannot
    // make the document grow. Longer than any real menu line.
    static constexpr qsizetype MaxLineLength = 64 * 1024;
    // The attribute lines kept for one item, line ends included.
    static constexpr qsizetype MaxAttributeLength = 32765;
    // The most items one directory keeps.
    static constexpr qsizetype MaxItems = 1000000;

    explicit CGopherDir(Services &services);
    ~CGopherDir() override;

    // --- For the view ---------------------------------------------------
    qsizetype itemCount() const { return m_items.count(); }
    // Builds item i; false when i is out of range.
    DirItem itemAt(qsizetype i) const;
    // Read in place, for i in [0, itemCount()): what a list row shows.
    QByteArrayView titleAt(qsizetype i) const { return m_items.title(i); }
    char typeAt(qsizetype i) const { return m_items.type(i); }
    // The menu line item i was made of, without its line end.
    QByteArrayView lineAt(qsizetype i) const { return m_items.line(i); }
    quint8 flagsAt(qsizetype i) const { return m_items.flags(i); }
    // The items of type '+', ascending: lines that describe other items,
    // which a list does not show.
    const std::vector<quint32> &plusItems() const { return m_items.plusItems(); }
    // A reader that has taken items [0, n) and will not read them again
    // (the dump, printing as they arrive) lets their memory go; itemAt
    // then builds none of them, and the in-place reads must not ask.
    void releaseItemsBefore(qsizetype n);
    // The list retypes, for good, an item whose type has no icon.
    void retypeItem(qsizetype i, char type);
    // The view's selection: makes line i the current line (and its item the
    // one the commands act on); an index out of range leaves no line current.
    void setCurrentIndex(qsizetype i);
    // Where Find continues; after a find it is one past (or before) the line
    // found.
    qsizetype currentIndex() const { return m_currentIndex; }
    // The found or selected line whose item the commands act on; -1 for none.
    qsizetype currentLine() const { return m_currentLine; }
    bool isMenuComplete() const { return m_menuComplete; }
    // Items of the current transfer.
    qsizetype totalItems() const { return m_totalItems; }
    // The menu was longer than a directory keeps: the transfer was ended
    // and only the first items were kept.
    bool isCutAtLimit() const { return m_limit != Limit::None; }
    // What the directory says when it stops at a limit.
    QString limitText() const;
    // Received bytes kept until the line they start ends.
    qsizetype heldBytes() const { return m_reply.size() + m_lineHead.size(); }

    // --- CTarnwickDoc ------------------------------------------------------
    // The current line's item, or the directory's own item.
    const CBookmark &GetItem() const override;
    void FindText(const QString &text, bool down, bool matchCase, bool wholeWord) override;
    bool CanFind() const override { return true; }
    void deleteContents() override;
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

    void copyTitles();

protected:
    void ProcessData() override;
    // Menu lines are read where they lie in the receive buffer.
    bool TakesChunks() const override { return true; }
    void ProcessChunk(QByteArrayView chunk) override;
    void TransferComplete() override;

    void OnAddBookmark() override;
    void OnUpdateAddBookmark(CommandState &state) override { state.enabled = !m_items.isEmpty(); }
    void OnUpdateCopy(CommandState &state) override { state.enabled = !m_items.isEmpty(); }
    void OnUpdateReload(CommandState &state) override { state.enabled = !isBusy(); }
    void OnFetchItemAs() override;
    void OnAddDirectoryBookmark() override;
    void OnUpdateAddDirectoryBookmark(CommandState &state) override { state.enabled = true; }
    bool ShowsServerText() const override { return true; }

private:
    void resetTransferState();
    // One line of the menu, without its line end.
    void takeLine(QByteArrayView line);
    void addPendingInfoItem();
    void addItem(QByteArrayView line, QByteArrayView attributeLines);
    // The server closed in the middle of a line.
    void takeUnendedLastLine();
    void setCurrentLine(qsizetype i);
    void reportChunk(bool done);
    void announceNewItems();
    void retryAsAttributeMenu();

    enum class Limit { None, Items, Bytes };

    // Item i as it is fetched: with the directory's TLS where it names the same server.
    CBookmark childItem(qsizetype i) const;
    CDirItemStore m_items;
    // Items below this were released by their reader.
    qsizetype m_releasedBefore = 0;
    qsizetype m_currentIndex = 0;
    qsizetype m_currentLine = -1;
    // The current line's item, built once for the commands to act on.
    CBookmark m_currentItem;
    Limit m_limit = Limit::None;
    qsizetype m_totalItems = 0;
    qsizetype m_chunkItems = 0;
    // Items the views have not been told about yet.
    qsizetype m_firstUnannounced = 0;
    QByteArray m_pendingInfoLine;
    QByteArray m_attributeLines;
    // The "." line arrived: anything after it is not part of the menu.
    bool m_menuComplete = false;
    bool m_completeAnnounced = false;
    // The start of a line the last chunk did not end (at most its first
    // MaxLineLength + 1 bytes).
    QByteArray m_lineHead;
    // Set while the rest of an over-long line is being dropped.
    bool m_droppingLineTail = false;
};
