#pragma once
// Pictures of the item types (16 x 16 list icons) and of the kinds of child
// window. They are drawn here pixel by pixel rather than taken from the
// desktop theme, so lists look the same everywhere and tests can compare them.
#include <QIcon>
#include <QPixmap>
#include <map>
#include <span>
#include <string_view>

class CBookmark;

enum class DocumentKind {
    Directory,
    Text,
    Transfer,
    IndexSearch,
    PhoneBook,
    Telnet,
    AttributeInfo,
    AskForm,
};

class ItemIcons {
public:
    static constexpr int Size = 16;

    // The picture of a list-icon resource id of the item-type table; null for
    // any other id. Made on first use and kept while this object lives.
    QPixmap listIcon(int resourceId);
    // The item's list icon. An item whose type has no icon is retyped '!'.
    QPixmap iconFor(CBookmark &item);

    // The icon of a child window, with 16 and 32 pixel sizes.
    QIcon documentIcon(DocumentKind kind);

    // The list-icon ids that have a picture, in table order.
    static std::span<const int> listIconIds();
    static std::span<const DocumentKind> documentKinds();

private:
    std::map<int, QPixmap> m_listIcons;
    std::map<DocumentKind, QIcon> m_documentIcons;
};

namespace IconArt {

// One string per row, one character per pixel, every row equally long:
//   .  transparent   k  outline      w  white       g  light grey
//   d  grey          y  yellow       Y  pale yellow o  amber
//   b  blue          l  light blue   u  dark blue   e  green
//   r  red           R  dark red     n  brown       t  tan
//   p  purple
inline constexpr std::string_view Palette = ".kwgdyYobluerRntp";

constexpr bool isPicture(std::span<const std::string_view> rows, std::size_t width, std::size_t height)
{
    if (rows.size() != height)
        return false;
    for (std::string_view row : rows) {
        if (row.size() != width)
            return false;
        for (char c : row) {
            if (Palette.find(c) == std::string_view::npos)
                return false;
        }
    }
    return true;
}

QPixmap render(std::span<const std::string_view> rows);

} // namespace IconArt
