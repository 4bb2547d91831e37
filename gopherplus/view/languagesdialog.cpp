#include "gopherplus/view/languagesdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/text.h"
#include "gopherplus/view/dialogsupport.h"

namespace {
constexpr int kDialogId = 368;
const int kTagRole = Qt::UserRole;
const int kNameRole = Qt::UserRole + 1;

class LanguageRow : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem &other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};
} // namespace

CLanguagesDialog::CLanguagesDialog(Services &services, LanguageNames &names, QWidget *parent)
    : QDialog(parent), m_services(services), m_names(names), m_tag(new QLineEdit(this)), m_name(new QLineEdit(this)),
      m_list(new QListWidget(this)), m_add(new QPushButton(tr("&Add"), this)),
      m_delegate(new CTabStopDelegate(m_list))
{
    setWindowTitle(tr("Languages"));
    setModal(true);
    m_tag->setObjectName(QStringLiteral("tag"));
    m_name->setObjectName(QStringLiteral("name"));
    m_list->setObjectName(QStringLiteral("languages"));
    m_list->setAccessibleName(tr("Languages"));
    m_add->setObjectName(QStringLiteral("addButton"));
    m_list->setSortingEnabled(true);
    m_list->setItemDelegate(m_delegate);

    QDialogButtonBox *buttons = makeDialogButtons(this, services, kDialogId);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLanguagesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLanguagesDialog::reject);
    m_add->setDefault(true);
    for (QAbstractButton *b : buttons->buttons())
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(tr("Language &tag:"), m_tag);
    form->addRow(tr("&Descriptive name:"), m_name);
    auto *side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    for (const auto &[tag, name] : m_names) {
        auto *row = new LanguageRow;
        setRow(row, tag, name);
        m_list->addItem(row);
    }
    updateStops();

    for (QLineEdit *field : {m_tag, m_name})
        connect(field, &QLineEdit::textEdited, this, [this] { m_pending = true; });
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { rowSelected(item); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CLanguagesDialog::rowSelected);
    connect(m_add, &QPushButton::clicked, this, &CLanguagesDialog::add);
    resize(440, 320);
}

void CLanguagesDialog::setRow(QListWidgetItem *item, const QByteArray &tag, const QByteArray &name)
{
    item->setText(displayText(tag) + QLatin1Char('\t') + displayText(name));
    item->setData(kTagRole, tag);
    item->setData(kNameRole, name);
}

void CLanguagesDialog::updateStops()
{
    // The names start in a column just right of the longest tag.
    qsizetype longest = 0;
    for (int i = 0; i < m_list->count(); ++i)
        longest = qMax(longest, displayText(m_list->item(i)->data(kTagRole).toByteArray()).size());
    m_delegate->setStops({dialogUnitsToPixels(QFontMetrics(m_list->font()), int(longest + 4) * 4)});
    m_list->viewport()->update();
}

QListWidgetItem *CLanguagesDialog::rowOfTag(const QByteArray &tag, const QListWidgetItem *except) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i) != except && m_list->item(i)->data(kTagRole).toByteArray() == tag)
            return m_list->item(i);
    return nullptr;
}

void CLanguagesDialog::rowSelected(QListWidgetItem *item)
{
    if (!item)
        return;
    if (m_pending) {
        storeEdits();
        m_pending = false;
    }
    m_current = item;
    setFieldBytes(m_tag, item->data(kTagRole).toByteArray());
    setFieldBytes(m_name, item->data(kNameRole).toByteArray());
}

void CLanguagesDialog::storeEdits()
{
    if (!m_current)
        return;
    const QByteArray tag = fieldBytes(m_tag), name = fieldBytes(m_name);
    m_names.erase(m_current->data(kTagRole).toByteArray());
    m_names[tag] = name;
    const QSignalBlocker block(m_list);
    // A tag renamed onto another row's replaces that row too: one row a tag.
    delete rowOfTag(tag, m_current);
    setRow(m_current, tag, name);
    m_list->sortItems();
    m_changed = true;
    updateStops();
}

void CLanguagesDialog::add()
{
    const QByteArray tag = fieldBytes(m_tag), name = fieldBytes(m_name);
    const QSignalBlocker block(m_list);
    if (m_names.count(tag)) {
        // Add of a known tag changes that tag's row, whichever row was
        // shown before.
        m_current = rowOfTag(tag);
        storeEdits();
    } else {
        auto *row = new LanguageRow;
        setRow(row, tag, name);
        m_list->addItem(row);
        m_names[tag] = name;
        m_changed = true;
        m_current = row;
        updateStops();
    }
    m_list->setCurrentItem(m_current);
    m_pending = false;
}

void CLanguagesDialog::accept()
{
    if (m_pending)
        storeEdits();
    QDialog::accept();
}

void CLanguagesDialog::reject()
{
    if (m_changed && !confirmCancel(m_services))
        return;
    QDialog::reject();
}

EditDialogResult CLanguagesDialog::run(Services &services, LanguageNames &names, QWidget *parent)
{
    CLanguagesDialog dialog(services, names, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return {accepted, dialog.isChanged()};
}
