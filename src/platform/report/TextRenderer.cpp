#include "platform/report/TextRenderer.h"

#include "platform/report/Report.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace report {
namespace {

// A text's characters from its first to its last that is not a space, at a 0-based cell of its line.
struct Span {
  double onPaper = 0; // where it starts on paper, in default-pitch columns: the order of the line
  int first = 0;
  QString text;
  int last() const { return first + int(text.size()) - 1; }
};

// First cell (0-based) of a text laid out one character per cell.
int anchoredCell(const Text& t)
{
  const double n = double(t.text.size());
  double first = t.column - 1;
  if (t.align == Align::Right) first = t.column - n;
  if (t.align == Align::Centre) first = t.column - n / 2;
  return std::max(0, int(std::floor(first + 0.5)));
}

// A text that would cover the one before it moves right, a space past it.
void uncover(QList<Span>& spans)
{
  for (qsizetype i = 1; i < spans.size(); ++i)
    if (spans[i].first <= spans[i - 1].last()) spans[i].first = spans[i - 1].last() + 2;
}

// Lays out the texts of one line, in the order they start on paper: none covers another, and the last ends
// on the last column at most, the ones before it moving left, a space apart, to make room. Only a line
// whose texts cannot all fit lets the last ones run past the edge.
void fit(QList<Span>& spans, int columns)
{
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.onPaper < b.onPaper; });
  uncover(spans);
  bool nextMoved = false; // then a space must separate it from the text before
  for (qsizetype i = spans.size() - 1; i >= 0; --i) {
    const bool last = i == spans.size() - 1;
    const int end = last ? columns - 1 : spans[i + 1].first - (nextMoved ? 2 : 1);
    nextMoved = spans[i].last() > end;
    if (nextMoved) spans[i].first = end - int(spans[i].text.size()) + 1;
  }
  if (!spans.isEmpty() && spans.first().first < 0) {
    spans.first().first = 0;
    uncover(spans);
  }
}

} // namespace

QStringList pageTexts(const Report& report)
{
  const Settings& s = report.settings();
  QStringList result;
  for (const Page& page : report.pages()) {
    QList<QList<Span>> spans(s.linesPerPage);
    for (const Text& t : page) {
      qsizetype lead = 0;
      while (lead < t.text.size() && t.text[lead] == u' ') ++lead;
      const QString text = t.text.mid(lead).trimmed();
      if (!text.isEmpty()) spans[t.line - 1].append({report.startColumn(t), anchoredCell(t) + int(lead), text});
    }
    QStringList lines;
    for (QList<Span>& line : spans) {
      fit(line, s.columns);
      QString out(s.columns, u' ');
      for (const Span& span : line) {
        if (out.size() <= span.last()) out = out.leftJustified(span.last() + 1, u' ');
        out.replace(span.first, span.text.size(), span.text);
      }
      lines.append(out);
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
