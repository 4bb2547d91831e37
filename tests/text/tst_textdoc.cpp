// The text document: lines cut from chunks however the bytes are split, the
// end line, the line limit and the cap on an endless line; Save, Copy and
// Find on all lines or the marked range; the command states.
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "documents/model/gophertextdoc.h"
#include "documents/model/textshortname.h"
#include "tests/support/testservices.h"

namespace {

QList<QByteArray> linesOf(const CGopherTextDoc &doc)
{
    QList<QByteArray> lines;
    for (int i = 0; i < doc.lineCount(); ++i)
        lines.append(doc.line(i));
    return lines;
}

QByteArray numberedLines(int count, const QByteArray &lineEnd = "\r\n")
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "Line " + QByteArray::number(i) + lineEnd;
    return text;
}

// A document that has received the text and seen the connection close.
struct Text {
    TestServices services;
    CGopherTextDoc doc{services};
    explicit Text(const QByteArray &text = {}, const QByteArray &title = "A text")
    {
        doc.OpenItem(CBookmark('0', title, "/t", "127.0.0.1", 7070));
        if (!text.isEmpty())
            doc.receive(text);
        doc.finish();
    }
    bool enabled(int command)
    {
        CommandState state;
        return doc.onUpdateCommand(command, state) && state.enabled;
    }
    QStringList prompts() const
    {
        QStringList texts;
        for (const RecordedPrompt &p : services.prompts)
            texts.append(p.text);
        return texts;
    }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestTextDoc : public QObject {
    Q_OBJECT
private slots:
    void receiving_data();
    void receiving();
    void periodLinesAndUnendedLastLines_data();
    void periodLinesAndUnendedLastLines();
    void limitsKeepTheFirstLinesAndSaySoOnce_data();
    void limitsKeepTheFirstLinesAndSaySoOnce();
    void defaultLimitsReachMillionsOfLines();
    void endlessLineIsCappedAndTheNextLineSurvives();
    void shortName_data();
    void shortName();
    void saveWritesEveryLineWithItsLineEnd();
    void saveWritesOnlyTheMarkedRange();
    void saveKeepsTheLongestLinesInOrder();
    void saveReportsAFileThatCannotBeCreated();
    void saveToAFailingDiskSaysWhyAndIsNotDone_data();
    void saveToAFailingDiskSaysWhyAndIsNotDone();
    void copyTakesAllLinesOrTheMarkedOnes();
    void findMarksMatchesAndGoesOnFromTheLastOne();
    void findWithoutMatchSaysSo();
    void commandStatesFollowTheMarking();
    void reloadEmptiesTheDocument();
};

void TestTextDoc::receiving_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("every line end, CR waits for its LF")
        << QList<QByteArray>{"a\r\nb\rc\nd\fe\r", "\nf\r\n"} << QList<QByteArray>{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("CR LF split between chunks gives no empty line")
        << QList<QByteArray>{"x\r", "\ny\r\n"} << QList<QByteArray>{"x", "y"};
    QTest::newRow("LF CR ends two lines") << QList<QByteArray>{"x\n\ry\n"} << QList<QByteArray>{"x", "", "y"};
    QTest::newRow("Ctrl-Z cuts the line") << QList<QByteArray>{"x\x1ay\r\n"} << QList<QByteArray>{"x"};
    QTest::newRow("tabs and leading periods stay")
        << QList<QByteArray>{"..x\r\n\tcol\r\n"} << QList<QByteArray>{"..x", "\tcol"};
    QTest::newRow("unended last line is kept at close")
        << QList<QByteArray>{"one\r\ntwo"} << QList<QByteArray>{"one", "two"};
    QTest::newRow("lone CR at close ends the last line")
        << QList<QByteArray>{"one\r\ntwo\r"} << QList<QByteArray>{"one", "two"};
    QTest::newRow("DOS end-of-file mark after the last line is no line")
        << QList<QByteArray>{"one\r\n\x1a"} << QList<QByteArray>{"one"};
    QTest::newRow("bytes kept as they came")
        << QList<QByteArray>{"caf\xe9\r\n", "caf\xc3\xa9\r\n"} << QList<QByteArray>{"caf\xe9", "caf\xc3\xa9"};
    QByteArray bytewise = "l1\r\nl2\rl3\nl4\r\n";
    QList<QByteArray> single;
    for (char c : bytewise)
        single.append(QByteArray(1, c));
    QTest::newRow("one byte per chunk") << single << QList<QByteArray>{"l1", "l2", "l3", "l4"};
}

void TestTextDoc::receiving()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, lines);
    TestServices s;
    CGopherTextDoc doc(s);
    doc.OpenItem(CBookmark('0', "A text", "/t", "127.0.0.1", 7070));
    for (const QByteArray &chunk : chunks)
        QVERIFY(!doc.receive(chunk));
    doc.finish();
    doc.finish();   // a second completion changes nothing
    QCOMPARE(linesOf(doc), lines);
    QCOMPARE(s.statusFor(&doc).count(QStringLiteral("Received %1 lines ... done").arg(lines.size())), 1);
    QVERIFY(doc.isComplete());
}

