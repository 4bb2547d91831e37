#include "core/textencoding.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "core/text.h"

namespace {
constexpr char16_t NoCharacter = 0xFFFD;

// The upper half of the PC's character set.
constexpr std::array<char16_t, 128> Cp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Where Windows-1252 differs from Latin-1; its five unassigned bytes are no
// character.
constexpr std::array<char16_t, 32> Windows1252C1 = {
    0x20AC, NoCharacter, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152,      NoCharacter, 0x017D, NoCharacter, NoCharacter, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013,      0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, NoCharacter, 0x017E, 0x0178,
};

char16_t cp437(uchar byte)
{
    if (byte >= 0x80)
        return Cp437High[byte - 0x80];
    // Control bytes stay controls (tabs and line ends keep their meaning);
    // DEL was a small house on the PC's screen.
    return byte == 0x7F ? char16_t(0x2302) : char16_t(byte);
}

char16_t windows1252(uchar byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? Windows1252C1[byte - 0x80] : char16_t(byte);
}

// The length of the well-formed UTF-8 sequence at the start of bytes, 0
// when there is none: Qt then shows each of its bytes as one U+FFFD.
int utf8Sequence(const uchar *b, qsizetype left)
{
    const auto within = [&](int i, uchar low, uchar high) { return i < left && b[i] >= low && b[i] <= high; };
    const uchar lead = b[0];
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return within(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
        const uchar high = lead == 0xED ? 0x9F : 0xBF;
        return within(1, low, high) && within(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uchar low = lead == 0xF0 ? 0x90 : 0x80;
        const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
        return within(1, low, high) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

qsizetype utf8BytesOfColumns(QByteArrayView bytes, qsizetype columns)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.data());
    qsizetype column = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8Sequence(b + i, bytes.size() - i);
        // A character beyond the BMP takes two columns; a cut between them
        // goes before it.
        const int width = length == 4 ? 2 : 1;
        if (column + width > columns)
            return i;
        column += width;
        i += qMax(length, 1);
    }
    return bytes.size();
}

template <char16_t (*Map)(uchar)>
QString decodeTable(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes)
        *to++ = Map(uchar(c));
    return text;
}

struct Choice {
    TextEncoding::Kind kind;
    const char *name;      // ours, stored in the settings file
    const char *aliases;   // other names, space-separated, lower case
};

// Qt's converters beyond our own that the menu offers where this Qt has
// them: single-byte and multi-byte sets whose line ends are ASCII's (a
// text's lines are cut at LF before they are decoded). The menu's rows and
// command numbers follow this order: add at the end.
constexpr const char *OtherCodecs[] = {
    "ISO-8859-15", "ISO-8859-2", "windows-1250", "ISO-8859-5", "windows-1251",
    "KOI8-R",      "KOI8-U",     "ISO-8859-7",   "IBM850",     "macintosh",
    "Shift_JIS",   "EUC-JP",     "GB18030",      "Big5",       "EUC-KR",
};

const Choice OwnChoiceRows[TextEncoding::OwnChoices] = {
    {TextEncoding::Automatic, "Automatic", "auto"},
    {TextEncoding::Utf8, "UTF-8", "utf8"},
    {TextEncoding::Latin1, "ISO-8859-1", "latin-1 latin1 iso8859-1 l1"},
    {TextEncoding::Windows1252, "windows-1252", "cp1252 1252 windows1252"},
    {TextEncoding::Cp437, "IBM437", "cp437 437 ibm-437 dos"},
};
}

const QList<TextEncoding> &TextEncoding::choices()
{
    static const QList<TextEncoding> list = [] {
        QList<TextEncoding> all;
        for (const Choice &row : OwnChoiceRows)
            all.append(TextEncoding(row.kind));
        for (const char *codec : OtherCodecs)
            all.append(TextEncoding(Other, QByteArray(codec)));
        return all;
    }();
    return list;
}

std::optional<TextEncoding> TextEncoding::fromName(QStringView name)
{
    const QString wanted = name.trimmed().toString().toLower();
    const auto ascii = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    if (wanted.isEmpty() || !std::all_of(wanted.begin(), wanted.end(), ascii))
        return std::nullopt;
    for (const Choice &row : OwnChoiceRows) {
        if (wanted == QLatin1String(row.name).toString().toLower()
            || QString::fromLatin1(row.aliases).split(QLatin1Char(' ')).contains(wanted))
            return TextEncoding(row.kind);
    }
    // Qt knows more names for the same sets ("IBM-850", "csShiftJIS"):
    // whatever it reads as one of the choices is that choice.
    const QByteArray latin = wanted.toLatin1();
    const QStringDecoder decoder(latin.constData());
    if (!decoder.isValid())
        return std::nullopt;
    const QByteArray canonical = QByteArray(decoder.name()).toLower();
    for (const TextEncoding &choice : choices()) {
        if (choice.isAvailable() && choice.m_kind == Other ? choice.m_codec.toLower() == canonical
                                   : choice.name().toLatin1().toLower() == canonical)
            return choice;
    }
    return std::nullopt;
}

QString TextEncoding::name() const
{
    return m_kind == Other ? QString::fromLatin1(m_codec) : QString::fromLatin1(OwnChoiceRows[m_kind].name);
}

TextEncoding::TextEncoding(Kind kind, QByteArray codec)
    : m_kind(kind), m_codec(std::move(codec)), m_available(kind != Other || QStringDecoder(m_codec.constData()).isValid())
{
}

QString TextEncoding::decode(QByteArrayView bytes) const
{
    switch (m_kind) {
    case Automatic: return displayText(QByteArray::fromRawData(bytes.data(), bytes.size()));
    case Utf8: return QString::fromUtf8(bytes);
    case Latin1: return QString::fromLatin1(bytes);
    case Windows1252: return decodeTable<windows1252>(bytes);
    case Cp437: return decodeTable<cp437>(bytes);
    case Other: break;
    }
    QStringDecoder decoder(m_codec.constData(), QStringDecoder::Flag::Stateless);
    // Unreachable with the choices, which are all known to this Qt.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

qsizetype TextEncoding::bytesOfColumns(QByteArrayView bytes, qsizetype columns) const
{
    columns = qMax<qsizetype>(0, columns);
    Kind kind = m_kind;
    if (kind == Automatic) {
        QStringDecoder probe(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = probe.decode(bytes);
        kind = probe.hasError() ? Latin1 : Utf8;
    }
    if (kind == Latin1 || kind == Windows1252 || kind == Cp437)
        return qMin(columns, bytes.size());
    if (kind == Utf8)
        return utf8BytesOfColumns(bytes, columns);

    // One byte at a time through a decoder that keeps its state: a byte that
    // completes a character brings its column. When one byte brings more
    // than the columns asked for, the extra came from a byte the decoder had
    // held back (an invalid sequence that the next byte proved so), and
    // the cut goes before this byte.
    QStringDecoder decoder(m_codec.constData());
    qsizetype produced = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (produced >= columns)
            return i;
        produced += QString(decoder.decode(bytes.sliced(i, 1))).size();
        if (produced > columns)
            return i;
    }
    return bytes.size();
}
