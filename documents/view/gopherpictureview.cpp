#include "documents/view/gopherpictureview.h"

#include "printing/view/sharedprinter.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/commandids.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "documents/model/downloadnaming.h"
#include "documents/model/gopherpicturedoc.h"
#include "documents/view/picturecanvas.h"
#include "platform/tempfiles.h"
#include "printing/model/downloadedfiles.h"
#include "settings/model/viewertable.h"
#include "settings/view/viewersdialog.h"

namespace {
// The first decode waits for this much, the next ones for half as much
// again as the last had.
constexpr qsizetype kFirstDecodeBytes = 16 * 1024;
} // namespace

CGopherPictureView::CGopherPictureView(CGopherPictureDoc *doc, const PictureViewContext &context, QWidget *parent)
    : QWidget(parent), m_doc(doc), m_services(*context.services), m_printer(context.printer),
      m_canvas(new PictureCanvas(this)), m_toolBar(new QToolBar(this)), m_problem(new QLabel(this)),
      m_zoomLevel(new QLabel(this)), m_decoder(new PictureDecoder(this))
{
    m_canvas->setObjectName(QStringLiteral("picture"));
    m_canvas->setAccessibleName(tr("Picture"));
    m_toolBar->setObjectName(QStringLiteral("pictureTools"));
    m_problem->setObjectName(QStringLiteral("pictureProblem"));
    m_zoomLevel->setObjectName(QStringLiteral("zoomLevel"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->setMargin(4);
    m_problem->hide();
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    const auto addTool = [this](const QString &text, const QString &name, const QString &tip, auto slot) {
        QAction *action = m_toolBar->addAction(text);
        action->setObjectName(name);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addTool(tr("Zoom &In"), QStringLiteral("zoomIn"), tr("Zoom in (+)"), [this] { m_canvas->zoomIn(); });
    addTool(tr("Zoom &Out"), QStringLiteral("zoomOut"), tr("Zoom out (-)"), [this] { m_canvas->zoomOut(); });
    addTool(tr("&1:1"), QStringLiteral("actualSize"), tr("Actual size (1)"), [this] { m_canvas->actualSize(); });
    addTool(tr("&Fit"), QStringLiteral("fit"), tr("Fit to the window (F)"), [this] { m_canvas->fit(); });
    m_toolBar->addSeparator();
    m_openWith = addTool(tr("Open &With..."), QStringLiteral("openWith"), tr("Hand the picture to the external viewer"), [this] { openWithViewer(); });
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_zoomLevel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_problem);
    layout->addWidget(m_canvas, 1);
    setFocusProxy(m_canvas);

    connect(m_canvas, &PictureCanvas::zoomChanged, this, [this] { m_zoomLevel->setText(zoomText()); });
    connect(m_decoder, &PictureDecoder::decoded, this, &CGopherPictureView::showDecoded);
    m_zoomLevel->setText(zoomText());
    m_openWith->setEnabled(false);
}

CGopherPictureView::~CGopherPictureView()
{
    if (m_doc)
        m_doc->removeObserver(this);
}

QString CGopherPictureView::zoomText() const
{
    const PictureZoom &zoom = m_canvas->zoom();
    if (m_canvas->image().isNull())
        return {};
    //: the zoom level when the picture is fitted to the window
    return zoom.isFitted() ? tr("Fit (%1%)").arg(zoom.percent()) : QStringLiteral("%1%").arg(zoom.percent());
}

void CGopherPictureView::documentChanged(CDocument *, const DocumentNotice &notice)
{
    if (!m_doc)
        return;
    if (notice.isEverything()) {
        // A reload starts again from nothing.
        if (m_doc->bytes().isEmpty()) {
            // A decode of the bytes before must not land on the new ones.
            if (m_decoder->isBusy()) {
                delete m_decoder;
                m_decoder = new PictureDecoder(this);
                connect(m_decoder, &PictureDecoder::decoded, this, &CGopherPictureView::showDecoded);
            }
            m_decodedBytes = 0;
            m_nextDecodeAt = 0;
            m_finalRequested = false;
            m_offered = false;
            m_canvas->setImage({});
        }
        showProblem();
    } else if (notice.is<PictureBytesArrived>()) {
        const qsizetype have = m_doc->bytes().size();
        if (have >= qMax(m_nextDecodeAt, kFirstDecodeBytes) && !m_decoder->isBusy())
            decodeMore(false);
    } else if (notice.is<PictureTransferDone>()) {
        showProblem();
        if (!m_doc->bytes().isEmpty())
            decodeMore(true);
    } else if (notice.is<PictureDecoded>()) {
        showProblem();
    }
}

void CGopherPictureView::decodeMore(bool final)
{
    if (m_finalRequested)
        return;
    m_finalRequested = final;
    const QByteArray &bytes = m_doc->bytes();
    m_decodedBytes = bytes.size();
    m_nextDecodeAt = m_decodedBytes + qMax(kFirstDecodeBytes, m_decodedBytes / 2);
    m_decoder->request(bytes, final);
}

void CGopherPictureView::showDecoded(const DecodedPicture &picture)
{
    if (!m_doc)
        return;
    // A partial decode that found nothing leaves the last picture up.
    if (!picture.image.isNull() || picture.info.final)
        m_canvas->setImage(picture.image);
    // Bytes came while this one ran.
    if (!m_finalRequested && !picture.info.final && m_doc->bytes().size() >= m_nextDecodeAt)
        decodeMore(m_doc->isTransferDone());
    const QPointer<CGopherPictureView> self(this);
    m_doc->setDecode(picture.info);
    if (!self || !m_doc)
        return;
    if (picture.info.final && picture.info.outcome == PictureDecode::Outcome::TooLarge && !m_offered) {
        m_offered = true;
        const int answer = m_services.messageBox(tr("%1\n\nOpen it with the external viewer now?").arg(m_doc->problemText()),
                                                 MsgIcon::Question, MsgButtons::YesNo, 0);
        if (self && m_doc && answer == MsgAnswer::Yes)
            openWithViewer();
    }
}

void CGopherPictureView::showProblem()
{
    const QString text = m_doc ? m_doc->problemText() : QString();
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
    // A viewer gets the whole file or nothing.
    m_openWith->setEnabled(m_doc && m_doc->isTransferDone() && !m_doc->bytes().isEmpty());
}

void CGopherPictureView::documentClosing(CDocument *)
{
    m_doc = nullptr;
}

// --- Commands ----------------------------------------------------------------

bool CGopherPictureView::onCommand(int id)
{
    switch (id) {
    case Cmd::EditCopy: copyPicture(); return true;
    case Cmd::FilePrint: print(); return true;
    default: return false;
    }
}

bool CGopherPictureView::onUpdateCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::EditCopy:
    case Cmd::FilePrint:
        state.enabled = !m_canvas->image().isNull();
        return true;
    default: return false;
    }
}

