#include "toolkit/itemicons.h"

#include <QImage>
#include <array>

#include "core/bookmark.h"
#include "core/itemtypes.h"

namespace {

using Art = std::string_view;

// A page with a folded corner; the emblem pictures below start from it.
constexpr Art kText[] = {
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkgk....",
    "..kwddddwkggk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwddddddddwk..",
    "..kwwwwwwwwwwk..",
    "..kwddddddddwk..",
    "..kwwwwwwwwwwk..",
    "..kwddddddddwk..",
    "..kwwwwwwwwwwk..",
    "..kwddddddwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

constexpr Art kDirectory[] = {
    "................",
    "................",
    ".oooooo.........",
    "oyyyyyyo........",
    "oyyyyyyyoooooooo",
    "oYYYYYYYYYYYYYYo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo",
    "oooooooooooooooo",
    "................",
};

constexpr Art kPhoneBook[] = {
    "................",
    "...kkkkkkkkkk...",
    "..kkkkkkkkkkkk..",
    "..kkk......kkk..",
    "..kkk......kkk..",
    "......kkkk......",
    "....kkkkkkkk....",
    "....kkwwwwkk....",
    "...kkwwkkwwkk...",
    "...kkwkkkkwkk...",
    "..kkkwwkkwwkkk..",
    "..kkkkwwwwkkkk..",
    "..kkkkkkkkkkkk..",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
};

constexpr Art kServerError[] = {
    "................",
    ".....rrrrrr.....",
    "...rrrrrrrrrr...",
    "..rrrrrrrrrrrr..",
    "..rrwwrrrrwwrr..",
    ".rrrrwwrrwwrrrr.",
    ".rrrrrwwwwrrrrr.",
    ".rrrrrrwwrrrrrr.",
    ".rrrrrwwwwrrrrr.",
    ".rrrrwwrrwwrrrr.",
    ".rrrwwrrrrwwrrr.",
    "..rrrrrrrrrrrr..",
    "..rrrrrrrrrrrr..",
    "...rrrrrrrrrr...",
    ".....rrrrrr.....",
    "................",
};

constexpr Art kBinhex[] = {
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkgk....",
    "..kwddddwkggk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwpwpwpwpwwk..",
    "..kwpwpwpwpwwk..",
    "..kwpppwwpwwwk..",
    "..kwpwpwpwpwwk..",
    "..kwpwpwpwpwwk..",
    "..kwwwwwwwwwwk..",
    "..kwddddddddwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

constexpr Art kArchive[] = {
    "................",
    "................",
    ".nnnnnnnnnnnnnn.",
    ".ntttttkktttttn.",
    ".ntttttkktttttn.",
    ".nnnnnnkknnnnnn.",
    "..nttttkkttttn..",
    "..ntttggggtttn..",
    "..ntttgkkgtttn..",
    "..ntttggggtttn..",
    "..nttttkkttttn..",
    "..nttttkkttttn..",
    "..nttttkkttttn..",
    "..nttttkkttttn..",
    "..nnnnnnnnnnnn..",
    "................",
};

constexpr Art kUuencoded[] = {
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkgk....",
    "..kwddddwkggk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwewewewewwk..",
    "..kwewewewewwk..",
    "..kwewewewewwk..",
    "..kwewewewewwk..",
    "..kweeeweeewwk..",
    "..kwwwwwwwwwwk..",
    "..kwddddddddwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

constexpr Art kIndexSearch[] = {
    "................",
    "....kkkkk.......",
    "...kwwlllk......",
    "..kwllllllk.....",
    "..kwllllllk.....",
    "..klllllllk.....",
    "..klllllllk.....",
    "..klllllllk.....",
    "...klllllkn.....",
    "....kkkkknn.....",
    "..........nnn...",
    "...........nnn..",
    "............nnn.",
    ".............nn.",
    "................",
    "................",
};

constexpr Art kTelnet[] = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kggggggggggggk.",
    ".kgkkkkkkkkkkgk.",
    ".kgkekkkkkkkkgk.",
    ".kgkkekkkkkkkgk.",
    ".kgkkkekkkkkkgk.",
    ".kgkkekkkkkkkgk.",
    ".kgkekkeeekkkgk.",
    ".kgkkkkkkkkkkgk.",
    ".kgkkkkkkkkkkgk.",
    ".kggggggggggggk.",
    ".kkkkkkkkkkkkkk.",
    "......kggk......",
    "....kkkkkkkk....",
    "................",
};

constexpr Art kBinary[] = {
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkgk....",
    "..kwddddwkggk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbwwbwwwk..",
    "..kwbwbwbbwwwk..",
    "..kwbwbwwbwwwk..",
    "..kwbwbwwbwwwk..",
    "..kwbbbwbbbwwk..",
    "..kwwwwwwwwwwk..",
    "..kwddddddddwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

constexpr Art kTn3270[] = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kggggggggggggk.",
    ".kguuuuuuuuuugk.",
    ".kgueeeullllugk.",
    ".kguuuuuuuuuugk.",
    ".kgueeeullllugk.",
    ".kguuuuuuuuuugk.",
    ".kgueeeulluuugk.",
    ".kguuuuuuuuuugk.",
    ".kguuuuuuuuuugk.",
    ".kggggggggggggk.",
    ".kkkkkkkkkkkkkk.",
    "......kggk......",
    "....kkkkkkkk....",
    "................",
};

constexpr Art kImage[] = {
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kllllllllllllk.",
    ".kllllllllyyllk.",
    ".klllllllyyyylk.",
    ".kllllllllyyllk.",
    ".klllellllllllk.",
    ".klleeelllelllk.",
    ".kleeeeeleeellk.",
    ".keeeeeeeeeeeek.",
    ".keeeeeeeeeeeek.",
    ".keeeeeeeeeeeek.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
};

constexpr Art kSound[] = {
    "................",
    "................",
    "......bbbbbbbb..",
    "......bbbbbbbb..",
    "......b......b..",
    "......b......b..",
    "......b......b..",
    "......b......b..",
    "......b......b..",
    "......b......b..",
    "...bbbb...bbbb..",
    "..bbbbb..bbbbb..",
    "..bbbb...bbbb...",
    "................",
    "................",
    "................",
};

constexpr Art kMovie[] = {
    "................",
    "................",
    "kkkkkkkkkkkkkkkk",
    "kwwkkwwkkwwkkwwk",
    "kkkkkkkkkkkkkkkk",
    "kllllkllllkllllk",
    "kllllkllllkllllk",
    "kllllkllllkllllk",
    "kllllkllllkllllk",
    "kllllkllllkllllk",
    "kllllkllllkllllk",
    "kkkkkkkkkkkkkkkk",
    "kwwkkwwkkwwkkwwk",
    "kkkkkkkkkkkkkkkk",
    "................",
    "................",
};

constexpr Art kHtml[] = {
    "................",
    ".....bbbbbb.....",
    "...bbblbblbbb...",
    "..bbblbbbblbbb..",
    "..bbblbbbblbbb..",
    ".bllllllllllllb.",
    ".bbbblbbbblbbbb.",
    ".bbbblbbbblbbbb.",
    ".bbbblbbbblbbbb.",
    ".bbbblbbbblbbbb.",
    ".bllllllllllllb.",
    "..bbblbbbblbbb..",
    "..bbblbbbblbbb..",
    "...bbblbblbbb...",
    ".....bbbbbb.....",
    "................",
};

constexpr Art kMime[] = {
    "................",
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kddwwwwwwwwddk.",
    ".kwwdwwwwwwdwwk.",
    ".kwwwdwwwwdwwwk.",
    ".kwwwwdwwdwwwwk.",
    ".kwwwwwddwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
    "................",
};

constexpr Art kPdf[] = {
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkgk....",
    "..kwddddwkggk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    ".rrrrrrrrrrrrrr.",
    ".rrwwrrwwrrwwwr.",
    ".rrwrwrwrwrwrrr.",
    ".rrwwrrwrwrwwrr.",
    ".rrwrrrwrwrwrrr.",
    ".rrwrrrwwrrwrrr.",
    ".rrrrrrrrrrrrrr.",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

constexpr Art kInline[] = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
};

constexpr Art kUnknown[] = {
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkgk....",
    "..kwwwwwwkggk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwkkkkwwwk..",
    "..kwwkkwwkkwwk..",
    "..kwwwwwwkkwwk..",
    "..kwwwwwkkwwwk..",
    "..kwwwwkkwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwkkwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

constexpr Art kAsk[] = {
    "................",
    ".....bbbbbb.....",
    "...bbbbbbbbbb...",
    "..bbbbbbbbbbbb..",
    "..bbbbwwwwbbbb..",
    ".bbbbwwbbwwbbbb.",
    ".bbbbbbbbwwbbbb.",
    ".bbbbbbbwwbbbbb.",
    ".bbbbbbwwbbbbbb.",
    ".bbbbbbbbbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    "..bbbbbbbbbbbb..",
    "..bbbbbbbbbbbb..",
    "...bbbbbbbbbb...",
    ".....bbbbbb.....",
    "................",
};

// Window kinds that have no list icon of their own.
constexpr Art kTransfer[] = {
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkgk....",
    "..kwwwwwwkggk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwweewwwwk..",
    "..kwwwweewwwwk..",
    "..kwwwweewwwwk..",
    "..kwwwweewwwwk..",
    "..kweeeeeeeewk..",
    "..kwweeeeeewwk..",
    "..kwwweeeewwwk..",
    "..kwwwweewwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

constexpr Art kAttributeInfo[] = {
    "................",
    ".....bbbbbb.....",
    "...bbbbbbbbbb...",
    "..bbbbbwwbbbbb..",
    "..bbbbbwwbbbbb..",
    ".bbbbbbbbbbbbbb.",
    ".bbbbbwwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    "..bbbbwwwwbbbb..",
    "..bbbbbbbbbbbb..",
    "...bbbbbbbbbb...",
    ".....bbbbbb.....",
    "................",
};

constexpr Art kAskForm[] = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kbbbbbbbbbbbbk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwkkkkkkwk.",
    ".kwdddwkwwwwkwk.",
    ".kwwwwwkkkkkkwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwkkkkkkwk.",
    ".kwdddwkwwwwkwk.",
    ".kwwwwwkkkkkkwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwbbbbwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
};

struct ListPicture {
    int resourceId;
    std::span<const Art> art;
};

// Same order as the item-type icon table.
constexpr ListPicture kListPictures[] = {
    {155, kUnknown},  {146, kText},       {143, kDirectory}, {188, kPhoneBook}, {182, kServerError},
    {151, kBinhex},   {185, kArchive},    {153, kUuencoded}, {171, kIndexSearch}, {161, kTelnet},
    {149, kBinary},   {173, kMovie},      {377, kAsk},       {158, kImage},     {363, kMime},
    {401, kPdf},      {371, kTn3270},     {362, kHtml},      {361, kInline},    {175, kSound},
};

constexpr std::array<int, std::size(kListPictures)> listIds()
{
    std::array<int, std::size(kListPictures)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = kListPictures[i].resourceId;
    return ids;
}
constexpr auto kListIds = listIds();

constexpr bool allListPicturesWellFormed()
{
    for (const ListPicture &p : kListPictures) {
        if (!IconArt::isPicture(p.art, ItemIcons::Size, ItemIcons::Size))
            return false;
    }
    return true;
}
static_assert(allListPicturesWellFormed(), "every list picture is 16 x 16 in palette letters");

struct DocumentPicture {
    DocumentKind kind;
    std::span<const Art> art;
};

constexpr DocumentPicture kDocumentPictures[] = {
    {DocumentKind::Directory, kDirectory},     {DocumentKind::Text, kText},
    {DocumentKind::Transfer, kTransfer},       {DocumentKind::IndexSearch, kIndexSearch},
    {DocumentKind::PhoneBook, kPhoneBook},     {DocumentKind::Telnet, kTelnet},
    {DocumentKind::AttributeInfo, kAttributeInfo}, {DocumentKind::AskForm, kAskForm},
};

constexpr DocumentKind kDocumentKinds[] = {
    DocumentKind::Directory, DocumentKind::Text,   DocumentKind::Transfer,      DocumentKind::IndexSearch,
    DocumentKind::PhoneBook, DocumentKind::Telnet, DocumentKind::AttributeInfo, DocumentKind::AskForm,
};

constexpr bool allDocumentPicturesWellFormed()
{
    for (const DocumentPicture &p : kDocumentPictures) {
        if (!IconArt::isPicture(p.art, ItemIcons::Size, ItemIcons::Size))
            return false;
    }
    return true;
}
static_assert(allDocumentPicturesWellFormed(), "every window picture is 16 x 16 in palette letters");

QRgb paletteColour(char key)
{
    switch (key) {
    case 'k': return qRgb(0x2b, 0x2b, 0x2b);
    case 'w': return qRgb(0xff, 0xff, 0xff);
    case 'g': return qRgb(0xc6, 0xc6, 0xc6);
    case 'd': return qRgb(0x80, 0x80, 0x80);
    case 'y': return qRgb(0xf2, 0xc5, 0x3d);
    case 'Y': return qRgb(0xf9, 0xe0, 0x8f);
    case 'o': return qRgb(0xb7, 0x86, 0x1a);
    case 'b': return qRgb(0x2f, 0x6f, 0xd0);
    case 'l': return qRgb(0xa8, 0xcb, 0xf2);
    case 'u': return qRgb(0x1f, 0x3f, 0x7a);
    case 'e': return qRgb(0x2e, 0x9e, 0x45);
    case 'r': return qRgb(0xd9, 0x38, 0x2c);
    case 'R': return qRgb(0x8e, 0x21, 0x19);
    case 'n': return qRgb(0x8b, 0x5a, 0x2b);
    case 't': return qRgb(0xd9, 0xb3, 0x8c);
    case 'p': return qRgb(0x7b, 0x3f, 0xa0);
    default: return qRgba(0, 0, 0, 0);
    }
}

} // namespace

namespace IconArt {

QPixmap render(std::span<const std::string_view> rows)
{
    const int height = int(rows.size());
    const int width = height ? int(rows.front().size()) : 0;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width && x < int(rows[y].size()); ++x)
            image.setPixel(x, y, paletteColour(rows[y][x]));
    }
    return QPixmap::fromImage(image);
}

} // namespace IconArt

QPixmap ItemIcons::listIcon(int resourceId)
{
    if (auto cached = m_listIcons.find(resourceId); cached != m_listIcons.end())
        return cached->second;
    for (const ListPicture &p : kListPictures) {
        if (p.resourceId == resourceId)
            return m_listIcons.emplace(resourceId, IconArt::render(p.art)).first->second;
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
        const QPixmap small = IconArt::render(p.art);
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
