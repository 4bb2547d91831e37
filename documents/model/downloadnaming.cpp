#include "documents/model/downloadnaming.h"

#include "core/bookmark.h"

namespace {

bool safeChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

QByteArray cutAtBlankOrLineEnd(QByteArray text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == ' ' || c == '\r' || c == '\n') {
            text.truncate(i);
            break;
        }
    }
    return text;
}

} // namespace

QString safeExtension(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (safeChar(c))
            out += c;
    return out;
}

QByteArray requestedView(const QByteArray &selector)
{
    const qsizetype plus = selector.indexOf("\t+");
    if (plus < 0)
        return {};
    return cutAtBlankOrLineEnd(selector.mid(plus + 2));
}

QString downloadExtension(const CBookmark &item, const std::function<QString(const QByteArray &view)> &viewExtension)
{
    const QByteArray &selector = item.selector();
    QString extension;
    if (selector.contains("\t+")) {
        const QByteArray view = requestedView(selector);
        if (view.size() > 1 && viewExtension)
            extension = safeExtension(viewExtension(view));
    } else {
        // The request without its line end: "/pub/cat.jpeg\r\n" ends in "jpeg".
        QByteArray path = selector;
        while (path.endsWith('\n') || path.endsWith('\r'))
            path.chop(1);
        const qsizetype dot = path.lastIndexOf('.');
        if (dot >= 0)
            extension = safeExtension(QString::fromLatin1(cutAtBlankOrLineEnd(path.mid(dot + 1)).left(3)));
    }
    if (!extension.isEmpty())
        return extension;
    const QByteArray &title = item.title();
    const qsizetype dot = title.lastIndexOf('.');
    if (dot < 1)
        return {};
    const QByteArray tail = title.mid(dot + 1).toLower();
    if (tail == "jpeg")
        return QStringLiteral("jpg");
    if (tail == "mpeg")
        return QStringLiteral("mpg");
    QString leading;
    for (char c : tail) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) || leading.size() == 3)
            break;
        leading += QLatin1Char(c);
    }
    return leading;
}

DownloadFileTypes downloadFileTypes(const QString &extension, char typeLetter)
{
    const QString allFiles = QStringLiteral("All Files (*)");
    if (!extension.isEmpty())
        return {extension, QStringLiteral("%1 (*.%1);;").arg(extension) + allFiles};
    struct Row {
        const char *extension;
        const char *filters;
    };
    Row row{"???", ""};
    switch (typeLetter) {
    case '4': row = {"hqx", "Mac Binhex (*.hqx);;"}; break;
    case '5': row = {"zip", "Zip (*.zip);;Executables (*.exe);;"}; break;
    case '6': row = {"uue", "Unix uuencoded (*.uue);;"}; break;
    case '9': row = {"bin", ""}; break;
    case ':':
    case 'I':
    case 'g':
        row = {"gif", "Gif (*.gif);;JPEG (*.jpg);;Targa (*.tga);;Bitmap (*.bmp);;"
                      "PostScript (*.ps);;Encapsulated PostScript (*.eps);;"};
        break;
    case ';': row = {"mpg", "MPEG (*.mpg);;"}; break;
    case '<':
    case 's': row = {"wav", "Wav (*.wav);;Snd (*.snd);;Mod (*.mod);;Sun (*.au);;"}; break;
    case 'P': row = {"pdf", "Acrobat (*.pdf);;"}; break;
    case 'h': row = {"htm", "HTML (*.htm);;"}; break;
    default: break;
    }
    return {QString::fromLatin1(row.extension), QString::fromLatin1(row.filters) + allFiles};
}
