#include "gopherplus/view/extviewsdialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include "core/itemtypes.h"
#include "core/services.h"
#include "core/text.h"
#include "gopherplus/view/dialogsupport.h"
#include "toolkit/itemtypecombo.h"
#include "toolkit/pathbrowser.h"

namespace {
constexpr int kDialogId = 366;

// View names are looked up in lower case, so they are typed that way.
class LowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

// The order of a sorted list box: letter case aside.
class NameItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem &other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

const int kNameRole = Qt::UserRole;
} // namespace

CExtViewsDialog::CExtViewsDialog(Services &services, ViewRecords &records, const QByteArray &name, char type,
                                 std::function<void()> ranking, QWidget *parent, ItemIcons *icons)
    : QDialog(parent), m_services(services), m_records(records), m_rankingRun(std::move(ranking)),
      m_name(new QLineEdit(this)), m_browse(new QPushButton(QStringLiteral("..."), this)),
      m_viewer(new QLineEdit(this)), m_typeBox(new QComboBox(this)), m_type(new CItemTypeCombo(m_typeBox, icons)),
      m_extension(new QLineEdit(this)), m_list(new QListWidget(this)),
      m_ranking(new QPushButton(tr("&Ranking"), this)), m_add(new QPushButton(tr("&Add"), this)),
      m_status(new QLabel(this))
{
    setWindowTitle(tr("Extended Views"));
    setModal(true);
    m_name->setObjectName(QStringLiteral("view"));
    m_name->setValidator(new LowerCaseValidator(m_name));
    m_viewer->setObjectName(QStringLiteral("viewer"));
    m_typeBox->setObjectName(QStringLiteral("itemType"));
    m_extension->setObjectName(QStringLiteral("extension"));
    m_list->setObjectName(QStringLiteral("views"));
    m_list->setSortingEnabled(true);
    m_browse->setObjectName(QStringLiteral("browseButton"));
    m_ranking->setObjectName(QStringLiteral("rankingButton"));
    m_add->setObjectName(QStringLiteral("addButton"));
    m_status->setObjectName(QStringLiteral("status"));

    QDialogButtonBox *buttons = makeDialogButtons(this, services, kDialogId);
    connect(buttons, &QDialogButtonBox::accepted, this, &CExtViewsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CExtViewsDialog::reject);
    // Enter in a field adds, as the button next to the fields suggests.
    m_add->setDefault(true);
    for (QAbstractButton *b : buttons->buttons())
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setAutoDefault(false);
    m_browse->setAutoDefault(false);
    m_ranking->setAutoDefault(false);

    auto *viewRow = new QHBoxLayout;
    viewRow->addWidget(m_name, 1);
    viewRow->addWidget(m_browse);
    auto *form = new QFormLayout;
    // A row of a field and its button gets no buddy from the form, and a
    // label without one shows its '&' instead of taking Alt+V.
    auto *viewLabel = new QLabel(tr("&View:"), this);
    viewLabel->setBuddy(m_name);
    form->addRow(viewLabel, viewRow);
    form->addRow(tr("V&iewer:"), m_viewer);
    form->addRow(tr("Item &type:"), m_typeBox);
    form->addRow(tr("&Extension:"), m_extension);
    auto *side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_ranking);
    side->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(middle, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    fill();
    if (!name.isEmpty()) {
        setFieldBytes(m_name, name);
        showType(type);
        m_changed = true;
        showStatus(tr("Edit this view, then click the 'Add' button"));
    } else {
        showStatus(tr("Loaded %1 extended views ... done").arg(m_records.size()));
    }

    // Only what the user does counts as an edit, not the fields being
    // filled from a record.
    for (QLineEdit *field : {m_name, m_viewer, m_extension})
        connect(field, &QLineEdit::textEdited, this, [this] { m_pending = true; });
    connect(m_typeBox, &QComboBox::activated, this, [this] { m_pending = true; });
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { entrySelected(current); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CExtViewsDialog::entrySelected);
    connect(m_add, &QPushButton::clicked, this, &CExtViewsDialog::add);
    connect(m_ranking, &QPushButton::clicked, this, &CExtViewsDialog::runRanking);
    connect(m_browse, &QPushButton::clicked, this, &CExtViewsDialog::browse);
    resize(480, 380);
}

void CExtViewsDialog::fill()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const auto &entry : m_records) {
        auto *item = new NameItem(displayText(entry.first));
        item->setData(kNameRole, entry.first);
        m_list->addItem(item);
    }
}

QString CExtViewsDialog::statusText() const { return m_status->text(); }

void CExtViewsDialog::showStatus(const QString &text) { m_status->setText(tr("Status: %1").arg(text)); }

void CExtViewsDialog::showRank(const CViewInfo *record)
{
    if (record)
        m_ranking->setText(tr("Ranking: %1").arg(record->rank));
}

