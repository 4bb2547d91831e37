// The running program's socket: which messages it takes, what it does with
// hostile or slow senders, where the socket lives and who owns its name.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/singleinstance.h"

using InstanceMessage::Status;
Q_DECLARE_METATYPE(InstanceMessage::Status)

namespace {
QByteArray header() { return QByteArrayLiteral("TARNWICK-OPEN 1\n"); }

// A raw client that says whatever a test wants.
class RawClient {
public:
    explicit RawClient(const QString &path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        timeval wait{0, 50 * 1000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawClient() { ::close(m_fd); }
    // More than the socket holds goes out while the server's loop reads,
    // until the server stops reading.
    void send(const QByteArray &bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                sent += n;
            else if (n < 0 && (errno == EAGAIN || errno == EINTR))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            else
                return;
        }
    }
    // What the server answered, or "<closed>", while the test's loop runs.
    QByteArray answer(int timeoutMs = 3000)
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            char buffer[64];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0)
                got.append(buffer, n);
            else if (n == 0)
                return got.isEmpty() ? QByteArrayLiteral("<closed>") : got;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return got.isEmpty() ? QByteArrayLiteral("<nothing>") : got;
    }
    bool connected = false;

private:
    int m_fd = -1;
};
}

sockaddr_un addressOf(const QByteArray &native)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(qMin<qsizetype>(native.size(), sizeof address.sun_path - 1)));
    return address;
}

// Runs body in a child process as the user nobody; its result is the
// child's exit status. Plain system calls only in the child: it is a fork
// of a program with threads.
template <typename Body>
pid_t asNobody(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(9);
        ::_exit(body());
    }
    return pid;
}

// The child's exit status, while this side's event loop runs; -2 when it
// did not end in time.
int exitStatusOf(pid_t pid, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    int status = 0;
    while (!deadline.hasExpired()) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
}

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void decoding_data();
    void decoding();
    void countOfTheLeftOut_data();
    void countOfTheLeftOut();
    void handOffDelivers();
    void hostileSenders_data();
    void hostileSenders();
    void slowAndCrowdedSendersAreDropped();
    void anotherUserIsTurnedAway();
    void theNameHasOneOwner();
    void socketPlace();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestSingleInstance::init()
{
    // The temporary directory is the last case's until it is put back.
    m_dir.reset();
    qunsetenv("TMPDIR");
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", m_dir->path().toLocal8Bit());
    qputenv("TMPDIR", m_dir->path().toLocal8Bit());
    m_path = SingleInstance::socketPath(m_dir->path() + QStringLiteral("/config"));
    QVERIFY(m_path.startsWith(m_dir->path() + QStringLiteral("/tarnwick/instance-")));
}

void TestSingleInstance::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("urls");

    const QByteArray url = "gopher://127.0.0.1:7070/1/pub\n";
    QTest::newRow("one URL") << header() + url + "\n" << Status::Complete << 1;
    QTest::newRow("no URL: bring the window forward") << header() + "\n" << Status::Complete << 0;
    QTest::newRow("bytes beyond 127 in a selector") << header() + "gopher://h/0/caf\xc3\xa9\n\n" << Status::Complete << 1;
    QTest::newRow("half a header") << QByteArray("TARNWICK-OP") << Status::Incomplete << 0;
    QTest::newRow("a URL without its end") << header() + url << Status::Incomplete << 0;
    QTest::newRow("another header") << QByteArray("GET / HTTP/1.0\r\n\r\n") << Status::Invalid << 0;
    QTest::newRow("a later version") << QByteArray("TARNWICK-OPEN 2\n\n") << Status::Invalid << 0;
    QTest::newRow("no host") << header() + "gopher:///1/pub\n\n" << Status::Invalid << 0;
    QTest::newRow("port 0") << header() + "gopher://h:0/1/pub\n\n" << Status::Invalid << 0;
    QTest::newRow("another scheme") << header() + "http://h/\n\n" << Status::Invalid << 0;
    QTest::newRow("a port that would wrap") << header() + "gopher://h:99999/1/pub\n\n" << Status::Invalid << 0;
    QTest::newRow("a user name") << header() + "gopher://me@h/1/pub\n\n" << Status::Invalid << 0;
    QTest::newRow("an escaped line break") << header() + "gopher://h/0a%0D%0Ab\n\n" << Status::Invalid << 0;
    QTest::newRow("an IPv6 address, scheme in capitals") << header() + "GOPHER://[::1]:7070/1/\n\n" << Status::Complete << 1;
    QTest::newRow("a control byte") << header() + "gopher://h/1/a\tb\n\n" << Status::Invalid << 0;
    QTest::newRow("a NUL byte") << header() + QByteArray("gopher://h/1/a\0b\n\n", 19) << Status::Invalid << 0;
    QTest::newRow("bytes after the end") << header() + url + "\nmore" << Status::Invalid << 0;
    QTest::newRow("one URL too many") << header() + url.repeated(InstanceMessage::MaxUrls + 1) + "\n" << Status::Invalid << 0;
    QTest::newRow("the most URLs") << header() + url.repeated(InstanceMessage::MaxUrls) + "\n" << Status::Complete
                                   << int(InstanceMessage::MaxUrls);
    QTest::newRow("an endless line, unfinished")
        << header() + "gopher://h/1/" + QByteArray(InstanceMessage::MaxUrlBytes, 'x') << Status::Invalid << 0;
}

