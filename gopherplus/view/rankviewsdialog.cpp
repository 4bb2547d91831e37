#include "gopherplus/view/rankviewsdialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/text.h"
#include "gopherplus/view/arrowbutton.h"
#include "gopherplus/view/dialogsupport.h"

namespace {
constexpr int kDialogId = 367;

QListWidgetItem *rowFor(CViewInfo *record)
{
    auto *item = new QListWidgetItem(displayText(record->name));
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(record)));
    return item;
}

// The order of a sorted list box: letter case aside.
bool sortsBefore(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; }
} // namespace

CRankViewsDialog::CRankViewsDialog(Services &services, ViewRecords &records, QWidget *parent)
    : QDialog(parent), m_services(services), m_ranked(new QListWidget(this)), m_unranked(new QListWidget(this)),
      m_higher(new CArrowButton(QStringLiteral("arrows/up"), tr("Higher"), this)),
      m_lower(new CArrowButton(QStringLiteral("arrows/down"), tr("Lower"), this)),
      m_unrank(new CArrowButton(QStringLiteral("arrows/right"), tr("Unrank"), this)),
      m_rank(new CArrowButton(QStringLiteral("arrows/left"), tr("Rank", "move the view into the ranked list"), this))
{
    setWindowTitle(tr("Rank Extended Views by User Preference"));
    setModal(true);
    m_ranked->setObjectName(QStringLiteral("ranked"));
    m_unranked->setObjectName(QStringLiteral("unranked"));
    m_higher->setObjectName(QStringLiteral("higherButton"));
    m_lower->setObjectName(QStringLiteral("lowerButton"));
    m_unrank->setObjectName(QStringLiteral("unrankButton"));
    m_rank->setObjectName(QStringLiteral("rankButton"));

    QDialogButtonBox *buttons = makeDialogButtons(this, services, kDialogId);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRankViewsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRankViewsDialog::reject);
    connect(m_higher, &QAbstractButton::clicked, this, &CRankViewsDialog::higher);
    connect(m_lower, &QAbstractButton::clicked, this, &CRankViewsDialog::lower);
    connect(m_unrank, &QAbstractButton::clicked, this, &CRankViewsDialog::unrank);
    connect(m_rank, &QAbstractButton::clicked, this, &CRankViewsDialog::rank);

    auto *rankedLabel = new QLabel(tr("&Ranked views (Highest is first preference):"), this);
    rankedLabel->setBuddy(m_ranked);
    auto *unrankedLabel = new QLabel(tr("&Unranked views:"), this);
    unrankedLabel->setBuddy(m_unranked);
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    for (CArrowButton *b : {m_higher, m_lower, m_unrank, m_rank})
        arrows->addWidget(b, 0, Qt::AlignHCenter);
    arrows->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(rankedLabel, 0, 0);
    grid->addWidget(unrankedLabel, 0, 2);
    grid->addWidget(m_ranked, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(m_unranked, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(buttons);

    // Both lists start sorted by name.
    std::vector<CViewInfo *> sorted;
    for (const auto &entry : records)
        sorted.push_back(entry.second.get());
    std::stable_sort(sorted.begin(), sorted.end(), [](const CViewInfo *a, const CViewInfo *b) {
        return sortsBefore(displayText(a->name), displayText(b->name));
    });
    for (CViewInfo *record : sorted)
        (record->rank != 0 ? m_ranked : m_unranked)->addItem(rowFor(record));
    orderByRank();
    resize(520, 300);
}

CViewInfo *CRankViewsDialog::recordOf(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<CViewInfo *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void CRankViewsDialog::orderByRank()
{
    // Ranks this dialog wrote run n .. 1 and come back in that order; any
    // other set keeps the name order where it does not fit.
    const int n = m_ranked->count();
    for (int k = 0; k < n; ++k) {
        for (int j = k; j < n; ++j) {
            if (recordOf(m_ranked->item(j))->rank == n - k) {
                if (j != k)
                    m_ranked->insertItem(k, m_ranked->takeItem(j));
                break;
            }
        }
    }
}

int CRankViewsDialog::selectedRow(const QListWidget *list)
{
    // The selection, not the current row: a list that gets the focus makes
    // its first row current without anyone having chosen it.
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

QListWidgetItem *CRankViewsDialog::takeSelected(QListWidget *list)
{
    const int row = selectedRow(list);
    if (row < 0)
        return nullptr;
    QListWidgetItem *item = list->takeItem(row);
    if (list->count() > 0)
        list->setCurrentRow(qMin(row, list->count() - 1), QItemSelectionModel::ClearAndSelect);
    else
        list->clearSelection();
    return item;
}

void CRankViewsDialog::insertSorted(QListWidget *list, QListWidgetItem *item)
{
    int at = 0;
    while (at < list->count() && !sortsBefore(item->text(), list->item(at)->text()))
        ++at;
    list->insertItem(at, item);
}

void CRankViewsDialog::higher()
{
    const int row = selectedRow(m_ranked);
    if (row <= 0)
        return;
    m_ranked->insertItem(row - 1, m_ranked->takeItem(row));
    m_ranked->setCurrentRow(row - 1, QItemSelectionModel::ClearAndSelect);
    m_changed = true;
}

void CRankViewsDialog::lower()
{
    const int row = selectedRow(m_ranked);
    if (row < 0 || row >= m_ranked->count() - 1)
        return;
    m_ranked->insertItem(row + 1, m_ranked->takeItem(row));
    m_ranked->setCurrentRow(row + 1, QItemSelectionModel::ClearAndSelect);
    m_changed = true;
}

void CRankViewsDialog::rank()
{
    // Below the ranked list's selected row, or at the top without one;
    // read before the unranked list's selection moves.
    const int below = selectedRow(m_ranked);
    QListWidgetItem *item = takeSelected(m_unranked);
    if (!item)
        return;
    const int at = below < 0 ? 0 : below + 1;
    m_ranked->insertItem(at, item);
    m_ranked->setCurrentRow(at, QItemSelectionModel::ClearAndSelect);
    m_changed = true;
}

void CRankViewsDialog::unrank()
{
    QListWidgetItem *item = takeSelected(m_ranked);
    if (!item)
        return;
    insertSorted(m_unranked, item);
    m_unranked->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    recordOf(item)->rank = 0;
    m_changed = true;
}

void CRankViewsDialog::accept()
{
    const int n = m_ranked->count();
    for (int k = 0; k < n; ++k)
        recordOf(m_ranked->item(k))->rank = qint16(n - k);
    if (n > 0)
        m_changed = true;
    QDialog::accept();
}

void CRankViewsDialog::reject()
{
    if (m_changed && !confirmCancel(m_services))
        return;
    QDialog::reject();
}

EditDialogResult CRankViewsDialog::run(Services &services, ViewRecords *records, QWidget *parent)
{
    if (!records) {
        services.messageBox(tr("Cannot edit extended views\nno info provided"), MsgIcon::None,
                            MsgButtons::Ok, 0);
        return {};
    }
    CRankViewsDialog dialog(services, *records, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return {accepted, dialog.isChanged()};
}