void CGopherPictureView::copyPicture()
{
    if (m_canvas->image().isNull())
        return;
    QGuiApplication::clipboard()->setImage(m_canvas->image());
    if (m_doc)
        m_doc->statusText(tr("Copied the picture"));
}

void CGopherPictureView::print()
{
    if (m_canvas->image().isNull())
        return;
    QPrinter own;
    QPrinter &printer = m_printer ? m_printer->printer() : own;
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 1);
    if (dialog.exec() == QDialog::Accepted && !printPicture(printer))
        m_services.messageBox(tr("The picture could not be printed."), MsgIcon::Exclamation, MsgButtons::Ok, 0);
}

bool CGopherPictureView::printPicture(QPrinter &printer) const
{
    const QImage &image = m_canvas->image();
    if (image.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // As large as the page allows, never stretched out of its proportions.
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - size.width()) / 2, page.y(), size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return painter.end();
}

QString CGopherPictureView::writeViewerFile()
{
    if (!m_viewerFile.isEmpty() && QFileInfo::exists(m_viewerFile))
        return m_viewerFile;
    QString dir = displayText(SettingsAccess(m_services.settings()).readText(Sect::Directories, Key::TemporaryDirectory));
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
    const QString path = createUniqueFile(dir, QStringLiteral("tarnwick-picture-"), QLatin1Char('.') + m_doc->extension());
    if (path.isEmpty()) {
        m_services.messageBox(tr("Failed to create a file for the viewer in\n%1").arg(dir), MsgIcon::Exclamation,
                              MsgButtons::Ok, 0);
        return {};
    }
    // Listed before writing: even a file that failed goes at exit.
    if (CDownloadedFiles *files = m_services.downloadedFiles())
        files->add(path, nullptr, false);
    if (!m_doc->saveTo(path))
        return {};
    m_viewerFile = path;
    return path;
}

void CGopherPictureView::openWithViewer()
{
    if (!m_doc || m_doc->bytes().isEmpty() || !m_doc->isTransferDone())
        return;
    const QString path = writeViewerFile();
    if (path.isEmpty() || !m_doc)
        return;
    const QString extension = m_doc->extension().toUpper();
    // The dialog below runs its own loop: the window may close meanwhile.
    QPointer<CGopherPictureView> self(this);
    const FoundViewer viewer = chooseViewer(m_services, requestedView(m_doc->item()), extension, path, window());
    if (!self || !m_doc || viewer.isEmpty())
        return;
    m_doc->statusText(tr("Running '%1'").arg(viewerCommandLine(viewer, path)));
    runViewer(m_services, viewer, path);
}
