/*
 * Turns numbers into text by a pattern, working on decimal digits rather than on the binary value.
 * formatFloat reduces a double to 15 digits and a point position; formatDecimal picks a pattern
 * section, roundTo cuts the digits to that section's decimals, and compose adds padding, grouping,
 * sign and literal text. Rounding has to come before the sign is settled, because a negative that
 * rounds to zero is shown without one. The date functions and withoutAccents stand apart from this
 * path.
 */
#include "platform/format/Format.h"

#include "platform/format/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fmt {
namespace detail {
namespace {

// One ';'-separated section of a pattern.
struct Section {
  QString prefix, suffix; // literal text around the number
  bool hasNumber = false;
  bool thousands = false;
  int minInt = 0; // integer digits always written
  int minDec = 0; // decimals always written
  int maxDec = 0; // decimals written when not zero
};

// "##,##0.00" gives thousands, minInt 1, minDec 2 and maxDec 2; "0.0#" gives minDec 1 and maxDec
// 2. Text with no placeholder becomes the prefix whole.
Section parseSection(const QString& text)
{
  static const QString placeholders = QStringLiteral("0#.,");
  Section s;
  const qsizetype first = [&] {
    for (qsizetype i = 0; i < text.size(); ++i)
      if (placeholders.contains(text[i])) return i;
    return qsizetype(-1);
  }();
  if (first < 0) {
    s.prefix = text;
    return s;
  }
  qsizetype last = text.size() - 1;
  while (!placeholders.contains(text[last])) --last;
  s.hasNumber = true;
  s.prefix = text.left(first);
  s.suffix = text.mid(last + 1);

  bool afterPoint = false;
  int intPlaces = 0;
  int firstZero = -1;
  for (qsizetype i = first; i <= last; ++i) {
    const QChar c = text[i];
    if (c == u'.') {
      afterPoint = true;
    } else if (c == u',') {
      s.thousands = s.thousands || !afterPoint;
    } else if (c == u'0' || c == u'#') {
      if (afterPoint) {
        ++s.maxDec;
        if (c == u'0') s.minDec = s.maxDec;
      } else {
        if (c == u'0' && firstZero < 0) firstZero = intPlaces;
        ++intPlaces;
      }
    }
  }
  // Places from the first '0' on are all required, '#' included: "0##" asks for three digits.
  s.minInt = firstZero < 0 ? 0 : intPlaces - firstZero;
  return s;
}

struct Rounded {
  QByteArray intDigits;  // without leading zeros
  QByteArray fracDigits; // exactly the requested places
  bool zero = true;
};

// Half away from zero: the digit after the last kept one decides alone.
Rounded roundTo(const Decimal& d, int places)
{
  QByteArray digits = d.digits;
  int point = d.pointPos;
  // How many of the digits survive. 2.675 at two places has point 1, so keep is 3 and the '5' at
  // index 3 turns 267 into 268. At keep 0 the first digit can still round up, 0.05 giving 0.1 at
  // one place; below 0 the value is too small for that.
  const int keep = point + places;
  if (keep < 0) {
    digits.clear();
  } else if (keep < digits.size()) {
    const bool up = digits[keep] >= '5';
    digits.truncate(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        // The kept digits were all nines: 9.99 at one place becomes 100 with the point one further
        // right, so 10.0.
        digits.prepend('1');
        ++point;
      } else {
        ++digits[i];
      }
    }
  }
  const auto digitAt = [&](int i) { return i >= 0 && i < digits.size() ? digits[i] : '0'; };
  Rounded r;
  for (int i = 0; i < point; ++i)
    if (!r.intDigits.isEmpty() || digitAt(i) != '0') r.intDigits += digitAt(i);
  for (int i = 0; i < places; ++i) r.fracDigits += digitAt(point + i);
  r.zero = r.intDigits.isEmpty() && std::all_of(r.fracDigits.begin(), r.fracDigits.end(), [](char c) { return c == '0'; });
  return r;
}

QString compose(const Section& s, Rounded r, bool minus)
{
  if (!s.hasNumber) return s.prefix;
  QString integer = QString::fromLatin1(r.intDigits);
  if (integer.size() < s.minInt) integer = QString(s.minInt - integer.size(), u'0') + integer;
  if (s.thousands)
    for (qsizetype i = integer.size() - 3; i > 0; i -= 3) integer.insert(i, u'.');
  QByteArray frac = r.fracDigits;
  while (frac.size() > s.minDec && frac.endsWith('0')) frac.chop(1);
  QString out = s.prefix;
  if (minus) out += u'-';
  out += integer;
  if (!frac.isEmpty()) out += u',' + QString::fromLatin1(frac);
  return out + s.suffix;
}

} // namespace

QString formatDecimal(const QString& pattern, const Decimal& value)
{
  const QStringList sections = pattern.split(u';');
  // The second section is expected to carry its own sign, so compose adds none. A value that
  // rounds to zero at that section's decimals goes on to the first section.
  if (value.negative && sections.size() > 1) {
    const Section negative = parseSection(sections[1]);
    const Rounded r = roundTo(value, negative.maxDec);
    if (!r.zero) return compose(negative, r, false);
  }
  const Section positive = parseSection(sections[0]);
  const Rounded r = roundTo(value, positive.maxDec);
  return compose(positive, r, value.negative && !r.zero);
}

} // namespace detail

QString formatFloat(const QString& pattern, double value)
{
  if (!std::isfinite(value)) return QString::number(value);
  // "d.dddddddddddddde±x": the value's 15 significant digits
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const QByteArray text(buf, result.ptr - buf);
  const qsizetype e = text.indexOf('e');
  detail::Decimal d;
  d.negative = value < 0;
  d.digits = text.left(1) + text.mid(2, e - 2);
  // Scientific form has one digit before the point, hence the 1: 1234.5 is 1.2345e+03, so the
  // point comes after 4 digits.
  d.pointPos = text.mid(e + 1).toInt() + 1;
  return detail::formatDecimal(pattern, d);
}

QString formatDate(const QDate& d)
{
  return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString formatTime(const QTime& t)
{
  return t.toString(QStringLiteral("hh:mm:ss"));
}

QString formatDateTime(const QDateTime& dt)
{
  if (!dt.isValid()) return {};
  if (dt.time() == QTime(0, 0)) return formatDate(dt.date());
  return formatDate(dt.date()) + u' ' + formatTime(dt.time());
}

QString withoutAccents(const QString& text)
{
  QString plain;
  for (const QChar c : text.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) plain += c;
  // Recomposes what was split without leaving a mark to drop, such as Hangul syllables.
  return plain.normalized(QString::NormalizationForm_C);
}

}
