#include "bookmarks/model/bookmarkstore.h"

#include <QCoreApplication>

#include "core/itemurl.h"
#include "platform/profile.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

const char kAlreadyExists[] = QT_TRANSLATE_NOOP("CBookmarkStore", "Sorry, that category already exists!");
const char kNotFound[] = QT_TRANSLATE_NOOP("CBookmarkStore", "Sorry, I couldn't find that category!");
const char kInUse[] = QT_TRANSLATE_NOOP("CBookmarkStore", "Sorry, that category is in use!");
// The settings file trims blanks around section names and values and cannot
// hold a line break, so such a name would not read back as written.
const char kUnstorableName[] = QT_TRANSLATE_NOOP("CBookmarkStore", "Sorry, that category name can't be used!");
const char kFull[] = QT_TRANSLATE_NOOP("CBookmarkStore", "Sorry, that category is full!");
// A category name, stored in the settings file: never translated.
const char kConvertedCategory[] = "Default";

// The refusals above in the user's language.
QString translated(const char *text) { return QCoreApplication::translate("CBookmarkStore", text); }

// Section names are matched without regard to case, so two categories whose
// names differ only in case would share one section and lose bookmarks to
// each other: the store treats them as the same name.
bool sameSection(const QByteArray &a, const QByteArray &b)
{
    return CBookmark::asciiLower(a) == CBookmark::asciiLower(b);
}

qsizetype indexOfSection(const QList<QByteArray> &names, const QByteArray &name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (sameSection(names[i], name))
            return i;
    }
    return -1;
}

// No stored value can hold a line break, so this default marks a missing key.
const QByteArray kMissing("\r\n");

bool isBlankOrBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What the settings file gives back for a value written as it is: one line,
// without the blanks at either end, and no longer than it is read.
QByteArray readBackForm(const QByteArray &value, int room = SettingsRoom::Default)
{
    qsizetype end = 0;
    while (end < value.size() && value[end] != '\r' && value[end] != '\n')
        ++end;
    qsizetype begin = 0;
    while (begin < end && (value[begin] == ' ' || value[begin] == '\t'))
        ++begin;
    while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t'))
        --end;
    return value.mid(begin, qMin<qsizetype>(end - begin, room - 1));
}

StoredBookmark readBackForm(const StoredBookmark &stored)
{
    auto form = [](const std::optional<QByteArray> &value, int room = SettingsRoom::Default) {
        return value ? std::optional<QByteArray>(readBackForm(*value, room)) : std::nullopt;
    };
    return {form(stored.name), form(stored.type), form(stored.port), form(stored.path, SettingsRoom::BookmarkPath),
            form(stored.host), form(stored.tls)};
}

// A port as the settings file reads an integer: a sign and digits taken
// modulo 65536, 0 for anything else.
quint16 storedPort(const QByteArray &text)
{
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    quint16 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = quint16(value * 10u + unsigned(text[i] - '0'));
    return negative ? quint16(0u - value) : value;
}

// The bookmark the values describe; none without a host. values: as read
// back from the file.
std::optional<CBookmark> bookmarkFrom(const StoredBookmark &values)
{
    const QByteArray host = values.host.value_or(QByteArray());
    if (host.isEmpty())
        return std::nullopt;
    const QByteArray type = values.type.value_or(QByteArray());
    char letter = '1';
    // After the letter: "+" is also the letter of a redundant server.
    QByteArray marks;
    if (type.size() >= 3 && type[0] == '%' && hexDigitValue(type[1]) >= 0 && hexDigitValue(type[2]) >= 0) {
        letter = char(hexDigitValue(type[1]) * 16 + hexDigitValue(type[2]));
        marks = type.mid(3);
    } else if (!type.isEmpty()) {
        letter = type.front();
        marks = type.mid(1);
    }
    CBookmark item(letter, urlUnescape(values.name.value_or(QByteArray())),
                   urlUnescape(values.path.value_or(QByteArray())), host, storedPort(values.port.value_or("0")));
    item.setGopherPlus(marks.contains('+'));
    item.setAsk(marks.contains('?'));
    item.setTls(values.tls.value_or(QByteArray()) == "1");
    return item;
}