void TestTextDoc::periodLinesAndUnendedLastLines_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<bool>("endsBeforeClose");   // a length header
    const QByteArray poem = "a\r\n.\r\nb\r\n";
    // The chunk ends right after a period line in the middle: only what
    // comes next tells it from the end line.
    QTest::newRow("plain, period line in the middle")
        << QList<QByteArray>{"a\r\n.\r\n", "b\r\n.\r\n"} << QList<QByteArray>{"a", ".", "b"} << false;
    QTest::newRow("plain, period line split from its line end")
        << QList<QByteArray>{"a\r\n.", "\r", "\nb\r\n.", "\r\n"} << QList<QByteArray>{"a", ".", "b"} << false;
    QTest::newRow("+-1, period line in the middle")
        << QList<QByteArray>{"+-1\r\na\r\n.\r\n", "b\r\n.\r\n"} << QList<QByteArray>{"a", ".", "b"} << false;
    QTest::newRow("+-2, period lines are text")
        << QList<QByteArray>{"+-2\r\n" + poem + ".\r\n"} << QList<QByteArray>{"a", ".", "b", "."} << false;
    QTest::newRow("+N, period lines are text")
        << QList<QByteArray>{"+12\r\n", poem + ".\r\n"} << QList<QByteArray>{"a", ".", "b", "."} << true;
    QTest::newRow("plain, period as the unended last line") << QList<QByteArray>{"a\r\n."} << QList<QByteArray>{"a"}
                                                            << false;
    QTest::newRow("+N, no line end at its end") << QList<QByteArray>{"+3\r\n", "abc"} << QList<QByteArray>{"abc"}
                                                << true;
    QTest::newRow("+N, last of several lines unended")
        << QList<QByteArray>{"+10\r\nab\r\n", "cd\r\nef"} << QList<QByteArray>{"ab", "cd", "ef"} << true;
    QTest::newRow("+-1, unended last line") << QList<QByteArray>{"+-1\r\na\r\nb"} << QList<QByteArray>{"a", "b"}
                                            << false;
    QTest::newRow("+-2, unended last line") << QList<QByteArray>{"+-2\r\na\r\nb"} << QList<QByteArray>{"a", "b"}
                                            << false;
}

void TestTextDoc::periodLinesAndUnendedLastLines()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(bool, endsBeforeClose);
    TestServices s;
    CGopherTextDoc doc(s);
    doc.OpenItem(CBookmark('0', "A text", "/t", "127.0.0.1", 7070));
    bool done = false;
    for (int i = 0; i < chunks.size(); ++i) {
        done = doc.receive(chunks[i]);
        QCOMPARE(done, endsBeforeClose && i == chunks.size() - 1);
    }
    if (!done)
        doc.finish();
    QCOMPARE(linesOf(doc), lines);
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received %1 lines ... done").arg(lines.size()));
}

