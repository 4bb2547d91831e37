#include "core/weblink.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

#include "core/bookmark.h"
#include "core/text.h"

namespace {

// Schemes whose handlers show something from the network. Anything else is
// refused: "file:" would open a local file the server chose, "javascript:"
// and "data:" run or show text the server wrote, and an unknown scheme may
// start any program that registered for it.
const QStringList kDesktopSchemes = {
    QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),  QStringLiteral("ftps"),
    QStringLiteral("mailto"), QStringLiteral("news"), QStringLiteral("nntp"),
};

// Schemes that need a server; without one the desktop would guess.
bool needsHost(const QString &scheme)
{
    return scheme != QLatin1String("mailto") && scheme != QLatin1String("news");
}

// The link as the user may read it: control bytes shown as %XX, bounded.
QString shown(QByteArrayView raw)
{
    constexpr qsizetype Limit = 200;
    QByteArray text;
    for (const char c : raw.first(qMin(raw.size(), Limit))) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f)
            text += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        else
            text += c;
    }
    if (raw.size() > Limit)
        text += "...";
    return displayText(text);
}

bool hasControlByte(QByteArrayView raw)
{
    for (const char c : raw) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f)
            return true;
    }
    return false;
}

WebLink refused(const QString &message)
{
    WebLink link;
    link.kind = WebLink::Refused;
    link.message = message;
    return link;
}

} // namespace

WebLink WebLink::of(const CBookmark &item)
{
    // Any suffix we added is no part of the URL.
    const QByteArrayView selector = item.unbrokenSelector();
    if (item.type() != 'h' || !selector.startsWith(Prefix))
        return {};
    const QByteArrayView raw = selector.sliced(qsizetype(sizeof Prefix - 1));

    if (raw.isEmpty())
        return refused(QCoreApplication::translate("WebLink", "The link \"%1\" names no address.").arg(displayText(item.title())));
    if (hasControlByte(raw))
        return refused(QCoreApplication::translate("WebLink", "The link \"%1\" holds control characters and was not opened.").arg(shown(raw)));

    const qsizetype colon = raw.indexOf(':');
    const QString scheme = colon > 0 ? QString::fromLatin1(raw.first(colon)).toLower() : QString();
    if (scheme == QLatin1String("gopher")) {
        WebLink link;
        link.kind = Gopher;
        link.url = raw.toByteArray();
        return link;
    }
    if (!kDesktopSchemes.contains(scheme)) {
        return refused(QCoreApplication::translate("WebLink", "The link \"%1\" was not opened: only web, FTP, news and mail links "
                                                                  "are handed to the desktop.").arg(shown(raw)));
    }

    // Bytes beyond ASCII travel percent-encoded, so no byte is lost to a
    // guess at their encoding.
    QByteArray ascii;
    ascii.reserve(raw.size());
    for (const char c : raw) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80)
            ascii += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        else
            ascii += c;
    }
    const QUrl url(QString::fromLatin1(ascii), QUrl::TolerantMode);
    if (!url.isValid() || (needsHost(scheme) && url.host().isEmpty()) || (!needsHost(scheme) && url.path().isEmpty()))
        return refused(QCoreApplication::translate("WebLink", "The link \"%1\" is not a valid address.").arg(shown(raw)));

    WebLink link;
    link.kind = Desktop;
    // Fully encoded: blanks, quotes and the like become %XX, so what goes
    // on is plain URL text whatever the server wrote.
    link.target = QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
    return link;
}
