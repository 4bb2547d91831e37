// The view and language files: their grammars, the registry and the table
// that read and write them, and the view choice that uses both.
#include <QtTest>

#include <QDir>
#include <QFile>

#include "core/bookmark.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "gopherplus/model/configlines.h"
#include "gopherplus/model/languagefile.h"
#include "gopherplus/model/languagetable.h"
#include "gopherplus/model/viewchoice.h"
#include "gopherplus/model/viewfile.h"
#include "gopherplus/model/viewregistry.h"
#include "tests/support/testservices.h"

namespace {

// A record in one line, so that tables of expected records stay readable:
// name|extension|type|viewer|rank, a type of 0 shown as "-".
QByteArray shown(const CViewInfo &v)
{
    return v.name + '|' + v.extension + '|' + (v.type ? QByteArray(1, v.type) : QByteArray("-")) + '|' + v.viewer
           + '|' + QByteArray::number(v.rank);
}

QByteArray shownAll(const QList<CViewInfo> &records)
{
    QByteArrayList out;
    for (const CViewInfo &v : records)
        out.append(shown(v));
    return out.join(';');
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A registry on a file in the services' directory, with the long message
// reduced to a marker.
struct Fixture {
    TestServices services;
    QString path = services.tempDir() + QStringLiteral("/extviews.cnf");
    std::unique_ptr<CViewRegistry> registry;

    void make()
    {
        registry = std::make_unique<CViewRegistry>(
            services, [this] { return CViewRegistry::Location{path, QFile::exists(path)}; },
            QStringLiteral("not found"));
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const RecordedPrompt &p : services.prompts)
            out.append(p.text);
        return out;
    }
};

CBookmark offering(char type, const QList<QByteArray> &views)
{
    CBookmark item(type, "Item", "/item\t+\r\n", "localhost", 70);
    item.setGopherPlus(true);
    item.setAttributeText("Extended information:\r\n");
    item.setViewLines(views);
    return item;
}

} // namespace

class TestViewFiles : public QObject {
    Q_OBJECT
private slots:
    void viewGrammar_data();
    void viewGrammar();
    void viewRecordWrittenBack();
    void languageGrammar_data();
    void languageGrammar();
    void languageEntriesReadBackAsSaved_data();
    void languageEntriesReadBackAsSaved();
    void sizeText_data();
    void sizeText();
    void viewLineParts_data();
    void viewLineParts();

    void registryLoadsAndFinds();
    void registryFileFoundNowhere();
    void registryFileUnreadable();
    void registrySavesEveryRecord();
    void registryKeepsChangedWhenSaveFails();
    void registryDialogsSaveOrDiscard();
    void registryEditCreatesMissingFile();
    void registryEnsureViewPrefillsTheDialog();
    void rankCancelledFromEditingReadsTheFileAgain();

    void languageTableLookupAndFailureOnce();
    void languageEditOnMissingAndUnreadableFile();
    void shippedLanguagesStandInUntilTheUserSaves();

    void choiceOfView_data();
    void choiceOfView();
    void choiceRewritesTypeLetter_data();
    void choiceRewritesTypeLetter();
    void choiceShowsLanguageNames();
};

