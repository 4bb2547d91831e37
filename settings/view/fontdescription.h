#pragma once
// A font as the settings file keeps it: the fields of the classic
// logical-font record that a font section carries, with their stored widths,
// and the mapping between that record and QFont.
//
// Mapping to QFont (toQFont):
//   Height < 0   character height without internal leading, in pixels:
//                QFont::setPixelSize(-height), which is what an em means
//                to fontconfig.
//   Height > 0   cell height (ascent + descent): the pixel size is scaled
//                so that QFontMetrics::height() comes out near it.
//   Height 0     no size: the desktop's default size.
//   Weight       used as the QFont weight (both count 400 normal, 700 bold);
//                0 ("don't care") is QFont::Normal.
//   Italic, Underline   non-zero turns them on.
//   PitchAndFamily      low two bits 1 → fixed pitch, 2 → variable pitch;
//                upper four bits 0x10 roman → Serif, 0x20 swiss → SansSerif,
//                0x30 modern → Monospace, 0x40 script → Cursive,
//                0x50 decorative → Fantasy; don't-care with fixed pitch →
//                Monospace. The hint is what fontconfig substitutes with
//                when the face is not installed ("Courier New" becomes a
//                real monospaced face this way).
//   FaceName     empty or "System": the desktop's default family for the
//                hint (its fixed font for Monospace, its general font for
//                SansSerif and don't-care, the generic "serif", "cursive",
//                "fantasy" families otherwise). Any other name is passed to
//                fontconfig unchanged.
//   Quality      2 (proof) prefers quality rendering; 0 and 1 leave Qt's
//                default. Out and Clip Precision have no Qt meaning: they
//                are only carried through.
//
// Mapping back (fromQFont) starts from the description the dialog was
// opened with and takes only what the chosen font changed, so a face left
// empty stays empty and a weight change writes only the weight.
#include <QByteArray>
#include <QFont>

struct FontDescription {
    qint16 height = 0;
    qint16 weight = 0;
    quint8 italic = 0;
    quint8 underline = 0;
    quint8 outPrecision = 0;
    quint8 clipPrecision = 0;
    quint8 quality = 0;
    quint8 pitchAndFamily = 0;
    QByteArray faceName;   // at most FontFace::MaxLength bytes

    bool isStored() const { return height != 0; }
    bool operator==(const FontDescription &) const = default;
};

namespace FontFace {
inline constexpr int MaxLength = 31;
inline constexpr char SystemName[] = "System";
}

namespace FontPitch {
inline constexpr quint8 Default = 0, Fixed = 1, Variable = 2, Mask = 0x03;
}
namespace FontFamily {
inline constexpr quint8 DontCare = 0x00, Roman = 0x10, Swiss = 0x20, Modern = 0x30, Script = 0x40,
                        Decorative = 0x50, Mask = 0xf0;
}

class SettingsAccess;

namespace FontDescriptions {

// The section's description; all zeros (not stored) when Height is missing
// or 0, otherwise the other keys with their defaults (Weight 400, FaceName
// "System", the rest 0), each narrowed to its field's width.
FontDescription read(const SettingsAccess &settings, const QByteArray &section);

// Writes, in key order, every field of next that differs from stored; a next
// without a height writes Height 0 and nothing else. stored then holds next.
void write(SettingsAccess &settings, const QByteArray &section, const FontDescription &next,
           FontDescription &stored);

QFont toQFont(const FontDescription &description);

// The description of chosen, taking from base every field that chosen leaves
// as toQFont(base) has it.
FontDescription fromQFont(const QFont &chosen, const FontDescription &base);

// Pixels per point of the primary screen (96 dpi without one), the scale
// Qt itself uses between point and pixel sizes.
double pixelsPerPoint();

} // namespace FontDescriptions
