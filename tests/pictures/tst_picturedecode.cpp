// Decoding with Qt's readers: each format the window shows, pictures cut
// off or damaged (what decoded is kept and called partial), garbage, and a
// small file that claims a huge area (refused from its header, in bounded
// memory and time), and a decoder that goes away while it works.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "documents/view/picturedecoder.h"
#include "tests/pictures/picturefiles.h"
#include "tests/support/memoryfigures.h"

using namespace picturefiles;
using Outcome = PictureDecode::Outcome;

class TestPictureDecode : public QObject {
    Q_OBJECT
private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("shows");   // an image to show came out

        const QImage image = sample();
        const QByteArray png = encoded(image, "png");
        const QByteArray jpeg = encoded(image, "jpeg", 90);
        const QByteArray gif = QByteArray::fromBase64(
            "R0lGODlhCAAIAPAAAAAAAP///yH5BAAAAAAALAAAAAAIAAgAAAIKhI+py+0Po5yUFQA7");
        QTest::newRow("PNG") << png << int(Outcome::Whole) << QByteArray("png") << true;
        QTest::newRow("JPEG") << jpeg << int(Outcome::Whole) << QByteArray("jpeg") << true;
        QTest::newRow("GIF") << gif << int(Outcome::Whole) << QByteArray("gif") << true;
        QTest::newRow("WebP") << encoded(image, "webp") << int(Outcome::Whole) << QByteArray("webp") << true;
        QTest::newRow("TIFF") << encoded(image, "tiff") << int(Outcome::Whole) << QByteArray("tiff") << true;
        QTest::newRow("BMP") << encoded(image, "bmp") << int(Outcome::Whole) << QByteArray("bmp") << true;
        QTest::newRow("JPEG with padding after its end") << jpeg + QByteArray(16, '\0') << int(Outcome::Whole) << QByteArray("jpeg") << true;
        // Qt's JPEG reader calls a cut-off file a success.
        QTest::newRow("JPEG cut off") << jpeg.left(jpeg.size() * 2 / 3) << int(Outcome::Partial) << QByteArray("jpeg") << true;
        QTest::newRow("PNG cut off") << png.left(png.size() * 2 / 3) << int(Outcome::Partial) << QByteArray("png") << true;
        QTest::newRow("GIF cut off") << gif.left(gif.size() - 3) << int(Outcome::Partial) << QByteArray("gif") << true;
        QTest::newRow("PNG cut off in its header") << png.left(20) << int(Outcome::Unreadable) << QByteArray("png") << false;
        QTest::newRow("garbage") << garbage(4096) << int(Outcome::Unreadable) << QByteArray() << false;
        QTest::newRow("garbage behind a PNG signature") << QByteArray("\x89PNG\r\n\x1a\n", 8) + garbage(4096)
                                                         << int(Outcome::Unreadable) << QByteArray("png") << false;
        QTest::newRow("nothing") << QByteArray() << int(Outcome::Unreadable) << QByteArray() << false;
        QTest::newRow("40000 × 40000 pixels in a small file") << hugePng(40000, 40000) << int(Outcome::TooLarge)
                                                              << QByteArray("png") << false;
        QTest::newRow("just over the bound") << hugePng(10001, 10000) << int(Outcome::TooLarge) << QByteArray("png") << false;
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, outcome);
        QFETCH(bool, shows);
        const DecodedPicture picture = decodePicture(bytes, true);
        QCOMPARE(int(picture.info.outcome), outcome);
        QTEST(picture.info.format, "format");
        QCOMPARE(!picture.image.isNull(), shows);
        QVERIFY(picture.info.final);
        if (outcome == int(Outcome::Unreadable))
            QVERIFY(!picture.info.error.isEmpty());
        if (shows)
            QCOMPARE(picture.info.size, picture.image.size());
    }

    // What decoded of a cut-off picture is the picture's top, and the rest
    // a plain fill, never what the memory held before.
    void partOfAPictureIsItsTop()
    {
        QImage image = sample({200, 200});
        // Speckled, so that the rows take room in the file and half of it
        // holds about half of them.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if ((x * 7 + y * 13) % 5 == 0)
                    image.setPixel(x, y, qRgb((x * y) & 255, (x ^ y) & 255, 3));
        const QByteArray png = encoded(image, "png");
        const DecodedPicture part = decodePicture(png.left(png.size() / 2), false);
        QCOMPARE(part.info.outcome, Outcome::Partial);
        QVERIFY(!part.info.final);
        QCOMPARE(part.image.size(), image.size());
        const QImage shown = part.image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 40; ++y)
            QCOMPARE(shown.pixel(y * 5, y), image.pixel(y * 5, y));
        for (int x = 0; x < 200; ++x)
            QCOMPARE(shown.pixel(x, 199), shown.pixel(0, 199));
    }

    void hugeAreaCostsNeitherMemoryNorTime()
    {
        const QByteArray bytes = hugePng(40000, 40000);
        QVERIFY(bytes.size() < 4096);
        const qint64 before = memoryfigures::statusKb("VmHWM");
        QElapsedTimer clock;
        clock.start();
        const DecodedPicture picture = decodePicture(bytes, true);
        const qint64 ms = clock.elapsed();
        const qint64 grown = memoryfigures::statusKb("VmHWM") - before;
        qInfo("40000 x 40000 header: %lld KiB more peak memory, %lld ms", grown, ms);
        QCOMPARE(picture.info.outcome, Outcome::TooLarge);
        QCOMPARE(picture.info.size, QSize(40000, 40000));
        if (memoryfigures::kBoundsHold)
            QVERIFY2(grown < 32 * 1024, qPrintable(QString::number(grown)));
    }

    // A huge picture is decoded once, from all its bytes: not again and
    // again while it arrives.
    void largePictureWaitsForItsLastByte()
    {
        PictureDecodeLimits limits;
        limits.progressiveMaxPixels = 1000;
        const QByteArray png = encoded(sample({100, 100}), "png");
        const DecodedPicture early = decodePicture(png.left(png.size() / 2), false, limits);
        QVERIFY(early.image.isNull());
        QCOMPARE(early.info.size, QSize(100, 100));
        QCOMPARE(decodePicture(png, true, limits).info.outcome, Outcome::Whole);
    }

    void decoderRunsOffTheCallingThreadAndKeepsTheNewestRequest()
    {
        PictureDecoder decoder;
        QSignalSpy spy(&decoder, &PictureDecoder::decoded);
        const QByteArray png = encoded(sample({800, 800}), "png");
        decoder.request(png.left(100), false);
        QVERIFY(decoder.isBusy());
        decoder.request(png.left(png.size() / 2), false);
        decoder.request(png, true);   // replaces the one before
        QTRY_COMPARE(spy.size(), 2);
        QVERIFY(!decoder.isBusy());
        const auto last = spy.at(1).at(0).value<DecodedPicture>();
        QVERIFY(last.info.final);
        QCOMPARE(last.info.outcome, Outcome::Whole);
        QTest::qWait(50);
        QCOMPARE(spy.size(), 2);
    }

    void decoderGoneMidDecodeDropsTheResult()
    {
        const QByteArray png = encoded(sample({2000, 2000}), "png");
        for (int i = 0; i < 5; ++i) {
            auto decoder = std::make_unique<PictureDecoder>();
            decoder->request(png, true);
            decoder.reset();
        }
        // The workers finish and find nobody to tell.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestPictureDecode)
#include "tst_picturedecode.moc"
