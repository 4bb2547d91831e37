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

QPixmap itemPicture(const char *file)
{
    return IconFiles::load(QStringLiteral("items/") + QLatin1String(file));
}

} // namespace

QPixmap ItemIcons::listIcon(int resourceId)
{
    if (auto cached = m_listIcons.find(resourceId); cached != m_listIcons.end())
        return cached->second;
    const char *file = iconPicture(resourceId);
    if (!file)
        return {};
    return m_listIcons.emplace(resourceId, itemPicture(file)).first->second;
}

QPixmap ItemIcons::iconFor(CBookmark &item)
{
    return listIcon(listIconResource(item));
}

QIcon ItemIcons::documentIcon(DocumentKind kind)
{
    if (auto cached = m_documentIcons.find(kind); cached != m_documentIcons.end())
        return cached->second;
    for (const DocumentPicture &p : kDocumentPictures) {
        if (p.kind != kind)
            continue;
        const QPixmap small = itemPicture(p.file);
        // Doubling each pixel keeps the large picture as crisp as the small one.
        const QPixmap large = small.scaled(2 * Size, 2 * Size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QIcon icon;
        icon.addPixmap(small);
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
