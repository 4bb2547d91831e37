#pragma once
// The font a print run uses: the stored printer font when the user asked
// for it and one is stored, else the window's own screen font, in either
// case sized for the printer.
#include <QFont>
#include <optional>

struct PrintFontChoice {
    bool usePrinterFont = false;          // "Use Printer Font" is on
    std::optional<QFont> printerFont;     // none when no printer font is stored
    QFont viewFont;                       // the window's screen font
};

QFont choosePrintFont(const PrintFontChoice &choice);

// A font measured in screen pixels keeps its size on paper only when its
// pixels are scaled by printer over screen resolution (rounded as the
// platform's MulDiv rounds). Point sizes are already device independent and
// are left alone.
// Only heights scale: QFont's stretch is a percentage, the same on every
// device.
QFont scaleFontToPrinter(const QFont &font, int printerDpiY, int screenDpiY);

// a * b / c, rounded half away from zero, computed without overflow; 0 when
// c is 0.
int mulDiv(int a, int b, int c);
