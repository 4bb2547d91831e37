#include "documents/model/gopherxferdoc.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "core/transactionengine.h"
#include "core/viewinfo.h"
#include "documents/model/downloadnaming.h"
#include "documents/model/textshortname.h"
#include "resources/stringtable.h"
#include "platform/clock.h"
#include "platform/fileerrors.h"
#include "platform/tempfiles.h"

namespace {
QString fileErrorTextForErrno(int error) { return stringText(200 + fileErrorCause(error)); }
}

CGopherXferDoc::CGopherXferDoc(Services &services) : CTarnwickDoc(services)
{
    m_startTime = m_services.clock().tickCount();
    m_lastTime = m_startTime;
}

CGopherXferDoc::~CGopherXferDoc()
{
    closeFile();
    if (CDownloadedFiles *files = m_services.downloadedFiles())
        files->ownerGone(m_path, this);
}

QString CGopherXferDoc::downloadDirectory(const QByteArray &configured)
{
    QString directory = displayText(configured);
    while (directory.size() > 1 && directory.endsWith(QLatin1Char('/')))
        directory.chop(1);
    if (!directory.isEmpty() && QFileInfo(directory).isDir())
        return directory;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return downloads;
    return QDir::homePath();
}

QString CGopherXferDoc::chooseAutomaticPath(const QString &directory, const QString &name, const QString &extension)
{
    const QString candidate = directory + QLatin1Char('/') + name + QLatin1Char('.') + extension;
    if (!QFileInfo::exists(candidate))
        return candidate;
    // Made exclusively, so two downloads can never share the name.
    const QString unique = createUniqueFile(directory, name.left(4), QLatin1Char('.') + extension);
    if (!unique.isEmpty())
        return unique;
    m_services.messageBox(QStringLiteral("Unable to make a temp filename\n"
                                         "Make sure the download and TMP directories exist"),
                          MsgIcon::None, MsgButtons::Ok, 0);
    return {};
}

bool CGopherXferDoc::OpenItem(const CBookmark &item)
{
    m_item = item;
    m_view = requestedView(item.selector());
    const QString extension = downloadExtension(item, [this](const QByteArray &view) {
        const CViewInfo *configured = m_services.findView(view);
        return configured ? displayText(configured->extension) : QString();
    });
    const DownloadFileTypes types = downloadFileTypes(extension, item.type());
    QString name = QString::fromLatin1(shortName(item.title()));
    if (name.isEmpty())
        name = QStringLiteral("gopher");
    SettingsAccess settings(m_services.settings());
    const QString directory = downloadDirectory(settings.readText(Sect::Directories, Key::DownloadDirectory));

    QString path;
    if (settings.readFlag(Sect::Options, Key::AutoFileName, false))
        path = chooseAutomaticPath(directory, name, types.extension);
    if (path.isEmpty()) {
        FileDialogRequest request;
        request.title = QStringLiteral("Select File for Gopher Download");
        request.filter = types.filter;
        request.defaultSuffix = types.extension;
        request.initialName = name + QLatin1Char('.') + types.extension;
        request.initialDirectory = directory;
        request.helpContext = HelpCtx::SaveDownload;
        request.confirmOverwrite = true;
        path = m_services.saveFileName(request);
        if (path.isEmpty())
            return false;
    }

    const QByteArray native = QFile::encodeName(path);
    m_file = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_file < 0) {
        const int error = errno;
        m_services.messageBox(QStringLiteral("Failed to create download file \n") + path + QLatin1Char('\n')
                                  + fileErrorTextForErrno(error),
                              MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return false;
    }
    m_path = path;
    if (CDownloadedFiles *files = m_services.downloadedFiles())
        files->add(m_path, this);
    return CTarnwickDoc::OpenItem(item);
}

bool CGopherXferDoc::writeAll(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_file, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failWrite(n < 0 ? errno : ENOSPC);
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void CGopherXferDoc::ProcessData()
{
    // Taken out first: a failed write shows a message, whose loop may bring
    // the next chunk.
    const QByteArray bytes = std::exchange(m_reply, QByteArray());
    store(bytes);
}

void CGopherXferDoc::ProcessChunk(QByteArrayView chunk) { store(chunk); }

void CGopherXferDoc::store(QByteArrayView bytes)
{
    const quint32 now = m_services.clock().tickCount();
    m_lastTime = now;
    const quint32 elapsed = now - m_startTime;
    if (elapsed != 0) {
        // Bytes per millisecond is KBytes (of 1000 bytes) per second.
        const quint64 rate = bytesReceived() * 10 / elapsed;
        m_rateText = QStringLiteral("%1.%2 KBytes/sec").arg(rate / 10).arg(rate % 10);
    }
    if (m_failed || m_file < 0)
        return;
    if (writeAll(bytes.data(), bytes.size()))
        updateAllViews(nullptr, XferProgress{});
}

void CGopherXferDoc::failWrite(int error)
{
    m_failed = true;
    const QString reason = fileErrorTextForErrno(error);
    closeFile();
    m_services.messageBox(QStringLiteral("Error writing download file\n") + m_path + QLatin1Char('\n') + reason,
                          MsgIcon::Exclamation, MsgButtons::Ok, 0);
    statusText(QStringLiteral("Download failed: ") + reason);
    // The window may have closed while the message was up.
    if (transactionId() != 0)
        m_services.transactions().cancel(transactionId());
    updateAllViews(nullptr, XferFailed{reason});
}

bool CGopherXferDoc::closeFile()
{
    if (m_file < 0)
        return true;
    const int fd = m_file;
    m_file = -1;
    return ::close(fd) == 0;
}

void CGopherXferDoc::cancelled()
{
    // A failed write stopped the transfer itself and has said why.
    if (m_failed)
        return;
    CTarnwickDoc::cancelled();
}

void CGopherXferDoc::TransferComplete()
{
    if (m_completionHandled)
        return;
    m_completionHandled = true;
    if (m_failed)
        return;
    if (m_file >= 0) {
        // Some file systems report a full disk only when the file is closed.
        if (!closeFile()) {
            const int error = errno;
            m_failed = true;
            const QString reason = fileErrorTextForErrno(error);
            m_services.messageBox(QStringLiteral("Error writing download file\n") + m_path + QLatin1Char('\n') + reason,
                                  MsgIcon::Exclamation, MsgButtons::Ok, 0);
            statusText(QStringLiteral("Download failed: ") + reason);
            updateAllViews(nullptr, XferFailed{reason});
            return;
        }
    }
    if (serverError()) {
        closeDocument();
        return;
    }
    // A reply that announced its length and ended short is no whole file.
    const quint64 announced = item().expectedSize();
    if (replyMode() == ReplyMode::LengthHeader && announced != 0 && bytesReceived() < announced) {
        m_failed = true;
        const QString reason = QStringLiteral("The reply ended after %1 of the %2 bytes it announced")
                                   .arg(bytesReceived())
                                   .arg(announced);
        statusText(QStringLiteral("Download failed: ") + reason);
        updateAllViews(nullptr, XferFailed{reason});
        return;
    }
    // The status line said where the request went; now it says it is over.
    statusText(QStringLiteral("Received %1 bytes ... done").arg(bytesReceived()));
    updateAllViews(nullptr, XferComplete{});
}

void CGopherXferDoc::setKeepState(bool keep)
{
    if (CDownloadedFiles *files = m_services.downloadedFiles())
        files->setKeep(m_path, keep);
}

void CGopherXferDoc::keepStateChanged(bool keep) { updateAllViews(nullptr, XferKeepChanged{keep}); }
