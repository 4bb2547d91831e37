/*
 * Tries bytes as UTF-8, where a sequence cut short also fails, then as Latin-1.
 */
#include "core/text.h"

#include <QStringDecoder>

QString displayText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}
