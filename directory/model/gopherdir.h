#pragma once
// The document of a directory window: turns a Gopher or Gopher+ menu into
// items as its chunks arrive, groups the attribute lines of a Gopher+ menu
// with their item, retries an empty Gopher+ menu request once with the
// plain attribute form, and keeps the current line that the shared item
// commands act on. No widgets: the view learns what changed from the hints.
#include <QString>

#include "core/bookmarkarray.h"
#include "core/tarnwickdoc.h"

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
public:
    // A menu line longer than this is cut here: the rest of it is dropped
    // up to the next line end, so a server that never ends a line cannot
    // make the document grow. Longer than any real menu line.
    static constexpr qsizetype MaxLineLength = 64 * 1024;
    // The attribute lines kept for one item, line ends included.
    static constexpr qsizetype MaxAttributeLength = 32765;

    explicit CGopherDir(Services &services);
    ~CGopherDir() override;

    // --- For the view ---------------------------------------------------
    qsizetype itemCount() const { return m_items.count(); }
    // Null when i is out of range.
    const CBookmark *itemAt(qsizetype i) const { return m_items.value(i); }
    const CBookmarkArray &items() const { return m_items; }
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
    void TransferComplete() override;

    void OnAddBookmark() override;
    void OnUpdateAddBookmark(CommandState &state) override { state.enabled = !m_items.isEmpty(); }
    void OnUpdateCopy(CommandState &state) override { state.enabled = !m_items.isEmpty(); }
    void OnUpdateReload(CommandState &state) override { state.enabled = !isBusy(); }
    void OnFetchItemAs() override;
    void OnAddDirectoryBookmark() override;
    void OnUpdateAddDirectoryBookmark(CommandState &state) override { state.enabled = true; }

private:
    void resetTransferState();
    // One line of the menu, without its line end.
    void takeLine(QByteArrayView line);
    void addPendingInfoItem();
    void addItem(CBookmark item);
    void reportChunk(bool done);
    void announceNewItems();
    void retryAsAttributeMenu();

    CBookmarkArray m_items;
    qsizetype m_currentIndex = 0;
    qsizetype m_currentLine = -1;
    qsizetype m_totalItems = 0;
    qsizetype m_chunkItems = 0;
    // Items the views have not been told about yet.
    qsizetype m_firstUnannounced = 0;
    QByteArray m_pendingInfoLine;
    QByteArray m_attributeLines;
    // The "." line arrived: anything after it is not part of the menu.
    bool m_menuComplete = false;
    bool m_completeAnnounced = false;
    // Set while the rest of an over-long line is being dropped.
    bool m_droppingLineTail = false;
};