void TestViewFiles::viewGrammar_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("records");
    QTest::newRow("every key")
        << QByteArray("#\nname=image/gif\nextension=gif\ntype=g\nviewer=eog %s\nrank=3\n")
        << QByteArray("image/gif|gif|g|eog %s|3");
    QTest::newRow("CR LF lines") << QByteArray("#\r\nname=a\r\nrank=2\r\n") << QByteArray("a||-||2");
    QTest::newRow("lines before the first # belong to no record")
        << QByteArray("name=stray\nrank=9\n#\nname=kept\n") << QByteArray("kept||-||0");
    QTest::newRow("no # line at all") << QByteArray("name=stray\n") << QByteArray();
    QTest::newRow("duplicate names are both read") << QByteArray("#\nname=a\nrank=1\n#\nname=a\nrank=2\n")
                                                   << QByteArray("a||-||1;a||-||2");
    QTest::newRow("comment line starts an empty record") << QByteArray("# views\n#\nname=a\n")
                                                         << QByteArray("||-||0;a||-||0");
    QTest::newRow("= in a value cuts it") << QByteArray("#\nname=a=b\nviewer=x=y\n") << QByteArray("a||-|x|0");
    QTest::newRow("empty type is !, missing type is none") << QByteArray("#\nname=a\ntype=\n#\nname=b\n")
                                                          << QByteArray("a||!||0;b||-||0");
    QTest::newRow("type takes its first character") << QByteArray("#\ntype=9zz\n") << QByteArray("||9||0");
    QTest::newRow("keys exact and untrimmed")
        << QByteArray("#\nName=A\n name=B\nname =C\nname=d\nbogus=1\n") << QByteArray("d||-||0");
    QTest::newRow("line without = is a key with no value") << QByteArray("#\nname=a\nname\n") << QByteArray("||-||0");
    QTest::newRow("ranks read as integers")
        << QByteArray("#\nname=a\nrank= -3x\n#\nname=b\nrank=abc\n#\nname=c\nrank=+12\n#\nname=d\nrank=70000\n")
        << QByteArray("a||-||-3;b||-||0;c||-||12;d||-||4464");
    // 7 + 248 = 255 characters: the rest of the line is a line of its own.
    QTest::newRow("line over 255 characters continues as the next line")
        << QByteArray("#\nviewer=" + QByteArray(248, 'x') + "rank=7\n")
        << QByteArray("||-|" + QByteArray(248, 'x') + "|7");
    QTest::newRow("a cut right before the line end adds no line")
        << QByteArray("#\nviewer=" + QByteArray(248, 'x') + "\nname\n") << QByteArray("||-|" + QByteArray(248, 'x') + "|0");
    QTest::newRow("last line without line end") << QByteArray("#\nname=a") << QByteArray("a||-||0");
}

void TestViewFiles::viewGrammar()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, records);
    QCOMPARE(shownAll(parseViewFile(file)), records);
}

void TestViewFiles::viewRecordWrittenBack()
{
    CViewInfo view{"image/gif", "gif", 'g', "eog", -2};
    QCOMPARE(formatViewRecord(view), QByteArray("#\nname=image/gif\nextension=gif\ntype=g\nviewer=eog\nrank=-2\n"));
    view.type = 0;
    QCOMPARE(formatViewRecord(view), QByteArray("#\nname=image/gif\nextension=gif\ntype=\nviewer=eog\nrank=-2\n"));
    QCOMPARE(shownAll(parseViewFile(formatViewRecord({"a", "b", 'I', "c d", 5}))), QByteArray("a|b|I|c d|5"));
}

void TestViewFiles::languageGrammar_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("entries");
    QTest::newRow("tag and name") << QByteArray("en_US=English (United States)\n")
                                  << QByteArray("en_US=English (United States)");
    QTest::newRow("= in the name cuts it") << QByteArray("x=a=b\n") << QByteArray("x=a");
    QTest::newRow("line without = is a tag without name") << QByteArray("de_DE\n") << QByteArray("de_DE=");
    QTest::newRow("empty line is an empty tag") << QByteArray("a=1\n\nb=2\n") << QByteArray("a=1;=;b=2");
    QTest::newRow("CR LF lines and no final line end") << QByteArray("a=1\r\nb=2") << QByteArray("a=1;b=2");
    QTest::newRow("no comments") << QByteArray("# x=y\n") << QByteArray("# x=y");
    QTest::newRow("line over 255 characters")
        << QByteArray("t=" + QByteArray(253, 'n') + "u=v\n") << QByteArray("t=" + QByteArray(253, 'n') + ";u=v");
    QTest::newRow("escaped = and backslash") << QByteArray("a\\=b=x\\=y\\\\z\n") << QByteArray("a=b=x=y\\z");
    QTest::newRow("other backslashes are plain") << QByteArray("t=C:\\dir\\n\n") << QByteArray("t=C:\\dir\\n");
}

