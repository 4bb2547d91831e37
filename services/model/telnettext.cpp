#include "services/model/telnettext.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/commandids.h"
#include "core/commandrunner.h"
#include "core/itemurl.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "platform/launcher.h"
#include "services/model/terminalviews.h"

namespace {

const QString kHost = QStringLiteral("%host%");
const QString kPort = QStringLiteral("%port%");

struct Spot {
    qsizetype word = -1;
    qsizetype at = -1;
    const QString *key = nullptr;
    QString value;
};

Spot firstSpot(const QStringList &words, const QString &key, const QString &value)
{
    for (qsizetype i = 0; i < words.size(); ++i)
        if (const qsizetype at = words[i].indexOf(key); at >= 0)
            return {i, at, &key, value};
    return {};
}

// Both placeholders are found in the text as written and replaced there,
// the later one first: a host that holds "%port%" is never filled in again.
// Where the two overlap ("%host%port%") the host wins, as it is filled first.
bool fillIn(QStringList &words, const QString &host, const QString &port)
{
    Spot hostSpot = firstSpot(words, kHost, host);
    Spot portSpot = firstSpot(words, kPort, port);
    if (hostSpot.key && portSpot.key && hostSpot.word == portSpot.word && portSpot.at < hostSpot.at + kHost.size()
        && hostSpot.at < portSpot.at + kPort.size())
        portSpot = {};
    QList<Spot> spots;
    for (const Spot &spot : {hostSpot, portSpot})
        if (spot.key)
            spots.append(spot);
    std::sort(spots.begin(), spots.end(), [](const Spot &a, const Spot &b) {
        return a.word != b.word ? a.word > b.word : a.at > b.at;
    });
    for (const Spot &spot : spots)
        words[spot.word].replace(spot.at, spot.key->size(), spot.value);
    return !spots.isEmpty();
}

} // namespace

TerminalCommand terminalCommand(const QString &program, const QString &host, quint16 port)
{
    const QString portText = QString::number(port);
    TerminalCommand command;
    command.arguments = splitCommandLine(program);
    QStringList shown{program};
    if (fillIn(command.arguments, host, portText)) {
        fillIn(shown, host, portText);
        command.shown = shown.first();
    } else {
        command.arguments << host << portText;
        command.shown = program + u' ' + host + u' ' + portText;
    }
    return command;
}

QString terminalViewName(const CBookmark &item)
{
    const qsizetype plus = item.requestSuffix().indexOf("\t+");
    if (plus < 0 || item.bareSelector().size() + plus < 2)
        return {};
    QByteArray name = item.requestSuffix().mid(plus + 2);
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == ' ' || name[i] == '\r' || name[i] == '\n') {
            name.truncate(i);
            break;
        }
    }
    return displayText(name);
}

QString loginHint(const CBookmark &item)
{
    // A Gopher+ request suffix is no part of what the user types to log in.
    const QByteArray login = item.unbrokenSelector().toByteArray();
    if (login.isEmpty())
        return QCoreApplication::translate("CTelnetText", "No special instructions");
    //: %1 is the login name the item gives
    return QCoreApplication::translate("CTelnetText", "Hint: use %1").arg(displayText(login));
}

CTelnetText::CTelnetText(Services &services, TerminalViews *views) : CTarnwickDoc(services), m_views(views) {}

bool CTelnetText::OpenItem(const CBookmark &item)
{
    item.copyInto(m_item);
    setTitle(displayText(m_item.title()));
    setUrl(itemUrl(m_item));
    return true;
}

QString CTelnetText::programFor() const
{
    QString program;
    const QString view = terminalViewName(m_item);
    if (m_views && !view.isEmpty())
        program = m_views->viewerOf(view).value_or(QString());
    if (!program.isEmpty())
        return program;
    const char *key = nullptr;
    const char *fallback = nullptr;
    if (m_item.type() == '8') {
        key = Key::CurrentTelnet;
        fallback = Default::Telnet;
    } else if (m_item.type() == 'T') {
        key = Key::Current3270;
        fallback = Default::Tn3270;
    } else {
        return {};
    }
    program = displayText(SettingsAccess(m_services.settings()).readText(Sect::Telnet, key, fallback, SettingsRoom::Command)).trimmed();
    // An emptied key would make the host the program to run.
    return program.isEmpty() ? QString::fromLatin1(fallback) : program;
}

bool CTelnetText::Start()
{
    const QString program = programFor();
    if (program.isEmpty())
        return false;
    const QString host = displayText(m_item.host());
    // Whatever the terminal program, an argument with a leading '-' would
    // be read as one of its options; no host name begins with one.
    if (host.startsWith(u'-')) {
        m_services.messageBox(QCoreApplication::translate("CTelnetText",
                                                          "The host name '%1' is not valid: a host name never "
                                                          "begins with '-'.\nThe terminal program was not started.")
                                  .arg(host),
                              MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return false;
    }
    const TerminalCommand command = terminalCommand(program, host, m_item.port());
    statusText(QCoreApplication::translate("CTelnetText", "Running '%1'").arg(command.shown));
    // The arguments are final: they go whole after an empty command line.
    return runCommand(m_services, QString(), command.arguments, command.shown);
}

bool CTelnetText::onCommand(int id)
{
    switch (id) {
    case Cmd::FetchItem:
        Start();
        return true;
    case Cmd::EditCopy:
        if (clipboardBegin()) {
            clipboardAddLine(m_item.host());
            clipboardEnd();
        }
        return true;
    default:
        return CTarnwickDoc::onCommand(id);
    }
}