void TestTextDoc::limitsKeepTheFirstLinesAndSaySoOnce_data()
{
    QTest::addColumn<qsizetype>("maxLines");
    QTest::addColumn<qsizetype>("maxBytes");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("message");
    // "Line 0" to "Line 9" are 6 bytes each, "Line 10" on 7.
    QTest::newRow("line limit") << qsizetype(100) << qsizetype(0) << 100
                                << "This implementation handles files of up to 100 lines and 1 GiB";
    QTest::newRow("byte limit") << qsizetype(0) << qsizetype(6 * 10 + 7 * 5) << 15
                                << "This implementation handles files of up to 10,000,000 lines and 95 bytes";
}

void TestTextDoc::limitsKeepTheFirstLinesAndSaySoOnce()
{
    QFETCH(qsizetype, maxLines);
    QFETCH(qsizetype, maxBytes);
    QFETCH(int, kept);
    QFETCH(QString, message);
    CQTextDoc::setLimits(maxLines, maxBytes);
    const auto restore = qScopeGuard([] { CQTextDoc::setLimits(0, 0); });
    // Exactly at the limit, the text is whole.
    {
        TestServices s;
        CGopherTextDoc doc(s);
        doc.OpenItem(CBookmark('0', "Long", "/t", "127.0.0.1", 7070));
        QVERIFY(!doc.receive(numberedLines(kept) + ".\r\n"));
        doc.finish();
        QCOMPARE(doc.lineCount(), kept);
        QVERIFY(s.prompts.isEmpty());
        QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received %1 lines ... done").arg(kept));
    }
    // One line more ends the transfer: an endless text must not run on.
    TestServices s;
    CGopherTextDoc doc(s);
    doc.OpenItem(CBookmark('0', "Long", "/t", "127.0.0.1", 7070));
    QVERIFY(!doc.receive(numberedLines(kept)));
    QVERIFY(doc.receive("next\r\n"));
    QVERIFY(doc.receive("more\r\n"));
    doc.finish();
    QCOMPARE(doc.lineCount(), kept);
    QCOMPARE(doc.line(kept - 1), "Line " + QByteArray::number(kept - 1));
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts[0].text, message);
    QCOMPARE(s.prompts[0].icon, MsgIcon::Exclamation);
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received %1 lines ... cut off").arg(kept));
    QVERIFY(s.statusFor(&doc).filter(QStringLiteral("done")).isEmpty());
}

void TestTextDoc::defaultLimitsReachMillionsOfLines()
{
    // Far past what the first platform allowed; the whole length is there.
    TestServices s;
    CGopherTextDoc doc(s);
    doc.OpenItem(CBookmark('0', "Long", "/t", "127.0.0.1", 7070));
    const QByteArray block = numberedLines(1000);
    for (int i = 0; i < 100; ++i)
        QVERIFY(!doc.receive(block));
    doc.finish();
    QCOMPARE(doc.lineCount(), 100000);
    QCOMPARE(doc.line(99999), QByteArray("Line 999"));
    QCOMPARE(doc.line(32767), QByteArray("Line 767"));
    QVERIFY(s.prompts.isEmpty());
}

void TestTextDoc::endlessLineIsCappedAndTheNextLineSurvives()
{
    TestServices s;
    CGopherTextDoc doc(s);
    doc.OpenItem(CBookmark('0', "Endless", "/t", "127.0.0.1", 7070));
    const QByteArray block(4096, 'x');
    doc.receive("first\r\n");
    for (int i = 0; i < 256; ++i) {   // 1 MiB without a line end
        doc.receive(block);
        QVERIFY(doc.text().pending().size() <= CQTextDoc::MaxLineLength + 1);
    }
    doc.receive("\r");
    doc.receive("\nnext\r\n");
    doc.finish();
    QCOMPARE(doc.lineCount(), 3);
    QCOMPARE(doc.line(1), QByteArray(CQTextDoc::MaxLineLength, 'x'));
    QCOMPARE(doc.line(2), QByteArray("next"));
}

