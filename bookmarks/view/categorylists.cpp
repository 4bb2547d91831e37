#include "bookmarks/view/categorylists.h"

#include <QListWidget>
#include <algorithm>

#include "bookmarks/model/bookmarkentries.h"
#include "core/bookmark.h"
#include "core/text.h"

namespace {
enum : int { NameRole = Qt::UserRole, IndexRole = Qt::UserRole + 1 };
}

namespace CategoryLists {

QListWidgetItem *insertSorted(QListWidget *list, const QByteArray &name)
{
    const QString key = CBookmarkEntries::sortKey(name);
    int row = 0;
    while (row < list->count() && !(key < CBookmarkEntries::sortKey(nameOf(list->item(row)))))
        ++row;
    auto *item = new QListWidgetItem(displayText(name));
    item->setData(NameRole, name);
    list->insertItem(row, item);
    return item;
}

void fill(QListWidget *list, const QList<QByteArray> &names)
{
    QList<std::pair<QString, int>> order;
    order.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        order.append({CBookmarkEntries::sortKey(names[i]), int(i)});
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    list->clear();
    for (const auto &[key, i] : order) {
        auto *item = new QListWidgetItem(displayText(names[i]));
        item->setData(NameRole, names[i]);
        item->setData(IndexRole, i);
        list->addItem(item);
    }
}

QByteArray nameOf(const QListWidgetItem *item) { return item ? item->data(NameRole).toByteArray() : QByteArray(); }

int linkedIndex(const QListWidgetItem *item)
{
    const QVariant index = item ? item->data(IndexRole) : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

bool sameName(const QByteArray &a, const QByteArray &b) { return CBookmark::asciiLower(a) == CBookmark::asciiLower(b); }

QListWidgetItem *findName(QListWidget *list, const QByteArray &name)
{
    for (int row = 0; row < list->count(); ++row) {
        if (sameName(nameOf(list->item(row)), name))
            return list->item(row);
    }
    return nullptr;
}

QList<QByteArray> sorted(QList<QByteArray> names)
{
    std::stable_sort(names.begin(), names.end(), [](const QByteArray &a, const QByteArray &b) {
        return CBookmarkEntries::sortKey(a) < CBookmarkEntries::sortKey(b);
    });
    return names;
}

} // namespace CategoryLists

void CPopupCombo::showPopup()
{
    if (beforePopup && !beforePopup())
        return;
    QComboBox::showPopup();
}

void CPopupCombo::hidePopup()
{
    QComboBox::hidePopup();
    emit popupHidden();
}
