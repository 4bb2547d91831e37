// The picture window's plain parts: the zoom steps and bounds, which items
// open a picture window with the option on and off, and the document that
// keeps the bytes as they came, up to its bound, and words what went wrong.
#include <QtTest>

#include "core/bookmark.h"
#include "core/commandids.h"
#include "core/itemtypes.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "documents/model/gopherpicturedoc.h"
#include "documents/model/picturechoice.h"
#include "documents/model/picturezoom.h"
#include "tests/support/testservices.h"

namespace {

// Feeds known input to the zoom, the window choice and the picture document, and compares what
// they report, with no window and no real decoding. The table tests take their rows from the _data
// slot of the same name. The document tests push reply bytes through receive() until it returns
// true, or call finish() where the connection would close. Then they hand in a made-up decode and
// read back the problem text, status line or saved file. Each document gets a TestServices of its
// own, so settings and queued answers do not leak between tests.
struct Notices : DocumentObserver {
    void documentChanged(CDocument *, const DocumentNotice &notice) override
    {
        if (notice.is<PictureBytesArrived>())
            ++bytes;
        else if (notice.is<PictureTransferDone>())
            ++done;
    }
    int bytes = 0;
    int done = 0;
};

// Stands in for the decoder's result, so that the texts can be tested without a picture. The error
// is filled in for every outcome, though only the unreadable text is expected to quote it.
PictureDecode decodeOf(PictureDecode::Outcome outcome, QSize size = {64, 48})
{
    PictureDecode d;
    d.outcome = outcome;
    d.size = size;
    d.format = "png";
    d.error = QStringLiteral("Unable to read image data");
    d.final = true;
    return d;
}

} // namespace

class TestPictureModel : public QObject {
    Q_OBJECT
private slots:
    // The expected scales follow two rules. A fit is the smaller of the two side ratios, but at
    // most 1; a step is a power of the square root of two. So 4000 × 3000 in 400 × 400 gives
    // min(0.1, 0.133) = 0.1, which is 400 × 300.
    void zoom_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("viewport");
        // i: zoom in, o: zoom out, 1: actual size, f: fit; each must change
        // the scale unless marked with a following '!' (at a bound).
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<QSize>("shown");