void TestViewFiles::languageGrammar()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, entries);
    QByteArrayList out;
    for (const auto &[tag, name] : parseLanguageFile(file))
        out.append(tag + '=' + name);
    QCOMPARE(out.join(';'), entries);
    QCOMPARE(formatLanguageEntry("en", "English"), QByteArray("en=English\n"));
}

void TestViewFiles::languageEntriesReadBackAsSaved_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("plain") << QByteArray("en_US") << QByteArray("English (United States)");
    QTest::newRow("= in the name") << QByteArray("x") << QByteArray("a=b");
    QTest::newRow("= in the tag, name ending in =") << QByteArray("t=1") << QByteArray("two ==");
    QTest::newRow("backslashes") << QByteArray("b\\") << QByteArray("C:\\\\=\\");
    QTest::newRow("empty name") << QByteArray("de") << QByteArray();
}

void TestViewFiles::languageEntriesReadBackAsSaved()
{
    // Through the table and its file, as the Languages dialog saves them.
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, name);
    TestServices services;
    const QString path = services.tempDir() + QStringLiteral("/language.cnf");
    CLanguageTable saved(services, path);
    saved.setDialog([&](LanguageNames &names) {
        names[tag] = name;
        names["other"] = "entry";
        return EditDialogResult{true, true};
    });
    saved.edit();
    CLanguageTable read(services, path);
    QCOMPARE(read.nameOf(tag), name);
    QCOMPARE(read.names().size(), size_t(2));
}

void TestViewFiles::sizeText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("bytes");
    QTest::newRow("<10k>") << QByteArray("<10k>") << 10240u;
    QTest::newRow("2.5k") << QByteArray("2.5k") << 2560u;
    QTest::newRow("pygopherd's <0k>") << QByteArray("<0k>") << 0u;
    QTest::newRow("fraction truncated") << QByteArray("<0.3k>") << 307u;
    QTest::newRow("exponent") << QByteArray("1e1k") << 10240u;
    QTest::newRow("e without digits is the unit") << QByteArray("3eK") << 3072u;
    QTest::newRow("leading blank") << QByteArray("< 7k>") << 7168u;
    QTest::newRow("only one < goes") << QByteArray("<<5k>") << 0u;
    QTest::newRow("no number") << QByteArray("text/plain") << 0u;
    QTest::newRow("hexadecimal is no decimal number") << QByteArray("0x10") << 0u;
    QTest::newRow("inf is no decimal number") << QByteArray("inf") << 0u;
    QTest::newRow("negative") << QByteArray("-3k") << 0u;
    QTest::newRow("too large for the field") << QByteArray("99999999999k") << 2147483647u;
    QTest::newRow("huge exponent") << QByteArray("1e999") << 2147483647u;
}

void TestViewFiles::sizeText()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, bytes);
    QCOMPARE(viewSize(text), bytes);
}

void TestViewFiles::viewLineParts_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("parts");   // view|type|tag|size text
    QTest::newRow("type and size") << QByteArray("text/plain: <2k>") << QByteArray("text/plain|text/plain||<2k>");
    QTest::newRow("with a language") << QByteArray("text/plain En_US: <2k>")
                                     << QByteArray("text/plain En_US|text/plain|En_US|<2k>");
    QTest::newRow("without a colon the line is view and size")
        << QByteArray("text/plain") << QByteArray("text/plain|text/plain||text/plain");
    QTest::newRow("second colon stays in the size") << QByteArray("a: b:c") << QByteArray("a|a||b:c");
    QTest::newRow("nothing after the colon") << QByteArray("application/gopher+-menu:")
                                             << QByteArray("application/gopher+-menu|application/gopher+-menu||");
}

void TestViewFiles::viewLineParts()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, parts);
    const CEvalView eval = splitViewLine(line);
    QCOMPARE(eval.view + '|' + eval.type + '|' + eval.languageTag + '|' + eval.sizeText, parts);
    // A line without a colon: the size is the leading number of the line.
    QCOMPARE(viewSize(splitViewLine("12 text").sizeText), 12288u);
}

