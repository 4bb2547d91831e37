#include "core/bookmark.h"

#include "core/itemtypes.h"

namespace {

const QByteArray kLineEnd("\r\n");

// Directory listings of 100,000 lines come through here, so the fields are
// found in one pass over the line and only the kept ones are copied.
struct MenuFields {
    QByteArrayView field[5];

    explicit MenuFields(QByteArrayView line)
    {
        qsizetype start = 0;
        for (int i = 0; i < 5 && start <= line.size(); ++i) {
            const qsizetype tab = line.indexOf('\t', start);
            const qsizetype end = tab < 0 ? line.size() : tab;
            field[i] = line.sliced(start, end - start);
            if (tab < 0)
                break;
            start = tab + 1;
        }
    }
};

} // namespace

CBookmark::CBookmark(char type, const QByteArray &title, const QByteArray &selector,
                     const QByteArray &host, quint16 port)
    : m_host(asciiLower(host)),
      m_selector(withLineEnd(selector)),
      m_title(title.isEmpty() ? hostPortTitle(m_host, port) : title),
      m_type(type),
      m_port(port)
{
}

CBookmark CBookmark::fromMenuLine(QByteArrayView line)
{
    const MenuFields f(line);
    CBookmark item;

    // A line without a title still has to show something the user can read.
    const QByteArrayView name = f.field[0].isEmpty() ? QByteArrayView("!<missing title>") : f.field[0];

    item.m_selector = withLineEnd(f.field[1]);
    item.m_host = f.field[2].isEmpty() ? QByteArray("error") : asciiLower(f.field[2]);
    item.m_port = portFromDigits(f.field[3]);

    const char lead = name.front();
    // Telnet and 3270 lines often leave the port out; their protocol has one.
    if (item.m_port == 0 && (lead == '8' || lead == 'T'))
        item.m_port = 23;

    const QByteArrayView plus = f.field[4];
    const bool ask = plus.contains('?');
    item.m_flags = (ask ? AskFlag : 0) | ((ask || plus.contains('+')) ? GopherPlusFlag : 0);

    if (ItemTypes::isMenuLetter(lead)) {
        item.m_type = lead;
        item.m_title = name.sliced(1).toByteArray();
    } else {
        item.m_type = '!';
        item.m_title = name.toByteArray();
    }
    // Without a port there is nothing to connect to: the line reports an
    // error. An information line names no server by nature (servers write
    // port 0 or nothing there) and stays what it is.
    if (item.m_port == 0 && item.m_type != 'i')
        item.m_type = '3';
    return item;
}

void CBookmark::copyInto(CBookmark &destination) const
{
    destination.m_type = m_type;
    destination.m_title = m_title;
    destination.m_selector = m_selector;
    destination.m_host = m_host;
    destination.m_port = m_port;
    destination.m_flags = m_flags;
    destination.m_expectedSize = m_expectedSize;
    destination.m_attributeText = m_attributeText;
    destination.m_parentUrl = m_parentUrl;
    if (!m_viewLines.isEmpty())
        destination.m_viewLines = m_viewLines;
    if (!m_askLines.isEmpty())
        destination.m_askLines = m_askLines;
}

void CBookmark::setHost(const QByteArray &host)
{
    m_host = asciiLower(host);
}

void CBookmark::setSelector(const QByteArray &selector)
{
    m_selector = withLineEnd(selector);
}

QByteArray CBookmark::gopherPlusText() const
{
    return isGopherPlus() ? m_attributeText : QByteArray();
}

QByteArray CBookmark::hostPortTitle(const QByteArray &host, quint16 port)
{
    return host + ':' + QByteArray::number(port);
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
    quint16 port = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        port = quint16(port * 10u + unsigned(c - '0'));
    }
    return port;
}
