#include "bookmarks/view/categorydialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "bookmarks/model/bookmarkstore.h"
#include "bookmarks/view/categorylists.h"
#include "core/services.h"
#include "core/text.h"
#include "resources/stringtable.h"

using namespace CategoryLists;

namespace {
enum : int { MaxNameChars = 240 };

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

QString CCategoryDialog::titleFor(Mode mode)
{
    switch (mode) {
    case Mode::Save: return tr("Select category to save bookmark in");
    case Mode::Edit: return tr("Select category to edit");
    case Mode::Select: break;
    }
    return tr("Select category");
}

QString CCategoryDialog::noDefaultText() { return tr("<no default category>"); }

CCategoryDialog::CCategoryDialog(Services &services, CBookmarkStore &store, Mode mode, QWidget *parent)
    : QDialog(parent), m_services(services), m_store(store), m_name(new QLineEdit(this)),
      m_list(new QListWidget(this)), m_default(new CPopupCombo(this))
{
    setWindowTitle(titleFor(mode));
    setProperty("helpContext", helpContextForDialog(DialogId));
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_name->setMaxLength(MaxNameChars);
    m_list->setObjectName(QStringLiteral("categoryList"));
    m_default->setObjectName(QStringLiteral("defaultCombo"));

    QPushButton *createButton = button(tr("Create"), "createButton", this);
    QPushButton *renameButton = button(tr("Rename"), "renameButton", this);
    QPushButton *deleteButton = button(tr("Delete"), "deleteButton", this);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    buttons->addButton(tr("Help"), QDialogButtonBox::HelpRole)->setObjectName(QStringLiteral("helpButton"));

    auto *grid = new QGridLayout(this);
    auto *nameLabel = new QLabel(tr("Name:"), this);
    nameLabel->setBuddy(m_name);
    auto *listLabel = new QLabel(tr("Categories:"), this);
    listLabel->setBuddy(m_list);
    auto *defaultLabel = new QLabel(tr("Default category:"), this);
    defaultLabel->setBuddy(m_default);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(listLabel, 2, 0);
    grid->addWidget(m_list, 3, 0);
    auto *actions = new QVBoxLayout;
    actions->addWidget(createButton);
    actions->addWidget(renameButton);
    actions->addWidget(deleteButton);
    actions->addStretch(1);
    grid->addLayout(actions, 3, 1);
    grid->addWidget(buttons, 0, 2, 4, 1);
    grid->addWidget(defaultLabel, 4, 0);
    grid->addWidget(m_default, 5, 0, 1, 2);
    m_list->setMinimumWidth(fontMetrics().averageCharWidth() * 32);

    connect(createButton, &QPushButton::clicked, this, &CCategoryDialog::create);
    connect(renameButton, &QPushButton::clicked, this, &CCategoryDialog::rename);
    connect(deleteButton, &QPushButton::clicked, this, &CCategoryDialog::remove);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCategoryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { m_services.showHelp(helpContextForDialog(DialogId)); });

    m_defaultName = m_store.defaultCategory();
    showDefault();
    fill(m_list, m_store.categoryNames());
    // The default is picked out in the list, but the name field starts empty.
    if (QListWidgetItem *item = findName(m_list, m_defaultName)) {
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentItem(item);
    }

    connect(m_name, &QLineEdit::textChanged, this, [this] { m_nameEdited = true; });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CCategoryDialog::selectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        copyIntoName(item);
        accept();
    });
    m_default->beforePopup = [this] { return fillDefaults(); };
    connect(m_default, &QComboBox::activated, this, &CCategoryDialog::defaultChosen);
    // Closed without a choice while nothing was picked out: show the
    // default again once the list is gone.
    connect(m_default, &CPopupCombo::popupHidden, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (m_default->currentIndex() < 0)
                showDefault();
        });
    });
}

