// The program started with a URL under a private X server (Xvfb), as a user
// starts it, watched from outside through the X DAMAGE extension on the
// root window: every change to the screen is seen, whoever drew it. Damage
// events closer together than kBurstMs are one paint (a repaint reaches the
// server as several images). Each round is a fresh Xvfb, a fresh settings
// directory and a fresh program, which is ended after the first second.
//
// Prints each round's time from the start to the first paint and to the
// last paint of the first second, and the number of paints, then their
// median [min-max], beside lynx -dump of the same one-line menu.
// A measurement, not a test: exits 0 whatever the figures, non-zero only
// when the set-up failed.
//
//   bench_startup [--rounds R] [--keep-settings] [--no-session-bus] [--beside PROGRAM]
//     --rounds         rounds (default 5)
//     --keep-settings  one settings directory for every round, so that
//                      rounds after the first start as a returning user
//     --no-session-bus  start without a session bus, as no desktop does
//     --beside         also start PROGRAM (given the same URL) in each
//                      round, watched the same way: a bare window of the
//                      same toolkit shows how much of the start is the
//                      toolkit's own
#include "tools/fixture/fileserverprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kDefaultRounds = 5;
constexpr qint64 kWatchMs = 1000;
constexpr double kBurstMs = 4.0;

struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    bool ok() const { return !values.empty(); }
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double low() const { return *std::min_element(values.begin(), values.end()); }
    double high() const { return *std::max_element(values.begin(), values.end()); }
};

pid_t spawn(const std::vector<std::string> &args, const std::vector<std::string> &extraEnv, int keepFd = -1)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::none_of(extraEnv.begin(), extraEnv.end(),
                         [&](const std::string &x) { return x.compare(0, name.size() + 1, name + "=") == 0; }))
            envStrings.push_back(entry);
    }
    // "NAME=" takes NAME out of the environment.
    for (const std::string &x : extraEnv)
        if (x.back() != '=')
            envStrings.push_back(x);
    std::vector<char *> envp;
    for (std::string &e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    (void)keepFd;   // inherited: it is opened without O_CLOEXEC
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Starts a server that writes one line (its address) to a pipe whose
// descriptor number it is given, and reads that line.
pid_t spawnAndReadLine(std::vector<std::string> args, size_t fdArgument, std::string &line)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    args[fdArgument] += std::to_string(fds[1]);
    const pid_t pid = spawn(args, {}, fds[1]);
    ::close(fds[1]);
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    ::close(fds[0]);
    return pid;
}

// A private session bus, as every desktop session has one: without it the
// toolkit's accessibility bridge tries to launch one at each start
// (dbus-launch --autolaunch), a cost no desktop user pays.
class SessionBus {
public:
    ~SessionBus() { stop(m_pid); }
    bool start()
    {
        m_pid = spawnAndReadLine({"dbus-daemon", "--session", "--nofork", "--print-address="}, 3, address);
        return m_pid > 0 && !address.empty();
    }
    std::string address;

private:
    pid_t m_pid = -1;
};

// A private X server; its display number is read from -displayfd.
class Xvfb {
public:
    ~Xvfb() { stop(m_pid); }
    bool start()
    {
        std::string number;
        m_pid = spawnAndReadLine({"Xvfb", "-displayfd", "", "-nolisten", "tcp", "-noreset", "-screen", "0",
                                  "1024x768x24"},
                                 2, number);
        if (m_pid <= 0 || number.empty())
            return false;
        display = ":" + number;
        return true;
    }
    std::string display;

private:
    pid_t m_pid = -1;
};

struct Round {
    double firstMs = -1;
    double lastMs = -1;
    int paints = 0;
};

bool watchStart(const std::string &program, const std::string &url, const std::string &configDir, bool sessionBus,
                Round &round)
{
    SessionBus bus;
    if (sessionBus && !bus.start()) {
        std::fprintf(stderr, "cannot start a session bus (dbus-daemon)\n");
        return false;
    }
    Xvfb x;
    if (!x.start()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return false;
    }
    xcb_connection_t *conn = xcb_connect(x.display.c_str(), nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "cannot connect to %s\n", x.display.c_str());
        return false;
    }
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn, &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        xcb_disconnect(conn);
        return false;
    }
    free(xcb_damage_query_version_reply(conn, xcb_damage_query_version(conn, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    // Damage on the root window does not count what is drawn in the
    // windows above it: each new top-level window gets its own.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the damage object exists before the program starts.
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));

    QElapsedTimer clock;
    clock.start();
    std::vector<std::string> env = {"DISPLAY=" + x.display, "QT_QPA_PLATFORM=xcb", "TWK_CONFIG=" + configDir};
    if (sessionBus)
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.address);
    else
        env.push_back("DBUS_SESSION_BUS_ADDRESS=");
    const pid_t pid = spawn({program, url}, env);
    if (pid <= 0) {
        xcb_disconnect(conn);
        return false;
    }
    double lastEvent = -1e9;
    const int fd = xcb_get_file_descriptor(conn);
    for (;;) {
        const qint64 left = kWatchMs - clock.elapsed();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        while (xcb_generic_event_t *event = xcb_poll_for_event(conn)) {
            const double at = double(clock.nsecsElapsed()) / 1e6;
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                xcb_damage_create(conn, xcb_generate_id(conn), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(conn);
            } else if (type == ext->first_event + XCB_DAMAGE_NOTIFY && at <= kWatchMs) {
                const auto *notice = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (at - lastEvent > kBurstMs) {
                    ++round.paints;
                    if (round.firstMs < 0)
                        round.firstMs = at;
                }
                round.lastMs = at;
                lastEvent = at;
                xcb_damage_subtract(conn, notice->damage, XCB_NONE, XCB_NONE);
                xcb_flush(conn);
            }
            free(event);
        }
        if (xcb_connection_has_error(conn))
            break;
    }
    stop(pid);
    xcb_disconnect(conn);
    return round.paints > 0;
}

