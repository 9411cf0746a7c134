#include "platform/report/Report.h"

#include "platform/format/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Progress.h"

#include <algorithm>

namespace report {
namespace {

const QString pageToken = QStringLiteral("&page&");

} // namespace

Report::Report(Settings settings, NewPageHandler onNewPage)
    : m_settings(std::move(settings)), m_onNewPage(std::move(onNewPage))
{
}

void Report::setAccents(Accents accents)
{
  m_accents = accents;
}

void Report::open()
{
  m_pages.clear();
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
  if (m_onNewPage) m_onNewPage(*this, int(m_pages.size()));
}

void Report::close(QWidget* previewParent)
{
  Q_ASSERT(m_open);
  m_open = false;
  m_progress.reset();
  const QString last = fmt::formatFloat(QStringLiteral("#,##0"), double(m_pages.size()));
  for (Page& page : m_pages)
    for (Text& t : page) t.text.replace(pageToken, last);
  Preview::show(*this, previewParent);
}

double Report::width(const Text& text) const
{
  return double(text.text.size()) * m_settings.pitch / text.pitch;
}

double Report::startColumn(const Text& text) const
{
  double start = text.column;
  switch (text.align) {
  case Align::Left:
    break;
  case Align::Right:
    start = text.column + 1 - width(text);
    break;
  case Align::Centre:
    start = text.column + 1 - width(text) / 2;
    break;
  }
  return std::max(start, 1.0);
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