CViewInfo *CExtViewsDialog::recordNamed(const QByteArray &name) const
{
    const auto it = m_records.find(name);
    return it == m_records.end() ? nullptr : it->second.get();
}

QListWidgetItem *CExtViewsDialog::entryNamed(const QByteArray &name) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(kNameRole).toByteArray() == name)
            return m_list->item(i);
    return nullptr;
}

void CExtViewsDialog::entrySelected(QListWidgetItem *item)
{
    if (!item)
        return;
    if (m_pending) {
        // The edits belong to the view they name; stored before another
        // view replaces them.
        modify();
        m_pending = false;
    }
    const CViewInfo *record = recordNamed(item->data(kNameRole).toByteArray());
    if (!record)
        return;
    setFieldBytes(m_name, record->name);
    setFieldBytes(m_viewer, record->viewer);
    setFieldBytes(m_extension, record->extension);
    showType(record->type);
    showRank(record);
}

void CExtViewsDialog::showType(char letter)
{
    m_type->selectLetter(letter);
    const auto rows = itemTypeChoiceRows();
    const bool offered = std::any_of(rows.begin(), rows.end(), [letter](const auto &row) { return row.letter == letter; });
    if (!letter || offered)
        return;
    // A letter the drop-down does not offer (a PNG image, say) gets a row
    // of its own: left on "Directory", the view would be stored as one and
    // its items would open as menus.
    const QString name = QStringLiteral("%1 (%2)").arg(ItemTypes::shownTypeName(letter),
                                                       QString(QLatin1Char(letter)));
    int row = m_typeBox->findData(int(letter));
    if (row < 0) {
        m_typeBox->addItem(name, int(letter));
        row = m_typeBox->count() - 1;
    }
    m_typeBox->setCurrentIndex(row);
}

char CExtViewsDialog::typeLetter() const
{
    // A row past the offered ones stands for the letter it carries.
    const QVariant extra = m_typeBox->currentData();
    return extra.isValid() ? char(extra.toInt()) : m_type->letter();
}

void CExtViewsDialog::add()
{
    const QByteArray name = fieldBytes(m_name);
    // A view without a name could never be offered.
    if (name.isEmpty())
        return;
    if (recordNamed(name)) {
        modify();
        return;
    }
    m_records[name] = std::make_unique<CViewInfo>(
        CViewInfo{name, fieldBytes(m_extension), typeLetter(), fieldBytes(m_viewer), 0});
    {
        const QSignalBlocker block(m_list);
        auto *item = new NameItem(displayText(name));
        item->setData(kNameRole, name);
        m_list->addItem(item);
    }
    m_changed = true;
    showStatus(tr("Added view %1").arg(displayText(name)));
}

void CExtViewsDialog::modify()
{
    const QByteArray name = fieldBytes(m_name);
    CViewInfo *record = recordNamed(name);
    if (!record) {
        add();
        return;
    }
    record->name = name;
    record->extension = fieldBytes(m_extension);
    record->type = typeLetter();
    record->viewer = fieldBytes(m_viewer);
    m_changed = true;
    showStatus(tr("Modified view %1").arg(displayText(name)));
}

void CExtViewsDialog::runRanking()
{
    const QListWidgetItem *selected = m_list->currentItem();
    const QByteArray name = selected ? selected->data(kNameRole).toByteArray() : QByteArray();
    if (m_rankingRun)
        m_rankingRun();
    // A cancelled ranking replaced every record by the file's: the list
    // shows what the registry holds now.
    fill();
    m_changed = true;
    if (QListWidgetItem *again = entryNamed(name)) {
        const QSignalBlocker block(m_list);
        m_list->setCurrentItem(again);
    }
    showRank(recordNamed(name));
}

void CExtViewsDialog::browse()
{
    CPathBrowser browser(m_services);
    if (browser.browse(tr("%1 viewer", "title of the file dialog that picks a view's viewer").arg(m_name->text()), m_viewer))
        m_pending = true;
}

void CExtViewsDialog::accept()
{
    if (m_pending)
        modify();
    QDialog::accept();
}

void CExtViewsDialog::reject()
{
    if (m_changed && !confirmCancel(m_services))
        return;
    QDialog::reject();
}

EditDialogResult CExtViewsDialog::run(Services &services, ViewRecords *records, const QByteArray &name, char type,
                                      std::function<void()> ranking, QWidget *parent, ItemIcons *icons)
{
    if (!records) {
        services.messageBox(tr("Cannot edit extended views\nno info provided"), MsgIcon::None,
                            MsgButtons::Ok, 0);
        return {};
    }
    CExtViewsDialog dialog(services, *records, name, type, std::move(ranking), parent, icons);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return {accepted, dialog.isChanged()};
}
