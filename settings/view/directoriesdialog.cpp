#include "settings/view/directoriesdialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"

CDirectoriesDialog::CDirectoriesDialog(Services &services, QWidget *parent)
    : CConfigDialog(services, DialogId, tr("Gopher Directories"), parent)
{
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    outer->addLayout(grid);
    m_temporary = addDirectoryRow(grid, 0, tr("Directory for temporary files:"),
                                  QStringLiteral("temporary"));
    m_download = addDirectoryRow(grid, 2, tr("Directory for downloading files:"),
                                 QStringLiteral("download"));
    outer->addWidget(buttonBox());

    const SettingsAccess settings(m_services.settings());
    setFieldBytes(m_temporary, settings.readText(Sect::Directories, Key::TemporaryDirectory));
    setFieldBytes(m_download, settings.readText(Sect::Directories, Key::DownloadDirectory));
    setMinimumWidth(fontMetrics().averageCharWidth() * 72);
}

QLineEdit *CDirectoriesDialog::addDirectoryRow(QGridLayout *grid, int row, const QString &label,
                                               const QString &name)
{
    auto *field = new QLineEdit;
    field->setObjectName(name + QStringLiteral("DirEdit"));
    auto *caption = new QLabel(label);
    caption->setBuddy(field);
    auto *browseButton = new QPushButton(tr("Browse..."));
    browseButton->setObjectName(name + QStringLiteral("BrowseButton"));
    browseButton->setAutoDefault(false);   // Enter in a field means OK
    connect(browseButton, &QPushButton::clicked, this, [this, field, label] { browse(field, label); });

    grid->addWidget(caption, row, 0, 1, 2);
    grid->addWidget(field, row + 1, 0);
    grid->addWidget(browseButton, row + 1, 1);
    return field;
}

void CDirectoriesDialog::browse(QLineEdit *field, const QString &title)
{
    const QString start = field->text().isEmpty() ? QDir::homePath() : field->text();
    // The field's label without its colon names what is being chosen.
    const QString chosen = QFileDialog::getExistingDirectory(this, title.chopped(1), start);
    if (!chosen.isEmpty())
        field->setText(QDir::toNativeSeparators(chosen));
}

void CDirectoriesDialog::accept()
{
    SettingsAccess settings(m_services.settings());
    settings.writeText(Sect::Directories, Key::TemporaryDirectory, fieldBytes(m_temporary));
    settings.writeText(Sect::Directories, Key::DownloadDirectory, fieldBytes(m_download));
    CConfigDialog::accept();
}

bool CDirectoriesDialog::run(Services &services, QWidget *parent)
{
    CDirectoriesDialog dialog(services, parent);
    return dialog.exec() == QDialog::Accepted;
}
