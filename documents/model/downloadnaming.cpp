#include "documents/model/downloadnaming.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>

#include "core/bookmark.h"
#include "core/itemtypes.h"
#include "core/text.h"

namespace {

// What one name may take in the file systems Linux mounts.
constexpr qsizetype MaxNameBytes = 255;
// An extension longer than this is more likely part of a title.
constexpr qsizetype MaxExtension = 16;

bool safeChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isControl(char16_t u) { return u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0); }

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

qsizetype encodedSize(const QString &text) { return QFile::encodeName(text).size(); }

// stem shortened, a whole character at a time, until stem + suffix fits.
QString fitted(QString stem, const QString &suffix)
{
    const qsizetype room = MaxNameBytes - encodedSize(suffix);
    while (!stem.isEmpty() && encodedSize(stem) > room) {
        const bool pair = stem.size() >= 2 && stem.back().isLowSurrogate() && stem.at(stem.size() - 2).isHighSurrogate();
        stem.chop(pair ? 2 : 1);
    }
    return stem + suffix;
}

// The name and its ".ext" ("" when it has none).
std::pair<QString, QString> splitExtension(const QString &name)
{
    const QString extension = nameExtension(name);
    if (extension.isEmpty())
        return {name, QString()};
    return {name.left(name.size() - extension.size() - 1), QLatin1Char('.') + extension};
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

QByteArray requestedView(const CBookmark &item)
{
    const QByteArray &suffix = item.requestSuffix();
    const qsizetype plus = suffix.indexOf("\t+");
    if (plus < 0)
        return {};
    return cutAtBlankOrLineEnd(suffix.mid(plus + 2));
}

QString typeExtension(char typeLetter)
{
    const QString extension = safeExtension(QString::fromLatin1(ItemTypes::extension(typeLetter)));
    return extension.isEmpty() ? QStringLiteral("bin") : extension;
}

QString mimeExtension(const QByteArray &mimeType)
{
    if (mimeType.isEmpty())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromLatin1(mimeType).toLower());
    if (!type.isValid())
        return {};
    const QString extension = safeExtension(type.preferredSuffix());
    return extension.size() <= MaxExtension ? extension : QString();
}

QString nameExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    const QString tail = name.mid(dot + 1);
    if (tail.isEmpty() || tail.size() > MaxExtension)
        return {};
    bool letter = false;
    for (QChar c : tail) {
        if (isAsciiLetter(c))
            letter = true;
        else if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return {};
    }
    // "127.0.0.1" is a host, not a file of type "1".
    return letter ? tail : QString();
}

QString safeFileName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    for (QChar c : text)
        name += (c == QLatin1Char('/') || isControl(c.unicode())) ? QLatin1Char('_') : c;
    // A leading '-' reads as an option to the viewer it is handed to; a
    // leading '.' hides the file, or names "." and "..".
    qsizetype start = 0;
    while (start < name.size()
           && (name.at(start) == QLatin1Char('-') || name.at(start) == QLatin1Char('.') || name.at(start).isSpace()))
        ++start;
    name = name.mid(start);
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == QLatin1Char('.')))
        name.chop(1);
    const auto [stem, extension] = splitExtension(name);
    return fitted(stem, extension);
}

DownloadName downloadName(const CBookmark &item, const std::function<QString(const QByteArray &view)> &viewExtension)
{
    const QByteArray path = item.unbrokenSelector().toByteArray();
    QString name = safeFileName(displayText(path.mid(path.lastIndexOf('/') + 1)));
    if (name.isEmpty())
        name = safeFileName(displayText(item.title()));
    if (name.isEmpty())
        name = QStringLiteral("gopher");
    if (const QString own = nameExtension(name); !own.isEmpty())
        return {name, own, false};
    QString extension;
    if (const QByteArray view = requestedView(item); !view.isEmpty()) {
        if (viewExtension)
            extension = safeExtension(viewExtension(view));
        if (extension.isEmpty())
            extension = mimeExtension(view);
    }
    const bool typeOnly = extension.isEmpty();
    if (typeOnly)
        extension = typeExtension(item.type());
    return {fitted(name, QLatin1Char('.') + extension), extension, typeOnly};
}

QString numberedFileName(const QString &name, int number)
{
    if (number <= 1)
        return name;
    const auto [stem, extension] = splitExtension(name);
    const QString tag = QStringLiteral(" (%1)").arg(number);
    return fitted(stem, tag + extension);
}

DownloadFileTypes downloadFileTypes(const QString &extension, char typeLetter)
{
    const QString allFiles = QCoreApplication::translate("DownloadNaming", "All Files (*)");
    if (!extension.isEmpty())
        return {extension, QStringLiteral("%1 (*.%1);;").arg(extension) + allFiles};
    const char *rows = "";
    switch (typeLetter) {
    case '4': rows = "Mac Binhex (*.hqx);;"; break;
    case '5': rows = QT_TRANSLATE_NOOP("DownloadNaming", "Zip (*.zip);;Executables (*.exe);;"); break;
    case '6': rows = QT_TRANSLATE_NOOP("DownloadNaming", "Unix uuencoded (*.uue);;"); break;
    case ':':
    case 'I':
    case 'g':
        rows = "Gif (*.gif);;JPEG (*.jpg);;Targa (*.tga);;Bitmap (*.bmp);;"
               "PostScript (*.ps);;Encapsulated PostScript (*.eps);;";
        break;
    case ';': rows = "MPEG (*.mpg);;"; break;
    case '<':
    case 's': rows = "Wav (*.wav);;Snd (*.snd);;Mod (*.mod);;Sun (*.au);;"; break;
    case 'P': rows = "Acrobat (*.pdf);;"; break;
    case 'h': rows = "HTML (*.htm);;"; break;
    default: break;
    }
    return {typeExtension(typeLetter), QCoreApplication::translate("DownloadNaming", rows) + allFiles};
}