void TestViewFiles::registryLoadsAndFinds()
{
    Fixture f;
    writeFile(f.path, "#\nname=image/gif\ntype=g\nrank=1\n#\nname=text/plain\ntype=0\n#\nname=image/gif\ntype=I\nrank=4\n");
    f.make();
    QVERIFY(f.registry->found());
    // Nothing is read until it is needed.
    QVERIFY(!f.registry->isLoaded());
    QVERIFY(f.services.statusTexts.isEmpty());

    CViewInfo *gif = f.registry->find("IMAGE/Gif");
    QVERIFY(gif);
    QCOMPARE(shown(*gif), QByteArray("image/gif||I||4"));
    QVERIFY(f.registry->isLoaded());
    QCOMPARE(f.services.statusFor(nullptr), QStringList{QStringLiteral("Loaded 2 extended views from ") + f.path});
    QVERIFY(!f.registry->find("image/png"));
    QCOMPARE(f.registry->enumerate().size(), 2);
    // Once loaded, the file is not read again.
    QCOMPARE(f.services.statusTexts.size(), 1);

    // A file without records is read on every use.
    Fixture empty;
    writeFile(empty.path, "name=stray\n");
    empty.make();
    QVERIFY(!empty.registry->find("a"));
    QVERIFY(!empty.registry->isLoaded());
    QVERIFY(empty.registry->enumerate().isEmpty());
    QVERIFY(empty.services.prompts.isEmpty());
}

void TestViewFiles::registryFileFoundNowhere()
{
    const QString message = CViewRegistry::notFoundMessage({"the current directory /home/u", "the path"});
    QCOMPARE(message, QString("Trying to load extended view information\nfrom file 'extviews.cnf'\n\n"
                              "Looked in the following directories:\n\tthe current directory /home/u\n\tthe path\n\n"
                              "Please check your configuration and try again!"));

    Fixture f;
    f.make();
    QVERIFY(!f.registry->found());
    QVERIFY(!f.registry->find("a"));
    QVERIFY(f.registry->enumerate().isEmpty());
    QCOMPARE(f.prompts(), (QStringList{"not found", "not found"}));
    QCOMPARE(f.services.prompts[0].icon, MsgIcon::None);

    // Located again on the next use: a file made meanwhile is found.
    writeFile(f.path, "#\nname=a\n");
    QVERIFY(f.registry->find("a"));
    QVERIFY(f.registry->found());
}

void TestViewFiles::registryFileUnreadable()
{
    Fixture f;
    // A directory by that name exists but cannot be read as a file.
    QVERIFY(QDir().mkpath(f.path));
    f.make();
    QVERIFY(!f.registry->find("a"));
    QCOMPARE(f.services.prompts.size(), 1);
    QVERIFY(f.prompts()[0].startsWith(QStringLiteral("Unable to open file containing view info: \n") + f.path + "\n"));
    QCOMPARE(f.services.prompts[0].icon, MsgIcon::Exclamation);
}

void TestViewFiles::registrySavesEveryRecord()
{
    Fixture f;
    writeFile(f.path, "#\nname=b\nrank=1\n#\nname=a\nviewer=v=1\n");
    f.make();
    QVERIFY(f.registry->find("a"));
    f.registry->find("b")->extension = "bin";
    f.registry->markChanged();
    f.registry->saveIfChanged();
    QVERIFY(!f.registry->isChanged());
    QCOMPARE(readFile(f.path), QByteArray("#\r\nname=a\r\nextension=\r\ntype=\r\nviewer=v\r\nrank=0\r\n"
                                          "#\r\nname=b\r\nextension=bin\r\ntype=\r\nviewer=\r\nrank=1\r\n"));
    QCOMPARE(f.services.statusFor(nullptr).last(), QStringLiteral("Updated 2 extended views in ") + f.path);

    // With no record the file keeps what it holds.
    Fixture none;
    writeFile(none.path, "# kept\n");
    none.make();
    none.registry->markChanged();
    QVERIFY(none.registry->save());
    QCOMPARE(readFile(none.path), QByteArray("# kept\n"));
}