QByteArray joined(const StoredBookmark &stored)
{
    QByteArray key;
    for (const std::optional<QByteArray> *value : {&stored.name, &stored.type, &stored.port, &stored.path, &stored.host}) {
        // No value holds a line break, so none can run into the next.
        key += *value ? **value : QByteArray("\r");
        key += '\n';
    }
    // Only when present: a plain bookmark keeps the key it always had.
    if (stored.tls)
        key += "TLS" + *stored.tls + '\n';
    return key;
}

StoredBookmark storedFormOf(const CBookmark &item)
{
    return {urlEscape(item.title()), CBookmarkStore::typeText(item), QByteArray::number(qint16(item.port())),
            // Gopher+ suffixes, search words and ask data belong to one
            // request, not to the bookmark.
            urlEscape(item.unbrokenSelector().toByteArray()), item.host(),
            item.isTls() ? std::optional<QByteArray>("1") : std::nullopt};
}

// The key of a bookmark as loaded: its stored form as it reads back.
QByteArray loadedKey(const CBookmark &item) { return 'B' + joined(readBackForm(storedFormOf(item))); }

// The key a bookmark on disk is known by in a merge: that of the bookmark
// it loads as, so that it matches what this copy loaded or wrote.
QByteArray mergeKey(const StoredBookmark &stored)
{
    const StoredBookmark readBack = readBackForm(stored);
    if (const std::optional<CBookmark> item = bookmarkFrom(readBack))
        return loadedKey(*item);
    // Not a bookmark that loads: known by its values as they are.
    return 'X' + joined(readBack);
}

}  // namespace

CBookmarkStore::CBookmarkStore(Services &services) : m_services(services), m_settings(services.settings())
{
    readCategoryList();
    const int oldCount = m_settings.readInt(Sect::OldBookmarks, Key::OldCount, 0);
    if (oldCount > 0)
        convertOldBookmarks(oldCount);
    m_storedDefault = m_settings.readText(Sect::DefaultCategory, Key::DefaultCategoryName);
}

CBookmarkStore::~CBookmarkStore()
{
    if (CBookmarkEditorLink *editor = std::exchange(m_editor, nullptr))
        editor->closeForStoreShutdown();
}

void CBookmarkStore::closeEditor()
{
    if (CBookmarkEditorLink *editor = std::exchange(m_editor, nullptr))
        editor->closeForStoreShutdown();
}

QByteArray CBookmarkStore::sectionName(const QByteArray &category) { return Sect::BookmarkPrefix + category; }

QByteArray CBookmarkStore::typeText(const CBookmark &item)
{
    // The file trims blanks from a value and ends it at a line break, so such
    // a letter would read back as another one, or as none.
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto letter = uchar(item.type());
    QByteArray text;
    if (letter <= ' ' || letter == 0x7f)
        text.append('%').append(hex[letter >> 4]).append(hex[letter & 0x0f]);
    else
        text.append(char(letter));
    // Both marks when both hold: an ask form of a Gopher+ item stays one.
    if (item.isAsk())
        text += '?';
    if (item.isGopherPlus())
        text += '+';
    return text;
}

QByteArray CBookmarkStore::defaultCategory() const
{
    return m_categories.size() == 1 ? m_categories.first() : m_storedDefault;
}

void CBookmarkStore::setDefaultCategory(const QByteArray &name)
{
    m_storedDefault = name;
    m_settings.writeText(Sect::DefaultCategory, Key::DefaultCategoryName, name);
}

void CBookmarkStore::readCategoryList()
{
    m_categories.clear();
    for (int i = 0;; ++i) {
        const QByteArray name = m_settings.readText(Sect::BookmarkCategories, keyName(Key::Category, i));
        if (name.isEmpty())
            break;
        m_categories.append(name);
    }
}

void CBookmarkStore::adoptOtherCopiesNames()
{
    // Another copy of the program may have listed categories since this one
    // read the list: they stay listed, or their bookmarks would be in a
    // section nobody can reach.
    for (int i = 0;; ++i) {
        const QByteArray name = m_settings.readText(Sect::BookmarkCategories, keyName(Key::Category, i));
        if (name.isEmpty())
            break;
        if (indexOfSection(m_categories, name) < 0 && indexOfSection(m_dropped, name) < 0)
            m_categories.append(name);
    }
}

void CBookmarkStore::writeCategoryList()
{
    // Under the lock, so that a name another copy lists meanwhile is seen.
    m_settings.profile().update([this] {
        adoptOtherCopiesNames();
        m_settings.removeSection(Sect::BookmarkCategories);
        for (qsizetype i = 0; i < m_categories.size(); ++i)
            m_settings.writeText(Sect::BookmarkCategories, keyName(Key::Category, int(i)), m_categories[i]);
    });
}

