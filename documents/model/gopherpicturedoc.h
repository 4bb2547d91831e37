#pragma once
// A picture window's document: the picture's bytes exactly as they came
// (the decoder reads them, Save writes them), kept up to a bound so that a
// server sending without end cannot fill the memory, and what the last
// decode of them found. The decoding itself is the view's: reading an image
// needs the GUI library, which no document links.
#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QString>

#include "core/tarnwickdoc.h"

// What one decode of the bytes so far found.
struct PictureDecode {
    enum class Outcome {
        Whole,        // every pixel decoded
        Partial,      // a part decoded: the rest is missing or broken
        Unreadable,   // nothing could be shown
        TooLarge,     // more pixels than a window shows
    };
    Outcome outcome = Outcome::Unreadable;
    QSize size;             // from the picture's header; invalid when unknown
    QByteArray format;      // the reader's name for it: "png", "jpeg", ...
    QString error;          // the reader's words for what went wrong
    bool final = false;     // made from every byte the window will get
};

// What the document tells its views.
struct PictureBytesArrived {};   // more bytes are in bytes()
struct PictureTransferDone {};   // no more bytes will come
struct PictureDecoded {};        // decode() changed

class CGopherPictureDoc : public CTarnwickDoc {
    Q_DECLARE_TR_FUNCTIONS(CGopherPictureDoc)

public:
    // The most bytes a window keeps: a picture of the largest area shown
    // (PNG or TIFF with little compression) fits well within it.
    static constexpr qsizetype MaxBytes = 64 * 1024 * 1024;
    // The largest picture decoded here; a bigger one goes to the external viewer.
    static constexpr qint64 MaxPixels = 100'000'000;

    explicit CGopherPictureDoc(Services &services);

    const QByteArray &bytes() const { return m_bytes; }
    // The completion hook has run: bytes() will not grow.
    bool isTransferDone() const { return m_done; }
    // The server sent more than MaxBytes; the window stopped the transfer.
    bool wasCapped() const { return m_capped; }

    // From the view's decoder.
    void setDecode(const PictureDecode &decode);
    const PictureDecode &decode() const { return m_decode; }
    // What the window says about the picture beside showing it; empty when
    // all is well.
    QString problemText() const { return m_problem; }

    void deleteContents() override;
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

    // Writes the bytes as they came to path; false (after telling the user) on failure.
    bool saveTo(const QString &path);
    // The extension the picture's bytes deserve: the decoder's format, else the item type's.
    QString extension() const;

protected:
    void ProcessData() override;
    bool TakesChunks() const override { return true; }
    void ProcessChunk(QByteArrayView chunk) override;
    void TransferComplete() override;
    void OnUpdateSave(CommandState &state) override;
    void OnUpdateReload(CommandState &state) override;

private:
    void keep(QByteArrayView chunk);
    void OnFileSave();
    QString describe() const;

    QByteArray m_bytes;
    bool m_done = false;
    bool m_capped = false;
    PictureDecode m_decode;
    QString m_problem;
};
