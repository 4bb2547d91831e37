#pragma once
// Decodes a picture's bytes with Qt's image readers on a worker of the
// thread pool, so that a large or slow picture never stalls the windows.
// One decode runs at a time per decoder; asked again meanwhile, it keeps
// only the newest request and starts it when the running one is done. A
// decoder destroyed mid-decode drops the result; the worker finishes on
// its own.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <memory>
#include <optional>

#include "documents/model/gopherpicturedoc.h"

struct PictureDecodeLimits {
    qint64 maxPixels = CGopherPictureDoc::MaxPixels;
    // Pictures above this are decoded once, from all their bytes, instead
    // of again as they arrive: two copies of such a picture at once would
    // cost more memory than seeing it grow is worth.
    qint64 progressiveMaxPixels = 16'000'000;
};

struct DecodedPicture {
    QImage image;        // null when nothing could be shown
    PictureDecode info;
};

// One decode, on the calling thread. final: these are all the bytes there
// will be (a part that stops short is then damage, not a transfer still
// under way).
DecodedPicture decodePicture(const QByteArray &bytes, bool final, const PictureDecodeLimits &limits = {});

class PictureDecoder : public QObject {
    Q_OBJECT
public:
    explicit PictureDecoder(QObject *parent = nullptr);
    ~PictureDecoder() override;

    void setLimits(const PictureDecodeLimits &limits) { m_limits = limits; }
    void request(const QByteArray &bytes, bool final);
    bool isBusy() const { return m_running; }

signals:
    void decoded(const DecodedPicture &picture);

private:
    struct Inbox;
    void start(const QByteArray &bytes, bool final);
    void finished(const DecodedPicture &picture);

    PictureDecodeLimits m_limits;
    std::shared_ptr<Inbox> m_inbox;
    bool m_running = false;
    struct Pending {
        QByteArray bytes;
        bool final;
    };
    std::optional<Pending> m_pending;
};
