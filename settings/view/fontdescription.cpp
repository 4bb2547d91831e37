#include "settings/view/fontdescription.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"

namespace FontDescriptions {

namespace {

quint8 readByte(const SettingsAccess &settings, const QByteArray &section, const char *key)
{
    return quint8(settings.readInt(section, key, 0) & 0xff);
}

QFont::StyleHint styleHintOf(quint8 pitchAndFamily)
{
    switch (pitchAndFamily & FontFamily::Mask) {
    case FontFamily::Roman: return QFont::Serif;
    case FontFamily::Swiss: return QFont::SansSerif;
    case FontFamily::Modern: return QFont::Monospace;
    case FontFamily::Script: return QFont::Cursive;
    case FontFamily::Decorative: return QFont::Fantasy;
    default:
        return (pitchAndFamily & FontPitch::Mask) == FontPitch::Fixed ? QFont::Monospace : QFont::AnyStyle;
    }
}

quint8 familyOf(QFont::StyleHint hint, bool fixedPitch)
{
    switch (hint) {
    case QFont::Serif: return FontFamily::Roman;
    case QFont::SansSerif: return FontFamily::Swiss;
    case QFont::TypeWriter:
    case QFont::Monospace: return FontFamily::Modern;
    case QFont::Cursive: return FontFamily::Script;
    case QFont::Decorative:
    case QFont::Fantasy: return FontFamily::Decorative;
    default: return fixedPitch ? FontFamily::Modern : FontFamily::DontCare;
    }
}

QStringList desktopFamilies(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Monospace: return QFontDatabase::systemFont(QFontDatabase::FixedFont).families();
    case QFont::Serif: return {QStringLiteral("serif")};
    case QFont::Cursive: return {QStringLiteral("cursive")};
    case QFont::Fantasy: return {QStringLiteral("fantasy")};
    default: return QFontDatabase::systemFont(QFontDatabase::GeneralFont).families();
    }
}

// Some desktops' monospace alias names a face the font database does not
// count as fixed-pitch (Noto Sans Mono is "dual" spaced: a few of its glyphs
// are double width), and a window measured in columns then goes wrong. An
// installed face that is fixed comes next in line for such a font.
QString fixedPitchFallback()
{
    static const QString found = [] {
        for (const char *name : {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Nimbus Mono PS", "FreeMono", "Courier"}) {
            const QString family = QString::fromLatin1(name);
            if (QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family))
                return family;
        }
        for (const QString &family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::isFixedPitch(family))
                return family;
        return QString();
    }();
    return found;
}

// A positive height counts the whole cell, internal leading included, which
// QFont cannot ask for directly: scale the em by what the face adds.
int pixelSizeForCellHeight(QFont font, int cellHeight)
{
    font.setPixelSize(cellHeight);
    const qreal measured = QFontMetricsF(font).height();
    if (measured <= 0)
        return cellHeight;
    return std::max(1, int(std::lround(cellHeight * cellHeight / measured)));
}

// The size a font has on screen, whether it was given in pixels or points.
int pixelsOf(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    if (font.pointSizeF() > 0)
        return int(std::lround(font.pointSizeF() * pixelsPerPoint()));
    return 0;
}

// Cut to the room the reader gives, never inside a UTF-8 sequence.
QByteArray faceBytes(const QString &family)
{
    QByteArray bytes = protocolBytes(family);
    if (bytes.size() <= FontFace::MaxLength)
        return bytes;
    qsizetype end = FontFace::MaxLength;
    while (end > 0 && (uchar(bytes[end]) & 0xc0) == 0x80)
        --end;
    return bytes.left(end);
}

} // namespace

