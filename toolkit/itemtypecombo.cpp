#include "toolkit/itemtypecombo.h"

#include <QComboBox>

#include "core/bookmark.h"
#include "toolkit/itemicons.h"

CItemTypeCombo::CItemTypeCombo(QComboBox *combo, ItemIcons *icons) : QObject(combo), m_combo(combo)
{
    ItemIcons ownIcons;
    ItemIcons &pictures = icons ? *icons : ownIcons;

    m_combo->clear();
    m_combo->setEditable(false);
    for (const ItemTypeChoiceRow &row : itemTypeChoiceRows()) {
        CBookmark sample;
        sample.setType(row.letter);
        m_combo->addItem(QIcon(pictures.iconFor(sample)), ItemTypes::shownChoiceName(row));
    }
    m_combo->setCurrentIndex(m_choice.selectedRow());

    // Connected only now: filling the list moves the selection to row 0 on
    // its way, and that must not count as a choice.
    connect(m_combo, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_choice.setSelectedRow(index); });
}

void CItemTypeCombo::selectLetter(char letter)
{
    m_choice.selectLetter(letter);
    // With no row for the letter this leaves the current row where it is.
    m_combo->setCurrentIndex(m_choice.selectedRow());
}