double lynxMs(const std::string &url)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawn({"lynx", "-dump", url}, {});
    if (pid <= 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rounds = kDefaultRounds;
    bool keepSettings = false;
    std::string beside;
    bool sessionBus = true;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds") && i + 1 < args.size()) {
            rounds = args.at(++i).toInt();
        } else if (args.at(i) == QLatin1String("--keep-settings")) {
            keepSettings = true;
        } else if (args.at(i) == QLatin1String("--no-session-bus")) {
            sessionBus = false;
        } else if (args.at(i) == QLatin1String("--beside") && i + 1 < args.size()) {
            beside = QFile::encodeName(args.at(++i)).toStdString();
        } else {
            std::fprintf(stderr, "usage: bench_startup [--rounds R] [--keep-settings] [--no-session-bus] [--beside PROGRAM]\n");
            return 2;
        }
    }
    if (rounds <= 0) {
        std::fprintf(stderr, "--rounds needs a positive count\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString menuFile = dir.filePath(QStringLiteral("menu"));
    QFile menu(menuFile);
    if (!dir.isValid() || !menu.open(QIODevice::WriteOnly)
        || menu.write("0A line of text\t/text\t127.0.0.1\t70\r\n.\r\n") < 0 || !menu.flush()) {
        std::fprintf(stderr, "cannot write the menu file\n");
        return 1;
    }
    menu.close();
    const QString binDir = QCoreApplication::applicationDirPath();
    fixture::FileServerProcess server;
    if (!server.start(binDir + QStringLiteral("/tarnwick-fixture"), menuFile)) {
        std::fprintf(stderr, "cannot start the fixture server\n");
        return 1;
    }
    const std::string url = "gopher://127.0.0.1:" + std::to_string(server.port()) + "/1/";
    const std::string program = QFile::encodeName(binDir + QStringLiteral("/tarnwick")).toStdString();

    Figures first, last, paints, lynx, besideFirst, besideLast;
    for (int r = 0; r < rounds; ++r) {
        const QString config = dir.filePath(keepSettings ? QStringLiteral("config") : QStringLiteral("config%1").arg(r));
        if (!QDir().mkpath(config))
            return 1;
        Round round;
        if (!watchStart(program, url, QFile::encodeName(config).toStdString(), sessionBus, round)) {
            std::fprintf(stderr, "round %d: no paint seen\n", r + 1);
            return 1;
        }
        std::printf("round %d: first paint %.1f ms, last paint %.1f ms, %d paints\n", r + 1, round.firstMs,
                    round.lastMs, round.paints);
        first.add(round.firstMs);
        last.add(round.lastMs);
        paints.add(round.paints);
        if (const double ms = lynxMs(url); ms >= 0)
            lynx.add(ms);
        if (!beside.empty()) {
            Round other;
            // A settings directory of its own, so that both programs start
            // alike: a fresh one each round, or one kept across rounds.
            const QString besideConfig = config + QStringLiteral("-beside");
            if (!QDir().mkpath(besideConfig))
                return 1;
            if (!watchStart(beside, url, QFile::encodeName(besideConfig).toStdString(), sessionBus, other)) {
                std::fprintf(stderr, "round %d: no paint seen of %s\n", r + 1, beside.c_str());
                return 1;
            }
            std::printf("round %d: %s: first paint %.1f ms, last paint %.1f ms, %d paints\n", r + 1, beside.c_str(),
                        other.firstMs, other.lastMs, other.paints);
            besideFirst.add(other.firstMs);
            besideLast.add(other.lastMs);
        }
    }
    std::printf("tarnwick %s under Xvfb, %s, %d rounds, median [min-max]:\n", url.c_str(),
                sessionBus ? "with a session bus" : "without a session bus", rounds);
    std::printf("  first paint %.1f ms [%.1f-%.1f]\n", first.median(), first.low(), first.high());
    std::printf("  last paint of the first second (screen quiet) %.1f ms [%.1f-%.1f]\n", last.median(), last.low(),
                last.high());
    std::printf("  paints in the first second %.0f [%.0f-%.0f]\n", paints.median(), paints.low(), paints.high());
    if (lynx.ok())
        std::printf("lynx -dump of the same menu: %.1f ms [%.1f-%.1f]\n", lynx.median(), lynx.low(), lynx.high());
    if (besideFirst.ok())
        std::printf("%s: first paint %.1f ms [%.1f-%.1f], last paint %.1f ms [%.1f-%.1f]\n", beside.c_str(),
                    besideFirst.median(), besideFirst.low(), besideFirst.high(), besideLast.median(), besideLast.low(),
                    besideLast.high());
    std::printf("targets: first paint <= 50 ms %s, quiet <= 100 ms %s\n", first.median() <= 50 ? "holds" : "MISSED",
                last.median() <= 100 ? "holds" : "MISSED");
    return 0;
}
