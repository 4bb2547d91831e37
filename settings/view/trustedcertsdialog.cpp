/*
 * Lists the entries of a trust store and lets the user take some away. Removal has two stages:
 * removeChosen() moves the selected rows into m_removed, and accept() later applies that list to
 * the store. The file is therefore untouched until OK, and dropping the dialog drops the pending
 * removals with it.
 */
#include "settings/view/trustedcertsdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/services.h"

namespace {
enum Column { HostColumn, PortColumn, FingerprintColumn };
enum { PortRole = Qt::UserRole };
}

CTrustedCertificatesDialog::CTrustedCertificatesDialog(Services &services, const QString &trustFile,
                                                       QWidget *parent)
    : CConfigDialog(services, DialogId, tr("Trusted Certificates"), parent), m_store(trustFile)
{
    auto *outer = new QVBoxLayout(this);
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("certificateList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({tr("Host"), tr("Port"), tr("Fingerprint")});
    auto *label = new QLabel(tr("&Certificates trusted always:"));
    label->setBuddy(m_list);
    outer->addWidget(label);

    // Host names are ASCII after the URL reader; Latin-1 shows any other
    // byte rather than dropping it.
    for (const TrustStore::Entry &e : m_store.entries()) {
        auto *row = new QTreeWidgetItem(m_list);
        row->setText(HostColumn, QString::fromLatin1(e.host));
        row->setText(PortColumn, QString::number(e.port));
        row->setText(FingerprintColumn, QString::fromLatin1(e.fingerprint));
        // Keeps the port as a number beside the host, so removeChosen() need not parse it back
        // from the displayed text.
        row->setData(HostColumn, PortRole, e.port);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    outer->addWidget(m_list, 1);

    auto *row = new QHBoxLayout;
    m_remove = new QPushButton(tr("&Remove"));
    m_remove->setObjectName(QStringLiteral("removeButton"));
    // Otherwise Remove would become the default button while it has the focus, and Enter would
    // take rows away.
    m_remove->setAutoDefault(false);
    row->addWidget(m_remove);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addWidget(buttonBox());

    const auto updateRemove = [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); };
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, updateRemove);
    connect(m_remove, &QPushButton::clicked, this, &CTrustedCertificatesDialog::removeChosen);
    // The first row was made current before the signal was connected, so the button's starting
    // state has to be set by hand.
    updateRemove();
    setMinimumWidth(qMax(minimumSizeHint().width(), fontMetrics().averageCharWidth() * 100));
}

void CTrustedCertificatesDialog::removeChosen()
{
    // A list of pointers separate from the widget's own selection, so deleting rows inside the
    // loop does not disturb the iteration.
    const QList<QTreeWidgetItem *> chosen = m_list->selectedItems();
    for (QTreeWidgetItem *row : chosen) {
        // Copied before the row is deleted. Latin-1 maps each byte to one character and back, so
        // the host regains the exact bytes it had in the store.
        m_removed.append({row->text(HostColumn).toLatin1(), quint16(row->data(HostColumn, PortRole).toUInt()),
                          row->text(FingerprintColumn).toLatin1()});
        delete row;
    }
    m_list->setFocus();
}

void CTrustedCertificatesDialog::accept()
{
    // With three pending removals and a failure on the second, i is 1: the first is dropped from
    // m_removed, two remain, and the dialog stays open. The next OK starts again with the one that
    // failed.
    for (qsizetype i = 0; i < m_removed.size(); ++i) {
        QString error;
        if (!m_store.remove(m_removed[i].host, m_removed[i].port, &error)) {
            // What was removed before the failure stays removed; the rest
            // stays on the list to try again.
            m_removed.remove(0, i);
            m_services.messageBox(tr("The trusted certificates could not be saved: %1").arg(error),
                                  MsgIcon::Exclamation);
            return;
        }
    }
    m_removed.clear();
    CConfigDialog::accept();
}

bool CTrustedCertificatesDialog::run(Services &services, const QString &trustFile, QWidget *parent)
{
    CTrustedCertificatesDialog dialog(services, trustFile, parent);
    return dialog.exec() == QDialog::Accepted;
}
