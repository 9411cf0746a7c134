#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

// Fixed-point money: a 64-bit count of ten-thousandths. Totals add amounts read as doubles after rounding
// each one to the nearest ten-thousandth, so a long sum carries no binary drift. It never wraps: a
// result outside its range (or a value that is not a number) throws std::overflow_error, whose
// Portuguese text the caller shows.
class Money {
public:
  Money() = default;
  static Money fromDouble(double v); // rounded to nearest ten-thousandth, ties to even (exact binary value)
  static Money fromUnits(qint64 u);

  qint64 units() const { return m_units; }
  double toDouble() const;

  Money& operator+=(Money m);
  Money& operator-=(Money m);
  Money& operator+=(double v); // adds fromDouble(v)
  friend Money operator+(Money a, Money b) { return a += b; }
  friend Money operator-(Money a, Money b) { return a -= b; }

  Money times(double factor) const; // product rounded to nearest ten-thousandth, ties to even
  auto operator<=>(const Money&) const = default;
  bool isPositive() const { return m_units > 0; }

  QString format(const QString& pattern) const; // same patterns as fmt::formatFloat, exact (no binary rounding)

private:
  qint64 m_units = 0;
};
