// "cmake --install" into a prefix of the test's own: what lands where, the
// desktop entry passes desktop-file-validate, the icons are the sizes their
// directories say, the installed program runs, and the README's command
// makes Tarnwick the desktop's handler of gopher links (with private XDG
// directories, so the machine's own settings are never touched).
#include <QImageReader>
#include <QPainter>
#include <QXmlStreamReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef TARNWICK_HAVE_SVG
#include <QSvgRenderer>
#endif

namespace {
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The desktop environment's own tools would be asked when xdg-mime finds
// one; without any it reads and writes mimeapps.list itself. The user's
// own data directory holds another gopher program, found first until the
// user says otherwise; the installed prefix is the system's.
QProcessEnvironment privateDesktop(const QString &home, const QString &prefix)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), prefix + QStringLiteral("/share"));
    return env;
}

// The command the README gives, as a person would copy it.
QStringList readmeCommand()
{
    QFile readme(qEnvironmentVariable("TARNWICK_SOURCE_DIR") + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(QStringLiteral(R"(^\s*(xdg-mime default \S+ x-scheme-handler/gopher)\s*$)"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(readme.readAll())).captured(1).split(QLatin1Char(' '));
}
}

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layout();
    void desktopEntry();
    void icons();
    void scalableIcon();
    void installedProgramRuns();
    void readmeMakesItTheGopherHandler();

private:
    QTemporaryDir m_root;
    QString m_prefix;
};

void TestInstall::initTestCase()
{
    m_prefix = m_root.path() + QStringLiteral("/prefix");
    const Run install = run(QStringLiteral(TARNWICK_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(TARNWICK_BUILD_DIR), QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(install.status == 0, install.out + install.err);
}

void TestInstall::layout()
{
    for (const char *file : {"bin/tarnwick", "share/tarnwick/TARNWICK.HLP", "share/tarnwick/language.cnf",
                             "share/applications/" TARNWICK_APP_ID ".desktop"})
        QVERIFY2(QFileInfo::exists(m_prefix + '/' + file), file);
    QVERIFY(QFileInfo(m_prefix + "/bin/tarnwick").isExecutable());
    QFile source(qEnvironmentVariable("TARNWICK_SOURCE_DIR") + "/resources/help/TARNWICK.HLP");
    QFile installed(m_prefix + "/share/tarnwick/TARNWICK.HLP");
    QVERIFY(source.open(QIODevice::ReadOnly) && installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), source.readAll());
}

void TestInstall::desktopEntry()
{
    const QString entry = m_prefix + "/share/applications/" TARNWICK_APP_ID ".desktop";
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("\nMimeType=x-scheme-handler/gopher;\n"));
    // The full path: a prefix that is not on the PATH still starts.
    QVERIFY2(text.contains("\nExec=" + QFile::encodeName(m_prefix) + "/bin/tarnwick %u\n"), text);
    QVERIFY(text.contains("\nIcon=tarnwick\n"));

    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty())
        QSKIP("desktop-file-validate is not installed (scripts/deps.sh test installs it)");
    const Run check = run(validate, {entry});
    QCOMPARE(check.status, 0);
    // Clean: no error, no warning, no hint.
    QCOMPARE(check.out + check.err, QByteArray());
}

void TestInstall::icons()
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/tarnwick.png").arg(m_prefix).arg(size);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(size, size));
        const QImage image = reader.read();
        // A drawing, not an empty or solid square: a corner shows through,
        // the middle does not.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

void TestInstall::scalableIcon()
{
    const QString path = m_prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/tarnwick.svg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();

    // Well-formed SVG, square, and standing alone: icon loaders refuse
    // scripts and fetch no pictures from elsewhere.
    QXmlStreamReader xml(text);
    QString viewBox;
    bool root = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root) {
            QCOMPARE(xml.name(), QStringLiteral("svg"));
            QCOMPARE(xml.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
            viewBox = xml.attributes().value(QStringLiteral("viewBox")).toString();
            root = false;
        }
        QVERIFY2(xml.name() != QStringLiteral("script") && xml.name() != QStringLiteral("image"),
                 qPrintable(xml.name().toString()));
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    const QStringList box = viewBox.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(box.size(), 4);
    QCOMPARE(box[2], box[3]);

#ifdef TARNWICK_HAVE_SVG
    // Drawn at 64 pixels it is the 64 pixel PNG's drawing: transparent at
    // the corner, filled in the middle, and close to it pixel by pixel.
    QSvgRenderer renderer(text);
    QVERIFY(renderer.isValid());
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(32, 32)), 255);
    const QImage png = QImage(m_prefix + QStringLiteral("/share/icons/hicolor/64x64/apps/tarnwick.png"))
                           .convertToFormat(QImage::Format_ARGB32);
    int far = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (qAbs(qAlpha(image.pixel(x, y)) - qAlpha(png.pixel(x, y))) > 64)
                ++far;
    QVERIFY2(far < 64 * 64 / 50, qPrintable(QString::number(far)));
#endif
}

void TestInstall::installedProgramRuns()
{
    const Run version = run(m_prefix + "/bin/tarnwick", {QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QByteArray("Tarnwick 1.2\n"));
}

void TestInstall::readmeMakesItTheGopherHandler()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        QSKIP("xdg-mime is not installed (xdg-utils)");
    const QStringList command = readmeCommand();
    QVERIFY2(command.size() == 4, "README.md gives no \"xdg-mime default ... x-scheme-handler/gopher\" line");
    const QString home = m_root.path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(home + "/config"));
    QVERIFY(QDir().mkpath(home + "/share/applications"));
    QFile other(home + "/share/applications/other-gopher.desktop");
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\nMimeType=x-scheme-handler/gopher;\n");
    other.close();
    const QProcessEnvironment env = privateDesktop(home, m_prefix);
    const QStringList query{QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/gopher")};

    QCOMPARE(run(xdgMime, query, env).out.trimmed(), QByteArray("other-gopher.desktop"));
    const Run setDefault = run(xdgMime, command.mid(1), env);
    QVERIFY2(setDefault.status == 0, setDefault.err);
    const Run answer = run(xdgMime, query, env);
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.out.trimmed(), QByteArray(TARNWICK_APP_ID ".desktop"));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
