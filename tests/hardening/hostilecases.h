#pragma once
// The fault matrix: hostile server behaviours, each played to every kind of
// window that fetches an item, with how the real program must end up, in a
// window and in a dump. A new kind of window joins by adding its Kind (what
// a good reply of its kind looks like) and its expectations in casesFor().
#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <optional>

#include "tools/fixture/fixturescript.h"

namespace hostile {

using fixture::Script;

enum class Kind { Directory, Text, Download, Attributes };

// What a good reply of a kind consists of: a head, numbered lines, an end.
struct KindInfo {
    Kind kind;
    const char *name;
    char type;
    bool gopherPlus;
    // A dump prints only directories and text.
    bool dumpable;
};

inline const QList<KindInfo> &kinds()
{
    static const QList<KindInfo> all = {
        {Kind::Directory, "directory", '1', false, true},
        {Kind::Text, "text", '0', false, true},
        {Kind::Download, "download", '9', false, false},
        // A Gopher+ text: the attribute fetch comes first, then the text.
        {Kind::Attributes, "attribute fetch", '0', true, true},
    };
    return all;
}

// The selector every case asks for, and the URL of the item.
inline QByteArray selector(const KindInfo &k) { return "/" + QByteArray(k.name).replace(' ', '-'); }
inline QString url(const KindInfo &k, quint16 port)
{
    return QStringLiteral("gopher://127.0.0.1:%1/%2%3%4")
        .arg(port)
        .arg(QLatin1Char(k.type))
        .arg(QString::fromLatin1(selector(k)))
        .arg(k.gopherPlus ? QStringLiteral("%09%2B") : QString());
}

// The attribute fetch is followed by the item's own request: its reply.
inline const QByteArray kAttributeItemText = "The item behind the attributes.";
inline QByteArray attributeItemReply() { return "+-1\r\n" + kAttributeItemText + "\r\n.\r\n"; }

inline QByteArray head(const KindInfo &k, quint16 port)
{
    if (k.kind != Kind::Attributes)
        return {};
    return "+-1\r\n+INFO: 0Attribute item\t" + selector(k) + "\t127.0.0.1\t" + QByteArray::number(port)
           + "\t+\r\n+ABSTRACT:\r\n";
}

inline QByteArray line(const KindInfo &k, int i)
{
    const QByteArray n = QByteArray::number(i);
    switch (k.kind) {
    case Kind::Directory: return "0Item " + n + "\t/item/" + n + "\t127.0.0.1\t70\r\n";
    case Kind::Text: return "Line " + n + " of the text\r\n";
    case Kind::Download: return "Block " + n + " of the file\r\n";
    case Kind::Attributes: return " Abstract line " + n + "\r\n";
    }
    return {};
}

inline QByteArray lines(const KindInfo &k, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += line(k, i);
    return out;
}

// A download ends at the close; every other kind at its end line.
inline QByteArray end(const KindInfo &k) { return k.kind == Kind::Download ? QByteArray() : QByteArray(".\r\n"); }

// A line of this kind whose text part is `text` (for long titles and TABs).
inline QByteArray lineWith(const KindInfo &k, const QByteArray &text)
{
    switch (k.kind) {
    case Kind::Directory: return "0" + text + "\t/long\t127.0.0.1\t70\r\n";
    case Kind::Attributes: return " " + text + "\r\n";
    default: return text + "\r\n";
    }
}

// Bytes of every value, NULs among them, and line ends now and then; the
// same for every run. Never starts like a reply header.
inline QByteArray garbage(qsizetype size)
{
    QRandomGenerator random(20240917);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        const quint32 r = random.generate();
        bytes[i] = (r % 97 == 0) ? '\n' : (r % 89 == 0 ? '\0' : char(r >> 8));
    }
    bytes[0] = 'G';
    return bytes;
}

enum class Peer { Scripted, Refused, NeverAccepting };

