#include "platform/report/TextRenderer.h"

#include "platform/report/Report.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace report {
namespace {

// First cell (0-based) of a text laid out one character per cell.
int anchoredCell(const Text& t)
{
  const double n = double(t.text.size());
  double first = t.column - 1;
  if (t.align == Align::Right) first = t.column - n;
  if (t.align == Align::Centre) first = t.column - n / 2;
  return std::max(0, int(std::floor(first + 0.5)));
}

// Moves `first` right, a space past each covered word, until no character of `text` but spaces falls on
// a character of `line`.
int freeCell(const QString& line, const QString& text, int first)
{
  qsizetype lead = 0;
  while (lead < text.size() && text[lead] == u' ') ++lead;
  for (;;) {
    int covered = -1;
    for (qsizetype i = lead; i < text.size(); ++i)
      if (text[i] != u' ' && first + i < line.size() && line[first + i] != u' ') covered = int(first + i);
    if (covered < 0) return first;
    while (covered + 1 < line.size() && line[covered + 1] != u' ') ++covered; // past the covered word
    first = covered + 2 - int(lead);
  }
}

} // namespace

QStringList pageTexts(const Report& report)
{
  const Settings& s = report.settings();
  QStringList result;
  for (const Page& page : report.pages()) {
    QStringList lines(s.linesPerPage, QString(s.columns, u' '));
    for (const Text& t : page) {
      QString& line = lines[t.line - 1];
      const int first = freeCell(line, t.text, anchoredCell(t));
      if (line.size() < first + t.text.size()) line = line.leftJustified(first + t.text.size(), u' ');
      for (qsizetype i = 0; i < t.text.size(); ++i)
        if (t.text[i] != u' ') line[first + i] = t.text[i];
    }
    result.append(lines.join(u'\n'));
  }
  return result;
}

bool saveText(const Report& report, const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && saveText(report, file) && file.flush();
}

bool saveText(const Report& report, QIODevice& device)
{
  const QByteArray bytes = (pageTexts(report).join(u'\f') + u'\n').toUtf8();
  return device.write(bytes) == bytes.size();
}

}
