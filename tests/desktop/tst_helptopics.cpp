// Every help context the program names has a topic of its own in the help
// file, with text a person can use: each command (menu entry, key, toolbar
// button), each dialog and each message. The contexts are found in the
// program itself: the command tables, and the sources for dialogs and
// messages, so a dialog added later needs its topic too. Esc puts a help
// window away.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include "resources/helptopictitles.h"
#include "resources/stringtable.h"
#include "toolkit/helpfile.h"
#include "toolkit/helpviewer.h"

namespace {
QString sourceDir() { return qEnvironmentVariable("TARNWICK_SOURCE_DIR"); }
QString helpPath() { return sourceDir() + QStringLiteral("/resources/help/TARNWICK.HLP"); }

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The program's sources: the layers and subsystems, not the tests, tools
// and build trees beside them.
QStringList programSources()
{
    static const QStringList skipped = {QStringLiteral("tests"), QStringLiteral("tools"), QStringLiteral("bench"),
                                        QStringLiteral("fuzz"), QStringLiteral("docs"), QStringLiteral("scripts")};
    QStringList files;
    const QDir root(sourceDir());
    for (const QString &top : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(top) || top.startsWith(QLatin1Char('.')) || QFile::exists(root.filePath(top + "/CMakeCache.txt")))
            continue;
        QDirIterator it(root.filePath(top), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
    }
    files.sort();
    return files;
}

struct Use {
    int context;
    QString where;
};

class ContextFinder {
public:
    ContextFinder()
    {
        // The named message contexts: HelpCtx::Connect and the others.
        const QString ids = readText(sourceDir() + QStringLiteral("/core/commandids.h"));
        const qsizetype start = ids.indexOf(QLatin1String("namespace HelpCtx"));
        const QString block = ids.mid(start, ids.indexOf(QLatin1Char('}'), start) - start);
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral(R"((\w+)\s*=\s*(\d+))")).globalMatch(block))
            m_named.insert(QStringLiteral("HelpCtx::") + m.captured(1), m.captured(2).toInt());
    }

    QList<Use> commands() const
    {
        QList<Use> uses;
        for (int id = 1; id < HelpRange::Command; ++id)
            if (!menuText(id).isEmpty() || !commandShortcuts(id).isEmpty())
                uses.append({helpContextForCommand(id), QStringLiteral("command %1").arg(id)});
        for (int id : toolbarCommands())
            if (id != 0)
                uses.append({helpContextForCommand(id), QStringLiteral("toolbar button %1").arg(id)});
        return uses;
    }

    // Dialog numbers and message numbers where the sources name them; a
    // name that is no constant of the file (a parameter) is passed over.
    QList<Use> fromSources(QStringList *files) const
    {
        static const QString token = QStringLiteral(R"(([A-Za-z_][\w:]*|\d+))");
        static const QList<QPair<QRegularExpression, bool>> patterns = {
            // true: a dialog number
            {QRegularExpression(QStringLiteral(R"(helpContextForDialog\(\s*)") + token + QStringLiteral(R"(\s*\))")), true},
            {QRegularExpression(QStringLiteral(R"(\bDialogId\s*=\s*(\d+))")), true},
            {QRegularExpression(QStringLiteral(R"(\bCConfigDialog\(\s*\w+\s*,\s*)") + token + QStringLiteral(R"(\s*,)")), true},
            {QRegularExpression(QStringLiteral(R"(MsgButtons::\w+\s*,\s*)") + token + QStringLiteral(R"(\s*\))")), false},
            {QRegularExpression(QStringLiteral(R"(\bhelpContext\s*=\s*)") + token + QStringLiteral(R"(\s*;)")), false},
            {QRegularExpression(QStringLiteral(R"(\bfail\([^;]*?,\s*(\d+)\s*\)\s*;)")), false},
            {QRegularExpression(QStringLiteral(R"(\bshowHelp\(\s*)") + token + QStringLiteral(R"(\s*\))")), false},
            {QRegularExpression(QStringLiteral(R"(\b(HelpCtx::\w+))")), false},
        };
        QList<Use> uses;
        for (const QString &path : programSources()) {
            const QString text = readText(path);
            const QString partner = readText(partnerOf(path));
            const QString relative = QDir(sourceDir()).relativeFilePath(path);
            files->append(relative);
            for (const auto &[pattern, dialog] : patterns) {
                for (const QRegularExpressionMatch &m : pattern.globalMatch(text)) {
                    const int number = resolve(m.captured(1), text, partner);
                    if (number <= 0)
                        continue;
                    const int line = int(text.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
                    uses.append({dialog ? helpContextForDialog(number) : number,
                                 QStringLiteral("%1 %2 in %3:%4")
                                     .arg(dialog ? QStringLiteral("dialog") : QStringLiteral("message"))
                                     .arg(number)
                                     .arg(relative)
                                     .arg(line)});
                }
            }
        }
        return uses;
    }

private:
    static QString partnerOf(const QString &path)
    {
        if (path.endsWith(QLatin1String(".cpp")))
            return path.chopped(4) + QStringLiteral(".h");
        return path.chopped(2) + QStringLiteral(".cpp");
    }

    int resolve(const QString &token, const QString &text, const QString &partner) const
    {
        bool isNumber = false;
        const int number = token.toInt(&isNumber);
        if (isNumber)
            return number;
        if (m_named.contains(token))
            return m_named.value(token);
        const QString name = token.section(QLatin1String("::"), -1);
        const QRegularExpression constant(QStringLiteral(R"(\b%1\s*=\s*(\d+))").arg(QRegularExpression::escape(name)));
        for (const QString *source : {&text, &partner})
            if (const QRegularExpressionMatch m = constant.match(*source); m.hasMatch())
                return m.captured(1).toInt();
        return 0;
    }

    QHash<QString, int> m_named;
};

