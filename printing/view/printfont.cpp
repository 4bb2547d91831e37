#include "printing/view/printfont.h"

#include <cstdlib>

QFont choosePrintFont(const PrintFontChoice &choice)
{
    if (choice.usePrinterFont && choice.printerFont)
        return *choice.printerFont;
    return choice.viewFont;
}

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QFont scaleFontToPrinter(const QFont &font, int printerDpiY, int screenDpiY)
{
    QFont scaled(font);
    if (font.pixelSize() > 0 && screenDpiY > 0 && printerDpiY > 0)
        scaled.setPixelSize(qMax(1, mulDiv(font.pixelSize(), printerDpiY, screenDpiY)));
    return scaled;
}