std::optional<QByteArray> CCategoryDialog::run(Services &services, CBookmarkStore &store, Mode mode, QWidget *parent)
{
    CCategoryDialog dialog(services, store, mode, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

void CCategoryDialog::say(const QString &text) { m_services.messageBox(text, MsgIcon::Exclamation, MsgButtons::Ok); }

QListWidgetItem *CCategoryDialog::selectedItem() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QByteArray CCategoryDialog::typedName() const
{
    if (!m_copiedName.isEmpty() && m_name->text() == displayText(m_copiedName))
        return m_copiedName;
    return protocolBytes(m_name->text());
}

void CCategoryDialog::copyIntoName(const QListWidgetItem *item)
{
    m_copiedName = nameOf(item);
    m_name->setText(displayText(m_copiedName));
    m_nameEdited = false;
}

void CCategoryDialog::select(QListWidgetItem *item)
{
    {
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentItem(item);
    }
    copyIntoName(item);
}

void CCategoryDialog::selectionChanged()
{
    if (m_list->count() == 0) {
        m_name->clear();
        return;
    }
    if (QListWidgetItem *item = selectedItem())
        copyIntoName(item);
}

void CCategoryDialog::showDefault()
{
    m_default->clear();
    m_default->addItem(m_defaultName.isEmpty() ? noDefaultText() : displayText(m_defaultName));
    m_default->setCurrentIndex(0);
}

void CCategoryDialog::create()
{
    const QByteArray name = typedName();
    if (name.isEmpty()) {
        say(tr("Please enter a new name"));
        return;
    }
    if (findName(m_list, name)) {
        say(tr("That category already exists.  Please try again!"));
        return;
    }
    if (!m_store.createCategory(name))
        return;
    select(insertSorted(m_list, name));
}

void CCategoryDialog::rename()
{
    const QByteArray name = typedName();
    QListWidgetItem *item = selectedItem();
    if (name.isEmpty()) {
        say(tr("Please enter a new name"));
        return;
    }
    if (!item) {
        say(tr("Please select a category from the list"));
        return;
    }
    const QByteArray old = nameOf(item);
    if (old == name) {
        say(tr("Please enter a new name"));
        return;
    }
    if (!m_store.renameCategory(old, name))
        return;
    {
        const QSignalBlocker quiet(m_list);
        delete item;
    }
    select(insertSorted(m_list, name));
    // The store's default followed the rename; so does the selector.
    if (sameName(m_defaultName, old)) {
        m_defaultName = name;
        showDefault();
    }
}

void CCategoryDialog::remove()
{
    QListWidgetItem *item = selectedItem();
    if (!item) {
        say(tr("Please select a category from the list"));
        return;
    }
    const QByteArray name = nameOf(item);
    if (m_services.messageBox(tr("Are you sure you want to delete '%1'?").arg(displayText(name)),
                              MsgIcon::Question, MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;
    if (!m_store.deleteCategory(name))
        return;
    const int row = m_list->row(item);
    {
        const QSignalBlocker quiet(m_list);
        delete item;
    }
    if (m_list->count() == 0)
        m_name->clear();
    else
        select(m_list->item(qMin(row, m_list->count() - 1)));
    if (sameName(m_defaultName, name)) {
        m_defaultName.clear();
        showDefault();
    }
}

bool CCategoryDialog::fillDefaults()
{
    m_default->clear();
    m_default->addItem(noDefaultText());
    const QList<QByteArray> names = sorted(m_store.categoryNames());
    int current = m_defaultName.isEmpty() ? 0 : -1;
    for (const QByteArray &name : names) {
        if (current < 0 && sameName(name, m_defaultName))
            current = m_default->count();
        m_default->addItem(displayText(name), name);
    }
    m_default->setCurrentIndex(current);
    return true;
}

void CCategoryDialog::defaultChosen(int index)
{
    if (index <= 0) {
        m_defaultName.clear();
        return;
    }
    m_defaultName = m_default->itemData(index).toByteArray();
    if (QListWidgetItem *item = findName(m_list, m_defaultName))
        select(item);
}

void CCategoryDialog::accept()
{
    QByteArray name = typedName();
    if (m_nameEdited && !name.isEmpty()) {
        if (QListWidgetItem *item = findName(m_list, name))
            select(item);
    }
    if (m_nameEdited && !name.isEmpty()) {
        if (m_services.messageBox(tr("Do you wish to create the category '%1'?").arg(displayText(name)),
                                  MsgIcon::Question, MsgButtons::YesNo)
            != MsgAnswer::Yes)
            return;
        if (!m_store.createCategory(name))
            return;
        m_result = name;
    } else {
        QListWidgetItem *item = selectedItem();
        if (!item) {
            say(tr("Please select a category from the list"));
            return;
        }
        m_result = nameOf(item);
    }
    m_store.setDefaultCategory(m_defaultName);
    QDialog::accept();
}
