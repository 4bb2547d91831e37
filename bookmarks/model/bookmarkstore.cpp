#include "bookmarks/model/bookmarkstore.h"

#include "core/itemurl.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/text.h"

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

void CBookmarkStore::writeCategoryList()
{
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
    if (clash >= 0 && !(renamedFrom && m_categories[clash] == *renamedFrom))
        return kAlreadyExists;
    if (renamedFrom && !m_categories.contains(*renamedFrom))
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
    m_categories.append(name);
    writeCategoryList();
    return true;
}

bool CBookmarkStore::deleteCategory(const QByteArray &name)
{
    if (editorShows(name)) {
        tell(kInUse);
        return false;
    }
    const qsizetype at = m_categories.indexOf(name);
    if (at < 0) {
        tell(kNotFound);
        return false;
    }
    m_categories.removeAt(at);
    writeCategoryList();
    m_settings.removeSection(sectionName(name));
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
    m_categories[m_categories.indexOf(oldName)] = newName;
    // The bookmarks are in memory before the old section goes, so a new name
    // that shares the old one's section (another case) loses nothing.
    const CBookmarkArray items = loadCategory(oldName);
    m_settings.removeSection(sectionName(oldName));
    saveCategory(newName, items);
    writeCategoryList();
    if (editorShows(oldName))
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
    item.setGopherPlus(type.contains('+'));
    item.setAsk(type.contains('?'));
    return item;
}

CBookmarkArray CBookmarkStore::loadCategory(const QByteArray &name) const
{
    CBookmarkArray items;
    const QByteArray section = sectionName(name);
    const int count = m_settings.readInt(section, Key::Count, 0);
    if (count <= 0)
        return items;
    BusyGuard busy(m_services);
    items.reserve(count);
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
    const int count = m_settings.readInt(section, Key::Count, 0);
    for (int j = 0; j < count; ++j)
        titles.append(urlUnescape(m_settings.readText(section, keyName(Key::Name, j))));
    return titles;
}

std::optional<CBookmark> CBookmarkStore::loadOne(const QByteArray &name, int index) const
{
    const QByteArray section = sectionName(name);
    const int count = m_settings.readInt(section, Key::Count, 0);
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
    if (editorShows(category)) {
        m_editor->addBookmarkToEdited(item);
        return true;
    }
    const QByteArray section = sectionName(category);
    const int count = qMax(0, m_settings.readInt(section, Key::Count, 0));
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

bool CBookmarkStore::editorShows(const QByteArray &category) const
{
    return m_editor && sameSection(m_editor->editedCategory(), category);
}

void CBookmarkStore::tell(const QString &text) { m_services.messageBox(text, MsgIcon::Exclamation, MsgButtons::Ok); }
