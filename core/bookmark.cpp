#include "core/bookmark.h"

#include "core/itemtypes.h"
#include "core/itemurl.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const QByteArray kLineEnd("\r\n");

// Up to max TABs of [at, end), in order; returns how many. A menu line's
// fields are short: one pass over the line, 16 bytes a step, finds them all,
// where a memchr per field paid a library call's start-up cost five times a
// line.
int findTabs(const char *at, const char *end, const char **tabs, int max)
{
    int found = 0;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    for (; end - at >= 16; at += 16) {
        auto mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)), tab)));
        for (; mask != 0; mask &= mask - 1) {
            tabs[found++] = at + __builtin_ctz(mask);
            if (found == max)
                return found;
        }
    }
#endif
    for (; at < end; ++at) {
        if (*at == '\t') {
            tabs[found++] = at;
            if (found == max)
                return found;
        }
    }
    return found;
}

// Directory listings of 100,000 lines come through here, so the fields are
// found in one pass over the line and only the kept ones are copied.
struct MenuFields {
    QByteArrayView field[5];
    bool tabbed = false;   // a line without one TAB is no menu line

    explicit MenuFields(QByteArrayView line)
    {
        const char *at = line.data();
        const char *const end = at + line.size();
        // The fifth field ends at the fifth TAB.
        const char *tabs[5];
        const int count = findTabs(at, end, tabs, 5);
        tabbed = count > 0;
        for (int i = 0; i < count; ++i) {
            field[i] = QByteArrayView(at, tabs[i] - at);
            at = tabs[i] + 1;
        }
        if (count < 5)
            field[count] = QByteArrayView(at, end - at);
    }
};

// A line without a title still has to show something the user can read.
QByteArrayView nameField(const MenuFields &f)
{
    return f.field[0].isEmpty() ? QByteArrayView("!<missing title>") : f.field[0];
}

quint16 menuPort(const MenuFields &f, char lead)
{
    const quint16 port = CBookmark::portFromDigits(f.field[3]);
    if (port != 0)
        return port;
    // Leading digits that are not all zeros gave a port out of range: no
    // port at all, rather than the default of some other protocol.
    for (const char c : f.field[3]) {
        if (c < '0' || c > '9')
            break;
        if (c != '0')
            return 0;
    }
    // Telnet and 3270 lines often leave the port out; their protocol has one.
    return (lead == '8' || lead == 'T') ? 23 : 0;
}

// port is what menuPort gives for the line.
char menuType(const MenuFields &f, quint16 port)
{
    const char type = ItemTypes::menuLineType(nameField(f).front());
    // Without a port there is nothing to connect to: the line reports an
    // error. An information line names no server by nature (servers write
    // port 0 or nothing there) and stays what it is.
    return (port == 0 && type != 'i') ? '3' : type;
}

char menuType(const MenuFields &f) { return menuType(f, menuPort(f, nameField(f).front())); }

quint8 menuFlags(const MenuFields &f)
{
    const QByteArrayView plus = f.field[4];
    if (plus.isEmpty())
        return 0;
    const bool ask = plus.contains('?');
    return (ask ? CBookmark::AskFlag : 0) | ((ask || plus.contains('+')) ? CBookmark::GopherPlusFlag : 0);
}

QByteArrayView menuTitle(const MenuFields &f)
{
    const QByteArrayView name = nameField(f);
    // On a menu line any letter is the type, however new; text that is no
    // menu line keeps all it says unless it starts with a letter of old.
    const bool lettered = f.tabbed ? ItemTypes::isTypeLetter(name.front()) : ItemTypes::isMenuLetter(name.front());
    return lettered ? name.sliced(1) : name;
}

} // namespace

CBookmark::CBookmark(char type, const QByteArray &title, const QByteArray &selector,
                     const QByteArray &host, quint16 port)
    : m_host(asciiLower(host)),
      m_title(title.isEmpty() ? hostPortTitle(m_host, port) : title),
      m_type(type),
      m_port(port)
{
    setSelector(selector);
}

CBookmark CBookmark::fromMenuLine(QByteArrayView line)
{
    const MenuFields f(line);
    CBookmark item;
    // The field holds no TAB; only a stray CR LF pair inside it needs the
    // full split.
    if (f.field[1].contains('\r'))
        item.setSelector(f.field[1].toByteArray());
    else
        item.m_selector = f.field[1].toByteArray();
    item.m_hasRequest = true;
    item.m_host = f.field[2].isEmpty() ? QByteArray("error") : asciiLower(f.field[2]);
    item.m_port = menuPort(f, nameField(f).front());
    item.m_flags = menuFlags(f);
    item.m_type = menuType(f, item.m_port);
    item.m_title = menuTitle(f).toByteArray();
    return item;
}