void TestViewFiles::registryKeepsChangedWhenSaveFails()
{
    Fixture f;
    writeFile(f.path, "#\nname=a\n");
    f.make();
    QVERIFY(f.registry->find("a"));
    QVERIFY(QFile::remove(f.path));
    QVERIFY(QDir().mkpath(f.path));
    f.registry->markChanged();
    QVERIFY(!f.registry->save());
    QVERIFY(f.registry->isChanged());
    QVERIFY(f.prompts().last().startsWith(QStringLiteral("Unable to write file containing view info: \n") + f.path));
}

void TestViewFiles::registryDialogsSaveOrDiscard()
{
    Fixture f;
    writeFile(f.path, "#\nname=a\nrank=1\n");
    f.make();
    EditDialogResult answer;
    int runs = 0;
    f.registry->setDialogs(
        [&](ViewRecords &records, const QByteArray &, char) {
            ++runs;
            records["a"]->rank = 9;
            return answer;
        },
        [&](ViewRecords &records) {
            ++runs;
            records["a"]->rank = 7;
            return answer;
        });

    // OK without a change writes nothing.
    answer = {true, false};
    f.registry->editViews();
    QCOMPARE(runs, 1);
    QCOMPARE(readFile(f.path), QByteArray("#\nname=a\nrank=1\n"));

    // OK with a change writes at once.
    answer = {true, true};
    f.registry->rankViews();
    QVERIFY(readFile(f.path).contains("rank=7\r\n"));
    QVERIFY(!f.registry->isChanged());

    // Cancel throws the records away, and the next use reads the file.
    answer = {false, true};
    f.registry->editViews();
    QVERIFY(!f.registry->isLoaded());
    QVERIFY(f.registry->records().empty());
    writeFile(f.path, "#\nname=a\nrank=3\n");
    QCOMPARE(f.registry->find("a")->rank, qint16(3));
}

void TestViewFiles::registryEditCreatesMissingFile()
{
    Fixture f;
    f.make();
    f.registry->setDialogs(
        [](ViewRecords &records, const QByteArray &, char) {
            records["text/plain"] = std::make_unique<CViewInfo>(CViewInfo{"text/plain", "txt", '0', "", 0});
            return EditDialogResult{true, true};
        },
        {});
    f.registry->editViews();
    QVERIFY(f.services.prompts.isEmpty());
    QVERIFY(readFile(f.path).startsWith("#\r\nname=text/plain\r\n"));
    QVERIFY(f.registry->found());
    QVERIFY(f.registry->find("text/plain"));
}

void TestViewFiles::registryEnsureViewPrefillsTheDialog()
{
    Fixture f;
    writeFile(f.path, "#\nname=a\n");
    f.make();
    QList<QByteArray> asked;
    bool add = false;
    f.registry->setDialogs(
        [&](ViewRecords &records, const QByteArray &name, char type) {
            asked.append(name + ' ' + type);
            if (!add)
                return EditDialogResult{false, false};
            records[name] = std::make_unique<CViewInfo>(CViewInfo{name, {}, type, {}, 0});
            return EditDialogResult{true, true};
        },
        {});
    QVERIFY(f.registry->ensureView("A", 'I'));
    QVERIFY(asked.isEmpty());
    QVERIFY(!f.registry->ensureView("Image/GIF", 'I'));
    add = true;
    QVERIFY(f.registry->ensureView("Image/GIF", 'I'));
    QCOMPARE(asked, (QList<QByteArray>{"image/gif I", "image/gif I"}));
    QCOMPARE(f.registry->find("image/gif")->type, 'I');
}

