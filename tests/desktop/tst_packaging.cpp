// What a distribution takes from the build: the AppStream metadata and the
// manual page of an install pass their validators and tell the truth about
// the program, and "cpack -G DEB" gives a package that dpkg installs and
// removes cleanly. dpkg works in a private root with an administrative
// directory of its own that knows only the packages the new one depends on,
// so the machine's own package database is never touched and the package's
// Depends line alone has to carry it.
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <unistd.h>

#include "app/commandline.h"
#include "app/dumprunner.h"

namespace {
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString &program, const QStringList &arguments, const QString &workingDir = {})
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    // dpkg looks for ldconfig and start-stop-daemon on the PATH and stops
    // when they are missing; a test runner's PATH may leave sbin out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), env.value(QStringLiteral("PATH")) + QStringLiteral(":/usr/local/sbin:/usr/sbin:/sbin"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(90000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The built program's "Tarnwick 1.2" gives "1.2".
QByteArray programVersion()
{
    QProcess p;
    p.start(QStringLiteral(TARNWICK_BUILD_DIR "/bin/tarnwick"), {QStringLiteral("--version")});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().trimmed().split(' ').last();
}

const QString appId = QStringLiteral(TARNWICK_APP_ID);

// The metainfo's id, launchable, release versions and screenshot images.
struct Metainfo {
    QString id;
    QString launchable;
    QStringList releases;
    QStringList images;
};

Metainfo readMetainfo(const QByteArray &xml)
{
    Metainfo m;
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            path.append(reader.name().toString());
            const QString where = path.join(u'/');
            if (where == QLatin1String("component/id"))
                m.id = reader.readElementText();
            else if (where == QLatin1String("component/launchable"))
                m.launchable = reader.readElementText();
            else if (where == QLatin1String("component/releases/release"))
                m.releases.append(reader.attributes().value(QLatin1String("version")).toString());
            else if (where == QLatin1String("component/screenshots/screenshot/image"))
                m.images.append(reader.readElementText());
            // readElementText() has consumed the end element.
            if (reader.isEndElement())
                path.removeLast();
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    return m;
}

// The page as a person reads it: the text without its formatting.
Run renderManPage(const QString &page)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(tool("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page});
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // Overstrikes, should a pager setting keep them in.
    QByteArray plain;
    for (qsizetype i = 0; i < r.out.size(); ++i) {
        if (i + 1 < r.out.size() && r.out[i + 1] == '\b') {
            ++i;
            continue;
        }
        plain += r.out[i];
    }
    r.out = plain;
    return r;
}

// Checks one installed tree (a prefix of "cmake --install", or the root a
// package was installed into): the metainfo and desktop entry validate
// together, and the manual page renders without a warning.
void checkTree(const QString &root, const QString &prefix)
{
    const QString appstream = tool("appstreamcli");
    if (appstream.isEmpty()) {
        qWarning("appstreamcli is not installed (scripts/deps.sh test installs it)");
    } else {
        const Run tree = run(appstream, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), root});
        QVERIFY2(tree.status == 0, tree.out + tree.err);
    }
    const QString entry = root + prefix + "/share/applications/" + appId + ".desktop";
    QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
    if (const QString validate = tool("desktop-file-validate"); !validate.isEmpty()) {
        const Run check = run(validate, {entry});
        QCOMPARE(check.status, 0);
        QCOMPARE(check.out + check.err, QByteArray());
    }
    const QString page = root + prefix + "/share/man/man1/tarnwick.1.gz";
    QVERIFY2(QFileInfo::exists(page), qPrintable(page));
    if (!tool("man").isEmpty()) {
        const Run man = renderManPage(page);
        QCOMPARE(man.status, 0);
        QCOMPARE(man.err, QByteArray());
    }
}
}

class TestPackaging : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void metainfo();
    void manPageNamesEveryOption();
    void manPageNamesTheExitStatuses();
    void debianPackageInstallsAndRemoves();
    void hackingNamesWhatExists();

private:
    QTemporaryDir m_root;
    QString m_prefix;
    QString m_manText;
};