void TestSingleInstance::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Status, status);
    QFETCH(int, urls);
    QList<QByteArray> found;
    QCOMPARE(InstanceMessage::decode(bytes, &found), status);
    QCOMPARE(found.size(), urls);
    if (status == Status::Complete)
        QCOMPARE(InstanceMessage::encode(found), bytes);
}

void TestSingleInstance::countOfTheLeftOut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("leftOut");

    const QByteArray url = "gopher://127.0.0.1:7070/1/pub\n";
    QTest::newRow("after the URLs") << header() + url + "LEFT-OUT 44\n\n" << Status::Complete << 44;
    QTest::newRow("alone") << header() + "LEFT-OUT 3\n\n" << Status::Complete << 3;
    QTest::newRow("not yet at its end") << header() + url + "LEFT-OUT 44\n" << Status::Incomplete << 0;
    QTest::newRow("before a URL") << header() + "LEFT-OUT 3\n" + url + "\n" << Status::Invalid << 0;
    QTest::newRow("twice") << header() + "LEFT-OUT 3\nLEFT-OUT 3\n\n" << Status::Invalid << 0;
    QTest::newRow("zero") << header() + "LEFT-OUT 0\n\n" << Status::Invalid << 0;
    QTest::newRow("not a number") << header() + "LEFT-OUT many\n\n" << Status::Invalid << 0;
    QTest::newRow("a sign") << header() + "LEFT-OUT -3\n\n" << Status::Invalid << 0;
    QTest::newRow("past any command line") << header() + "LEFT-OUT 1234567890\n\n" << Status::Invalid << 0;
}

void TestSingleInstance::countOfTheLeftOut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Status, status);
    QFETCH(int, leftOut);
    QList<QByteArray> found;
    int left = -1;
    QCOMPARE(InstanceMessage::decode(bytes, &found, &left), status);
    if (status == Status::Complete) {
        QCOMPARE(left, leftOut);
        QCOMPARE(InstanceMessage::encode(found, left), bytes);
    }
}

void TestSingleInstance::handOffDelivers()
{
    QCOMPARE(SingleInstance::handOff(m_path, {}, 500), SingleInstance::HandOff::NotRunning);
    InstanceServer server;
    QVERIFY(server.listen(m_path));
    QSignalSpy opened(&server, &InstanceServer::openRequested);
    // As many as a start takes, long ones: more than the socket holds at
    // once.
    QList<QByteArray> urls = {"gopher://127.0.0.1:70/1/a", "gopher://127.0.0.1:70/0/b"};
    while (urls.size() < InstanceMessage::MaxUrls)
        urls.append("gopher://127.0.0.1:70/0/" + QByteArray::number(urls.size()) + QByteArray(2000, 'x'));
    // The sender blocks; the server answers from this thread's loop.
    SingleInstance::HandOff result = SingleInstance::HandOff::NotRunning;
    std::unique_ptr<QThread> sender(QThread::create([&] { result = SingleInstance::handOff(m_path, urls, 5000, 7); }));
    sender->start();
    QTRY_VERIFY(sender->isFinished());
    QCOMPARE(result, SingleInstance::HandOff::Delivered);
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().value<QList<QByteArray>>(), urls);
    // And how many more that start was given.
    QCOMPARE(opened.first().at(1).toInt(), 7);
    // The socket is private to its user.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    QCOMPARE(st.st_mode & 077, 0u);
}

