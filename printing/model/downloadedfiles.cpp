#include "printing/model/downloadedfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "core/services.h"

CDownloadedFiles::CDownloadedFiles(Services &services) : m_services(services) {}

CDownloadedFiles::~CDownloadedFiles() { deleteMarked(); }

qsizetype CDownloadedFiles::indexOf(const QString &path) const
{
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].path == path)
            return qsizetype(i);
    }
    return -1;
}

void CDownloadedFiles::add(const QString &path, DownloadedFileOwner *owner, bool keep)
{
    if (path.isEmpty())
        return;
    if (const qsizetype i = indexOf(path); i >= 0) {
        DownloadedFile &file = m_files[size_t(i)];
        // The user chose this name for a file of their own.
        if (keep && !file.keep) {
            file.keep = true;
            if (file.owner)
                file.owner->keepStateChanged(true);
        }
        return;
    }
    m_files.push_back({path, keep, owner});
}

void CDownloadedFiles::forget(const QString &path)
{
    if (const qsizetype i = indexOf(path); i >= 0)
        m_files.erase(m_files.begin() + i);
}

void CDownloadedFiles::setKeep(const QString &path, bool keep)
{
    const qsizetype i = indexOf(path);
    if (i >= 0)
        m_files[size_t(i)].keep = keep;
}

void CDownloadedFiles::ownerGone(const QString &path, const DownloadedFileOwner *owner)
{
    for (DownloadedFile &file : m_files) {
        if (file.path == path && (!owner || file.owner == owner))
            file.owner = nullptr;
    }
}

void CDownloadedFiles::toggleKeep(qsizetype index)
{
    if (index < 0 || index >= count())
        return;
    DownloadedFile &file = m_files[size_t(index)];
    file.keep = !file.keep;
    if (file.owner)
        file.owner->keepStateChanged(file.keep);
}

void CDownloadedFiles::deleteMarked()
{
    // Taken out of the list first: closing a window runs its document's
    // destructor, which comes back to ownerGone().
    std::vector<DownloadedFile> marked;
    std::vector<DownloadedFile> kept;
    for (DownloadedFile &file : m_files)
        (file.keep ? kept : marked).push_back(std::move(file));
    m_files = std::move(kept);
    for (DownloadedFile &file : marked) {
        if (file.owner) {
            if (CDocument *doc = file.owner->ownerDocument())
                m_services.closeDocument(doc);
        }
        removeFile(file.path);
    }
}

void CDownloadedFiles::removeMarkedFiles()
{
    std::vector<DownloadedFile> kept;
    for (DownloadedFile &file : m_files) {
        if (file.keep)
            kept.push_back(std::move(file));
        else
            removeFile(file.path);
    }
    m_files = std::move(kept);
}

void CDownloadedFiles::removeFile(const QString &path)
{
    // Only what a download made: never a device or a folder put in its place.
    const QFileInfo info(path);
    if (info.isFile() || info.isSymLink())
        QFile::remove(path);
}

QString CDownloadedFiles::summaryText() const
{
    int marked = 0;
    quint64 bytes = 0;
    for (const DownloadedFile &file : m_files) {
        if (file.keep)
            continue;
        ++marked;
        const QFileInfo info(file.path);
        if (info.exists())
            bytes += quint64(info.size());
    }
    //: %1 is the number of files marked for deletion, %2 the word "file" or "files", %3 their size
    return QCoreApplication::translate("CDownloadedFiles", "%1 marked %2, %3 bytes")
        .arg(marked)
        .arg(marked == 1 ? QCoreApplication::translate("CDownloadedFiles", "file")
                         : QCoreApplication::translate("CDownloadedFiles", "files"))
        .arg(bytes);
}
