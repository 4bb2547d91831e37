#include "settings/model/homeservers.h"

#include <optional>

#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "platform/clock.h"

namespace HomeServers {

int chooseIndex(int count, const QDateTime &utcNow)
{
    if (count <= 0)
        return 0;
    if (count == 1)
        return 1;
    const QDate date = utcNow.date();
    const QTime time = utcNow.time();
    const int sum = time.second() + time.minute() + time.hour() + date.day() + (date.month() - 1)
                    + (date.year() - 1900);
    // A date before 1900 would make the sum negative; keep the index in range.
    const int spread = ((sum % count) + count) % count;
    return spread + 1;
}

CBookmark homeItem(const SettingsAccess &settings, int index)
{
    const HomeServerEntry entry = HomeServerFields::read(settings, index);
    CBookmark item('1', HomeServerFields::readMenuTitle(settings), entry.selector, entry.host,
                   quint16(entry.port));
    item.setGopherPlus(entry.plus);
    item.setTls(entry.tls);
    return item;
}

CTarnwickDoc *goHome(Services &services)
{
    SettingsAccess settings(services.settings());
    const int count = settings.readInt(Sect::HomeGopher, Key::HomeCount, 0);
    if (count <= 0)
        return nullptr;
    const int index = chooseIndex(count, services.clock().currentTime().toUTC());
    CBookmark item = homeItem(settings, index);
    return services.openItem(item, OpenKind::HomeServer, index);
}

} // namespace HomeServers

namespace HomeServerFields {

HomeServerEntry read(const SettingsAccess &settings, int index)
{
    HomeServerEntry entry;
    entry.host = settings.readText(Sect::HomeGopher, keyName(Key::HomeServer, index));
    entry.port = settings.readPort(Sect::HomeGopher, keyName(Key::HomePort, index), Default::HomePort);
    entry.plus = settings.readFlag(Sect::HomeGopher, keyName(Key::PlusServer, index), false);
    entry.tls = settings.readFlag(Sect::HomeGopher, keyName(Key::TlsServer, index), false);
    entry.selector = settings.readText(Sect::HomeGopher, keyName(Key::HomeSelector, index));
    return entry;
}

QByteArray readMenuTitle(const SettingsAccess &settings)
{
    return settings.readText(Sect::HomeGopher, Key::InitialMenu);
}

QByteArray cleanHost(QByteArrayView host)
{
    static constexpr QByteArrayView allowed("abcdefghijklmnopqrstuvwxyz0123456789-.");
    QByteArray cleaned;
    cleaned.reserve(host.size());
    for (const char c : CBookmark::asciiLower(host)) {
        if (allowed.contains(c))
            cleaned.append(c);
    }
    return cleaned;
}

void settleAndWrite(SettingsAccess &settings, HomeServerEntry s1, HomeServerEntry s2, const QByteArray &menuTitle)
{
    s1.host = cleanHost(s1.host);
    s2.host = cleanHost(s2.host);

    int count = 0;
    if (s1.host.isEmpty() && s2.host.isEmpty()) {
        s1 = HomeServerEntry{};
        s2 = HomeServerEntry{};
        count = 0;
    } else if (s1.host.isEmpty()) {
        s1 = s2;
        s2 = HomeServerEntry{};
        count = 1;
    } else if (!s2.host.isEmpty()) {
        count = 2;
    } else {
        s2 = HomeServerEntry{};
        count = 1;
    }
    for (HomeServerEntry *slot : {&s1, &s2}) {
        if (slot->port == 0)
            slot->port = Default::HomePort;
    }

    // Readers of another running copy see the keys in this order; the count
    // comes after the servers it counts.
    const HomeServerEntry *entries[] = {&s1, &s2};
    for (int i = 1; i <= 2; ++i) {
        const QByteArray &host = entries[i - 1]->host;
        settings.writeText(Sect::HomeGopher, keyName(Key::HomeServer, i),
                           host.isEmpty() ? std::nullopt : std::optional<QByteArray>(host));
    }
    settings.writeText(Sect::HomeGopher, Key::InitialMenu, menuTitle);
    for (int i = 1; i <= 2; ++i)
        settings.writePort(Sect::HomeGopher, keyName(Key::HomePort, i), quint16(entries[i - 1]->port));
    for (int i = 1; i <= 2; ++i)
        settings.writeFlag(Sect::HomeGopher, keyName(Key::PlusServer, i), entries[i - 1]->plus);
    // A plain server leaves no key behind: files stay as older versions
    // wrote them, and a server cleared of TLS loses its old key.
    for (int i = 1; i <= 2; ++i) {
        settings.writeText(Sect::HomeGopher, keyName(Key::TlsServer, i),
                           entries[i - 1]->tls ? std::optional<QByteArray>("1") : std::nullopt);
    }
    settings.writeInt(Sect::HomeGopher, Key::HomeCount, count);
    for (int i = 1; i <= 2; ++i)
        settings.writeText(Sect::HomeGopher, keyName(Key::HomeSelector, i), entries[i - 1]->selector);
}

} // namespace HomeServerFields