void TestViewFiles::rankCancelledFromEditingReadsTheFileAgain()
{
    Fixture f;
    writeFile(f.path, "#\nname=a\nrank=1\n");
    f.make();
    bool reloadedUnderneath = false;
    f.registry->setDialogs(
        [&](ViewRecords &records, const QByteArray &, char) {
            records["new"] = std::make_unique<CViewInfo>(CViewInfo{"new", {}, '0', {}, 0});
            // The rank dialog runs on the same records, without reading the
            // file over them; its Cancel throws away everything.
            f.registry->rankFromEditing();
            reloadedUnderneath = records.size() == 1 && records.count("a");
            return EditDialogResult{true, true};
        },
        [&](ViewRecords &records) {
            if (!records.count("new"))
                return EditDialogResult{true, false};
            records["a"]->rank = 0;
            return EditDialogResult{false, true};
        });
    f.registry->editViews();
    QVERIFY(reloadedUnderneath);
    QCOMPARE(f.registry->find("a")->rank, qint16(1));
    QVERIFY(!f.registry->find("new"));
}

void TestViewFiles::languageTableLookupAndFailureOnce()
{
    TestServices services;
    const QString path = services.tempDir() + QStringLiteral("/language.cnf");
    CLanguageTable missing(services, path);
    QVERIFY(missing.nameOf("en_US").isEmpty());
    QVERIFY(missing.nameOf("de_DE").isEmpty());
    QCOMPARE(services.prompts.size(), 1);
    QVERIFY(services.prompts[0].text.startsWith(QStringLiteral("Unable to open file containing language info: \n") + path));
    QVERIFY(services.prompts[0].text.endsWith(QStringLiteral("The file could not be located.")));

    // Still unloaded, so a file made meanwhile is read on the next lookup.
    writeFile(path, "en_US=English (United States)\nen_US=English\nfr=French\n");
    QCOMPARE(missing.nameOf("en_US"), QByteArray("English"));
    QVERIFY(missing.nameOf("EN_US").isEmpty());
    QCOMPARE(services.statusFor(nullptr).last(), QStringLiteral("Loaded language info from ") + path);
}

void TestViewFiles::languageEditOnMissingAndUnreadableFile()
{
    TestServices services;
    const QString path = services.tempDir() + QStringLiteral("/language.cnf");
    CLanguageTable table(services, path);
    EditDialogResult answer{true, true};
    int runs = 0;
    table.setDialog([&](LanguageNames &names) {
        ++runs;
        names["en"] = "English";
        return answer;
    });
    table.edit();
    QCOMPARE(runs, 1);
    QVERIFY(services.prompts.isEmpty());
    QCOMPARE(readFile(path), QByteArray("en=English\r\n"));
    QCOMPARE(services.statusFor(nullptr).last(), QStringLiteral("Updated language info in ") + path);

    // Cancel empties the table; the next use reads the file again.
    answer = {false, true};
    writeFile(path, "en=Englisch\n");
    table.edit();
    QVERIFY(!table.isLoaded());
    QCOMPARE(table.nameOf("en"), QByteArray("Englisch"));

    // A file that exists but cannot be read stops the command.
    TestServices other;
    const QString dirPath = other.tempDir() + QStringLiteral("/language.cnf");
    QVERIFY(QDir().mkpath(dirPath));
    CLanguageTable unreadable(other, dirPath);
    unreadable.setDialog([&](LanguageNames &) {
        ++runs;
        return EditDialogResult{true, false};
    });
    unreadable.edit();
    QCOMPARE(runs, 2);
    QCOMPARE(other.prompts.size(), 1);
    QVERIFY(other.prompts[0].text.startsWith(QStringLiteral("Unable to open file containing language info: ")));
}

