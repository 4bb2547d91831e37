#include "printing/view/downloadedfilesdialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/services.h"
#include "printing/model/downloadedfiles.h"
#include "resources/stringtable.h"

CDownloadedFilesDialog::CDownloadedFilesDialog(Services &services, CDownloadedFiles &files, QWidget *parent)
    : QDialog(parent), m_services(services), m_files(files), m_list(new QTreeWidget(this)),
      m_summary(new QLabel(this))
{
    setWindowTitle(tr("Downloaded Files"));
    setModal(true);
    const int helpContext = helpContextForDialog(194);
    setProperty("helpContext", helpContext);
    m_list->setObjectName(QStringLiteral("files"));
    m_summary->setObjectName(QStringLiteral("summary"));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *deleteButton = buttons->addButton(tr("Delete Now"), QDialogButtonBox::AcceptRole);
    deleteButton->setObjectName(QStringLiteral("deleteNowButton"));
    deleteButton->setDefault(true);
    QPushButton *closeButton = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    QPushButton *helpButton = buttons->addButton(QDialogButtonBox::Help);
    helpButton->setObjectName(QStringLiteral("helpButton"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Marked files will be deleted when Tarnwick exits"), this));
    layout->addWidget(new QLabel(tr("Select a file to change this setting:"), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);

    for (qsizetype i = 0; i < m_files.count(); ++i) {
        m_list->addTopLevelItem(new QTreeWidgetItem);
        fillRow(int(i));
    }
    m_summary->setText(m_files.summaryText());

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CDownloadedFilesDialog::rowSelected);
    connect(deleteButton, &QPushButton::clicked, this, &CDownloadedFilesDialog::deleteNow);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this, helpContext] { m_services.showHelp(helpContext); });
    resize(560, 320);
}

QString CDownloadedFilesDialog::summary() const { return m_summary->text(); }

void CDownloadedFilesDialog::fillRow(int index)
{
    QTreeWidgetItem *item = m_list->topLevelItem(index);
    const DownloadedFile &file = m_files.at(index);
    item->setText(0, file.keep ? QStringLiteral(" ") : QStringLiteral("x"));
    item->setText(1, file.path);
}

void CDownloadedFilesDialog::rowSelected()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_list->indexOfTopLevelItem(selected.first());
    // Rows and records are in the same order; the path is the key all the same.
    const qsizetype index = m_files.indexOf(selected.first()->text(1));
    if (index < 0 || row < 0)
        return;
    m_files.toggleKeep(index);
    fillRow(row);
    // The row is left unselected, so the next click on it flips it again.
    const QSignalBlocker block(m_list);
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
    m_summary->setText(m_files.summaryText());
}

void CDownloadedFilesDialog::deleteNow()
{
    m_files.deleteMarked();
    accept();
}