        QTest::newRow("large picture fits its window") << QSize(4000, 3000) << QSize(400, 400) << "" << 10 << true << QSize(400, 300);
        QTest::newRow("small picture is not blown up") << QSize(50, 40) << QSize(400, 300) << "" << 100 << true << QSize(50, 40);
        // A fit need not lie on a step. From 0.1 the next step up is 2^-3 = 0.125, shown rounded
        // as 13%, and 4000 × 0.125 = 500.
        QTest::newRow("zoom in from a fit takes the next step") << QSize(4000, 3000) << QSize(400, 300) << "i" << 13 << false << QSize(500, 375);
        // The step below 0.1 is 2^-3.5, about 0.0884: 9% when rounded, and 4000 × 3000 becomes
        // 353.6 × 265.2, shown as 354 × 265.
        QTest::newRow("zoom out from a fit takes the step below") << QSize(4000, 3000) << QSize(400, 300) << "o" << 9 << false << QSize(354, 265);
        QTest::newRow("steps of the square root of two") << QSize(100, 100) << QSize(400, 300) << "ii" << 200 << false << QSize(200, 200);
        QTest::newRow("in and out come back") << QSize(100, 100) << QSize(400, 300) << "iiioo" << 141 << false << QSize(141, 141);
        QTest::newRow("actual size after a zoom") << QSize(4000, 3000) << QSize(400, 300) << "ii1" << 100 << false << QSize(4000, 3000);
        QTest::newRow("fit again") << QSize(4000, 3000) << QSize(400, 300) << "iif" << 10 << true << QSize(400, 300);
        // Starting from 100%, eight steps in reach 2^4 = 16, the upper bound. The ninth must
        // report no change and leave the scale alone. The row below mirrors it: eight steps out
        // reach 1/16, and 6.25% reads as 6.
        QTest::newRow("zoom in stops at 1600%") << QSize(10, 10) << QSize(400, 300) << "1iiiiiiii i!" << 1600 << false << QSize(160, 160);
        QTest::newRow("zoom out stops at 1/16") << QSize(1600, 1600) << QSize(4000, 4000) << "1oooooooo o!" << 6 << false << QSize(100, 100);
        // The fit scale is 100 / 10000 = 0.01, which would round a height of 1 down to 0, so a
        // side must never fall below one pixel.
        QTest::newRow("a one-pixel line stays visible") << QSize(10000, 1) << QSize(100, 100) << "" << 1 << true << QSize(100, 1);
        QTest::newRow("nothing to show yet") << QSize() << QSize(400, 300) << "" << 100 << true << QSize();
    }
    void zoom()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, viewport);
        QFETCH(QString, keys);
        PictureZoom zoom;
        zoom.setPictureSize(picture);
        zoom.setViewportSize(viewport);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar key = keys.at(i);
            // Looks one character ahead, since the mark stands behind the key it belongs to.
            const bool atBound = i + 1 < keys.size() && keys.at(i + 1) == u'!';
            // Stays true for actual size and fit, whose calls give no answer here, so the check
            // below only tells something about zooming in and out.
            bool changed = true;
            if (key == u'i')
                changed = zoom.zoomIn();
            else if (key == u'o')
                changed = zoom.zoomOut();
            else if (key == u'1')
                zoom.actualSize();
            else if (key == u'f')
                zoom.fit();
            else
                continue;
            QCOMPARE(changed, !atBound);
        }
        QTEST(zoom.percent(), "percent");
        QTEST(zoom.isFitted(), "fitted");
        QTEST(zoom.scaledSize(), "shown");
    }

    // The selector column holds what follows the item's selector too: a tab, then a plus sign with
    // the wanted view, or plain search words. The cases pin down which wins: ask forms and
    // searches keep their own window, then a picture letter decides, then the offered view.
    void windowChoice_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<QByteArray>("selector");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("shown");     // the template with the option on
        QTest::addColumn<int>("asFiles");   // and off

        const int picture = TemplateId::Picture, file = TemplateId::Transfer;
        for (const char c : {'g', 'I', 'p', ':'})
            QTest::addRow("letter %c", c) << c << QByteArray("/pic") << false << picture << file;
        QTest::newRow("binary offered as image/png") << '9' << QByteArray("/pic\t+image/png\r\n") << false << picture << file;
        // The view name is matched without regard to case, and the language after the space does
        // not count as part of it.
        QTest::newRow("view name in capitals") << '9' << QByteArray("/pic\t+IMAGE/JPEG En_US\r\n") << false << picture << file;
        // With the option off the item falls back to the window of its own type, which for '0' is
        // the text window and not a download.
        QTest::newRow("text offered as a picture") << '0' << QByteArray("/pic\t+image/gif\r\n") << false << picture << int(TemplateId::Text);
        QTest::newRow("picture letter asking for a PDF view") << 'I' << QByteArray("/pic\t+application/pdf\r\n") << false << picture << file;
        QTest::newRow("binary with another view") << '9' << QByteArray("/f\t+application/zip\r\n") << false << file << file;
        QTest::newRow("plain Gopher+ request") << '9' << QByteArray("/f\t+\r\n") << false << file << file;
        QTest::newRow("search keeps its window") << '7' << QByteArray("/s\t+image/png\r\n") << false << int(TemplateId::IndexSearch) << int(TemplateId::IndexSearch);
        QTest::newRow("ask form keeps its window") << '0' << QByteArray("/a\t+image/png\r\n") << true << int(TemplateId::AskForm) << int(TemplateId::AskForm);
        QTest::newRow("search words that look like a view") << '7' << QByteArray("/s\timage/png\r\n") << false << int(TemplateId::IndexSearch) << int(TemplateId::IndexSearch);
    }
    void windowChoice()
    {
        QFETCH(char, type);
        QFETCH(QByteArray, selector);
        QFETCH(bool, ask);
        CBookmark item(type, "Title", selector, "localhost", 70);
        item.setAsk(ask);
        QTEST(pictureAwareTemplateId(item, true), "shown");
        QTEST(pictureAwareTemplateId(item, false), "asFiles");
    }

    // The first check runs before anything is written, so it tests the default for a missing
    // entry; the second tests that a stored false is obeyed.
    void optionIsOnUnlessTurnedOff()
    {
        TestServices services;
        QVERIFY(showPicturesSetting(services.settings()));
        SettingsAccess(services.settings()).writeFlag(Sect::Options, Key::ShowPictures, false);
        QVERIFY(!showPicturesSetting(services.settings()));
    }

    // However TCP cuts the reply, the document has the bytes as they came,
    // the Gopher+ length header taken off.
    void bytesAsTheyCame_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QByteArray>("kept");
        // All 256 byte values, so a NUL, a line break or a dot that was treated as text on the way
        // would show. The first byte is 0, not '+', so the plain rows cannot be taken for a length
        // header.
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all += char(i);
        QTest::newRow("plain reply, one chunk") << all << 1000 << all;
        QTest::newRow("plain reply, byte by byte") << all << 1 << all;
        // The header is six bytes long, so chunks of three split it into "+25" and "6\r\n", and
        // the document must hold the first part until the second comes.
        QTest::newRow("length header split across chunks") << "+256\r\n" + all << 3 << all;
        // The first chunk of seven holds the five header bytes and two of the picture. The third
        // chunk brings the tenth byte together with some that must be dropped.
        QTest::newRow("bytes past the announced length are not the picture") << "+10\r\n" + all << 7 << all.left(10);
    }
    void bytesAsTheyCame()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, chunk);
        TestServices services;
        CGopherPictureDoc doc(services);
        Notices notices;
        doc.addObserver(&notices);
        bool ended = false;
        // Stops as soon as receive() reports the end, as the caller of a real transfer would; the
        // last chunk may be shorter than the others.
        for (qsizetype at = 0; at < reply.size() && !ended; at += chunk)
            ended = doc.receive(QByteArrayView(reply).sliced(at, qMin<qsizetype>(chunk, reply.size() - at)));
        // Without an announced length only the closing connection ends a reply. A reply that
        // already ended itself must not be finished again, and the count of one below checks that
        // the end is told once.
        if (!ended)
            doc.finish();
        QTEST(doc.bytes(), "kept");
        QVERIFY(doc.isTransferDone());
        QCOMPARE(notices.done, 1);
        QVERIFY(notices.bytes >= 1);
        QVERIFY(!doc.wasCapped());
        // The observer was declared after the document and is destroyed before it, so it has to be
        // taken off while both exist.
        doc.removeObserver(&notices);
    }

    // A server that never stops sending: the window keeps its bound and
    // ends the reply there itself.
    void endlessPictureStopsAtTheBound()
    {
        TestServices services;
        CGopherPictureDoc doc(services);
        const QByteArray chunk(1024 * 1024, 'x');
        bool ended = false;
        int chunks = 0;
        // The limit of 1000 chunks, almost 1 GiB, lets the test fail instead of running on if the
        // document never ends the reply.
        while (!ended && chunks < 1000) {
            ended = doc.receive(chunk);
            ++chunks;
        }
        QVERIFY(ended);
        QCOMPARE(doc.bytes().size(), CGopherPictureDoc::MaxBytes);
        QVERIFY(doc.wasCapped());
        QVERIFY(doc.isTransferDone());
        QVERIFY2(doc.problemText().contains(QStringLiteral("larger than 64 MB")), qPrintable(doc.problemText()));
        // Nothing more is taken after the end.
        QVERIFY(doc.receive(chunk));
        QCOMPARE(doc.bytes().size(), CGopherPictureDoc::MaxBytes);
        // A decode of what came does not hide that the rest is missing.
        doc.setDecode(decodeOf(PictureDecode::Outcome::Partial));
        QVERIFY(doc.problemText().contains(QStringLiteral("larger than 64 MB")));
    }

    // An empty status column means that the status line is expected to repeat the problem text.
    void decodeTexts_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("cutOff");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("status");
        using O = PictureDecode::Outcome;
        // The size and format come from the decode, the byte count from the five bytes that the
        // document received.
        QTest::newRow("whole") << int(O::Whole) << false << "" << "64 × 48 pixels, PNG, 5 bytes";
        QTest::newRow("damaged") << int(O::Partial) << false
                                 << "The picture is damaged or incomplete: this is the part of it that could be decoded." << "";
        // The decode outcome is the same as in the row above. Only the announced length, which the
        // reply fell short of, tells a broken transfer from a damaged file.
        QTest::newRow("transfer cut off") << int(O::Partial) << true
                                          << "The transfer was cut off: this is the part of the picture that came." << "";
        QTest::newRow("unreadable") << int(O::Unreadable) << false
                                    << "Tarnwick cannot read this picture (Unable to read image data). \"Open with\" hands it to another program."
                                    << "";
        QTest::newRow("too large") << int(O::TooLarge) << false
                                   << "The picture is 40000 × 40000 pixels, more than the 100 megapixels Tarnwick shows. "
                                      "\"Open with\" hands it to another program."
                                   << "";
    }
    void decodeTexts()
    {
        QFETCH(int, outcome);
        QFETCH(bool, cutOff);
        QFETCH(QString, problem);
        QFETCH(QString, status);
        TestServices services;
        CGopherPictureDoc doc(services);
        // Five of ten announced bytes are a reply cut short.
        QVERIFY(!doc.receive(cutOff ? QByteArrayView("+10\r\nabcde") : QByteArrayView("abcde")));
        doc.finish();
        const auto o = PictureDecode::Outcome(outcome);
        PictureDecode first = decodeOf(o, o == PictureDecode::Outcome::TooLarge ? QSize(40000, 40000) : QSize(64, 48));
        // A decode while bytes still come says nothing yet.
        first.final = false;
        doc.setDecode(first);
        QCOMPARE(doc.problemText(), QString());
        first.final = true;
        doc.setDecode(first);
        QCOMPARE(doc.problemText(), problem);
        // Only the last status line counts, because the transfer may have written others before
        // it.
        QCOMPARE(services.statusFor(&doc).last(), status.isEmpty() ? problem : status);
    }

    void emptyReplySaysSo()
    {
        TestServices services;
        CGopherPictureDoc doc(services);
        doc.finish();
        QVERIFY(doc.isTransferDone());
        QCOMPARE(doc.problemText(), QStringLiteral("The server sent no picture."));
        CommandState state;
        // The command is still answered by the document, which returns true, but it is greyed out
        // because there are no bytes to save.
        QVERIFY(doc.onUpdateCommand(Cmd::FileSave, state));
        QVERIFY(!state.enabled);
    }

    void savesTheBytesAsTheyCame()
    {
        TestServices services;
        SettingsAccess(services.settings()).writeText(Sect::Directories, Key::DownloadDirectory, QFile::encodeName(services.tempDir()));
        CGopherPictureDoc doc(services);
        // The length is given because the bytes contain a NUL, where a plain C string would end.
        // The line breaks and the dot would show any text handling between receiving and saving.
        QByteArray bytes("\x89PNG\r\n\x1a\n\0\r\n.\r\n", 13);
        doc.receive(bytes);
        doc.finish();
        CommandState state;
        QVERIFY(doc.onUpdateCommand(Cmd::FileSave, state));
        QVERIFY(state.enabled);
        // The answer must be queued before the command runs, since the command asks for the name
        // at once. The bare name ends up in the download directory set above.
        services.fileNames.enqueue(QStringLiteral("saved.png"));
        QVERIFY(doc.onCommand(Cmd::FileSave));
        QCOMPARE(services.fileRequests.size(), 1);
        QCOMPARE(services.fileRequests.first().title, QStringLiteral("Save Picture As"));
        QCOMPARE(services.fileRequests.first().initialDirectory, services.tempDir());
        QFile saved(services.tempDir() + "/saved.png");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
    }
};

// Runs under a core application only, so nothing tested here may come to need a window or a
// pixmap.
QTEST_GUILESS_MAIN(TestPictureModel)
#include "tst_picturemodel.moc"