void TestSingleInstance::hostileSenders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\n\n") << QByteArray("ERR\n");
    QTest::newRow("a URL with a TAB") << header() + "gopher://h/1/x\ty\n\n" << QByteArray("ERR\n");
    QTest::newRow("a flood") << header() + QByteArray(InstanceMessage::MaxMessageBytes + 10, 'g') << QByteArray("ERR\n");
    QTest::newRow("a sound message") << header() + "gopher://h/1/x\n\n" << QByteArray("OK\n");
}

void TestSingleInstance::hostileSenders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, answer);
    InstanceServer server;
    QVERIFY(server.listen(m_path));
    QSignalSpy opened(&server, &InstanceServer::openRequested);
    RawClient client(m_path);
    QVERIFY(client.connected);
    client.send(bytes);
    QCOMPARE(client.answer(), answer);
    QTest::qWait(50);
    QCOMPARE(opened.size(), answer == "OK\n" ? 1 : 0);
}

void TestSingleInstance::anotherUserIsTurnedAway()
{
    if (::geteuid() != 0)
        QSKIP("acting as another user needs root");
    // Sockets anybody may reach, as if their owner had opened up their
    // modes: only the kernel's word on who is at the other end can decide.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0711) == 0);
    QTemporaryDir open(m_dir->filePath(QStringLiteral("open-XXXXXX")));
    QVERIFY(::chmod(QFile::encodeName(open.path()).constData(), 0777) == 0);
    const QByteArray message = header() + "gopher://h/1/x\n\n";

    // Another user writes to our running program: nothing opens.
    const QByteArray ours = QFile::encodeName(open.filePath(QStringLiteral("ours")));
    InstanceServer server;
    QVERIFY(server.listen(QFile::decodeName(ours)));
    QVERIFY(::chmod(ours.constData(), 0777) == 0);
    QSignalSpy opened(&server, &InstanceServer::openRequested);
    const sockaddr_un oursAddress = addressOf(ours);
    const pid_t writer = asNobody([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&oursAddress), sizeof oursAddress) != 0)
            return 2;
        ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL);
        pollfd wait{fd, POLLIN, 0};
        char answer[4] = {};
        if (::poll(&wait, 1, 3000) != 1)
            return 3;
        return ::recv(fd, answer, sizeof answer, 0) > 0 && answer[0] == 'O' ? 1 : 0;
    });
    const int wrote = exitStatusOf(writer);
    if (wrote == 9)
        QSKIP("this machine does not let root act as another user");
    QCOMPARE(wrote, 0);
    QTest::qWait(50);
    QCOMPARE(opened.size(), 0);

    // A program another user runs listens where ours would: our start
    // neither hands it our URLs nor counts it as running.
    const QByteArray theirs = QFile::encodeName(open.filePath(QStringLiteral("theirs")));
    const sockaddr_un theirsAddress = addressOf(theirs);
    const pid_t listener = asNobody([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&theirsAddress), sizeof theirsAddress) != 0
            || ::chmod(theirs.constData(), 0777) != 0 || ::listen(fd, 4) != 0)
            return 2;
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 5000) != 1)
            return 3;
        const int client = ::accept(fd, nullptr, nullptr);
        ::send(client, "OK\n", 3, MSG_NOSIGNAL);
        pollfd read{client, POLLIN, 0};
        char got[64];
        if (::poll(&read, 1, 2000) == 1 && ::recv(client, got, sizeof got, 0) > 0)
            return 1;   // it was told our URLs
        return 0;
    });
    QTRY_VERIFY(QFileInfo::exists(QFile::decodeName(theirs)));
    QCOMPARE(SingleInstance::handOff(QFile::decodeName(theirs), {QByteArrayLiteral("gopher://h/1/x")}, 2000),
             SingleInstance::HandOff::NotRunning);
    QCOMPARE(exitStatusOf(listener), 0);
}

