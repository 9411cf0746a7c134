#pragma once

#include <QByteArray>
#include <QString>

namespace fmt::detail {

// An exact decimal number: 0.digits × 10^pointPos, with a sign. Both double and Money values are
// turned into this before formatting, so both share one pattern formatter.
struct Decimal {
  bool negative = false;
  QByteArray digits; // '0'..'9', most significant first
  int pointPos = 0;  // digits before the decimal point (may be negative or beyond digits' length)
};

QString formatDecimal(const QString& pattern, const Decimal& value);

}