FontDescription read(const SettingsAccess &settings, const QByteArray &section)
{
    FontDescription d;
    d.height = qint16(settings.readInt(section, Key::Height, 0));
    if (!d.isStored())
        return d;
    d.weight = qint16(settings.readInt(section, Key::Weight, 400));
    d.italic = readByte(settings, section, Key::Italic);
    d.underline = readByte(settings, section, Key::Underline);
    d.outPrecision = readByte(settings, section, Key::OutPrecision);
    d.clipPrecision = readByte(settings, section, Key::ClipPrecision);
    d.quality = readByte(settings, section, Key::Quality);
    d.pitchAndFamily = readByte(settings, section, Key::PitchAndFamily);
    d.faceName = settings.readText(section, Key::FaceName, FontFace::SystemName, FontFace::MaxLength + 1);
    return d;
}

void write(SettingsAccess &settings, const QByteArray &section, const FontDescription &next, FontDescription &stored)
{
    if (!next.isStored()) {
        settings.writeInt(section, Key::Height, 0);
        stored = next;
        return;
    }
    const auto writeIfChanged = [&](const char *key, int value, int storedValue) {
        if (value != storedValue)
            settings.writeInt(section, key, value);
    };
    writeIfChanged(Key::Height, next.height, stored.height);
    writeIfChanged(Key::Weight, next.weight, stored.weight);
    writeIfChanged(Key::Italic, next.italic, stored.italic);
    writeIfChanged(Key::Underline, next.underline, stored.underline);
    writeIfChanged(Key::OutPrecision, next.outPrecision, stored.outPrecision);
    writeIfChanged(Key::ClipPrecision, next.clipPrecision, stored.clipPrecision);
    writeIfChanged(Key::Quality, next.quality, stored.quality);
    writeIfChanged(Key::PitchAndFamily, next.pitchAndFamily, stored.pitchAndFamily);
    if (next.faceName != stored.faceName)
        settings.writeText(section, Key::FaceName, next.faceName);
    stored = next;
}

QFont toQFont(const FontDescription &d)
{
    const QFont::StyleHint hint = styleHintOf(d.pitchAndFamily);
    QFont font;
    if (d.faceName.isEmpty() || d.faceName == FontFace::SystemName)
        font.setFamilies(desktopFamilies(hint));
    else
        font.setFamilies({displayText(d.faceName)});
    font.setStyleHint(hint, d.quality == 2 ? QFont::PreferQuality : QFont::PreferDefault);
    const quint8 pitch = d.pitchAndFamily & FontPitch::Mask;
    if (pitch == FontPitch::Fixed || pitch == FontPitch::Variable)
        font.setFixedPitch(pitch == FontPitch::Fixed);
    font.setWeight(d.weight <= 0 ? QFont::Normal : QFont::Weight(std::min<int>(d.weight, 1000)));
    font.setItalic(d.italic != 0);
    font.setUnderline(d.underline != 0);
    if (pitch == FontPitch::Fixed && !QFontInfo(font).fixedPitch()) {
        const QString fallback = fixedPitchFallback();
        if (!fallback.isEmpty() && !font.families().contains(fallback))
            font.setFamilies(font.families() << fallback);
    }
    if (d.height < 0)
        font.setPixelSize(-d.height);
    else if (d.height > 0)
        font.setPixelSize(pixelSizeForCellHeight(font, d.height));
    return font;
}

FontDescription fromQFont(const QFont &chosen, const FontDescription &base)
{
    const QFont opened = toQFont(base);
    FontDescription d = base;
    const int pixels = pixelsOf(chosen);
    if (pixels > 0 && pixels != pixelsOf(opened))
        d.height = qint16(-std::min(pixels, 32767));
    if (chosen.weight() != opened.weight())
        d.weight = qint16(chosen.weight());
    if (chosen.italic() != opened.italic())
        d.italic = chosen.italic() ? 1 : 0;
    if (chosen.underline() != opened.underline())
        d.underline = chosen.underline() ? 1 : 0;
    if (chosen.family() != opened.family()) {
        d.faceName = faceBytes(chosen.family());
        const bool fixed = QFontInfo(chosen).fixedPitch();
        d.pitchAndFamily = quint8((fixed ? FontPitch::Fixed : FontPitch::Variable) | familyOf(chosen.styleHint(), fixed));
    }
    return d;
}

double pixelsPerPoint()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi / 72.0;
}

} // namespace FontDescriptions