void TestTextDoc::shortName_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("first eight allowed") << QByteArray("About this server") << QByteArray("aboutthi");
    QTest::newRow("word before the period") << QByteArray("ab cd.txt") << QByteArray("cd");
    QTest::newRow("after the last slash") << QByteArray("/pub/README.TXT") << QByteArray("readme");
    QTest::newRow("leading periods dropped") << QByteArray(".profile.old") << QByteArray("profileo");
    QTest::newRow("backslash path") << QByteArray("C:\\dos\\Game.exe") << QByteArray("game");
    QTest::newRow("trailing slash uses the whole") << QByteArray("docs/") << QByteArray("docs");
    QTest::newRow("nothing allowed") << QByteArray("!!! ???") << QByteArray();
}

void TestTextDoc::shortName()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, name);
    QCOMPARE(::shortName(title), name);
}

void TestTextDoc::saveWritesEveryLineWithItsLineEnd()
{
    Text t(numberedLines(251), "/pub/README.TXT");
    SettingsAccess(t.services.settings()).writeText(Sect::Directories, Key::DownloadDirectory, QByteArray("/srv/dl"));
    const QString path = t.services.tempDir() + QStringLiteral("/saved.txt");
    t.services.fileNames.enqueue(path);
    QVERIFY(t.enabled(Cmd::FileSave));
    QVERIFY(t.doc.onCommand(Cmd::FileSave));

    const FileDialogRequest &request = t.services.fileRequests.last();
    QCOMPARE(request.initialName, QStringLiteral("readme.txt"));
    QCOMPARE(request.initialDirectory, QStringLiteral("/srv/dl"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("txt"));
    QCOMPARE(request.helpContext, int(HelpCtx::SaveText));
    QVERIFY(request.confirmOverwrite);
    // The platform's line ends.
    QCOMPARE(fileBytes(path), numberedLines(251, "\n"));
    const QStringList status = t.services.statusFor(&t.doc);
    QVERIFY(status.contains(QStringLiteral("Saving /pub/README.TXT")));
    QCOMPARE(status.filter(QStringLiteral("Saved ")).mid(0, 2),
             (QStringList{QStringLiteral("Saved 100 lines"), QStringLiteral("Saved 200 lines")}));
    QCOMPARE(status.last(), QStringLiteral("Saved '/pub/README.TXT' in %1 ... done").arg(path));

    // Cancel writes nothing.
    QVERIFY(t.doc.onCommand(Cmd::FileSave));
    QVERIFY(t.services.prompts.isEmpty());
}

void TestTextDoc::saveWritesOnlyTheMarkedRange()
{
    Text t("zero\r\none\r\n0123456789\r\nwhole\r\nabcdefghij\r\nlast\r\n");
    t.doc.setSelectionMode(SelectionMode::Marked);
    t.doc.setSelection({3, 2}, {5, 4});
    const QString path = t.services.tempDir() + QStringLiteral("/part.txt");
    t.services.fileNames.enqueue(path);
    t.doc.onCommand(Cmd::FileSave);
    // The last line, marked in part, gets no line end of its own.
    QCOMPARE(fileBytes(path), QByteArray("3456789\nwhole\nabcde"));

    // Marked to the start of the line after: the line end goes along.
    t.doc.setSelection({0, 3}, {0, 4});
    t.services.fileNames.enqueue(path);
    t.doc.onCommand(Cmd::FileSave);
    QCOMPARE(fileBytes(path), QByteArray("whole\n"));
}

void TestTextDoc::saveKeepsTheLongestLinesInOrder()
{
    // Lines as long as a line may be go to the file by themselves, between
    // short ones that are gathered first.
    const QByteArray text = "short\r\n" + QByteArray(CQTextDoc::MaxLineLength, 'L') + "\r\nmiddle\r\n"
                            + QByteArray(CQTextDoc::MaxLineLength - 1, 'M') + "\r\n" + numberedLines(9000);
    Text t(text);
    const QString path = t.services.tempDir() + QStringLiteral("/long.txt");
    t.services.fileNames.enqueue(path);
    t.doc.onCommand(Cmd::FileSave);
    QVERIFY(t.services.prompts.isEmpty());
    QCOMPARE(fileBytes(path), QByteArray(text).replace("\r\n", "\n"));
}

void TestTextDoc::saveReportsAFileThatCannotBeCreated()
{
    Text t("one\r\n");
    const QString file = t.services.tempDir() + QStringLiteral("/plain-file");
    QFile regular(file);
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.close();
    const QString path = file + QStringLiteral("/cannot.txt");
    t.services.fileNames.enqueue(path);
    t.doc.onCommand(Cmd::FileSave);
    QCOMPARE(t.prompts(), QStringList{QStringLiteral("Failed to create text file\n") + path});
    QCOMPARE(t.services.prompts[0].icon, MsgIcon::Exclamation);
}

void TestTextDoc::saveToAFailingDiskSaysWhyAndIsNotDone_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("sizeLimit");   // 0: write to /dev/full instead
    QTest::newRow("short text to a full disk") << 3 << qint64(0);
    QTest::newRow("long text to a full disk") << 20000 << qint64(0);
    QTest::newRow("long text past the file size limit") << 20000 << qint64(100000);
}

