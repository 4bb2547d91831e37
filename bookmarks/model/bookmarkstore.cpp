#include "bookmarks/model/bookmarkstore.h"

#include "core/itemurl.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/text.h"

#include <limits>
#include <utility>

namespace {

const char kAlreadyExists[] = "Sorry, that category already exists!";
const char kNotFound[] = "Sorry, I couldn't find that category!";
const char kInUse[] = "Sorry, that category is in use!";
// The settings file trims blanks around section names and values and cannot
// hold a line break, so such a name would not read back as written.
const char kUnstorableName[] = "Sorry, that category name can't be used!";
const char kFull[] = "Sorry, that category is full!";
const char kConvertedCategory[] = "Default";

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

// The part of a selector that names the item: Gopher+ suffixes, search words
// and ask data after it belong to one request, not to the bookmark.
QByteArray storedPath(const QByteArray &selector)
{
    for (qsizetype i = 0; i < selector.size(); ++i) {
        const char c = selector[i];
        if (c == '\t' || c == '\r' || c == '\n')
            return selector.left(i);
    }
    return selector;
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
    QByteArray text(1, item.type());
    if (item.isAsk())
        text += '?';
    else if (item.isGopherPlus())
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
    adoptOtherCopiesNames();
    m_settings.removeSection(Sect::BookmarkCategories);
    for (qsizetype i = 0; i < m_categories.size(); ++i)
        m_settings.writeText(Sect::BookmarkCategories, keyName(Key::Category, int(i)), m_categories[i]);
}

QString CBookmarkStore::refusalFor(const QByteArray &name, const QByteArray *renamedFrom) const
{
    if (m_categories.contains(name))
        return kAlreadyExists;
    const qsizetype clash = indexOfSection(m_categories, name);
    // Renaming to another case of its own name keeps its one section.
    if (clash >= 0 && !(renamedFrom && sameSection(m_categories[clash], *renamedFrom)))
        return kAlreadyExists;
    if (renamedFrom && indexOfSection(m_categories, *renamedFrom) < 0)
        return kNotFound;
    if (name.isEmpty() || isBlankOrBreak(name.front()) || isBlankOrBreak(name.back()) || name.contains('\r')
        || name.contains('\n'))
        return kUnstorableName;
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
        tell(kInUse);
        return false;
    }
    const qsizetype at = indexOfSection(m_categories, name);
    if (at < 0) {
        tell(kNotFound);
        return false;
    }
    const QByteArray listed = m_categories.takeAt(at);
    m_dropped.append(listed);
    writeCategoryList();
    m_settings.removeSection(sectionName(listed));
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
    // The bookmarks are in memory before the old section goes, so a new name
    // that shares the old one's section (another case) loses nothing.
    const CBookmarkArray items = loadCategory(old);
    m_settings.removeSection(sectionName(old));
    saveCategory(newName, items);
    writeCategoryList();
    // The default follows, or it would name a category that is gone.
    if (sameSection(m_storedDefault, old))
        setDefaultCategory(newName);
    if (editorShows(old))
        m_editor->editedCategoryRenamed(newName);
    return true;
}

std::optional<CBookmark> CBookmarkStore::readBookmark(const QByteArray &section, int index) const
{
    const QByteArray host = m_settings.readText(section, keyName(Key::Host, index));
    if (host.isEmpty())
        return std::nullopt;
    const QByteArray title = urlUnescape(m_settings.readText(section, keyName(Key::Name, index)));
    const QByteArray type = m_settings.readText(section, keyName(Key::Type, index));
    const quint16 port = m_settings.readPort(section, keyName(Key::Port, index), 0);
    const QByteArray path =
        urlUnescape(m_settings.readText(section, keyName(Key::Path, index), {}, SettingsRoom::BookmarkPath));
    CBookmark item(type.isEmpty() ? '1' : type.front(), title, path, host, port);
    // After the letter: "+" is also the letter of a redundant server.
    const QByteArray marks = type.mid(1);
    item.setGopherPlus(marks.contains('+'));
    item.setAsk(marks.contains('?'));
    return item;
}

CBookmarkArray CBookmarkStore::loadCategory(const QByteArray &name) const
{
    CBookmarkArray items;
    const QByteArray section = sectionName(name);
    const int count = readCount(section);
    if (count <= 0)
        return items;
    BusyGuard busy(m_services);
    // The count is only a claim: the keys end the category.
    items.reserve(qMin(count, MaxBookmarks + 1));
    for (int j = 0; j < count; ++j) {
        std::optional<CBookmark> item = readBookmark(section, j);
        if (!item)
            break;
        items.add(std::move(*item));
    }
    items.squeeze();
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
    m_settings.writeText(section, keyName(Key::Name, index), urlEscape(item.title()));
    m_settings.writeText(section, keyName(Key::Type, index), typeText(item));
    m_settings.writePort(section, keyName(Key::Port, index), item.port());
    m_settings.writeText(section, keyName(Key::Path, index), urlEscape(storedPath(item.selector())));
    m_settings.writeText(section, keyName(Key::Host, index), item.host());
}

void CBookmarkStore::saveCategory(const QByteArray &name, const CBookmarkArray &items)
{
    BusyGuard busy(m_services);
    const QByteArray section = sectionName(name);
    m_settings.removeSection(section);
    m_settings.writeInt(section, Key::Count, int(items.count()));
    for (qsizetype j = 0; j < items.count(); ++j)
        writeBookmarkKeys(section, int(j), items.at(j));
    m_settings.flush();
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
    const int count = readCount(section);
    if (count >= MaxBookmarks) {
        tell(kFull);
        return false;
    }
    m_settings.writeInt(section, Key::Count, count + 1);
    writeBookmarkKeys(section, count, item);
    // The settings say why at their first failure; this says which bookmark.
    const bool saved = m_settings.flush();
    if (statusDoc) {
        const QString text = saved ? QStringLiteral("Saved '%1' in '%2'") : QStringLiteral("Couldn't save '%1' in '%2'");
        m_services.statusText(statusDoc, text.arg(displayText(item.title()), displayText(category)));
    }
    return saved;
}

void CBookmarkStore::convertOldBookmarks(int oldCount)
{
    m_services.messageBox(QStringLiteral("I'm about to convert your old bookmarks\ninto a new format."),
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
            // Stored without a host it would end the loading of the whole
            // category, hiding every bookmark converted after it.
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
        tell(kAlreadyExists);
        target = m_categories[existing];
    } else {
        m_categories.append(target);
        writeCategoryList();
    }
    saveCategory(target, items);
    m_settings.removeSection(Sect::OldBookmarks);
    m_settings.flush();
    m_services.messageBox(QStringLiteral("Converted %1 old style bookmarks to new format\n"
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
