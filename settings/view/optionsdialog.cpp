#include "settings/view/optionsdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"

namespace {

// The stored values of Bookmark Editor Fetch Action.
enum FetchAction { StayOpen = 0, Minimize = 1, Close = 2 };

} // namespace

COptionsDialog::COptionsDialog(Services &services, AlwaysMaximizedChanged onAlwaysMaximized, QWidget *parent,
                               ClearHistory clearHistory)
    : CConfigDialog(services, DialogId, tr("User Options"), parent),
      m_onAlwaysMaximized(std::move(onAlwaysMaximized)), m_clearHistory(std::move(clearHistory))
{
    auto *outer = new QVBoxLayout(this);
    m_autoSelectView = addCheck(tr("Automatically pick the preferred view, the one with the highest rank"),
                                QStringLiteral("autoSelectViewCheck"));
    m_autoStripDots = addCheck(tr("Remove trailing period from hostname"),
                               QStringLiteral("autoStripDotsCheck"));
    m_autoFileName = addCheck(tr("Use the generated filename, check for uniqueness, don't prompt me"),
                              QStringLiteral("autoFileNameCheck"));
    m_autoViewFile = addCheck(tr("Always view the file when the download is complete"),
                              QStringLiteral("autoViewFileCheck"));
    outer->addWidget(m_autoSelectView);
    outer->addWidget(m_autoStripDots);
    outer->addWidget(m_autoFileName);
    outer->addWidget(m_autoViewFile);
    m_showPictures = addCheck(tr("Show pictures in Tarnwick"), QStringLiteral("showPicturesCheck"));
    outer->addWidget(m_showPictures);

    auto *editorGroup = new QGroupBox(tr("Bookmark Editor Options"));
    editorGroup->setObjectName(QStringLiteral("bookmarkEditorGroup"));
    auto *groupLayout = new QVBoxLayout(editorGroup);
    m_keepEditor = addRadio(tr("Keep Bookmark Editor active after fetching"),
                            QStringLiteral("keepEditorRadio"));
    m_closeEditor = addRadio(tr("Close the Bookmark Editor after fetching"),
                             QStringLiteral("closeEditorRadio"));
    m_minimizeEditor = addRadio(tr("Minimize the Bookmark Editor after fetching"),
                                QStringLiteral("minimizeEditorRadio"));
    groupLayout->addWidget(m_keepEditor);
    groupLayout->addWidget(m_closeEditor);
    groupLayout->addWidget(m_minimizeEditor);
    outer->addWidget(editorGroup);

    m_alwaysMaximized = addCheck(tr("Always maximize windows, as if this weren't an MDI application"),
                                 QStringLiteral("alwaysMaximizedCheck"));
    outer->addWidget(m_alwaysMaximized);
    m_keepHistory = addCheck(tr("Keep a history of the items I open"), QStringLiteral("keepHistoryCheck"));
    outer->addWidget(m_keepHistory);
    outer->addWidget(buttonBox());
    load();
}

QCheckBox *COptionsDialog::addCheck(const QString &text, const QString &name)
{
    auto *check = new QCheckBox(text);
    check->setObjectName(name);
    return check;
}

QRadioButton *COptionsDialog::addRadio(const QString &text, const QString &name)
{
    auto *radio = new QRadioButton(text);
    radio->setObjectName(name);
    return radio;
}

void COptionsDialog::load()
{
    const SettingsAccess settings(m_services.settings());
    m_autoFileName->setChecked(settings.readFlag(Sect::Options, Key::AutoFileName, false));
    m_autoViewFile->setChecked(settings.readFlag(Sect::Options, Key::AutoViewFile, Default::AutoViewFile));
    m_autoSelectView->setChecked(settings.readFlag(Sect::Options, Key::AutoSelectView, Default::AutoSelectView));
    m_autoStripDots->setChecked(settings.readFlag(Sect::Options, Key::AutoStripDots, Default::AutoStripDots));
    m_alwaysMaximized->setChecked(settings.readFlag(Sect::Options, Key::AlwaysMaximized, false));
    m_keepHistory->setChecked(settings.readFlag(Sect::Options, Key::KeepHistory, Default::KeepHistory));
    m_showPictures->setChecked(settings.readFlag(Sect::Options, Key::ShowPictures, Default::ShowPictures));

    switch (settings.readInt(Sect::Options, Key::BookmarkEditorFetchAction, StayOpen)) {
    case Minimize: m_minimizeEditor->setChecked(true); break;
    case Close: m_closeEditor->setChecked(true); break;
    default: m_keepEditor->setChecked(true); break;
    }
}

int COptionsDialog::fetchAction() const
{
    if (m_minimizeEditor->isChecked())
        return Minimize;
    if (m_closeEditor->isChecked())
        return Close;
    return StayOpen;
}

void COptionsDialog::accept()
{
    SettingsAccess settings(m_services.settings());
    settings.writeFlag(Sect::Options, Key::AutoSelectView, m_autoSelectView->isChecked());
    settings.writeFlag(Sect::Options, Key::AutoStripDots, m_autoStripDots->isChecked());
    settings.writeFlag(Sect::Options, Key::AutoFileName, m_autoFileName->isChecked());
    settings.writeFlag(Sect::Options, Key::AutoViewFile, m_autoViewFile->isChecked());
    settings.writeFlag(Sect::Options, Key::ShowPictures, m_showPictures->isChecked());
    const bool alwaysMaximized = m_alwaysMaximized->isChecked();
    settings.writeFlag(Sect::Options, Key::AlwaysMaximized, alwaysMaximized);
    if (m_onAlwaysMaximized)
        m_onAlwaysMaximized(alwaysMaximized);
    settings.writeInt(Sect::Options, Key::BookmarkEditorFetchAction, fetchAction());
    const bool keptHistory = settings.readFlag(Sect::Options, Key::KeepHistory, Default::KeepHistory);
    settings.writeFlag(Sect::Options, Key::KeepHistory, m_keepHistory->isChecked());
    if (keptHistory && !m_keepHistory->isChecked() && m_clearHistory
        && m_services.messageBox(tr("Tarnwick will no longer keep a history of the items you open.\n"
                                   "Clear the history that is kept?"),
                                 MsgIcon::Question, MsgButtons::YesNo, 0)
               == MsgAnswer::Yes)
        m_clearHistory();
    CConfigDialog::accept();
}

bool COptionsDialog::run(Services &services, QWidget *parent, AlwaysMaximizedChanged onAlwaysMaximized,
                         ClearHistory clearHistory)
{
    COptionsDialog dialog(services, std::move(onAlwaysMaximized), parent, std::move(clearHistory));
    return dialog.exec() == QDialog::Accepted;
}