void TestTextDoc::saveToAFailingDiskSaysWhyAndIsNotDone()
{
    QFETCH(int, lines);
    QFETCH(qint64, sizeLimit);
    if (sizeLimit == 0 && !QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    Text t(numberedLines(lines));
    // The full disk is reached through a link, so the dialog never makes a file beside the device.
    const QString path = t.services.tempDir() + (sizeLimit ? QStringLiteral("/limited.txt") : QStringLiteral("/full.txt"));
    if (!sizeLimit)
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
    t.services.fileNames.enqueue(path);

    // Over the limit a write fails with EFBIG instead of stopping the process.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit) {
        rlimit limited = saved;
        limited.rlim_cur = rlim_t(sizeLimit);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    }
    t.doc.onCommand(Cmd::FileSave);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The link is a file the dialog asks to replace first.
    if (!sizeLimit) {
        QCOMPARE(t.prompts().first(), QStringLiteral("full.txt already exists.\nDo you want to replace it?"));
        t.services.prompts.removeFirst();
    }
    QCOMPARE(t.prompts(), QStringList{QStringLiteral("Error writing text file\n") + path
                                      + QStringLiteral("\nThe disk is full, you will have to do some cleanup first.")});
    QCOMPARE(t.services.prompts[0].icon, MsgIcon::Exclamation);
    const QStringList status = t.services.statusFor(&t.doc);
    QCOMPARE(status.last(), QStringLiteral("Write to file failed"));
    QVERIFY(status.filter(QStringLiteral("... done")).filter(QStringLiteral("Saved")).isEmpty());
    if (lines > 100) {
        // It stopped where the disk failed, not at the end of the text.
        QVERIFY(status.contains(QStringLiteral("Saved 100 lines")));
        QVERIFY(!status.contains(QStringLiteral("Saved %1 lines").arg(lines / 100 * 100 - 100)));
    }
    if (sizeLimit) {
        // What fitted stays, in full.
        QCOMPARE(QFileInfo(path).size(), sizeLimit);
        QVERIFY(numberedLines(lines, "\n").startsWith(fileBytes(path)));
    }
}

void TestTextDoc::copyTakesAllLinesOrTheMarkedOnes()
{
    Text t("alpha\r\nbeta\r\ngamma\r\n");
    QVERIFY(t.doc.onCommand(Cmd::EditCopy));
    QCOMPARE(t.services.memoryClipboard.text(), QByteArray("alpha\nbeta\ngamma\n"));
    QCOMPARE(t.services.statusFor(&t.doc).last(), QStringLiteral("Copied 3 lines to the clipboard ... done"));

    t.doc.setSelectionMode(SelectionMode::Marked);
    t.doc.setSelection({2, 0}, {2, 1});
    t.doc.onCommand(Cmd::EditCopy);
    QCOMPARE(t.services.memoryClipboard.text(), QByteArray("pha\nbe"));

    // Columns count characters; a UTF-8 line is cut without splitting one.
    Text u("caf\xc3\xa9 au lait\r\n");
    u.doc.setSelectionMode(SelectionMode::Marked);
    u.doc.setSelection({3, 0}, {6, 0});
    u.doc.onCommand(Cmd::EditCopy);
    QCOMPARE(u.services.memoryClipboard.text(), QByteArray("\xc3\xa9 a"));
}

