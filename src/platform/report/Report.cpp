/*
 * Collects texts and pictures page by page and works out where each text lies across the paper.
 * The print calls end in place(), which appends to the last page, so open() has to come first;
 * newPage() adds the page and then runs the handler, whose header goes through the same calls.
 * close() fills in the page count and hands the report to the preview. Positions are computed on
 * demand from the stored anchors: startColumn() takes a text alone, placedStarts() settles the
 * texts of a line against each other.
 */
#include "platform/report/Report.h"

#include "platform/format/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Progress.h"

#include <algorithm>

namespace report {
namespace {

const QString pageToken = QStringLiteral("&page&");

qsizetype leadingSpaces(const QString& text)
{
  qsizetype n = 0;
  while (n < text.size() && text[n] == u' ') ++n;
  return n;
}

} // namespace

Report::Report(Settings settings, NewPageHandler onNewPage)
    : m_settings(std::move(settings)), m_onNewPage(std::move(onNewPage))
{
}

// The pages are taken as given: placedStarts() indexes by line and divides by pitch, so lines must
// already lie in 1..linesPerPage and no pitch may be 0.
Report Report::fromPages(Settings settings, QList<Page> pages, QList<Picture> pictures)
{
  Report r(std::move(settings));
  r.m_pages = std::move(pages);
  r.m_pictures = std::move(pictures);
  return r;
}

void Report::picture(int line, int column, int lines, int columns, const QImage& image)
{
  // Before open() there is no page to hold it, and the picture is dropped.
  if (m_pages.isEmpty()) return;
  m_pictures.append({int(m_pages.size()) - 1, line, column, lines, columns, image});
}

void Report::setAccents(Accents accents)
{
  m_accents = accents;
}

void Report::open()
{
  m_pages.clear();
  m_pictures.clear();
  // Set before newPage(), which asserts it; the progress window must also exist by then to be told
  // of page 1.
  m_open = true;
  if (m_settings.progress) m_progress = std::make_shared<Progress>(m_settings.title);
  newPage();
}

void Report::printLeft(int line, int column, const QString& text, Style style)
{
  place(line, column, Align::Left, text, style);
}

void Report::printRight(int line, int column, const QString& text, Style style)
{
  place(line, column, Align::Right, text, style);
}

void Report::printCentred(int line, int column, const QString& text, Style style)
{
  place(line, column, Align::Centre, text, style);
}

void Report::print(int line, int column, const QString& text)
{
  printLeft(line, column, text);
}

void Report::printValue(int line, int column, double value, const QString& mask, Style style)
{
  // A longer result than the mask is not cut and runs further right.
  printLeft(line, column, fmt::formatFloat(mask, value).rightJustified(mask.size(), u' '), style);
}

void Report::rule(int line, int firstColumn, int lastColumn)
{
  const int first = std::max(firstColumn, 1);
  if (lastColumn >= first) printLeft(line, first, QString(lastColumn - first + 1, u'-'));
}

void Report::newPage()
{
  Q_ASSERT(m_open);
  m_pages.append(Page());
  if (m_progress) m_progress->page(int(m_pages.size()));
  // The page is already in the list, so what the handler prints lands on it.
  if (m_onNewPage) m_onNewPage(*this, int(m_pages.size()));
}

void Report::close(QWidget* previewParent)
{
  Q_ASSERT(m_open);
  m_open = false;
  m_progress.reset();
  const QString last = fmt::formatFloat(QStringLiteral("#,##0"), double(m_pages.size()));
  // Right and centred texts stay on their anchors, because starts are computed later from the new
  // length.
  for (Page& page : m_pages)
    for (Text& t : page) t.text.replace(pageToken, last);
  Preview::show(*this, previewParent);
}

double Report::width(const Text& text) const
{
  // 10 characters of pitch 17 in a 12-pitch report take 10 * 12 / 17 = 7.06 columns.
  return double(text.text.size()) * m_settings.pitch / text.pitch;
}

double Report::startColumn(const Text& text) const
{
  double start = text.column;
  switch (text.align) {
  case Align::Left:
    break;
  case Align::Right:
    // Eight default-pitch characters ending at column 96 start at 96 + 1 - 8 = 89.
    start = text.column + 1 - width(text);
    break;
  case Align::Centre:
    start = text.column + 1 - width(text) / 2;
    break;
  }
  return std::max(start, 1.0);
}

QList<double> Report::placedStarts(int index) const
{
  const Page& page = m_pages.at(index);
  QList<double> starts(page.size());
  // the visible characters of one text on paper, in default-pitch columns
  struct Span {
    qsizetype text;
    double first;
    double end;
    double space; // one character of its own pitch
  };
  QList<QList<Span>> lines(m_settings.linesPerPage);
  for (qsizetype i = 0; i < page.size(); ++i) {
    const Text& t = page.at(i);
    starts[i] = startColumn(t);
    const qsizetype lead = leadingSpaces(t.text);
    const qsizetype shown = QStringView(t.text).trimmed().size();
    if (shown == 0) continue;
    const double space = double(m_settings.pitch) / t.pitch;
    lines[t.line - 1].append({i, starts[i] + lead * space, starts[i] + (lead + shown) * space, space});
  }
  constexpr double touching = 1e-9;
  const auto uncover = [](QList<Span>& spans) {
    for (qsizetype k = 1; k < spans.size(); ++k)
      if (spans[k].first < spans[k - 1].end - touching) {
        // The new start is the earlier end plus one space: an end at 20 and a space of 1 give 21.
        const double by = spans[k - 1].end + spans[k].space - spans[k].first;
        spans[k].first += by;
        spans[k].end += by;
      }
  };
  const double right = m_settings.columns + 1;
  for (QList<Span>& spans : lines) {
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    uncover(spans);
    double limit = right;
    // From the right: with 96 columns the edge is 97, so an end at 100 moves back by 3. A moved
    // text asks for a space before it; one left in place lets its neighbour touch it.
    for (qsizetype k = spans.size() - 1; k >= 0; --k) {
      if (spans[k].end > limit + touching) {
        const double by = spans[k].end - limit;
        spans[k].first -= by;
        spans[k].end -= by;
        limit = spans[k].first - spans[k].space;
      } else {
        limit = spans[k].first;
      }
    }
    // The line is too full: its first text is held at column 1 and the others are pushed right
    // again, past the edge if need be.
    if (!spans.isEmpty() && spans.first().first < 1) {
      const double by = 1 - spans.first().first;
      spans.first().first += by;
      spans.first().end += by;
      uncover(spans);
    }
    for (const Span& s : spans) {
      const Text& t = page.at(s.text);
      // Back to the start of the whole text, leading spaces included; escP() adds them again.
      starts[s.text] = s.first - leadingSpaces(t.text) * s.space;
    }
  }
  return starts;
}

void Report::place(int line, int column, Align align, const QString& text, Style style)
{
  Q_ASSERT(m_open);
  if (line < 1 || line > m_settings.linesPerPage) return; // off the paper
  Text t;
  t.line = line;
  t.column = column;
  t.align = align;
  t.text = m_accents == Accents::Strip ? fmt::withoutAccents(text) : text;
  t.bold = style.bold;
  t.pitch = style.pitch > 0 ? style.pitch : m_settings.pitch;
  m_pages.last().append(t);
  if (m_progress) m_progress->tick();
}

}