void TestViewFiles::shippedLanguagesStandInUntilTheUserSaves()
{
    TestServices services;
    const QString path = services.tempDir() + QStringLiteral("/language.cnf");
    const QString shipped = services.tempDir() + QStringLiteral("/shipped.cnf");
    writeFile(shipped, "En_US=English (United States)\r\nFr_FR=French (France)\r\n");
    CLanguageTable table(services, path, shipped);
    QCOMPARE(table.nameOf("Fr_FR"), QByteArray("French (France)"));
    QVERIFY(services.prompts.isEmpty());
    QCOMPARE(services.statusFor(nullptr).last(), QStringLiteral("Loaded language info from ") + shipped);

    // Saved, the user's table holds the shipped names too; the shipped
    // file is never written.
    table.setDialog([&](LanguageNames &names) {
        names["De_DE"] = "Deutsch";
        return EditDialogResult{true, true};
    });
    table.edit();
    QCOMPARE(readFile(path), QByteArray("De_DE=Deutsch\r\nEn_US=English (United States)\r\nFr_FR=French (France)\r\n"));
    QCOMPARE(readFile(shipped), QByteArray("En_US=English (United States)\r\nFr_FR=French (France)\r\n"));

    // From then on the user's table is the one read, shipped names or not.
    writeFile(path, "Fr_FR=Francais\n");
    CLanguageTable again(services, path, shipped);
    QCOMPARE(again.nameOf("Fr_FR"), QByteArray("Francais"));
    QCOMPARE(again.nameOf("En_US"), QByteArray());
}

void TestViewFiles::choiceOfView_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("offered");
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<int>("dialogAnswer");       // -2: the dialog must not open
    QTest::addColumn<int>("preselected");
    QTest::addColumn<QByteArray>("selector");    // "" when the open is cancelled

    const QByteArray ab = "#\nname=view/a\ntype=I\nrank=2\n#\nname=view/b\ntype=I\nrank=5\n";
    QTest::newRow("higher rank listed later wins without a dialog")
        << ab << QList<QByteArray>{"view/a: <1k>", "view/b: <2k>"} << true << -2 << 0
        << QByteArray("/item\t+view/b\r\n");
    QTest::newRow("Auto Select View 0 asks with the best preselected")
        << ab << QList<QByteArray>{"view/a: <1k>", "view/b: <2k>"} << false << 0 << 1
        << QByteArray("/item\t+view/a\r\n");
    QTest::newRow("nothing ranked asks with nothing preselected")
        << QByteArray("#\nname=view/a\nrank=0\n") << QList<QByteArray>{"view/a: <1k>", "view/c: <1k>"} << true << 1
        << -1 << QByteArray("/item\t+view/c\r\n");
    QTest::newRow("Cancel opens nothing") << QByteArray("#\nname=view/a\n")
                                          << QList<QByteArray>{"view/a: <1k>", "view/c: <1k>"} << true << -1 << -1
                                          << QByteArray();
    QTest::newRow("one view unranked, Auto Select View 0: taken without a dialog")
        << QByteArray("#\nname=view/a\nrank=0\n") << QList<QByteArray>{"view/a: <1k>"} << false << -2 << 0
        << QByteArray("/item\t+view/a\r\n");
    QTest::newRow("one view not configured: taken without a dialog")
        << ab << QList<QByteArray>{"view/z: <1k>"} << true << -2 << 0 << QByteArray("/item\t+view/z\r\n");
    QTest::newRow("two languages of one type: the first listed")
        << ab << QList<QByteArray>{"view/b De_DE: <1k>", "view/b En_US: <1k>"} << true << -2 << 0
        << QByteArray("/item\t+view/b De_DE\r\n");
    QTest::newRow("negative rank never wins") << QByteArray("#\nname=view/a\nrank=-5\n")
                                              << QList<QByteArray>{"view/a: <1k>", "view/c: <1k>"} << true << 0
                                              << -1 << QByteArray("/item\t+view/a\r\n");
    QTest::newRow("lookup ignores the letter case of the offer")
        << ab << QList<QByteArray>{"View/A: <1k>"} << true << -2 << 0 << QByteArray("/item\t+View/A\r\n");
}