void TestPackaging::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_prefix = m_root.path() + QStringLiteral("/prefix");
    const Run install = run(QStringLiteral(TARNWICK_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(TARNWICK_BUILD_DIR), QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(install.status == 0, install.out + install.err);
    if (!tool("man").isEmpty())
        m_manText = QString::fromUtf8(renderManPage(m_prefix + "/share/man/man1/tarnwick.1.gz").out);
}

void TestPackaging::metainfo()
{
    const QString file = m_prefix + "/share/metainfo/" + appId + ".metainfo.xml";
    const QByteArray xml = readAll(file);
    QVERIFY2(!xml.isEmpty(), qPrintable(file));
    const Metainfo m = readMetainfo(xml);
    QCOMPARE(m.id, appId);
    // The software centre starts the program through this entry, and the
    // README's xdg-mime line names it too.
    QCOMPARE(m.launchable, appId + ".desktop");
    QVERIFY(readAll(qEnvironmentVariable("TARNWICK_SOURCE_DIR") + "/README.md")
                .contains("xdg-mime default " + m.launchable.toUtf8() + " x-scheme-handler/gopher"));
    // The newest release is the program that is installed.
    QVERIFY(!m.releases.isEmpty());
    QCOMPARE(m.releases.first().toUtf8(), programVersion());
    QCOMPARE(m.images.size(), 1);
    QVERIFY2(m.images.first().startsWith(QLatin1String("https://"))
                 && m.images.first().contains(QLatin1Char('/') + QString::fromUtf8(programVersion()) + QLatin1Char('/')),
             qPrintable(m.images.first()));

    const QString appstream = tool("appstreamcli");
    if (appstream.isEmpty())
        QSKIP("appstreamcli is not installed (scripts/deps.sh test installs it)");
    const Run check = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), file});
    QVERIFY2(check.status == 0, check.out + check.err);
    checkTree(m_prefix, QString());
}

void TestPackaging::manPageNamesEveryOption()
{
    if (m_manText.isEmpty())
        QSKIP("man is not installed (man-db)");
    // Every option the program's own help lists is described on the page.
    const Run help = run(QStringLiteral(TARNWICK_BUILD_DIR "/bin/tarnwick"), {QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    const QRegularExpression option(QStringLiteral(R"((?:^|[\s\[|,])(--?[A-Za-z][A-Za-z-]*))"));
    QStringList options;
    for (auto it = option.globalMatch(QString::fromUtf8(help.out)); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!options.contains(name))
            options.append(name);
    }
    QVERIFY2(options.size() >= 6, qPrintable(options.join(u' ')));
    const QString options_section = m_manText.section(QStringLiteral("\nOPTIONS\n"), 1).section(QStringLiteral("\nENVIRONMENT\n"), 0, 0);
    QVERIFY(!options_section.isEmpty());
    for (const QString &name : options) {
        // "-IDIR" is one word: the page writes it as the help does.
        const QRegularExpression described(QStringLiteral("(^|\\s|,)") + QRegularExpression::escape(name) + QStringLiteral("(\\s|,|[A-Z]|$)"),
                                           QRegularExpression::MultilineOption);
        QVERIFY2(described.match(options_section).hasMatch(), qPrintable(name + " is not described under OPTIONS"));
    }
    for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "ENVIRONMENT", "FILES", "EXIT STATUS"})
        QVERIFY2(m_manText.contains(QLatin1Char('\n') + QLatin1String(section) + QLatin1Char('\n')), section);
    QVERIFY(m_manText.contains(QLatin1String("TWK_CONFIG")));
}

void TestPackaging::manPageNamesTheExitStatuses()
{
    if (m_manText.isEmpty())
        QSKIP("man is not installed (man-db)");
    const QString statuses = m_manText.section(QStringLiteral("\nEXIT STATUS\n"), 1).section(QStringLiteral("\nEXAMPLES\n"), 0, 0);
    for (int status : {0, 1, CommandLine::UsageStatus, DumpRunner::TimedOut}) {
        const QRegularExpression listed(QStringLiteral("^\\s+%1\\s").arg(status), QRegularExpression::MultilineOption);
        QVERIFY2(listed.match(statuses).hasMatch(), qPrintable(QStringLiteral("exit status %1 is not listed").arg(status)));
    }
}

