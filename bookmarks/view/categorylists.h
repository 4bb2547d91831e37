#pragma once
// The lists and drop-downs of the bookmark dialogs: names shown decoded,
// kept as the bytes the store holds, and sorted without regard to letter
// case the way the editor sorts its titles.
#include <QByteArray>
#include <QComboBox>
#include <QList>
#include <functional>

class QListWidget;
class QListWidgetItem;

namespace CategoryLists {

// A new entry at its sorted place (after equal ones).
QListWidgetItem *insertSorted(QListWidget *list, const QByteArray &name);
// Every name at once, sorted; each entry's data is its index in names.
void fill(QListWidget *list, const QList<QByteArray> &names);
QByteArray nameOf(const QListWidgetItem *item);
// The index in names an entry of fill() was made from; -1 for others.
int linkedIndex(const QListWidgetItem *item);
// The entry with that name, letter case ignored as the settings file
// ignores it in section names; null when there is none.
QListWidgetItem *findName(QListWidget *list, const QByteArray &name);
// The names sorted, for a drop-down.
QList<QByteArray> sorted(QList<QByteArray> names);
bool sameName(const QByteArray &a, const QByteArray &b);

} // namespace CategoryLists

// A drop-down that says when its list opens and closes: the bookmark
// dialogs fill it only when the user opens it.
class CPopupCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    // Runs before the list opens; false keeps it closed.
    std::function<bool()> beforePopup;

    void showPopup() override;
    void hidePopup() override;

signals:
    void popupHidden();
};