void TestTextDoc::findMarksMatchesAndGoesOnFromTheLastOne()
{
    Text t("nothing here\r\nfoo foo\r\nbar\r\n");
    QList<TextMatch> matches;
    struct Recorder : DocumentObserver {
        QList<TextMatch> *out;
        CGopherTextDoc *doc;
        void documentChanged(CDocument *, const DocumentNotice &notice) override
        {
            const auto *found = notice.as<TextMatchFound>();
            if (!found)
                return;
            const TextMatch m = found->match;
            out->append(m);
            // What the view does with a match.
            doc->setSelectionMode(SelectionMode::Marked);
            doc->setSelection({m.start, m.line}, {m.end, m.line});
        }
    } recorder;
    recorder.out = &matches;
    recorder.doc = &t.doc;
    t.doc.addObserver(&recorder);

    t.doc.FindText(QStringLiteral("FOO"), true, false, false);
    t.doc.FindText(QStringLiteral("FOO"), true, false, false);
    QCOMPARE(matches.size(), 2);
    QCOMPARE(matches[0].line, 1);
    QCOMPARE(QPair(matches[0].start, matches[0].end), QPair(0, 3));
    QCOMPARE(QPair(matches[1].start, matches[1].end), QPair(4, 7));
    QCOMPARE(t.doc.findLine(), 1);

    // A case-sensitive search does not find it; the third goes past the end.
    t.doc.FindText(QStringLiteral("FOO"), true, true, false);
    t.doc.FindText(QStringLiteral("foo"), true, false, false);
    QCOMPARE(matches.size(), 2);
    QCOMPARE(t.prompts(), (QStringList{QStringLiteral("Text not found"), QStringLiteral("Text not found")}));

    // Upwards from the last line, nothing marked.
    t.doc.setSelectionMode(SelectionMode::None);
    t.doc.FindText(QStringLiteral("here"), false, false, false);
    QCOMPARE(matches.size(), 3);
    QCOMPARE(matches[2].line, 0);
    QCOMPARE(QPair(matches[2].start, matches[2].end), QPair(8, 12));
    t.doc.removeObserver(&recorder);
}

void TestTextDoc::findWithoutMatchSaysSo()
{
    Text t;
    t.doc.FindText(QStringLiteral("anything"), true, false, false);
    QCOMPARE(t.prompts(), QStringList{QStringLiteral("Text not found")});
    QCOMPARE(t.services.prompts[0].icon, MsgIcon::None);
    QVERIFY(t.doc.CanFind());
}

void TestTextDoc::commandStatesFollowTheMarking()
{
    TestServices s;
    CGopherTextDoc doc(s);
    doc.OpenItem(CBookmark('0', "A text", "/t", "127.0.0.1", 7070));
    doc.receive("partial\r\n");
    CommandState state;
    const auto enabled = [&](int command) { return doc.onUpdateCommand(command, state) && state.enabled; };
    QVERIFY(!enabled(Cmd::FileSave));
    QVERIFY(!enabled(Cmd::EditCopy));
    doc.setSelectionMode(SelectionMode::Marked);
    QVERIFY(enabled(Cmd::FileSave));
    QVERIFY(enabled(Cmd::EditCopy));
    doc.setSelectionMode(SelectionMode::Marking);
    QVERIFY(!enabled(Cmd::FileSave));
    doc.finish();
    QVERIFY(!enabled(Cmd::EditCopy));
    doc.setSelectionMode(SelectionMode::None);
    QVERIFY(enabled(Cmd::FileSave));
    QVERIFY(enabled(Cmd::Reload));
}

void TestTextDoc::reloadEmptiesTheDocument()
{
    Text t("one\r\ntwo\r\n");
    t.doc.setSelectionMode(SelectionMode::Marked);
    t.doc.deleteContents();
    QCOMPARE(t.doc.lineCount(), 0);
    QCOMPARE(t.doc.longestLine(), 0);
    QCOMPARE(t.doc.selectionMode(), int(SelectionMode::None));
    QCOMPARE(t.doc.line(0), QByteArray());
}

QTEST_GUILESS_MAIN(TestTextDoc)
#include "tst_textdoc.moc"