void TestPackaging::debianPackageInstallsAndRemoves()
{
    for (const char *name : {"cpack", "dpkg", "dpkg-deb", "dpkg-query", "dpkg-shlibdeps", "readelf", "ldd"})
        if (tool(name).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh test installs dpkg-dev and binutils)").arg(QLatin1String(name))));
    if (::geteuid() != 0)
        QSKIP("dpkg installs only as root, even into a root of its own: run the suite as root to test the package");

    // The build's CPack configuration as it is, with the install step done
    // straight from the build's install script: cpack's own would first
    // bring the whole build tree up to date, half a minute of doing nothing
    // while the other tests run from that tree.
    const QString work = m_root.path() + QStringLiteral("/deb");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(writeFile(work + "/install.cmake",
                      "set(CMAKE_INSTALL_PREFIX \"${CPACK_PACKAGING_INSTALL_PREFIX}\")\n"
                      "if(CPACK_STRIP_FILES)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()\n"
                      "include(\"" TARNWICK_BUILD_DIR "/cmake_install.cmake\")\n"));
    QVERIFY(writeFile(work + "/config.cmake",
                      "include(\"" TARNWICK_BUILD_DIR "/CPackConfig.cmake\")\n"
                      "set(CPACK_INSTALL_CMAKE_PROJECTS \"\")\n"
                      "set(CPACK_INSTALL_SCRIPTS \"" + QFile::encodeName(work) + "/install.cmake\")\n"));
    const Run pack = run(tool("cpack"), {QStringLiteral("--config"), work + "/config.cmake", QStringLiteral("-G"), QStringLiteral("DEB"),
                                         QStringLiteral("-B"), work},
                         work);
    QVERIFY2(pack.status == 0, pack.out + pack.err);
    const QStringList debs = QDir(work).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = work + '/' + debs.first();

    const auto field = [&](const char *name) {
        return run(tool("dpkg-deb"), {QStringLiteral("--field"), deb, QString::fromLatin1(name)}).out.trimmed();
    };
    QCOMPARE(field("Package"), QByteArray("tarnwick"));
    QCOMPARE(field("Version"), programVersion());

    // Each library the program links comes with the package that holds it.
    QStringList depends;
    for (const QByteArray &alternatives : field("Depends").split(','))
        for (const QByteArray &one : alternatives.split('|'))
            depends.append(QString::fromUtf8(one.trimmed().split(' ').first()));
    const QString unpacked = work + "/unpacked";
    QCOMPARE(run(tool("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked}).status, 0);
    const QString program = unpacked + "/usr/bin/tarnwick";
    const QByteArray dynamic = run(tool("readelf"), {QStringLiteral("-d"), program}).out;
    const QByteArray loaded = run(tool("ldd"), {program}).out;
    QStringList needed;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])")).globalMatch(QString::fromUtf8(dynamic)))
        needed.append(m.captured(1));
    QVERIFY(needed.contains(QLatin1String("libQt6Widgets.so.6")));
    for (const QString &library : needed) {
        const QRegularExpressionMatch where =
            QRegularExpression(QStringLiteral("^\\s*") + QRegularExpression::escape(library) + QStringLiteral(" => (\\S+)"),
                               QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(loaded));
        QVERIFY2(where.hasMatch(), qPrintable(library + " is not found"));
        const QString path = where.captured(1);
        // A merged /usr holds the library under both names; dpkg knows one.
        Run owner = run(tool("dpkg-query"), {QStringLiteral("-S"), path});
        if (owner.status != 0)
            owner = run(tool("dpkg-query"), {QStringLiteral("-S"), path.startsWith(QLatin1String("/usr/")) ? path.mid(4) : "/usr" + path});
        QVERIFY2(owner.status == 0, qPrintable(path + " belongs to no package"));
        const QString package = QString::fromUtf8(owner.out.left(owner.out.indexOf(':')));
        QVERIFY2(depends.contains(package), qPrintable(library + " comes with " + package + ", which Depends does not name"));
    }
    // OpenSSL is opened when the first TLS connection needs it, so no
    // library names it: Depends does.
    QVERIFY2(std::none_of(needed.cbegin(), needed.cend(), [](const QString &l) { return l.startsWith(QLatin1String("libssl")); }),
             qPrintable(needed.join(' ')));
    QVERIFY2(std::any_of(depends.cbegin(), depends.cend(), [](const QString &p) { return p.startsWith(QLatin1String("libssl")); }),
             qPrintable(depends.join(' ')));

    // A root whose package database holds what Depends names and nothing
    // else: each of them as this machine has it installed.
    const QString root = work + "/root";
    const QString admin = root + "/var/lib/dpkg";
    for (const char *dir : {"info", "updates", "triggers"})
        QVERIFY(QDir().mkpath(admin + '/' + dir));
    QByteArray status;
    for (const QString &package : depends) {
        const Run stanza = run(tool("dpkg-query"), {QStringLiteral("--status"), package});
        if (stanza.status != 0)
            continue;   // an alternative this machine does without
        status += stanza.out.trimmed() + "\n\n";
        const QByteArray name = run(tool("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${binary:Package}\\n"), package}).out.trimmed();
        QVERIFY(writeFile(admin + "/info/" + QString::fromUtf8(name) + ".list", {}));
    }
    QVERIFY(writeFile(admin + "/status", status));

    const QStringList dpkg{QStringLiteral("--root=") + root, QStringLiteral("--force-script-chrootless")};
    const Run install = run(tool("dpkg"), dpkg + QStringList{QStringLiteral("--install"), deb});
    QVERIFY2(install.status == 0, install.out + install.err);
    QVERIFY2(!install.err.contains("warning") && !install.err.contains("error"), install.err);
    const Run installed = run(tool("dpkg-query"), {QStringLiteral("--admindir=") + admin, QStringLiteral("-W"),
                                                    QStringLiteral("-f=${Status}"), QStringLiteral("tarnwick")});
    QCOMPARE(installed.out, QByteArray("install ok installed"));

    // What it installed is a working program under /usr.
    const Run version = run(root + "/usr/bin/tarnwick", {QStringLiteral("--version")});
    QCOMPARE(version.out, "Tarnwick " + programVersion() + '\n');
    QVERIFY(QFileInfo::exists(root + "/usr/share/tarnwick/TARNWICK.HLP"));
    const QByteArray entry = readAll(root + "/usr/share/applications/" + appId + ".desktop");
    // The installed path, never the staging directory cpack built it in.
    QVERIFY2(entry.contains("\nExec=/usr/bin/tarnwick %u\n"), entry);
    checkTree(root, QStringLiteral("/usr"));
    if (QTest::currentTestFailed())
        return;

    const Run remove = run(tool("dpkg"), dpkg + QStringList{QStringLiteral("--remove"), QStringLiteral("tarnwick")});
    QVERIFY2(remove.status == 0, remove.out + remove.err);
    QVERIFY2(!remove.err.contains("warning") && !remove.err.contains("error"), remove.err);
    const Run gone = run(tool("dpkg-query"), {QStringLiteral("--admindir=") + admin, QStringLiteral("-W"),
                                               QStringLiteral("-f=${Status}"), QStringLiteral("tarnwick")});
    QVERIFY2(gone.status != 0 || gone.out == "unknown ok not-installed" || gone.out.isEmpty(), gone.out);
    // Nothing of it is left behind: no file, and no directory it made.
    QStringList left;
    for (QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (!path.startsWith(root + "/var"))
            left.append(path.mid(root.size()));
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void TestPackaging::hackingNamesWhatExists()
{
    // The guide for developers names files, modules, classes and functions;
    // code moves and is renamed, and a guide pointing at what is gone
    // misleads.
    const QString source = qEnvironmentVariable("TARNWICK_SOURCE_DIR");
    QVERIFY(readAll(source + "/README.md").contains("(docs/HACKING.md)"));
    const QString guide = QString::fromUtf8(readAll(source + "/docs/HACKING.md"));
    QVERIFY(!guide.isEmpty());
    const QStringList topLevel = QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    // `core/itemurl` (a module: its .h and .cpp), `core/services.h`, or
    // "(app/dumprunner)" in running text.
    const QRegularExpression path(QStringLiteral(R"([`(]([a-z]+/[A-Za-z0-9_./-]*)[`),])"));
    int paths = 0;
    for (const QRegularExpressionMatch &m : path.globalMatch(guide)) {
        const QString named = m.captured(1);
        if (!topLevel.contains(named.section(u'/', 0, 0)) || named.contains(QLatin1String("NAME")))
            continue;
        const QString full = source + '/' + named;
        ++paths;
        QVERIFY2(QFileInfo::exists(full) || QFileInfo::exists(full + ".h") || QFileInfo::exists(full + ".cpp"),
                 qPrintable("docs/HACKING.md names " + named + ", which does not exist"));
    }
    QVERIFY(paths > 20);

    // `CTarnwickApp::openItem`, `DirItemsAdded`, `mainMenuRows()`: each part
    // is a word of the sources. Qt's own names are Qt's business.
    QString code;
    for (const QString &dir : topLevel) {
        if (dir.startsWith(QLatin1String("build")) || dir == QLatin1String("docs"))
            continue;
        QDirIterator it(source + '/' + dir, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.txt"),
                                             QStringLiteral("*.cmake"), QStringLiteral("*.py")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            code += QString::fromUtf8(readAll(it.next()));
    }
    const QRegularExpression identifier(QStringLiteral(R"(`([A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)(?:\(\))?`)"));
    int identifiers = 0;
    for (const QRegularExpressionMatch &m : identifier.globalMatch(guide)) {
        const QString name = m.captured(1);
        const bool codeLike = name.contains(QLatin1String("::")) || name.contains(u'_') || name != name.toLower()
                              || m.captured(0).endsWith(QLatin1String("()`"));
        if (!codeLike || name.startsWith(u'Q') || name.contains(QLatin1String("NAME")) || name == QLatin1String("static_assert"))
            continue;
        ++identifiers;
        for (const QString &part : name.split(QStringLiteral("::"))) {
            const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(part) + QStringLiteral("\\b"));
            QVERIFY2(word.match(code).hasMatch(), qPrintable("docs/HACKING.md names " + name + ", which the sources do not have"));
        }
    }
    QVERIFY(identifiers > 30);
}

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
