/*
 * Turns report pages into bytes for a dot-matrix printer and sends bytes to a device file or a
 * print queue. escP() sets up the printer, then sorts the texts of each page from top to bottom
 * and left to right, because it only feeds the paper forward, and puts each at an absolute
 * position derived from Report::placedStarts(). The configured destination is one program-wide
 * string; sendToTextPrinter() does not read it but takes its destination as an argument.
 */
#include "platform/report/TextPrinter.h"

#include "platform/report/Report.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace report {
namespace {

constexpr char ESC = 0x1b;

// U+00A0..U+00FF in code page 850.
constexpr unsigned char cp850[96] = {
    0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE,
    0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7, 0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8,
    0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
    0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE8, 0xE1,
    0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,
};

char encoded(QChar c)
{
  // A tab or an escape in a text matches neither range and ends as '?', so it cannot act as a
  // printer command.
  if (c.unicode() >= 0x20 && c.unicode() < 0x7f) return char(c.unicode());
  if (c.unicode() >= 0xa0 && c.unicode() <= 0xff) return char(cp850[c.unicode() - 0xa0]);
  // Decomposition puts the base letter first: U+0101 becomes 'a' and a macron, and the 'a' is
  // sent.
  const QString plain = QString(c).normalized(QString::NormalizationForm_D);
  return !plain.isEmpty() && plain[0].unicode() >= 0x20 && plain[0].unicode() < 0x7f ? char(plain[0].unicode()) : '?';
}

// The pitches a dot-matrix printer has: pica, elite, 15 cpi, and pica or elite condensed.
QByteArray pitchCodes(int cpi)
{
  // Each entry also turns condensed print on or off, so nothing of the previous text's pitch
  // remains.
  static const struct {
    int cpi;
    QByteArray codes;
  } pitches[] = {
      {10, QByteArray("\x12\x1bP", 3)},
      {12, QByteArray("\x12\x1bM", 3)},
      {15, QByteArray("\x12\x1bg", 3)},
      {17, QByteArray("\x1bP\x0f", 3)},
      {20, QByteArray("\x1bM\x0f", 3)},
  };
  // On a tie the earlier entry wins: 11 gives 10 and 16 gives 15.
  const auto nearest = std::min_element(std::begin(pitches), std::end(pitches), [cpi](const auto& a, const auto& b) {
    return std::abs(a.cpi - cpi) < std::abs(b.cpi - cpi);
  });
  return nearest->codes;
}

QString& destinationSetting()
{
  static QString d;
  return d;
}

} // namespace

// `from` and `to` must be existing pages; with `to` below `from` only the set-up bytes come out.
QByteArray escP(const Report& report, int from, int to)
{
  const Settings& s = report.settings();
  QByteArray out;
  // The reset goes first, as it would undo the settings after it. Lengths are spelled out because
  // the next sequence contains zero bytes, which would end a plain C string.
  out += QByteArray("\x1b@", 2);                    // reset
  out += QByteArray("\x1b(t\x03\x00\x01\x03\x00", 8); // code page 850 in character table 1
  out += QByteArray("\x1bt\x01", 3);                 // ... and that table in use
  // 6 lines per inch give 216 / 6 = 36, so lines of 36/216 inch.
  if (s.linesPerInch == 8)
    out += QByteArray("\x1b" "0", 2); // lines of 1/8 inch
  else
    out += QByteArray("\x1b" "3", 2) + char(216 / s.linesPerInch); // lines of n/216 inch
  // Sent after the line spacing, because the printer measures the form in lines of the current
  // height.
  out += QByteArray("\x1b" "C", 2) + char(s.linesPerPage);               // form length in lines
  for (int page = from; page <= to; ++page) {
    const Page& texts = report.pages().at(page - 1);
    const QList<double> starts = report.placedStarts(page - 1);
    QList<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
      return texts.at(a).line != texts.at(b).line ? texts.at(a).line < texts.at(b).line : starts.at(a) < starts.at(b);
    });
    int line = 1;
    for (const qsizetype i : order) {
      const Text& t = texts.at(i);
      const QString shown = t.text.trimmed();
      if (shown.isEmpty()) continue;
      if (t.line > line) {
        out += '\r';
        out += QByteArray(t.line - line, '\n');
        line = t.line;
      }
      // Leading blanks are skipped by moving the head, in the text's own pitch: 3 of them at pitch
      // 17 in a 12-pitch report are 2.12 columns.
      const double lead = t.text.indexOf(shown) * double(s.pitch) / t.pitch;
      // Column 13 at pitch 12 gives (13 - 1) * 60 / 12 = 60, one inch. The low byte goes first:
      // 300 is sent as 44, 1.
      const int sixtieths = std::max(0, int(std::lround((starts.at(i) + lead - 1) * 60.0 / s.pitch)));
      out += ESC;
      out += '$';
      out += char(sixtieths % 256);
      out += char(sixtieths / 256);
      out += pitchCodes(t.pitch);
      out += t.bold ? QByteArray("\x1b" "E", 2) : QByteArray("\x1b" "F", 2);
      for (const QChar c : shown) out += encoded(c);
    }
    out += '\r';
    out += '\f';
  }
  return out;
}

void setTextPrinter(const QString& destination)
{
  destinationSetting() = destination.trimmed();
}

QString textPrinter()
{
  return destinationSetting();
}

bool sendToTextPrinter(const QString& destination, const QByteArray& bytes, QString* error)
{
  if (destination.startsWith(u'/')) {
    QFile device(destination);
    // Without the flush, bytes still in the buffer could fail after success was reported.
    if (device.open(QIODevice::WriteOnly) && device.write(bytes) == bytes.size() && device.flush()) return true;
    *error = QStringLiteral("Não foi possível enviar o relatório à impressora %1: %2.").arg(destination, device.errorString());
    return false;
  }
  QProcess lp;
  lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), destination, QStringLiteral("-o"), QStringLiteral("raw")});
  // Blocks the caller, up to 10 seconds here and 60 more below.
  if (!lp.waitForStarted(10000)) {
    *error = QStringLiteral("Não foi possível enviar o relatório à impressora %1: o comando lp (CUPS) não foi "
                            "encontrado.")
                 .arg(destination);
    return false;
  }
  lp.write(bytes);
  // lp reads its input to the end; left open, it would keep waiting until the time below ran out.
  lp.closeWriteChannel();
  if (lp.waitForFinished(60000) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0) return true;
  *error = QStringLiteral("A impressora %1 recusou o relatório: %2")
               .arg(destination, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
  return false;
}

}
