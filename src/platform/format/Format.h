#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Number and date texts in the Brazilian regional format.
namespace fmt {

// Delphi-style FormatFloat with Brazilian separators ('.' thousands, ',' decimals).
// Patterns in use: "##,##0.00", "##,#0.00", "00", ",0.00;-,0.00", "#,##0", "0.00", "TOTAL ##,##0.00".
// A ';' separates positive;negative sections (single section: '-' put before the number of a negative;
// a negative that rounds to zero shows without sign, also with two sections). Any ',' in the integer part
// turns on thousands grouping; '0' = required digit, '#' = optional digit; the placeholders after '.'
// give the decimal places ('0' required, '#' shown only when not zero). Text before the first and after
// the last placeholder is copied as it is.
// Rounding half away from zero on the value's decimal representation with 15 significant digits,
// so 2.675 formats as "2,68" with "0.00".
QString formatFloat(const QString& pattern, double value);

QString formatDate(const QDate& d);          // "dd/MM/yyyy"; empty for an invalid date
QString formatTime(const QTime& t);          // "hh:mm:ss"; empty for an invalid time
QString formatDateTime(const QDateTime& dt); // "dd/MM/yyyy hh:mm:ss", the time left out at exactly midnight

// The letters without their accents ("VÂNIA" gives "VANIA"); every other character as it is.
QString withoutAccents(const QString& text);

}
