#pragma once
// The files downloaded since the program started, each marked for deletion
// (the default) or kept. Marked files are deleted at exit, or at once on
// request; the transfer window's keep box and the Downloaded Files dialog
// change the same mark.
#include <QString>
#include <vector>

class CDocument;
class Services;

// What a transfer document offers the list while its window is open.
class DownloadedFileOwner {
public:
    virtual ~DownloadedFileOwner() = default;
    // The document to close when its file is deleted.
    virtual CDocument *ownerDocument() = 0;
    // The mark changed elsewhere (the dialog): the window shows it.
    virtual void keepStateChanged(bool keep) = 0;
};

struct DownloadedFile {
    QString path;               // the key, compared exactly
    bool keep = false;
    DownloadedFileOwner *owner = nullptr;   // null once the transfer window is gone
};

class CDownloadedFiles {
public:
    explicit CDownloadedFiles(Services &services);
    // Deletes the marked files; kept files stay on disk.
    ~CDownloadedFiles();
    CDownloadedFiles(const CDownloadedFiles &) = delete;
    CDownloadedFiles &operator=(const CDownloadedFiles &) = delete;

    // A second download to a path already listed changes nothing, except
    // that a file the user named is kept from then on.
    void add(const QString &path, DownloadedFileOwner *owner, bool keep = false);
    // The file is gone already: its record goes too.
    void forget(const QString &path);
    // From the transfer window's keep box.
    void setKeep(const QString &path, bool keep);
    // The transfer document of path is going away.
    void ownerGone(const QString &path, const DownloadedFileOwner *owner);

    // From the dialog: flips the mark of record index and tells its window.
    void toggleKeep(qsizetype index);
    // Closes the windows of the marked files, deletes the files (a file that
    // cannot be deleted is forgotten all the same) and drops their records.
    void deleteMarked();
    // Deletes the marked files and drops their records, touching no
    // window: for a program that is ending without its windows (its
    // display has gone).
    void removeMarkedFiles();

    qsizetype count() const { return qsizetype(m_files.size()); }
    bool isEmpty() const { return m_files.empty(); }
    const DownloadedFile &at(qsizetype index) const { return m_files[size_t(index)]; }
    // -1 when path is not listed.
    qsizetype indexOf(const QString &path) const;

    // "%d marked %s, %lu bytes": the marked files and the bytes of those
    // that still exist.
    QString summaryText() const;

private:
    static void removeFile(const QString &path);

    Services &m_services;
    std::vector<DownloadedFile> m_files;
};
