#pragma once
// The item-type drop-down of the fetch dialog, the bookmark editor and the
// views dialog: fills a combo box with the offered types and their icons and
// keeps its selection in step with ItemTypeChoice, which holds the rules.
#include <QObject>

#include "core/itemtypes.h"

class QComboBox;
class ItemIcons;

class CItemTypeCombo : public QObject {
    Q_OBJECT
public:
    // Replaces the combo's rows and starts on "Directory". Make it with new:
    // it becomes a child of the combo and lives as long as the combo does.
    // The icons come from icons when given, else from pictures made here.
    explicit CItemTypeCombo(QComboBox *combo, ItemIcons *icons = nullptr);

    // Picks the row of the letter; with no such row the selection stays.
    void selectLetter(char letter);
    // The selected row's letter, else the last letter set.
    char letter() const { return m_choice.letter(); }

    QComboBox *comboBox() const { return m_combo; }

private:
    QComboBox *m_combo;
    ItemTypeChoice m_choice;
};