QString CBookmarkStore::refusalFor(const QByteArray &name, const QByteArray *renamedFrom) const
{
    if (m_categories.contains(name))
        return translated(kAlreadyExists);
    const qsizetype clash = indexOfSection(m_categories, name);
    // Renaming to another case of its own name keeps its one section.
    if (clash >= 0 && !(renamedFrom && sameSection(m_categories[clash], *renamedFrom)))
        return translated(kAlreadyExists);
    if (renamedFrom && indexOfSection(m_categories, *renamedFrom) < 0)
        return translated(kNotFound);
    if (name.isEmpty() || isBlankOrBreak(name.front()) || isBlankOrBreak(name.back()) || name.contains('\r')
        || name.contains('\n'))
        return translated(kUnstorableName);
    return {};
}

bool CBookmarkStore::createCategory(const QByteArray &name)
{
    const QString refusal = refusalFor(name, nullptr);
    if (!refusal.isEmpty()) {
        tell(refusal);
        return false;
    }
    adoptOtherCopiesNames();
    m_categories.append(name);
    m_dropped.removeIf([&](const QByteArray &gone) { return sameSection(gone, name); });
    writeCategoryList();
    return true;
}

QByteArray CBookmarkStore::listedName(const QByteArray &name) const
{
    const qsizetype at = indexOfSection(m_categories, name);
    return at < 0 ? QByteArray() : m_categories[at];
}

QByteArray CBookmarkStore::ensureListed(const QByteArray &name)
{
    if (const QByteArray listed = listedName(name); !listed.isEmpty())
        return listed;
    return createCategory(name) ? name : QByteArray();
}

bool CBookmarkStore::deleteCategory(const QByteArray &name)
{
    if (editorShows(name)) {
        tell(translated(kInUse));
        return false;
    }
    const qsizetype at = indexOfSection(m_categories, name);
    if (at < 0) {
        tell(translated(kNotFound));
        return false;
    }
    const QByteArray listed = m_categories.takeAt(at);
    m_dropped.append(listed);
    writeCategoryList();
    m_settings.removeSection(sectionName(listed));
    m_bases.remove(baseKey(listed));
    // A default naming a deleted category would bring it back, empty, with
    // the next bookmark added.
    if (sameSection(m_storedDefault, listed))
        setDefaultCategory({});
    m_settings.flush();
    return true;
}

bool CBookmarkStore::renameCategory(const QByteArray &oldName, const QByteArray &newName)
{
    const QString refusal = refusalFor(newName, &oldName);
    if (!refusal.isEmpty()) {
        tell(refusal);
        return false;
    }
    const qsizetype at = indexOfSection(m_categories, oldName);
    const QByteArray old = m_categories[at];
    m_categories[at] = newName;
    if (!sameSection(old, newName))
        m_dropped.append(old);
    m_dropped.removeIf([&](const QByteArray &gone) { return sameSection(gone, newName); });
    const bool sameName = sameSection(old, newName);
    m_settings.profile().update([&] {
        // The bookmarks move as the file has them, those that cannot be
        // loaded too; they are read before the old section goes, so a new name
        // that shares its section (another case) loses nothing. Bookmarks
        // another copy filed under the new name meanwhile stay first.
        QList<StoredBookmark> moved;
        for (const QByteArray &section : sameName ? QList<QByteArray>{sectionName(old)}
                                                  : QList<QByteArray>{sectionName(newName), sectionName(old)}) {
            for (BookmarkMerge::OnDisk &entry : readSection(section))
                moved.append(std::move(entry.stored));
            m_settings.removeSection(section);
        }
        writeSection(sectionName(newName), moved);
        writeCategoryList();
    });
    // Whoever holds the old category's bookmarks now saves them under the
    // new name.
    std::optional<QList<QByteArray>> base;
    if (auto it = m_bases.find(baseKey(old)); it != m_bases.end()) {
        base = std::move(*it);
        m_bases.erase(it);
    }
    m_bases.remove(baseKey(newName));
    if (base)
        m_bases.insert(baseKey(newName), std::move(*base));
    // The default follows, or it would name a category that is gone.
    if (sameSection(m_storedDefault, old))
        setDefaultCategory(newName);
    if (editorShows(old))
        m_editor->editedCategoryRenamed(newName);
    return true;
}

