#include "toolkit/fieldchecks.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include "core/services.h"

namespace FieldChecks {

namespace {

void refuse(QLineEdit *field, const QString &message, Services &services)
{
    services.messageBox(message, MsgIcon::Exclamation, MsgButtons::Ok, 0);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

QString bound(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

bool parseInteger(const QString &text, int *value)
{
    static const QRegularExpression form(QStringLiteral("^[ \\t]*([+-]?[0-9]+)[ \\t]*$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const int parsed = match.captured(1).toInt(&ok);   // false beyond the int range
    if (ok)
        *value = parsed;
    return ok;
}

bool parseNumber(const QString &text, double *value)
{
    static const QRegularExpression form(
        QStringLiteral("^[ \\t]*([+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?)[ \\t]*$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const double parsed = match.captured(1).toDouble(&ok);   // false on overflow
    if (ok)
        *value = parsed;
    return ok;
}

bool checkInteger(QLineEdit *field, int min, int max, int *value, Services &services)
{
    int parsed = 0;
    if (!parseInteger(field->text(), &parsed)) {
        refuse(field, QCoreApplication::translate("FieldChecks", "Please enter an integer."), services);
        return false;
    }
    if (parsed < min || parsed > max) {
        refuse(field,
               QCoreApplication::translate("FieldChecks", "Please enter an integer between %1 and %2.").arg(min).arg(max),
               services);
        return false;
    }
    *value = parsed;
    return true;
}

bool checkNumber(QLineEdit *field, double min, double max, double *value, Services &services)
{
    double parsed = 0;
    if (!parseNumber(field->text(), &parsed)) {
        refuse(field, QCoreApplication::translate("FieldChecks", "Please enter a number."), services);
        return false;
    }
    if (parsed < min || parsed > max) {
        refuse(field,
               QCoreApplication::translate("FieldChecks", "Please enter a number between %1 and %2.")
                   .arg(bound(min), bound(max)),
               services);
        return false;
    }
    *value = parsed;
    return true;
}

bool checkLength(QLineEdit *field, int maxChars, Services &services)
{
    if (field->text().size() <= maxChars)
        return true;
    refuse(field, QCoreApplication::translate("FieldChecks", "Please enter no more than %1 characters.").arg(maxChars),
           services);
    return false;
}

} // namespace FieldChecks
