#pragma once
// The home servers: which one to open, the item that opens it, and what the
// Home Gopher Server(s) dialog stores when it is confirmed. Plain logic, so
// start-up, the Home Gopher command, the failover to the other server and
// the dialog all agree on it.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include "core/bookmark.h"

class CTarnwickDoc;
class Services;
class SettingsAccess;

namespace HomeServers {

// 1..count, spread over the servers by the clock so that many users do not
// all start on the same one; 0 when count is not positive.
int chooseIndex(int count, const QDateTime &utcNow);

// The top menu of home server index (1 or 2) as a directory item.
CBookmark homeItem(const SettingsAccess &settings, int index);

// Opens the chosen home server as a home-server open, so that a failure can
// fall over to the other one. Null when no server is configured or nothing
// opened.
CTarnwickDoc *goHome(Services &services);

} // namespace HomeServers

// One server slot of the dialog as the user left it.
struct HomeServerEntry {
    QByteArray host;
    int port = 0;
    bool plus = false;
    bool tls = false;
    QByteArray selector;
};

namespace HomeServerFields {

// Slot index (1 or 2) as stored: port defaults to 70, no selector line end.
HomeServerEntry read(const SettingsAccess &settings, int index);
QByteArray readMenuTitle(const SettingsAccess &settings);

// Lower case, and only the bytes a host name can hold: typed blanks,
// underscores and stray punctuation are dropped rather than refused.
QByteArray cleanHost(QByteArrayView host);

// Cleans both hosts, moves a lone second server into the first slot, fills
// the ports left 0 with 70 and writes every key of the section, the count
// included. The entries must have passed the dialog's field checks.
void settleAndWrite(SettingsAccess &settings, HomeServerEntry s1, HomeServerEntry s2, const QByteArray &menuTitle);

} // namespace HomeServerFields