char CBookmark::menuLineType(QByteArrayView line) { return menuType(MenuFields(line)); }

quint8 CBookmark::menuLineFlags(QByteArrayView line) { return menuFlags(MenuFields(line)); }

QByteArrayView CBookmark::menuLineTitle(QByteArrayView line)
{
    // Lists search and paint titles by the million: only the first field.
    const qsizetype tab = line.indexOf('\t');
    MenuFields f{QByteArrayView()};
    f.field[0] = tab < 0 ? line : line.first(tab);
    f.tabbed = tab >= 0;
    return menuTitle(f);
}

CBookmark::MenuLineFields CBookmark::menuLineFields(QByteArrayView line)
{
    const MenuFields f(line);
    MenuLineFields fields;
    fields.port = menuPort(f, nameField(f).front());
    fields.type = menuType(f, fields.port);
    fields.flags = menuFlags(f);
    fields.title = menuTitle(f);
    fields.selector = f.field[1];
    fields.host = f.field[2].isEmpty() ? QByteArrayView("error") : f.field[2];
    return fields;
}

void CBookmark::copyInto(CBookmark &destination) const
{
    destination.m_type = m_type;
    destination.m_title = m_title;
    destination.m_selector = m_selector;
    destination.m_suffix = m_suffix;
    destination.m_requestData = m_requestData;
    destination.m_hasRequest = m_hasRequest;
    destination.m_host = m_host;
    destination.m_port = m_port;
    destination.m_flags = m_flags;
    destination.m_tls = m_tls;
    destination.m_connection = m_connection;
    destination.m_expectedSize = m_expectedSize;
    destination.m_attributeText = m_attributeText;
    destination.m_parentUrl = m_parentUrl;
    if (!m_viewLines.isEmpty())
        destination.m_viewLines = m_viewLines;
    if (!m_askLines.isEmpty())
        destination.m_askLines = m_askLines;
}

void CBookmark::inheritTls(const CBookmark &directory)
{
    if (!directory.isTls() || m_port != directory.port())
        return;
    auto bare = [](QByteArrayView host) { return host.endsWith('.') ? host.chopped(1) : host; };
    if (bare(m_host) == bare(directory.host()))
        m_tls = true;
}

void CBookmark::setHost(const QByteArray &host)
{
    m_host = asciiLower(host);
}

void CBookmark::setSelector(const QByteArray &request)
{
    const QByteArrayView text(request);
    const qsizetype end = text.indexOf(QByteArrayView(kLineEnd));
    const QByteArrayView line = end < 0 ? text : text.first(end);
    m_requestData = end < 0 ? QByteArray() : text.sliced(end + 2).toByteArray();
    const qsizetype tab = line.indexOf('\t');
    m_hasRequest = true;
    m_selector = (tab < 0 ? line : line.first(tab)).toByteArray();
    m_suffix = tab < 0 ? QByteArray() : line.sliced(tab).toByteArray();
}

QByteArray CBookmark::request() const
{
    if (!m_hasRequest)
        return {};
    QByteArray text;
    text.reserve(m_selector.size() + m_suffix.size() + 2 + m_requestData.size());
    text += m_selector;
    text += m_suffix;
    text += kLineEnd;
    text += m_requestData;
    return text;
}

namespace {
qsizetype breakIn(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n')
            return i;
    return -1;
}
} // namespace

QByteArrayView CBookmark::unbrokenSelector() const
{
    const QByteArrayView selector(m_selector);
    const qsizetype cut = breakIn(selector);
    return cut < 0 ? selector : selector.first(cut);
}

QByteArrayView CBookmark::unbrokenSuffix() const
{
    if (breakIn(m_selector) >= 0)
        return {};
    const QByteArrayView suffix(m_suffix);
    const qsizetype cut = breakIn(suffix);
    return cut < 0 ? suffix : suffix.first(cut);
}

QByteArray CBookmark::gopherPlusText() const
{
    return isGopherPlus() ? m_attributeText : QByteArray();
}

QByteArray CBookmark::hostPortTitle(const QByteArray &host, quint16 port)
{
    return urlHost(host) + ':' + QByteArray::number(port);
}

QByteArray CBookmark::withLineEnd(QByteArrayView selector)
{
    if (selector.contains(QByteArrayView(kLineEnd)))
        return selector.toByteArray();
    QByteArray text;
    text.reserve(selector.size() + 2);
    text.append(selector);
    text.append(kLineEnd);
    return text;
}

QByteArray CBookmark::asciiLower(QByteArrayView text)
{
    QByteArray lower = text.toByteArray();
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

quint16 CBookmark::portFromDigits(QByteArrayView text)
{
    // A wrapped value would connect to some other service on the host.
    quint32 port = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        port = port * 10u + unsigned(c - '0');
        if (port > 65535)
            return 0;
    }
    return quint16(port);
}