void TestViewFiles::choiceOfView()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArray>, offered);
    QFETCH(bool, autoSelect);
    QFETCH(int, dialogAnswer);
    QFETCH(int, preselected);
    QFETCH(QByteArray, selector);

    Fixture f;
    writeFile(f.path, file);
    f.make();
    CLanguageTable languages(f.services, f.services.tempDir() + QStringLiteral("/language.cnf"));
    writeFile(languages.path(), "");
    SettingsAccess(f.services.settings()).writeFlag(Sect::Options, Key::AutoSelectView, autoSelect);
    CViewChooser chooser(f.services, *f.registry, languages);
    int asked = 0;
    QList<int> seen;   // rows, type letter, preselection
    chooser.setDialog([&](const EvalViews &views, char type, int preselect) {
        ++asked;
        seen = {int(views.size()), type, preselect};
        return dialogAnswer;
    });

    CBookmark item = offering('I', offered);
    const bool proceed = chooser.choose(item);
    QCOMPARE(asked, dialogAnswer == -2 ? 0 : 1);
    if (asked)
        QCOMPARE(seen, (QList<int>{int(offered.size()), 'I', preselected}));
    QCOMPARE(proceed, !selector.isEmpty());
    QCOMPARE(item.request(), selector.isEmpty() ? QByteArray("/item\t+\r\n") : selector);
    if (proceed)
        QCOMPARE(item.expectedSize(), selector.contains("view/b\r") ? 2048u : 1024u);
}

void TestViewFiles::choiceRewritesTypeLetter_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<char>("after");
    QTest::addColumn<QByteArray>("record");   // the view's type line
    const QByteArray gif = "type=g\n";
    QTest::newRow("binary takes the view's letter") << '9' << 'g' << gif;
    QTest::newRow("text takes the view's letter") << '0' << 'g' << gif;
    QTest::newRow("search keeps its letter") << '7' << '7' << gif;
    QTest::newRow("phone book keeps its letter") << '2' << '2' << gif;
    QTest::newRow("? keeps its letter") << '?' << '?' << gif;
    QTest::newRow("no type line: the item keeps its letter") << '9' << '9' << QByteArray();
    QTest::newRow("empty type: the item keeps its letter") << '0' << '0' << QByteArray("type=\n");
}

void TestViewFiles::choiceRewritesTypeLetter()
{
    QFETCH(char, type);
    QFETCH(char, after);
    QFETCH(QByteArray, record);
    Fixture f;
    writeFile(f.path, "#\nname=image/gif\n" + record + "rank=1\n");
    f.make();
    CLanguageTable languages(f.services, f.path + "-no-languages");
    CViewChooser chooser(f.services, *f.registry, languages);
    CBookmark item = offering(type, {"image/gif: 2.5k"});
    QVERIFY(chooser.choose(item));
    QCOMPARE(item.type(), after);
    QCOMPARE(item.expectedSize(), 2560u);
    // An offer without a size keeps what the item knew.
    CBookmark sized = offering('9', {"image/gif:"});
    sized.setExpectedSize(77);
    QVERIFY(chooser.choose(sized));
    QCOMPARE(sized.expectedSize(), 77u);
}

void TestViewFiles::choiceShowsLanguageNames()
{
    Fixture f;
    writeFile(f.path, "#\nname=text/plain\nrank=1\n");
    f.make();
    CLanguageTable languages(f.services, f.services.tempDir() + QStringLiteral("/language.cnf"));
    CViewChooser chooser(f.services, *f.registry, languages);
    const CBookmark item = offering('0', {"text/plain En_US: <1k>", "text/plain Fr_FR: <1k>", "text/plain: <1k>"});

    // No language file: the tags stand in, the view choice goes on, and
    // the error is told once.
    EvalViews evals = chooser.evaluate(item);
    QCOMPARE(evals[0].languageName, QByteArray("En_US"));
    QCOMPARE(evals[0].rank, qint16(1));
    QCOMPARE(evals[2].languageName, QByteArray());
    CBookmark chosen = item;
    QVERIFY(chooser.choose(chosen));
    QCOMPARE(chosen.request(), QByteArray("/item\t+text/plain En_US\r\n"));
    QCOMPARE(f.services.prompts.size(), 1);

    writeFile(languages.path(), "En_US=English (United States)\n");
    evals = chooser.evaluate(item);
    QCOMPARE(evals[0].languageName, QByteArray("English (United States)"));
    QCOMPARE(evals[1].languageName, QByteArray("Fr_FR"));
    QCOMPARE(f.services.prompts.size(), 1);
}

QTEST_GUILESS_MAIN(TestViewFiles)
#include "tst_viewfiles.moc"
