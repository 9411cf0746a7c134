/*
 * Does arithmetic on amounts in whole ten-thousandths and throws instead of wrapping. Doubles
 * enter through roundedProduct, both as amounts and as factors; it works on magnitudes and
 * withSign puts the sign back, so positive and negative values round alike. format hands the exact
 * units to the shared pattern formatter as decimal digits.
 */
#include "platform/format/Money.h"

#include "platform/format/Decimal.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

[[noreturn]] void outOfRange()
{
  throw std::overflow_error("Valor fora do limite: o cálculo passa do maior valor que o sistema guarda.");
}

__extension__ typedef unsigned __int128 u128;

// The integer nearest to k·|v|, ties to even, computed on the exact binary value of v: a double is a
// 53-bit integer times a power of two, so the product is exact in 128 bits before the one rounding.
quint64 roundedProduct(quint64 k, double v)
{
  if (!std::isfinite(v))
    outOfRange();
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(v), &exponent); // |v| = mantissa·2^exponent
  const auto m = static_cast<quint64>(std::ldexp(mantissa, 53));
  const int shift = exponent - 53; // |v| = m·2^shift
  u128 p = u128(m) * k;            // below 2^117
  if (shift >= 0) {
    // Tests the room before shifting, since bits pushed out at the top would be lost unseen; a
    // shift of 64 or more is caught first because 63 - shift would be negative.
    if (shift >= 64 || (p >> (63 - shift)) != 0)
      outOfRange();
    p <<= shift;
  } else if (-shift > 118) {
    p = 0; // below a quarter
  } else {
    const int s = -shift;
    const u128 q = p >> s;
    const u128 rest = p - (q << s);
    const u128 half = u128(1) << (s - 1);
    // 0.03125 times 10000 is 312.5, a tie, and stays at the even 312; 0.09375 gives 937.5 and goes
    // up to 938.
    p = q + ((rest > half || (rest == half && (q & 1))) ? 1 : 0);
  }
  if (p > u128(std::numeric_limits<qint64>::max()))
    outOfRange();
  return static_cast<quint64>(p);
}

quint64 magnitude(qint64 u)
{
  // Negating as unsigned also works for the lowest qint64, whose magnitude 2^63 does not fit a
  // qint64.
  return u < 0 ? 0 - static_cast<quint64>(u) : static_cast<quint64>(u);
}

qint64 withSign(quint64 magnitude, bool negative)
{
  const auto value = static_cast<qint64>(magnitude);
  return negative ? -value : value;
}

} // namespace

Money Money::fromDouble(double v)
{
  return fromUnits(withSign(roundedProduct(10000, v), v < 0));
}

Money Money::fromUnits(qint64 u)
{
  Money m;
  m.m_units = u;
  return m;
}

double Money::toDouble() const
{
  return static_cast<double>(m_units) / 10000.0;
}

Money& Money::operator+=(Money m)
{
  qint64 result = 0;
  if (__builtin_add_overflow(m_units, m.m_units, &result))
    outOfRange();
  m_units = result;
  return *this;
}

Money& Money::operator-=(Money m)
{
  qint64 result = 0;
  if (__builtin_sub_overflow(m_units, m.m_units, &result))
    outOfRange();
  m_units = result;
  return *this;
}

Money& Money::operator+=(double v)
{
  return *this += fromDouble(v);
}

Money Money::times(double factor) const
{
  return fromUnits(withSign(roundedProduct(magnitude(m_units), factor), (m_units < 0) != (factor < 0)));
}

QString Money::format(const QString& pattern) const
{
  fmt::detail::Decimal d;
  d.negative = m_units < 0;
  d.digits = QByteArray::number(magnitude(m_units));
  // The last four digits are decimals: 12345 units have point 1, so 1.2345; 5 units have point -3,
  // so 0.0005.
  d.pointPos = int(d.digits.size()) - 4;
  return fmt::detail::formatDecimal(pattern, d);
}
