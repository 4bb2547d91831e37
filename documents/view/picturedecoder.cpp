#include "documents/view/picturedecoder.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

namespace {

// The reader's own allocation bound, raised from Qt's default so that the
// largest picture shown (in 32-bit pixels) can be allocated, and no more.
void raiseAllocationLimit(qint64 maxPixels)
{
    const int megabytes = int((maxPixels * 4 + (1 << 20) - 1) >> 20);
    if (QImageReader::allocationLimit() < megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

// Qt's JPEG and GIF readers fill what a cut-off file lacks (with grey, or
// not at all) and call the read a success; only the missing end marker
// tells. Other formats' readers report the damage themselves.
bool lacksEndMarker(const QByteArray &format, const QByteArray &bytes)
{
    QByteArrayView tail(bytes);
    // Some writers pad the file after the marker.
    while (!tail.isEmpty() && (tail.back() == '\0' || tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
        tail.chop(1);
    if (format == "jpeg")
        return !tail.endsWith("\xff\xd9");
    if (format == "gif")
        return !tail.endsWith(';');
    return false;
}

} // namespace

DecodedPicture decodePicture(const QByteArray &bytes, bool final, const PictureDecodeLimits &limits)
{
    DecodedPicture out;
    out.info.final = final;
    QByteArray data = bytes;   // shared, never written
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The content says what it is: a server's type letter often does not.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    out.info.format = reader.format();
    if (out.info.format.isEmpty()) {
        out.info.error = reader.errorString();
        return out;
    }
    const QSize size = reader.size();
    out.info.size = size;
    const auto tooLarge = [&](const QSize &s) { return qint64(s.width()) * s.height() > limits.maxPixels; };
    if (size.isValid() && tooLarge(size)) {
        out.info.outcome = PictureDecode::Outcome::TooLarge;
        return out;
    }
    if (!final && size.isValid() && qint64(size.width()) * size.height() > limits.progressiveMaxPixels) {
        out.info.outcome = PictureDecode::Outcome::Partial;
        return out;
    }
    // Readers fill the picture given to them when its size and format are
    // theirs: rows a cut-off file never reached then show this plain fill,
    // not whatever the memory held.
    QImage image;
    const QImage::Format pixels = reader.imageFormat();
    if (size.isValid() && pixels != QImage::Format_Invalid) {
        image = QImage(size, pixels);
        if (!image.isNull())
            image.fill(image.hasAlphaChannel() ? QColor(Qt::transparent) : QColor(0xc0, 0xc0, 0xc0));
    }
    const bool ok = reader.read(&image);
    if (!image.isNull() && tooLarge(image.size())) {
        out.info.size = image.size();
        out.info.outcome = PictureDecode::Outcome::TooLarge;
        return out;
    }
    if (!image.isNull())
        out.info.size = image.size();
    if (ok && !image.isNull()) {
        const bool cut = lacksEndMarker(out.info.format, bytes);
        out.info.outcome = cut ? PictureDecode::Outcome::Partial : PictureDecode::Outcome::Whole;
    } else if (!image.isNull()) {
        out.info.outcome = PictureDecode::Outcome::Partial;
        out.info.error = reader.errorString();
    } else {
        out.info.outcome = PictureDecode::Outcome::Unreadable;
        out.info.error = reader.errorString();
    }
    out.image = std::move(image);
    return out;
}

// Where a worker leaves its result: the decoder while it lives, nobody after.
struct PictureDecoder::Inbox {
    QMutex mutex;
    PictureDecoder *decoder = nullptr;
};

PictureDecoder::PictureDecoder(QObject *parent) : QObject(parent), m_inbox(std::make_shared<Inbox>())
{
    m_inbox->decoder = this;
    raiseAllocationLimit(m_limits.maxPixels);
}

PictureDecoder::~PictureDecoder()
{
    // A result posted before this point is an event of this object, which
    // its destruction removes; later ones find nobody.
    QMutexLocker lock(&m_inbox->mutex);
    m_inbox->decoder = nullptr;
}

void PictureDecoder::request(const QByteArray &bytes, bool final)
{
    if (m_running) {
        m_pending = Pending{bytes, final};
        return;
    }
    start(bytes, final);
}

void PictureDecoder::start(const QByteArray &bytes, bool final)
{
    m_running = true;
    raiseAllocationLimit(m_limits.maxPixels);
    QThreadPool::globalInstance()->start([inbox = m_inbox, bytes, final, limits = m_limits] {
        DecodedPicture picture = decodePicture(bytes, final, limits);
        QMutexLocker lock(&inbox->mutex);
        if (PictureDecoder *decoder = inbox->decoder) {
            QMetaObject::invokeMethod(
                decoder, [decoder, picture = std::move(picture)] { decoder->finished(picture); }, Qt::QueuedConnection);
        }
    });
}

void PictureDecoder::finished(const DecodedPicture &picture)
{
    m_running = false;
    if (m_pending) {
        Pending next = std::move(*m_pending);
        m_pending.reset();
        start(next.bytes, next.final);
    }
    emit decoded(picture);
}
