#include "gopherplus/view/selectviewdialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text.h"
#include "gopherplus/view/dialogsupport.h"

namespace {
constexpr int kDialogId = 365;
}

CSelectViewDialog::CSelectViewDialog(Services &services, const EvalViews &views, char typeLetter, int preselect,
                                     EnsureView ensureView, QWidget *parent)
    : QDialog(parent), m_views(views), m_typeLetter(typeLetter), m_ensureView(std::move(ensureView)),
      m_list(new QListWidget(this))
{
    setWindowTitle(tr("Select Extended View"));
    setModal(true);
    m_list->setObjectName(QStringLiteral("views"));
    m_list->setSortingEnabled(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QDialogButtonBox *buttons = makeDialogButtons(this, services, kDialogId);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectViewDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);

    qsizetype longestType = 0, longestName = 0;
    for (const CEvalView &view : m_views) {
        const QString type = displayText(view.type), name = displayText(view.languageName);
        longestType = qMax(longestType, type.size());
        longestName = qMax(longestName, name.size());
        m_list->addItem(type + QLatin1Char('\t') + name + QLatin1Char('\t') + displayText(view.sizeText));
    }
    m_stopUnits = {int(longestType + 4) * 4, int(longestType + longestName + 8) * 4};
    auto *delegate = new CTabStopDelegate(m_list);
    const QFontMetrics metrics(m_list->font());
    delegate->setStops({dialogUnitsToPixels(metrics, m_stopUnits[0]), dialogUnitsToPixels(metrics, m_stopUnits[1])});
    m_list->setItemDelegate(delegate);

    if (preselect >= 0 && preselect < m_list->count()) {
        m_list->setCurrentRow(preselect, QItemSelectionModel::ClearAndSelect);
        m_row = preselect;
        m_ok->setEnabled(true);
    }
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CSelectViewDialog::selectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        selectionChanged();
        if (m_row >= 0)
            accept();
    });
    int width = 0;
    for (int i = 0; i < m_list->count(); ++i)
        width = qMax(width, m_list->sizeHintForRow(i) > 0 ? m_list->sizeHintForColumn(0) : 0);
    resize(qMax(360, width + 48), 240);
}

void CSelectViewDialog::selectionChanged()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    m_row = selected.isEmpty() ? -1 : m_list->row(selected.first());
    m_ok->setEnabled(m_row >= 0);
}

void CSelectViewDialog::accept()
{
    if (m_row < 0 || m_row >= int(m_views.size()))
        return;
    // An unconfigured view is set up first; the dialog stays until it is.
    if (m_ensureView && !m_ensureView(m_views[size_t(m_row)].type, m_typeLetter))
        return;
    QDialog::accept();
}

int CSelectViewDialog::run(Services &services, const EvalViews &views, char typeLetter, int preselect,
                           EnsureView ensureView, QWidget *parent)
{
    CSelectViewDialog dialog(services, views, typeLetter, preselect, std::move(ensureView), parent);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenRow() : -1;
}
