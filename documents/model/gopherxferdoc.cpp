#include "documents/model/gopherxferdoc.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "core/transactionengine.h"
#include "core/viewinfo.h"
#include "documents/model/downloadnaming.h"
#include "resources/stringtable.h"
#include "platform/clock.h"
#include "platform/fileerrors.h"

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
    CDownloadedFiles *files = m_services.downloadedFiles();
    if (!files)
        return;
    // A piece of a file under a name made for it is nobody's: it goes with
    // its window unless the user asked to keep it. (A file already gone
    // from the list was deleted with it.)
    if (m_automaticName && !m_whole) {
        const qsizetype index = files->indexOf(m_path);
        if (index >= 0 && !files->at(index).keep)
            discardPartialFile();
    }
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

namespace {

// Made anew, never an existing name and never through a link: a name in a
// shared folder may have been planted by someone else.
int createNewFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool nameTaken(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString inDirectory(const QString &directory, const QString &name)
{
    return directory.endsWith(QLatin1Char('/')) ? directory + name : directory + QLatin1Char('/') + name;
}

// A clash gets "name (2).ext" and so on; past this many, something is
// making names faster than we can look.
constexpr int MaxNumberedNames = 999;

} // namespace

void CGopherXferDoc::reportCreateFailure(const QString &path, int error)
{
    m_services.messageBox(tr("Failed to create download file \n%1\n%2").arg(path, fileErrorTextForErrno(error)),
                          MsgIcon::Exclamation, MsgButtons::Ok, 0);
}

CGopherXferDoc::Created CGopherXferDoc::createAutomaticFile(const QString &directory, const QString &name)
{
    for (int number = 1; number <= MaxNumberedNames; ++number) {
        const QString candidate = inDirectory(directory, numberedFileName(name, number));
        const int fd = createNewFile(candidate);
        if (fd >= 0) {
            m_file = fd;
            m_path = candidate;
            return Created::Yes;
        }
        if (errno != EEXIST) {
            reportCreateFailure(candidate, errno);
            return Created::Failed;
        }
    }
    m_services.messageBox(tr("Unable to make a temp filename\n"
                             "Make sure the download and TMP directories exist"),
                          MsgIcon::None, MsgButtons::Ok, 0);
    return Created::No;
}

bool CGopherXferDoc::createChosenFile(const QString &path)
{
    int fd = createNewFile(path);
    if (fd < 0 && errno == EEXIST) {
        // The dialog asked before replacing it: the user's own choice.
        const QByteArray native = QFile::encodeName(path);
        do {
            fd = ::open(native.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
    }
    if (fd < 0) {
        reportCreateFailure(path, errno);
        return false;
    }
    m_file = fd;
    m_path = path;
    return true;
}

bool CGopherXferDoc::OpenItem(const CBookmark &item)
{
    m_item = item;
    m_view = requestedView(item);
    const DownloadName name = downloadName(item, [this](const QByteArray &view) {
        const CViewInfo *configured = m_services.findView(view);
        return configured ? displayText(configured->extension) : QString();
    });
    const DownloadFileTypes types = downloadFileTypes(name.typeOnly ? QString() : name.extension, item.type());
    SettingsAccess settings(m_services.settings());
    const QString directory = downloadDirectory(settings.readText(Sect::Directories, Key::DownloadDirectory));

    Created created = Created::No;
    if (settings.readFlag(Sect::Options, Key::AutoFileName, false)) {
        created = createAutomaticFile(directory, name.fileName);
        if (created == Created::Failed)
            return false;
        m_automaticName = created == Created::Yes;
    }
    if (created == Created::No) {
        // The name the automatic one would be, so the dialog offers no clash.
        QString offered = name.fileName;
        for (int number = 2; number <= MaxNumberedNames && nameTaken(inDirectory(directory, offered)); ++number)
            offered = numberedFileName(name.fileName, number);
        FileDialogRequest request;
        request.title = tr("Select File for Gopher Download");
        request.filter = types.filter;
        request.defaultSuffix = name.extension;
        request.initialName = offered;
        request.initialDirectory = directory;
        request.helpContext = HelpCtx::SaveDownload;
        request.confirmOverwrite = true;
        const QString path = m_services.saveFileName(request);
        if (path.isEmpty() || !createChosenFile(path))
            return false;
    }
    struct stat info;
    if (::fstat(m_file, &info) == 0 && S_ISREG(info.st_mode))
        m_fileId = {info.st_dev, info.st_ino};
    // A name the user chose or confirmed is the user's file; only a name
    // made for them goes at exit unless kept.
    if (CDownloadedFiles *files = m_services.downloadedFiles())
        files->add(m_path, this, !m_automaticName);
    return CTarnwickDoc::OpenItem(item);
}

void CGopherXferDoc::discardPartialFile()
{
    if (!m_fileId || m_path.isEmpty())
        return;
    // Only the file this download made: never what has since been put at its name.
    struct stat info;
    const QByteArray native = QFile::encodeName(m_path);
    if (::lstat(native.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == m_fileId->first
        && info.st_ino == m_fileId->second)
        ::unlink(native.constData());
    m_fileId.reset();
    if (CDownloadedFiles *files = m_services.downloadedFiles())
        files->forget(m_path);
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
        m_rateText = tr("%1.%2 KBytes/sec").arg(rate / 10).arg(rate % 10);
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
    // What came is no whole file and must not pass for one.
    discardPartialFile();
    m_services.messageBox(tr("Error writing download file\n%1\n%2").arg(m_path, reason), MsgIcon::Exclamation,
                          MsgButtons::Ok, 0);
    statusText(tr("Download failed: %1").arg(reason));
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
            discardPartialFile();
            m_services.messageBox(tr("Error writing download file\n%1\n%2").arg(m_path, reason), MsgIcon::Exclamation,
                                  MsgButtons::Ok, 0);
            statusText(tr("Download failed: %1").arg(reason));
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
        const QString reason = tr("The reply ended after %1 of the %2 bytes it announced")
                                   .arg(bytesReceived())
                                   .arg(announced);
        statusText(tr("Download failed: %1").arg(reason));
        updateAllViews(nullptr, XferFailed{reason});
        return;
    }
    m_whole = !transferCutOff();
    // The status line said where the request went; now it says it is over.
    if (m_whole)
        statusText(tr("Received %1 bytes ... done").arg(bytesReceived()));
    updateAllViews(nullptr, XferComplete{});
}

void CGopherXferDoc::setKeepState(bool keep)
{
    if (CDownloadedFiles *files = m_services.downloadedFiles())
        files->setKeep(m_path, keep);
}

bool CGopherXferDoc::isKept() const
{
    CDownloadedFiles *files = m_services.downloadedFiles();
    const qsizetype index = files ? files->indexOf(m_path) : -1;
    return index >= 0 && files->at(index).keep;
}

void CGopherXferDoc::keepStateChanged(bool keep) { updateAllViews(nullptr, XferKeepChanged{keep}); }