QString describe(const HelpTopic &topic)
{
    const QString kind = topic.context >= HelpRange::Dialog    ? QStringLiteral("dialog %1").arg(topic.context - HelpRange::Dialog)
                         : topic.context >= HelpRange::Command ? QStringLiteral("command %1").arg(topic.context - HelpRange::Command)
                                                               : QString::number(topic.context);
    return QStringLiteral("%1 \"%2\"").arg(kind, topic.title);
}
}

class TestHelpTopics : public QObject {
    Q_OBJECT
private slots:
    void everyContextHasItsTopic();
    void topicsAreDistinctAndReal();
    void everyTitleIsListedForTranslation();
    void findTopicNamesEveryOperator();
    void escapeClosesTheHelpWindow();
};

void TestHelpTopics::everyContextHasItsTopic()
{
    HelpFile help;
    QVERIFY2(help.load(helpPath()), qPrintable(helpPath()));
    ContextFinder finder;
    QStringList files;
    const QList<Use> commands = finder.commands();
    const QList<Use> named = finder.fromSources(&files);
    // The finder must see the program, or it proves nothing: these are
    // named in the sources today in each of the ways it reads.
    QVERIFY2(files.contains(QStringLiteral("app/mainframe.cpp")), qPrintable(files.join(' ')));
    for (const QString &known : {QStringLiteral("dialog 305 "), QStringLiteral("dialog 181 "),
                                 QStringLiteral("message 364 "), QStringLiteral("message 371 "),
                                 QStringLiteral("message 376 ")}) {
        QVERIFY2(std::any_of(named.begin(), named.end(), [&](const Use &u) { return u.where.startsWith(known); }),
                 qPrintable(known));
    }
    QVERIFY(commands.size() > 40);

    QStringList missing;
    QSet<int> reported;
    for (const Use &use : commands + named) {
        if (!help.topic(use.context) && !reported.contains(use.context)) {
            reported.insert(use.context);
            missing.append(use.where);
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no topic for:\n  ") + missing.join(QStringLiteral("\n  "))));
}

void TestHelpTopics::topicsAreDistinctAndReal()
{
    HelpFile help;
    QVERIFY(help.load(helpPath()));
    QStringList faults;
    QHash<int, QString> contexts;
    QHash<QString, QString> texts;
    for (const HelpTopic &topic : help.topics()) {
        const QString text = topic.paragraphs.join(QLatin1Char(' '));
        if (contexts.contains(topic.context))
            faults.append(describe(topic) + QStringLiteral(" has the number of ") + contexts.value(topic.context));
        contexts.insert(topic.context, describe(topic));
        if (topic.title.isEmpty())
            faults.append(describe(topic) + QStringLiteral(" has no title"));
        // A sentence or two at least: a title said again is no help.
        if (text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() < 12)
            faults.append(describe(topic) + QStringLiteral(" says too little"));
        if (texts.contains(text))
            faults.append(describe(topic) + QStringLiteral(" repeats ") + texts.value(text));
        texts.insert(text, describe(topic));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The translation tools read the sources, not the help file: a title the
// list lacks would stay English in a translated help window, and a title
// left in the list after its topic went would be translated for nothing.
void TestHelpTopics::everyTitleIsListedForTranslation()
{
    HelpFile help;
    QVERIFY(help.load(helpPath()));
    const QStringList listed = helpTopicTitleSources();
    QStringList inFile;
    for (const HelpTopic &topic : help.topics())
        if (!inFile.contains(topic.title))
            inFile.append(topic.title);
    QStringList faults;
    for (const QString &title : inFile)
        if (!listed.contains(title))
            faults.append(QStringLiteral("not in resources/helptopictitles.cpp: \"%1\"").arg(title));
    for (const QString &title : listed)
        if (!inFile.contains(title))
            faults.append(QStringLiteral("no longer a title of the help file: \"%1\"").arg(title));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(listed.size(), inFile.size());   // no title listed twice
}

// A user learns the search words from this topic alone; one left out is
// one they never find.
void TestHelpTopics::findTopicNamesEveryOperator()
{
    HelpFile help;
    QVERIFY(help.load(helpPath()));
    const HelpTopic *find = help.topic(HelpRange::Command + 1006);
    QVERIFY(find);
    const QString text = find->paragraphs.join(QLatin1Char(' '));
    for (const char *word : {"AND", "OR", "NOT", "ADJ"}) {
        const QString example = QStringLiteral("cat %1 dog").arg(QLatin1String(word));
        QVERIFY2(text.contains(example), qPrintable(example));
    }
}

void TestHelpTopics::escapeClosesTheHelpWindow()
{
    HelpViewer viewer(helpPath());
    viewer.installKeyHandler();
    viewer.showTopic(helpContextForCommand(116));
    QTextBrowser *window = viewer.window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // It comes back for the next topic.
    viewer.showTopic(0);
    QVERIFY(viewer.window()->isVisible());
}

QTEST_MAIN(TestHelpTopics)
#include "tst_helptopics.moc"
