#include "toolkit/itemicons.h"

#include "core/bookmark.h"
#include "core/itemtypes.h"
#include "toolkit/iconfiles.h"

namespace {

struct DocumentPicture {
    DocumentKind kind;
    const char *file;
};

constexpr DocumentPicture kDocumentPictures[] = {
    {DocumentKind::Directory, "directory"},          {DocumentKind::Text, "text"},
    {DocumentKind::Transfer, "transfer"},            {DocumentKind::IndexSearch, "index-search"},
    {DocumentKind::PhoneBook, "phone-book"},         {DocumentKind::Telnet, "telnet"},
    {DocumentKind::AttributeInfo, "attribute-info"}, {DocumentKind::AskForm, "ask-form"},
};

constexpr DocumentKind kDocumentKinds[] = {
    DocumentKind::Directory, DocumentKind::Text,   DocumentKind::Transfer,      DocumentKind::IndexSearch,
    DocumentKind::PhoneBook, DocumentKind::Telnet, DocumentKind::AttributeInfo, DocumentKind::AskForm,
};

QString itemPicture(const char *file)
{
    return QStringLiteral("items/") + QLatin1String(file);
}

} // namespace

QPixmap ItemIcons::listIcon(int resourceId, qreal devicePixelRatio)
{
    const bool doubled = devicePixelRatio >= 1.5;
    auto &cache = doubled ? m_doubledListIcons : m_listIcons;
    if (auto cached = cache.find(resourceId); cached != cache.end())
        return cached->second;
    const char *file = iconPicture(resourceId);
    if (!file)
        return {};
    return cache.emplace(resourceId, IconFiles::loadFor(itemPicture(file), devicePixelRatio)).first->second;
}

QPixmap ItemIcons::iconFor(CBookmark &item, qreal devicePixelRatio)
{
    return listIcon(listIconResource(item), devicePixelRatio);
}

QIcon ItemIcons::documentIcon(DocumentKind kind)
{
    if (auto cached = m_documentIcons.find(kind); cached != m_documentIcons.end())
        return cached->second;
    for (const DocumentPicture &p : kDocumentPictures) {
        if (p.kind != kind)
            continue;
        const QString name = itemPicture(p.file);
        // At ratio 1 the double-size drawing is the 32 pixel window icon.
        QPixmap large = IconFiles::loadDoubled(name);
        large.setDevicePixelRatio(1);
        QIcon icon;
        icon.addPixmap(IconFiles::load(name));
        icon.addPixmap(large);
        return m_documentIcons.emplace(kind, icon).first->second;
    }
    return {};
}

std::span<const int> ItemIcons::listIconIds()
{
    return ::listIconIds();
}

std::span<const DocumentKind> ItemIcons::documentKinds()
{
    return kDocumentKinds;
}
