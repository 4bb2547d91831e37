#pragma once
// The checks a dialog runs on its edit fields when it is confirmed. A field
// that fails gets a message box with an OK button (through Services, so
// tests record it) and is made active again with its text selected.
#include <QString>

class QLineEdit;
class Services;

namespace FieldChecks {

// Optional blanks and sign, then decimal digits, then optional blanks.
bool parseInteger(const QString &text, int *value);
// The same with a decimal point and an exponent allowed, in the C locale.
bool parseNumber(const QString &text, double *value);

bool checkInteger(QLineEdit *field, int min, int max, int *value, Services &services);
bool checkNumber(QLineEdit *field, double min, double max, double *value, Services &services);
bool checkLength(QLineEdit *field, int maxChars, Services &services);

} // namespace FieldChecks