// How a window ends up.
struct WindowEnd {
    enum End { Closed, Complete } end = Complete;
    // Each must be part of some message box the case showed; "" none at all.
    QStringList messages;
    // Part of the window's last status text (for a complete window).
    QString status;
    // Items, lines or bytes the complete window holds; -1: not checked.
    qint64 count = -1;
    // A download's file, byte for byte, when set.
    std::optional<QByteArray> file;
};

// A window that ends complete, or closed.
inline WindowEnd complete(const QString &status, qint64 count = -1, std::optional<QByteArray> file = {},
                          const QStringList &messages = {QString()})
{
    return WindowEnd{WindowEnd::Complete, messages, status, count, std::move(file)};
}
inline WindowEnd closed(const QStringList &messages)
{
    return WindowEnd{WindowEnd::Closed, messages, QString(), -1, std::nullopt};
}

// How a dump ends.
struct DumpEnd {
    DumpEnd(int s = 0, QByteArray err = {}, qint64 lines = -1) : status(s), stderrPart(std::move(err)), stdoutLines(lines) {}
    int status;
    QByteArray stderrPart;   // empty: standard error stays empty
    qint64 stdoutLines;      // -1: not checked
};

// Where a case that never ends by itself hangs, and where the user acts.
enum class Phase { Connecting, WaitingForReply, Receiving };

struct Case {
    QByteArray name;
    Peer peer = Peer::Scripted;
    Phase phase = Phase::Receiving;
    Script script;
    // Never ends by itself: in a window the user cancels or closes it; a
    // dump is given dumpScript, a finite copy, instead.
    bool endless = false;
    std::optional<Script> dumpScript;
    WindowEnd window;
    // What the user sees after cancelling an endless case and keeping what arrived.
    WindowEnd kept;
    DumpEnd dump;
    // Bounds of the peak memory (MiB): its growth in a window, a dump's whole.
    double windowMb = 64;
    double dumpMb = 100;
};

inline Case named(const char *name)
{
    Case c;
    c.name = name;
    return c;
}

