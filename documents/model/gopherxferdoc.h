#pragma once
// A transfer window's document: every item the program does not show itself
// is written into a local file as it arrives, with its rate measured, and
// recorded among the downloaded files, which delete it at exit unless kept.
#include <QCoreApplication>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <utility>

#include "core/tarnwickdoc.h"
#include "printing/model/downloadedfiles.h"

// What the document tells its views.
struct XferProgress {};           // more bytes are in the file
struct XferComplete {};           // the file is whole and closed
struct XferFailed {
    QString reason;               // the transfer stopped; the file is incomplete
};
struct XferKeepChanged {
    bool keep = false;            // the Downloaded Files dialog changed the mark
};

class CGopherXferDoc : public CTarnwickDoc, public DownloadedFileOwner {
    Q_DECLARE_TR_FUNCTIONS(CGopherXferDoc)

public:
    explicit CGopherXferDoc(Services &services);
    ~CGopherXferDoc() override;

    // Chooses the file (automatically or by asking), creates it, records it
    // and starts the transfer. False when no file was chosen or made.
    bool OpenItem(const CBookmark &item) override;
    void cancelled() override;

    QString path() const { return m_path; }
    // The view the request asked for ("" for none).
    QByteArray view() const { return m_view; }
    QString rateText() const { return m_rateText; }
    bool isFileOpen() const { return m_file >= 0; }
    bool failed() const { return m_failed; }

    // The keep box of the window.
    void setKeepState(bool keep);
    bool isKept() const;
    // The name was made for the download, not chosen by the user.
    bool hasAutomaticName() const { return m_automaticName; }

    // --- DownloadedFileOwner ---------------------------------------------
    CDocument *ownerDocument() override { return this; }
    void keepStateChanged(bool keep) override;

    // Where automatic names go: the configured download directory when it
    // exists, else the user's download directory, else the home directory.
    static QString downloadDirectory(const QByteArray &configured);

protected:
    void ProcessData() override;
    void TransferComplete() override;
    bool TakesChunks() const override { return true; }
    void ProcessChunk(QByteArrayView chunk) override;

private:
    enum class Created { Yes, No, Failed };
    Created createAutomaticFile(const QString &directory, const QString &name);
    bool createChosenFile(const QString &path);
    void reportCreateFailure(const QString &path, int error);
    // Deletes the file this download made, if it is still at its name, and
    // drops its record.
    void discardPartialFile();
    void store(QByteArrayView bytes);
    bool writeAll(const char *data, qsizetype size);
    void failWrite(int error);
    bool closeFile();

    int m_file = -1;
    QString m_path;
    quint32 m_startTime = 0;
    quint32 m_lastTime = 0;
    QString m_rateText;
    QByteArray m_view;
    bool m_failed = false;
    bool m_automaticName = false;
    bool m_whole = false;   // complete, and not cut off
    std::optional<std::pair<dev_t, ino_t>> m_fileId;   // the regular file this download made
};