void TestSingleInstance::slowAndCrowdedSendersAreDropped()
{
    InstanceServer server;
    server.setConnectionTimeout(1500);
    QVERIFY(server.listen(m_path));
    QSignalSpy opened(&server, &InstanceServer::openRequested);
    // Silent senders fill every place, and more wait behind them.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < InstanceServer::MaxConnections + 1; ++i) {
        silent.push_back(std::make_unique<RawClient>(m_path));
        silent.back()->send(header());
    }
    QTest::qWait(100);
    // A real start still hands over, well before the silent ones' time is
    // up: each newcomer takes the place of the oldest.
    const QList<QByteArray> urls = {"gopher://127.0.0.1:70/1/late"};
    SingleInstance::HandOff result = SingleInstance::HandOff::NotRunning;
    std::unique_ptr<QThread> sender(QThread::create([&] { result = SingleInstance::handOff(m_path, urls, 5000); }));
    sender->start();
    QTRY_VERIFY(sender->isFinished());
    QCOMPARE(result, SingleInstance::HandOff::Delivered);
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().value<QList<QByteArray>>(), urls);
    // The oldest were closed to make room, and the rest once their time is
    // up, all unanswered.
    QCOMPARE(silent.front()->answer(100), QByteArray("<closed>"));
    for (auto &client : silent)
        QCOMPARE(client->answer(5000), QByteArray("<closed>"));
    QCOMPARE(opened.size(), 1);
    // And the server still serves.
    RawClient sound(m_path);
    sound.send(header() + "\n");
    QCOMPARE(sound.answer(), QByteArray("OK\n"));
}

void TestSingleInstance::theNameHasOneOwner()
{
    auto first = std::make_unique<InstanceServer>();
    QVERIFY(first->listen(m_path));
    InstanceServer second;
    QVERIFY(!second.listen(m_path));
    // The owner's socket file survives the failed attempt.
    RawClient client(m_path);
    QVERIFY(client.connected);
    client.send(header() + "\n");
    QCOMPARE(client.answer(), QByteArray("OK\n"));

    // Gone, the owner takes its socket along, and the name is free.
    first.reset();
    QVERIFY(!QFile::exists(m_path));
    QCOMPARE(SingleInstance::handOff(m_path, {}, 500), SingleInstance::HandOff::NotRunning);
    // A socket file left by a program that crashed is no obstacle.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, QFile::encodeName(m_path).constData(), size_t(QFile::encodeName(m_path).size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
    QVERIFY(QFile::exists(m_path));
    QCOMPARE(SingleInstance::handOff(m_path, {}, 500), SingleInstance::HandOff::NotRunning);
    // Nor is the lock file it left, whatever it says.
    {
        QFile left(m_path + QStringLiteral(".lock"));
        QVERIFY(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
        left.write("1\ntarnwick\nsomewhere\n");
    }
    QVERIFY(second.listen(m_path));
    // The one that has it now keeps it from a third.
    InstanceServer third;
    QVERIFY(!third.listen(m_path));
}

void TestSingleInstance::socketPlace()
{
    const QString base = m_dir->path();
    // One name per configuration directory, however it is written.
    QCOMPARE(SingleInstance::socketPath(base + "/a/../config"), m_path);
    QVERIFY(SingleInstance::socketPath(base + "/other") != m_path);
    QVERIFY(SingleInstance::socketPath(base + "/other").startsWith(base + "/tarnwick/"));

    // A runtime directory others may enter is not used: the private one
    // under the temporary directory is.
    QTemporaryDir open;
    QVERIFY(QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther));
    qputenv("XDG_RUNTIME_DIR", open.path().toLocal8Bit());
    QVERIFY(SingleInstance::socketPath(base).startsWith(base + QStringLiteral("/tarnwick-")));

    // Nor is a directory of ours that somebody opened up, or a link put in
    // its place: then every start runs on its own.
    QVERIFY(QFile::setPermissions(base + "/tarnwick", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::ExeOther));
    qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
    const QString fallback = SingleInstance::socketPath(base);
    QVERIFY2(fallback.startsWith(base + QStringLiteral("/tarnwick-")), qPrintable(fallback));
    const QString fallbackDir = QFileInfo(fallback).path();
    QVERIFY(QDir(fallbackDir).removeRecursively());
    QVERIFY(QFile::link(open.path(), fallbackDir));
    QCOMPARE(SingleInstance::socketPath(base), QString());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
