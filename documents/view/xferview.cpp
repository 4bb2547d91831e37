#include "documents/view/xferview.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "documents/model/gopherxferdoc.h"
#include "settings/model/viewertable.h"
#include "settings/view/viewersdialog.h"
#include "toolkit/formwindow.h"

namespace {
constexpr int kRefreshMs = 100;
}

CXferView::CXferView(CGopherXferDoc *doc, const XferViewContext &context, QWidget *parent)
    : QWidget(parent), m_doc(doc), m_services(*context.services),
      m_viewBox(new QCheckBox(tr("&View file when transfer is complete"), this)),
      m_keepBox(new QCheckBox(tr("&Save file for later use"), this)), m_path(new QLabel(this)),
      m_bytes(new QLabel(tr("Bytes"), this)), m_rate(new QLabel(tr("KBytes/sec"), this))
{
    m_viewBox->setObjectName(QStringLiteral("viewWhenComplete"));
    m_keepBox->setObjectName(QStringLiteral("keep"));
    m_path->setObjectName(QStringLiteral("path"));
    m_bytes->setObjectName(QStringLiteral("bytes"));
    m_rate->setObjectName(QStringLiteral("rate"));
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room from the start for the longest texts these show, so that the
    // window fitted to the form at its start still holds them at the end.
    m_bytes->setMinimumWidth(m_bytes->fontMetrics().horizontalAdvance(tr("%1 bytes, download failed").arg(4294967295U)));
    m_rate->setMinimumWidth(m_rate->fontMetrics().horizontalAdvance(CGopherXferDoc::tr("%1.%2 KBytes/sec").arg(999999).arg(9)));
    m_viewBox->setChecked(SettingsAccess(m_services.settings()).readFlag(Sect::Options, Key::AutoViewFile, Default::AutoViewFile));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_viewBox, 0, 0, 1, 2);
    grid->addWidget(m_keepBox, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tr("File:"), this), 2, 0);
    grid->addWidget(m_path, 2, 1);
    grid->addWidget(new QLabel(tr("Bytes xfer'd:"), this), 3, 0);
    grid->addWidget(m_bytes, 3, 1);
    grid->addWidget(new QLabel(tr("Xfer rate:"), this), 4, 0);
    grid->addWidget(m_rate, 4, 1);
    grid->setColumnStretch(1, 1);

    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        if (m_progressPending && m_doc) {
            m_progressPending = false;
            showProgress();
            m_refresh.start();
        }
    });

    // clicked, not toggled: only the user's own clicks act.
    connect(m_viewBox, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked && m_doc && !m_doc->isBusy() && !m_doc->failed() && !m_doc->path().isEmpty())
            viewFile();
    });
    connect(m_keepBox, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_doc)
            m_doc->setKeepState(checked);
    });
}

CXferView::~CXferView()
{
    if (m_doc)
        m_doc->removeObserver(this);
}

QString CXferView::bytesText() const { return m_bytes->text(); }
QString CXferView::rateText() const { return m_rate->text(); }
QString CXferView::pathText() const { return m_path->text(); }

void CXferView::showProgress()
{
    m_bytes->setText(m_doc->progressText().isEmpty()
                         ? tr("%1 bytes").arg(m_doc->bytesReceived())
                         : tr("%1 bytes, %2").arg(m_doc->bytesReceived()).arg(m_doc->progressText()));
    m_rate->setText(m_doc->rateText());
}

void CXferView::documentChanged(CDocument *, const DocumentNotice &notice)
{
    if (!m_doc)
        return;
    if (notice.isEverything()) {
        m_path->setText(m_doc->path());
        m_keepBox->setChecked(m_doc->isKept());
        if (!m_sized) {
            m_sized = true;
            FormWindow::fitToForm(this);
        }
    } else if (notice.is<XferProgress>()) {
        if (m_refresh.isActive()) {
            m_progressPending = true;
        } else {
            showProgress();
            m_refresh.start();
        }
    } else if (notice.is<XferComplete>()) {
        stopRefresh();
        m_rate->setText(m_doc->rateText());
        // A file that came only in part is not done, and no viewer gets it.
        if (m_doc->transferCutOff()) {
            m_bytes->setText(tr("%1 bytes, cut off").arg(m_doc->bytesReceived()));
            return;
        }
        m_bytes->setText(tr("%1 bytes ... done").arg(m_doc->bytesReceived()));
        if (m_viewBox->isChecked())
            viewFile();
    } else if (const auto *failed = notice.as<XferFailed>()) {
        stopRefresh();
        m_bytes->setText(tr("%1 bytes, download failed").arg(m_doc->bytesReceived()));
        m_bytes->setToolTip(failed->reason);
    } else if (const auto *keep = notice.as<XferKeepChanged>()) {
        m_keepBox->setChecked(keep->keep);
    }
}

void CXferView::stopRefresh()
{
    m_refresh.stop();
    m_progressPending = false;
}

void CXferView::documentClosing(CDocument *)
{
    stopRefresh();
    m_doc = nullptr;
}

void CXferView::viewFile()
{
    if (!m_doc)
        return;
    const QString path = m_doc->path();
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const QString extension = name.mid(dot + 1).toUpper();
    // The dialog below runs its own loop: the window may close meanwhile.
    QPointer<CXferView> self(this);
    const FoundViewer viewer = chooseViewer(m_services, m_doc->view(), extension, path, window());
    if (!self || !m_doc || viewer.isEmpty())
        return;
    m_doc->statusText(tr("Running '%1'").arg(viewerCommandLine(viewer, path)));
    runViewer(m_services, viewer, path);
}
