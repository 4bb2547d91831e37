#pragma once
// How the bytes of a server's menus and texts are read as characters. The
// bytes themselves never change: only what a person is shown (and copies as
// text) goes through an encoding.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

class TextEncoding {
public:
    enum Kind : quint8 {
        Automatic,     // valid UTF-8 as UTF-8, anything else as Latin-1
        Utf8,
        Latin1,
        Windows1252,
        Cp437,         // the PC's character set: box drawing, blocks
        Other,         // one of Qt's converters, by name
    };

    TextEncoding() = default;

    // A name as the settings file and --encoding take it: any of the
    // choices' names, or another name Qt knows for one of them ("cp437",
    // "latin1", "ibm850"), without regard to case. None for a name that
    // is no choice here.
    static std::optional<TextEncoding> fromName(QStringView name);
    // What the Encoding menu offers, in its order: the five of our own first,
    // then some of Qt's converters (which this Qt may lack).
    static const QList<TextEncoding> &choices();
    // How many of the choices are our own (the rest go under "More").
    static constexpr int OwnChoices = 5;

    Kind kind() const { return m_kind; }
    // The name stored in the settings file and printed by --help.
    QString name() const;
    // Our own always are; one of Qt's where this Qt has a converter for it.
    bool isAvailable() const { return m_available; }

    // The bytes as characters. Bytes that are no character in the encoding
    // come out as U+FFFD; the result has at most two characters a byte.
    QString decode(QByteArrayView bytes) const;
    // The decoded text as UTF-8.
    QByteArray toUtf8(QByteArrayView bytes) const { return decode(bytes).toUtf8(); }
    // How many of the bytes make up the first `columns` characters of
    // decode(bytes); all of them when the text is shorter.
    qsizetype bytesOfColumns(QByteArrayView bytes, qsizetype columns) const;

    friend bool operator==(const TextEncoding &a, const TextEncoding &b)
    {
        return a.m_kind == b.m_kind && a.m_codec == b.m_codec;
    }

private:
    TextEncoding(Kind kind, QByteArray codec = {});

    Kind m_kind = Automatic;
    QByteArray m_codec;   // Qt's name of an Other converter
    // Asked once: menus ask on every refresh.
    bool m_available = true;
};
