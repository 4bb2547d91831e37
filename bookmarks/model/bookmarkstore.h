#pragma once
// The bookmark categories and their bookmarks, kept in the settings file:
// one "Bookmarks: NAME" section per category, the ordered list of names in
// "Bookmark Categories" and the default in "Default Category".
//
// The store owns the list of names and the default: both are read once, when
// it is built, and every change is written through at once. Bookmarks are
// not cached; each load reads the file, and a loaded array is the caller's
// snapshot.
#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QSet>

#include "bookmarks/model/bookmarkmerge.h"
#include "core/bookmark.h"
#include "core/bookmarkarray.h"
#include "core/settingsaccess.h"

class CDocument;
class Services;

// What the store needs from an open Bookmark Editor. The editor registers
// itself while it is open (CBookmarkStore::setEditor) and unregisters when
// it closes.
class CBookmarkEditorLink {
public:
    virtual ~CBookmarkEditorLink() = default;
    // The category the editor shows.
    virtual QByteArray editedCategory() const = 0;
    // An added bookmark for the shown category: the editor lists it and
    // saves the whole category itself, so its unsaved edits are not lost.
    virtual void addBookmarkToEdited(const CBookmark &item) = 0;
    virtual void editedCategoryRenamed(const QByteArray &newName) = 0;
    // The store is going away: close, discarding unsaved changes.
    virtual void closeForStoreShutdown() = 0;
};

class CBookmarkStore {
public:
    // Asks the user for the category of a new bookmark when there is no
    // default (the category dialog in its save mode); none when cancelled.
    using CategoryChooser = std::function<std::optional<QByteArray>()>;

    // Reads the category list, converts an old single-list file once, and
    // settles the default category.
    explicit CBookmarkStore(Services &services);
    ~CBookmarkStore();
    CBookmarkStore(const CBookmarkStore &) = delete;
    CBookmarkStore &operator=(const CBookmarkStore &) = delete;

    int categoryCount() const { return int(m_categories.size()); }
    const QList<QByteArray> &categoryNames() const { return m_categories; }
    // Letter case ignored: names that differ only in case share one section.
    bool hasCategory(const QByteArray &name) const { return !listedName(name).isEmpty(); }
    // The name as the list spells it, or empty when it is not listed.
    QByteArray listedName(const QByteArray &name) const;
    // A category about to be written to is listed first, so its bookmarks
    // never land in a section no list names (a default category left behind
    // by hand or by another program). Returns the listed spelling, or empty
    // when the name cannot be a category.
    QByteArray ensureListed(const QByteArray &name);

    // With exactly one category, that one, whatever was stored; else the
    // stored default, possibly empty.
    QByteArray defaultCategory() const;
    void setDefaultCategory(const QByteArray &name);

    // Each shows its reason in a message box and returns false when it
    // changes nothing.
    bool createCategory(const QByteArray &name);
    bool deleteCategory(const QByteArray &name);
    bool renameCategory(const QByteArray &oldName, const QByteArray &newName);

    // A missing section is an empty category. A bookmark without a host is
    // left out (the user is told once per category), and the bookmarks
    // after it are loaded; saving keeps it in the file as it is.
    CBookmarkArray loadCategory(const QByteArray &name) const;
    QList<QByteArray> loadTitles(const QByteArray &name) const;
    std::optional<CBookmark> loadOne(const QByteArray &name, int index) const;
    // Rewrites the category's section and puts it on disk. What this copy
    // changed since it last loaded or saved the category (added, edited,
    // deleted) is laid over the section as another copy of the program may
    // have written it meanwhile, so that copy's bookmarks stay.
    void saveCategory(const QByteArray &name, const CBookmarkArray &items);

    // Files a copy of item in the default category (or the one the chooser
    // names), without rewriting the bookmarks already there. statusDoc, when
    // given, is the active window that reports "Saved ..." on its status
    // line. False when nothing was saved, also when the settings file could
    // not be written (the bookmark then lasts only while the program runs).
    bool addBookmark(const CBookmark &item, CDocument *statusDoc = nullptr);

    void setCategoryChooser(CategoryChooser chooser) { m_chooser = std::move(chooser); }
    // The open Bookmark Editor, or null once it has closed.
    void setEditor(CBookmarkEditorLink *editor) { m_editor = editor; }
    bool isEditorOpen() const { return m_editor != nullptr; }
    // Closes an open editor without saving, as when the store goes away.
    void closeEditor();

    static QByteArray sectionName(const QByteArray &category);
    // The type letter, then "?" for an ask form and "+" for Gopher+. A
    // letter the file cannot hold (a blank, a control byte) is written as
    // "%" and two hex digits.
    static QByteArray typeText(const CBookmark &item);
    // The most bookmarks Add Bookmark files in a category, so that readers
    // of the count as a signed 16-bit number still see them all. Larger
    // categories written elsewhere load and save whole.
    static constexpr int MaxBookmarks = 32767;
    // The stored count of a category: a count written as a signed 16-bit
    // number (negative above 32767) is read back modulo 65536, a larger one
    // as it is.
    static int countFromText(const QByteArray &text);

private:
    void readCategoryList();
    void writeCategoryList();
    void adoptOtherCopiesNames();
    void convertOldBookmarks(int oldCount);
    // The reason a name cannot become a category, or empty when it can.
    QString refusalFor(const QByteArray &name, const QByteArray *renamedFrom) const;
    void writeBookmarkKeys(const QByteArray &section, int index, const CBookmark &item);
    void writeStored(const QByteArray &section, int index, const StoredBookmark &stored);
    // The section's bookmarks rewritten as given, Count first.
    void writeSection(const QByteArray &section, const QList<StoredBookmark> &stored);
    std::optional<CBookmark> readBookmark(const QByteArray &section, int index) const;
    // The values at that index as the file has them, whole; none when the
    // index has none of the five keys.
    std::optional<StoredBookmark> readStored(const QByteArray &section, int index) const;
    // Every index below Count that has any of the five keys, in index order,
    // with the values as the file has them.
    QList<StoredBookmark> readStoredSection(const QByteArray &section) const;
    // Every bookmark of the section, those that cannot be loaded included.
    // known: merge keys the caller already has, found without loading.
    QList<BookmarkMerge::OnDisk> readSection(const QByteArray &section, const QSet<QByteArray> &known = {}) const;
    static QByteArray baseKey(const QByteArray &category) { return CBookmark::asciiLower(category); }
    bool editorShows(const QByteArray &category) const;
    int readCount(const QByteArray &section) const;
    bool hasKey(const QByteArray &section, const QByteArray &key) const;
    void tell(const QString &text);

    Services &m_services;
    mutable SettingsAccess m_settings;
    QList<QByteArray> m_categories;
    QByteArray m_storedDefault;
    // Names this copy deleted or renamed away: another copy's list may
    // still hold them, and they must not come back from it.
    QList<QByteArray> m_dropped;
    // Per category, the bookmarks as this copy last loaded or saved them:
    // what its next save compares with to find its own changes.
    mutable QHash<QByteArray, QList<QByteArray>> m_bases;
    // Categories whose unloadable bookmarks the user has been told of.
    mutable QSet<QByteArray> m_toldBroken;
    CategoryChooser m_chooser;
    CBookmarkEditorLink *m_editor = nullptr;
};
