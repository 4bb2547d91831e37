#include "toolkit/itemicons.h"

#include <array>

#include "core/bookmark.h"
#include "core/itemtypes.h"
#include "toolkit/iconfiles.h"

namespace {

struct ListPicture {
    int resourceId;
    const char *file;
};

// Same order as the item-type icon table.
constexpr ListPicture kListPictures[] = {
    {155, "unknown"}, {146, "text"},    {143, "directory"}, {188, "phone-book"}, {182, "server-error"},
    {151, "binhex"},  {185, "archive"}, {153, "uuencoded"}, {171, "index-search"}, {161, "telnet"},
    {149, "binary"},  {173, "movie"},   {377, "ask"},       {158, "image"},      {363, "mime"},
    {401, "pdf"},     {371, "tn3270"},  {362, "html"},      {361, "inline"},     {175, "sound"},
};

constexpr std::array<int, std::size(kListPictures)> listIds()
{
    std::array<int, std::size(kListPictures)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = kListPictures[i].resourceId;
    return ids;
}
constexpr auto kListIds = listIds();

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
    for (const ListPicture &p : kListPictures) {
        if (p.resourceId == resourceId)
            return m_listIcons.emplace(resourceId, itemPicture(p.file)).first->second;
    }
    return {};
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
    return kListIds;
}

std::span<const DocumentKind> ItemIcons::documentKinds()
{
    return kDocumentKinds;
}
