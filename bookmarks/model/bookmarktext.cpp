#include "bookmarks/model/bookmarktext.h"

#include <array>
#include <optional>

#include "core/itemurl.h"

namespace {

enum Mark { Host, Name, Type, Port, Path, Url, UpperUrl, MarkCount };
constexpr std::array<QByteArrayView, MarkCount> kMarks{"Host=", "Name=", "Type=", "Port=",
                                                       "Path=", "gopher://", "GOPHER://"};

bool isUrl(int mark) { return mark == Url || mark == UpperUrl; }

// A key's value runs to the end of its line, and never into the next
// record: a long line of keys costs no more than its length.
QByteArray valueAfter(QByteArrayView record, qsizetype keyAt, int mark)
{
    const qsizetype begin = keyAt + kMarks[mark].size();
    qsizetype end = begin;
    while (end < record.size() && record[end] != '\r' && record[end] != '\n')
        ++end;
    return record.sliced(begin, end - begin).toByteArray();
}

// A URL ends at a blank, a line end or the ">" of "<URL=...>".
QByteArrayView urlAt(QByteArrayView record, qsizetype at)
{
    qsizetype end = at;
    while (end < record.size() && record[end] != ' ' && record[end] != '\t' && record[end] != '\r'
           && record[end] != '\n' && record[end] != '>')
        ++end;
    return record.sliced(at, end - at);
}

// The next place of every mark at or after a position. Each mark is searched
// again only once the scan has passed it, so a long text with many URLs and
// no "Host=" is read once, not once per URL.
class MarkFinder {
public:
    explicit MarkFinder(QByteArrayView text) : m_text(text) { m_next.fill(-2); }

    qsizetype next(int mark, qsizetype from)
    {
        qsizetype &at = m_next[size_t(mark)];
        if (at == -2 || (at >= 0 && at < from))
            at = m_text.indexOf(kMarks[mark], from);
        return at;
    }

private:
    QByteArrayView m_text;
    std::array<qsizetype, MarkCount> m_next;
};

// record: the text up to the record's end; at: where each mark is in it.
std::optional<CBookmark> bookmarkOf(QByteArrayView record, const std::array<qsizetype, MarkCount> &at)
{
    auto value = [&](int mark) { return at[mark] < 0 ? QByteArray() : valueAfter(record, at[mark], mark); };
    const QByteArray host = value(Host);
    if (!host.isEmpty()) {
        QByteArray type = value(Type);
        if (type.isEmpty())
            type = "1";
        const QByteArray port = value(Port).trimmed();
        CBookmark item(type.front(), value(Name), value(Path), host,
                       port.isEmpty() ? CBookmark::DefaultPort : CBookmark::portFromDigits(port));
        // The marks follow the letter, which may itself be a "+".
        const QByteArray marks = type.mid(1);
        item.setGopherPlus(marks.contains('+'));
        item.setAsk(marks.contains('?'));
        return item;
    }
    const qsizetype url = at[Url] >= 0 ? at[Url] : at[UpperUrl];
    if (url < 0)
        return std::nullopt;
    CBookmark item;
    if (!parseUrl(urlAt(record, url), item) || item.host().isEmpty())
        return std::nullopt;
    return item;
}

} // namespace

namespace BookmarkText {

QByteArray blocks(const QList<const CBookmark *> &items)
{
    QByteArray text;
    for (const CBookmark *item : items)
        text += itemTextBlock(*item) + "\r\n";
    return text;
}

QList<CBookmark> parse(QByteArrayView text)
{
    QList<CBookmark> found;
    MarkFinder finder(text);
    qsizetype cursor = 0;
    while (cursor < text.size()) {
        if (finder.next(Host, cursor) < 0 && finder.next(Url, cursor) < 0 && finder.next(UpperUrl, cursor) < 0)
            break;
        // Take the marks in text order until the record ends.
        std::array<qsizetype, MarkCount> at;
        at.fill(-1);
        bool urlSeen = false;
        qsizetype scan = cursor, end = text.size();
        for (;;) {
            int first = -1;
            qsizetype firstAt = -1;
            for (int mark = 0; mark < MarkCount; ++mark) {
                const qsizetype p = finder.next(mark, scan);
                if (p >= 0 && (first < 0 || p < firstAt)) {
                    first = mark;
                    firstAt = p;
                }
            }
            if (first < 0)
                break;
            if (urlSeen || at[first] >= 0) {
                end = firstAt;
                break;
            }
            at[first] = firstAt;
            urlSeen = isUrl(first);
            scan = firstAt + 1;
        }
        if (std::optional<CBookmark> item = bookmarkOf(text.first(end), at))
            found.append(std::move(*item));
        cursor = end;
    }
    return found;
}

} // namespace BookmarkText
