#pragma once
// Pictures of the item types (16 x 16 list icons) and of the kinds of child
// window. They are our own drawings among the resources rather than the
// desktop theme's, so lists look the same everywhere and tests can compare them.
#include <QIcon>
#include <QPixmap>
#include <map>
#include <span>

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
    // any other id. Made on first use and kept while this object lives. From
    // a device pixel ratio of 1.5 on it is the double-size drawing, which
    // covers the same 16 x 16 logical pixels.
    QPixmap listIcon(int resourceId, qreal devicePixelRatio = 1);
    // The item's list icon. An item whose type has no icon is retyped '!'.
    QPixmap iconFor(CBookmark &item, qreal devicePixelRatio = 1);

    // The icon of a child window, with 16 and 32 pixel sizes; the large one
    // is the double-size drawing.
    QIcon documentIcon(DocumentKind kind);

    // The list-icon ids that have a picture, in table order.
    static std::span<const int> listIconIds();
    static std::span<const DocumentKind> documentKinds();

private:
    std::map<int, QPixmap> m_listIcons;
    std::map<int, QPixmap> m_doubledListIcons;
    std::map<DocumentKind, QIcon> m_documentIcons;
};