std::optional<StoredBookmark> CBookmarkStore::readStored(const QByteArray &section, int index) const
{
    auto value = [&](const char *key) -> std::optional<QByteArray> {
        const QByteArray text =
            m_settings.readText(section, keyName(key, index), kMissing, std::numeric_limits<int>::max());
        return text == kMissing ? std::nullopt : std::optional<QByteArray>(text);
    };
    StoredBookmark stored{value(Key::Name), value(Key::Type), value(Key::Port), value(Key::Path), value(Key::Host),
                          value(Key::Tls)};
    if (stored == StoredBookmark{})
        return std::nullopt;
    return stored;
}

std::optional<CBookmark> CBookmarkStore::readBookmark(const QByteArray &section, int index) const
{
    const std::optional<StoredBookmark> stored = readStored(section, index);
    return stored ? bookmarkFrom(readBackForm(*stored)) : std::nullopt;
}

QList<StoredBookmark> CBookmarkStore::readStoredSection(const QByteArray &section) const
{
    const int count = readCount(section);
    if (count <= 0)
        return {};
    // One pass over the section's lines: a lookup per key would cost more
    // than the rest of loading.
    static constexpr std::array<const char *, 5> stems{"name", "type", "port", "path", "host"};
    QHash<int, StoredBookmark> byIndex;
    m_settings.profile().forEachEntry(section, [&](QByteArrayView key, QByteArrayView value) {
        if (key.size() < 4)
            return;
        // The TLS mark's stem is one letter shorter than the others'.
        const bool tls = qstrnicmp(key.constData(), 3, "tls", 3) == 0;
        const auto stem = tls ? stems.end()
                              : std::find_if(stems.begin(), stems.end(),
                                             [&](const char *s) { return qstrnicmp(key.constData(), 4, s, 4) == 0; });
        // Written with "%d": no sign, no leading zero.
        const QByteArrayView digits = QByteArrayView(key).sliced(tls ? 3 : 4);
        if ((!tls && stem == stems.end()) || digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')
            || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        // Beyond the count nothing is a bookmark, however many keys claim it.
        const qint64 index = digits.toLongLong();
        if (index >= count)
            return;
        StoredBookmark &stored = byIndex[int(index)];
        std::optional<QByteArray> *fields[] = {&stored.name, &stored.type, &stored.port, &stored.path, &stored.host};
        std::optional<QByteArray> &field = tls ? stored.tls : *fields[stem - stems.begin()];
        if (!field)   // the first of two equal keys is the one readers see
            field = value.toByteArray();
    });
    QList<int> indices = byIndex.keys();
    std::sort(indices.begin(), indices.end());
    QList<StoredBookmark> stored;
    stored.reserve(indices.size());
    for (const int index : indices)
        stored.append(std::move(byIndex[index]));
    return stored;
}

QList<BookmarkMerge::OnDisk> CBookmarkStore::readSection(const QByteArray &section, const QSet<QByteArray> &known) const
{
    QList<BookmarkMerge::OnDisk> entries;
    for (StoredBookmark &stored : readStoredSection(section)) {
        // Values exactly as a known bookmark is stored are that bookmark;
        // only the others need loading to be told apart.
        QByteArray key = 'B' + joined(readBackForm(stored));
        if (!known.contains(key))
            key = mergeKey(stored);
        entries.append({std::move(key), std::move(stored)});
    }
    return entries;
}

CBookmarkArray CBookmarkStore::loadCategory(const QByteArray &name) const
{
    CBookmarkArray items;
    QList<QByteArray> &base = m_bases[baseKey(name)];
    base.clear();
    int unloadable = 0;
    {
        BusyGuard busy(m_services);
        // An index none of whose keys is there is no bookmark at all.
        const QList<StoredBookmark> section = readStoredSection(sectionName(name));
        items.reserve(section.size());
        for (const StoredBookmark &stored : section) {
            std::optional<CBookmark> item = bookmarkFrom(readBackForm(stored));
            // One broken bookmark must not hide the rest of the category.
            if (!item) {
                ++unloadable;
                continue;
            }
            base.append(loadedKey(*item));
            items.add(std::move(*item));
        }
        items.squeeze();
    }
    if (unloadable > 0 && !m_toldBroken.contains(baseKey(name))) {
        m_toldBroken.insert(baseKey(name));
        const QString text =
            unloadable == 1
                ? QCoreApplication::translate("CBookmarkStore",
                                              "One bookmark in '%1' has no server name, so it is not listed.\n"
                                              "It stays in the settings file as it is.")
                      .arg(displayText(name))
                : QCoreApplication::translate("CBookmarkStore",
                                              "%1 bookmarks in '%2' have no server name, so they are not listed.\n"
                                              "They stay in the settings file as they are.")
                      .arg(unloadable)
                      .arg(displayText(name));
        m_services.messageBox(text, MsgIcon::Exclamation, MsgButtons::Ok);
    }
    return items;
}

QList<QByteArray> CBookmarkStore::loadTitles(const QByteArray &name) const
{
    QList<QByteArray> titles;
    const QByteArray section = sectionName(name);
    const int count = readCount(section);
    for (int j = 0; j < count; ++j) {
        const QByteArray name = m_settings.readText(section, keyName(Key::Name, j), kMissing);
        // Past the last bookmark; a claimed count far above it is not
        // walked to its end.
        if (name == kMissing && !hasKey(section, keyName(Key::Host, j)))
            break;
        titles.append(name == kMissing ? QByteArray() : urlUnescape(name));
    }
    return titles;
}

std::optional<CBookmark> CBookmarkStore::loadOne(const QByteArray &name, int index) const
{
    const QByteArray section = sectionName(name);
    const int count = readCount(section);
    if (index < 0 || index >= count)
        return std::nullopt;
    return readBookmark(section, index);
}

void CBookmarkStore::writeBookmarkKeys(const QByteArray &section, int index, const CBookmark &item)
{
    writeStored(section, index, storedFormOf(item));
}

void CBookmarkStore::writeStored(const QByteArray &section, int index, const StoredBookmark &stored)
{
    const std::pair<const char *, const std::optional<QByteArray> *> keys[] = {
        {Key::Name, &stored.name}, {Key::Type, &stored.type}, {Key::Port, &stored.port},
        {Key::Path, &stored.path}, {Key::Host, &stored.host}, {Key::Tls, &stored.tls}};
    // Built directly: a whole category is tens of thousands of key names.
    const QByteArray digits = QByteArray::number(index);
    for (const auto &[pattern, value] : keys) {
        if (!*value)
            continue;
        const QByteArrayView stem = QByteArrayView(pattern).chopped(2);   // without its "%d"
        QByteArray key;
        key.reserve(stem.size() + digits.size());
        key.append(stem).append(digits);
        m_settings.writeText(section, key, **value);
    }
}

void CBookmarkStore::writeSection(const QByteArray &section, const QList<StoredBookmark> &stored)
{
    m_settings.removeSection(section);
    m_settings.writeInt(section, Key::Count, int(stored.size()));
    for (qsizetype j = 0; j < stored.size(); ++j)
        writeStored(section, int(j), stored[j]);
}

void CBookmarkStore::saveCategory(const QByteArray &name, const CBookmarkArray &items)
{
    BusyGuard busy(m_services);
    const QByteArray section = sectionName(name);
    // A category never loaded here has no base: all it holds is added.
    const QList<QByteArray> base = m_bases.value(baseKey(name));
    QSet<QByteArray> known(base.cbegin(), base.cend());
    QList<BookmarkMerge::OnDisk> ours;
    QList<QByteArray> oursKeys;
    ours.reserve(items.count());
    oursKeys.reserve(items.count());
    for (qsizetype j = 0; j < items.count(); ++j) {
        StoredBookmark stored = storedFormOf(items.at(j));
        // A bookmark as loaded is known by that key; a new or edited one by
        // the bookmark it will read back as, which is what the file will show.
        QByteArray key = 'B' + joined(readBackForm(stored));
        if (!known.contains(key))
            key = mergeKey(stored);
        oursKeys.append(key);
        ours.append({std::move(key), std::move(stored)});
    }
    for (const QByteArray &key : oursKeys)
        known.insert(key);
    m_settings.profile().update([&] { writeSection(section, BookmarkMerge::merge(base, ours, readSection(section, known))); });
    m_bases.insert(baseKey(name), std::move(oursKeys));
}

bool CBookmarkStore::addBookmark(const CBookmark &item, CDocument *statusDoc)
{
    QByteArray category = defaultCategory();
    if (category.isEmpty()) {
        std::optional<QByteArray> chosen = m_chooser ? m_chooser() : std::nullopt;
        if (!chosen || chosen->isEmpty())
            return false;
        category = *chosen;
    }
    category = ensureListed(category);
    if (category.isEmpty())
        return false;
    if (editorShows(category)) {
        m_editor->addBookmarkToEdited(item);
        return true;
    }
    const QByteArray section = sectionName(category);
    bool full = false;
    // The count is read and raised under the lock: another copy adding to
    // the same category meanwhile would otherwise take the same index.
    const bool saved = m_settings.profile().update([&] {
        const int count = readCount(section);
        if (count >= MaxBookmarks) {
            full = true;
            return;
        }
        m_settings.writeInt(section, Key::Count, count + 1);
        writeBookmarkKeys(section, count, item);
    });
    if (full) {
        tell(translated(kFull));
        return false;
    }
    // The settings say why at their first failure; this says which bookmark.
    if (statusDoc) {
        const QString text = saved ? QCoreApplication::translate("CBookmarkStore", "Saved '%1' in '%2'")
                                   : QCoreApplication::translate("CBookmarkStore", "Couldn't save '%1' in '%2'");
        m_services.statusText(statusDoc, text.arg(displayText(item.title()), displayText(category)));
    }
    return saved;
}

void CBookmarkStore::convertOldBookmarks(int oldCount)
{
    m_services.messageBox(QCoreApplication::translate("CBookmarkStore",
                                                      "I'm about to convert your old bookmarks\ninto a new format."),
                          MsgIcon::Information, MsgButtons::Ok);
    const qsizetype existing = indexOfSection(m_categories, kConvertedCategory);
    // Bookmarks already filed under that name stay first; the old list goes
    // after them rather than over them.
    CBookmarkArray items = existing >= 0 ? loadCategory(m_categories[existing]) : CBookmarkArray();
    int converted = 0;
    {
        BusyGuard busy(m_services);
        const QByteArray old = Sect::OldBookmarks;
        for (int i = 1; i <= oldCount; ++i) {
            const QByteArray host = m_settings.readText(old, keyName(Key::OldServer, i));
            // Without a host it names nothing to fetch: the new format
            // would only keep it as a bookmark that never loads.
            if (host.isEmpty())
                continue;
            const quint16 port = m_settings.readPort(old, keyName(Key::OldPort, i), CBookmark::DefaultPort);
            const QByteArray title = m_settings.readText(old, keyName(Key::OldTitle, i));
            const QByteArray type = m_settings.readText(old, keyName(Key::OldItemType, i));
            const QByteArray selector =
                m_settings.readText(old, keyName(Key::OldSelector, i), {}, SettingsRoom::OldSelector);
            CBookmark &item = items.add(CBookmark(type.isEmpty() ? '1' : type.front(), title, selector, host, port));
            item.setGopherPlus(type.contains('+'));
            ++converted;
        }
    }
    QByteArray target = kConvertedCategory;
    if (existing >= 0) {
        tell(translated(kAlreadyExists));
        target = m_categories[existing];
    } else {
        m_categories.append(target);
        writeCategoryList();
    }
    saveCategory(target, items);
    m_settings.removeSection(Sect::OldBookmarks);
    m_settings.flush();
    //: 'Default' is the name of the category, which stays as it is
    m_services.messageBox(QCoreApplication::translate("CBookmarkStore",
                                                      "Converted %1 old style bookmarks to new format\n"
                                                      "They are in the 'Default' list now")
                              .arg(converted),
                          MsgIcon::Information, MsgButtons::Ok);
}

int CBookmarkStore::countFromText(const QByteArray &text)
{
    const QByteArray digits = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < digits.size() && digits[i] == '-';
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+'))
        ++i;
    qint64 value = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        value = qMin<qint64>(value * 10 + (digits[i] - '0'), std::numeric_limits<int>::max());
    if (!negative)
        return int(value);
    return value <= 32768 && value > 0 ? int(65536 - value) : 0;
}

int CBookmarkStore::readCount(const QByteArray &section) const
{
    return countFromText(m_settings.readText(section, Key::Count));
}

bool CBookmarkStore::hasKey(const QByteArray &section, const QByteArray &key) const
{
    return m_settings.readText(section, key, kMissing) != kMissing;
}

bool CBookmarkStore::editorShows(const QByteArray &category) const
{
    return m_editor && sameSection(m_editor->editedCategory(), category);
}

void CBookmarkStore::tell(const QString &text) { m_services.messageBox(text, MsgIcon::Exclamation, MsgButtons::Ok); }