inline QList<Case> casesFor(const KindInfo &k, quint16 port)
{
    const bool dir = k.kind == Kind::Directory, text = k.kind == Kind::Text;
    const bool download = k.kind == Kind::Download, attributes = k.kind == Kind::Attributes;
    const Script request = Script().expectLine();
    const QByteArray good = head(k, port) + lines(k, 3) + end(k);
    // What a complete window says, by kind, for n items or lines.
    auto done = [&](qint64 n) -> QString {
        if (dir)
            return QStringLiteral("Received %1 menu items ... done").arg(n);
        if (text || attributes)
            return QStringLiteral("Received %1 lines ... done").arg(n);
        return QString();
    };
    // An attribute fetch that works opens the item's own text window.
    auto opened = [&](WindowEnd end) { return attributes ? complete(done(1), 1) : end; };
    const QStringList noMessage{QString()};
    const QString failedAttributes = QStringLiteral("Failed to retrieve extended information");
    const QString textLimit = QStringLiteral("up to 10,000,000 lines");
    const QString textCutOff = QStringLiteral("Received 10000000 lines ... cut off");

    QList<Case> cases;
    auto add = [&](Case c) { cases.append(std::move(c)); };

    {
        Case c = named("refused");
        c.peer = Peer::Refused;
        c.window = closed({QStringLiteral("Connection refused")});
        if (attributes)
            c.window.messages.append(failedAttributes);
        c.dump = {1, "Connection refused"};
        add(c);
    }
    {
        Case c = named("never accepting");
        c.peer = Peer::NeverAccepting;
        c.phase = Phase::Connecting;
        c.endless = true;
        c.kept = closed(noMessage);   // nothing arrived: cancel closes without asking
        c.dump = {124, "Timed out: nothing arrived"};
        add(c);
    }
    {
        Case c = named("silent after accept");
        c.script = Script(request).readAll();
        c.phase = Phase::WaitingForReply;
        c.endless = true;
        c.kept = closed(noMessage);
        c.dump = {124, "Timed out: nothing arrived"};
        add(c);
    }
    {
        // About 70 bytes a second: slow, but no stall and no timeout.
        Case c = named("1-byte drip");
        c.script = Script(request).sendChunks(good, 1, 14).close();
        c.window = opened(complete(done(3), 3, lines(k, 3)));
        c.dump = {0, {}, attributes ? 1 : 3};
        add(c);
    }
    if (!download) {
        const QByteArray start = head(k, port) + lines(k, 2) + (dir ? "0Long" : attributes ? " Long" : "Long");
        Case c = named("endless line");
        c.script = Script(request).send(start).repeat(QByteArray(1024, 'x'), 0);
        c.endless = !attributes;   // an attribute reply is capped, and ends there
        c.dumpScript = Script(request).send(start).repeat(QByteArray(1024, 'x'), 64 * 1024).send("\r\n" + end(k)).close();
        // A text keeps the piece of the endless line that came.
        c.kept = text ? complete(done(3), 3, {}, {QStringLiteral("has been cancelled")})
                      : complete(done(2), 2, {}, {QStringLiteral("has been cancelled")});
        c.window = opened(complete({}));
        c.dump = {0, {}, attributes ? 1 : 3};
        add(c);
    }
    if (attributes) {
        Case c = named("endless attribute block");
        c.script = Script(request).send(head(k, port)).repeat(" More of the abstract.\r\n", 0);
        c.window = opened(complete({}));
        c.dump = {0, {}, 1};
        add(c);
    }
    {
        const QByteArray body = head(k, port) + lines(k, 4);
        const qsizetype cut = body.size() / 2;
        Case c = named("+N header, fewer bytes");
        c.script = Script(request).send("+" + QByteArray::number(body.size()) + "\r\n" + body.left(cut)).close();
        const QString cutOff = QStringLiteral("Transfer cut off after %1 of %2 bytes").arg(cut).arg(body.size());
        c.window = opened(complete(cutOff, -1, body.left(cut)));
        c.dump = {attributes ? 0 : 1, attributes ? QByteArray() : cutOff.toUtf8(), -1};
        add(c);
    }
    {
        const QByteArray body = head(k, port) + lines(k, 3) + end(k);
        Case c = named("+N header, more bytes");
        c.script = Script(request)
                       .send("+" + QByteArray::number(body.size()) + "\r\n" + body + "Surplus the length left out\r\n")
                       .delay(300)
                       .close();
        // The length ends a text, so its period line is a line of it.
        if (text)
            c.window = complete(done(4), 4, body);
        else
            c.window = opened(complete(done(3), 3, body.left(body.size() - end(k).size())));
        c.dump = {0, {}, attributes ? 1 : text ? 4 : 3};
        add(c);
    }
    {
        const QByteArray sent = head(k, port) + lines(k, 3) + "Partial";
        Case c = named("reset mid-reply");
        c.script = Script(request).send(sent).delay(150).reset();
        const QString cutOff = QStringLiteral("Transfer cut off after %1 bytes: the server reset the connection").arg(sent.size());
        // A text shows the piece of its last line; a menu makes no item of it.
        c.window = opened(complete(cutOff, text ? 4 : 3, sent));
        c.dump = {attributes ? 0 : 1, attributes ? QByteArray() : cutOff.toUtf8(), attributes ? 1 : text ? 4 : 3};
        add(c);
    }
    {
        Case c = named("close before any byte");
        c.script = Script(request).close();
        if (dir)
            c.window = complete(QStringLiteral("this directory SEEMS empty"), 0);
        else if (attributes)
            c.window = closed({failedAttributes});
        else
            c.window = complete(done(0), 0, QByteArray());
        c.dump = {attributes ? 1 : 0, attributes ? failedAttributes.toUtf8() : QByteArray(), 0};
        add(c);
    }
    {
        const QByteArray junk = garbage(256 * 1024);
        Case c = named("binary garbage and NUL bytes");
        c.script = Script(request).send(junk).close();
        // Whatever an attribute reply holds is shown as the item's
        // attributes, and the item opens.
        c.window = opened(complete(done(-1).left(9), -1, junk));
        c.dump = {0, {}, attributes ? 1 : -1};
        add(c);
    }
    {
        QByteArray body = head(k, port);
        for (int i = 0; i < 3; ++i)
            body += lineWith(k, QByteArray(1 << 20, char('A' + i)));
        body += end(k);
        Case c = named("1 MB titles");
        c.script = Script(request).send(body).close();
        c.window = opened(complete(done(3), 3, body));
        c.dump = {0, {}, attributes ? 1 : 3};
        add(c);
    }
    {
        // A directory or a text stops at its limit long before the end; a
        // download has no limit, and gets a million lines (12 MB) instead.
        const qint64 count = download ? 1000000 : text ? 10000001 : 10000000;
        const QByteArray one = dir ? QByteArray("0x\tx\th\t1\r\n") : lineWith(k, "x");
        Case c = named("10 million short lines");
        c.script = Script(request).send(head(k, port)).repeat(one, count).send(end(k)).close();
        if (dir) {
            const QString limit = QStringLiteral("This directory has more than 1,000,000 items; only the first 1,000,000 are shown.");
            c.window = complete(limit, 1000000, {}, {limit});
            c.dump = {1, limit.toUtf8(), 1000000};
            c.windowMb = 400;
            c.dumpMb = 400;
        } else if (text) {
            c.window = complete(textCutOff, 10000000, {}, {textLimit});
            c.dump = {1, textLimit.toUtf8(), 10000000};
            // Ten million one-byte lines cost their index more than their bytes.
            c.windowMb = 160;
            c.dumpMb = 200;
        } else if (download) {
            c.window = complete({}, count * one.size(), {});
        } else {
            c.window = opened(complete({}));
            c.dump = {0, {}, 1};
        }
        add(c);
    }
    if (!download) {
        // No end at all: the limits must end the transfer, not the close.
        const QByteArray one = dir ? QByteArray("0x\tx\th\t1\r\n") : lineWith(k, "x");
        Case c = named("endless short lines");
        c.script = Script(request).send(head(k, port)).repeat(one, 0);
        if (dir) {
            const QString limit = QStringLiteral("This directory has more than 1,000,000 items; only the first 1,000,000 are shown.");
            c.window = complete(limit, 1000000, {}, {limit});
            c.dump = {1, limit.toUtf8(), 1000000};
            c.windowMb = 400;
            c.dumpMb = 400;
        } else if (text) {
            c.window = complete(textCutOff, 10000000, {}, {textLimit});
            c.dump = {1, textLimit.toUtf8(), 10000000};
            // Ten million one-byte lines cost their index more than their bytes.
            c.windowMb = 160;
            c.dumpMb = 200;
        } else {
            c.window = opened(complete({}));
            c.dump = {0, {}, 1};
        }
        add(c);
    }
    {
        const QByteArray tabs = "Tabs" + QByteArray(5000, '\t') + "end";
        QByteArray body = head(k, port);
        for (int i = 0; i < 3; ++i)
            body += lineWith(k, tabs);
        body += end(k);
        Case c = named("lines with thousands of TABs");
        c.script = Script(request).send(body).close();
        c.window = opened(complete(done(3), 3, body));
        c.dump = {0, {}, attributes ? 1 : 3};
        add(c);
    }
    {
        Case c = named("endless error reply");
        c.script = Script(request).send("--1\r\n1 ").repeat("Not here, not ever.\r\n", 0);
        c.window = closed({QStringLiteral("This item is not available!")});
        c.dump = {1, "This item is not available!"};
        add(c);
    }
    return cases;
}

// The case of that name as casesFor() gives it with the server on port.
inline Case caseNamed(const KindInfo &k, const QByteArray &name, quint16 port)
{
    for (const Case &each : casesFor(k, port))
        if (each.name == name)
            return each;
    return {};
}

// Where the program must connect for the case: the scripted server, a
// listener that never accepts, or a port nobody listens on.
inline quint16 portFor(const Case &c, quint16 scripted, quint16 neverAccepting, quint16 refused)
{
    return c.peer == Peer::Refused ? refused : c.peer == Peer::NeverAccepting ? neverAccepting : scripted;
}

} // namespace hostile
