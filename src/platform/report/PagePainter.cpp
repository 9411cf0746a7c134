/*
 * Draws the pages of a report through one routine, paintPage(), whatever the device: screen image,
 * printer or PDF. paintFitted() wraps it, moving and scaling the page into the area it is given,
 * and both pageImage() and printPages() go through there, so the preview and the paper agree.
 * Sizes come from the device's logical dpi, which must therefore be right before painting starts.
 * Page indexes are 0-based except in printPages(), which counts from 1.
 */
#include "platform/report/PagePainter.h"

#include "platform/report/Report.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace report {
namespace {

// Where the report's page goes inside `area` (device pixels): scaled down when it does not fit, and
// centred across it when narrower, so a 136-column page leaves as much paper on its right as on its left.
struct Fit {
  QPointF origin;
  double scale = 1;
};

Fit fit(const Report& report, double dpiX, double dpiY, const QRectF& area)
{
  const Settings& s = report.settings();
  const double width = double(s.columns) / s.pitch * dpiX;
  const double height = double(s.linesPerPage) / s.linesPerInch * dpiY;
  // One factor serves both directions, so the proportions hold, and the 1.0 keeps a small page
  // from being enlarged. A page of 136 columns at 17 per inch is 8 inches, 768 pixels at 96 dpi;
  // in an area 720 wide it is scaled by 0.9375.
  const double scale = std::min({1.0, area.width() / width, area.height() / height});
  return {QPointF(area.left() + (area.width() - width * scale) / 2, area.top()), scale};
}

// The mark in the pixels of paintPage().
QRectF markArea(const Report& report, int index, const Mark& mark, double dpiX, double dpiY)
{
  const Settings& s = report.settings();
  const Text& t = report.pages().at(index).at(mark.text);
  const double columnWidth = dpiX / s.pitch;
  const double character = dpiX / t.pitch;
  const double lineHeight = dpiY / s.linesPerInch;
  // The start is a 1-based column at the report's pitch, while the offset inside the text counts
  // characters at the text's own pitch. At 100 dpi, start 11 at pitch 10 plus 4 characters at
  // pitch 20 gives 100 + 20 = 120.
  const double x = (report.placedStarts(index).at(mark.text) - 1) * columnWidth + double(mark.from) * character;
  return QRectF(x, (t.line - 1) * lineHeight, double(mark.length) * character, lineHeight);
}

void paintFitted(QPainter& painter, const Report& report, int index, const QRectF& area, const Mark& mark = {})
{
  const QPaintDevice* device = painter.device();
  const Fit f = fit(report, device->logicalDpiX(), device->logicalDpiY(), area);
  painter.save();
  // Moved before scaling, because the origin is in unscaled device pixels.
  painter.translate(f.origin);
  painter.scale(f.scale, f.scale);
  // Painted before the page so that the letters stay on top of the colour.
  if (mark.length > 0)
    painter.fillRect(markArea(report, index, mark, device->logicalDpiX(), device->logicalDpiY()), QColor(255, 200, 0));
  paintPage(painter, report, index);
  painter.restore();
}

// The area of pageImage() at `dpi` that the page is painted in.
QRectF imageArea(const Report& report, int dpi)
{
  // The image covers the whole sheet, so the margins have to be added here; a printer's painter
  // already starts inside them.
  const QRectF area = pageLayout(report).paintRect(QPageLayout::Inch);
  return QRectF(area.topLeft() * dpi, area.size() * dpi);
}

// DejaVu Sans Mono at its design size, where advances are whole font units and no size is rounded;
// each text is drawn through a scale that makes one character 1/pitch inch wide.
struct Fonts {
  // The two measures below are taken from this font, so it must stay declared before them.
  QFont regular = font(false);
  QFont bold = font(true);
  double advance = QFontMetricsF(regular).horizontalAdvance(u'0');
  double ascentMinusDescent = QFontMetricsF(regular).ascent() - QFontMetricsF(regular).descent();

  static QFont font(bool bold)
  {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(2048);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(bold);
    return f;
  }
};

const Fonts& fonts()
{
  // Built on the first call, when the application that fonts depend on is running, and then shared
  // by all pages.
  static const Fonts f;
  return f;
}

} // namespace

QPageLayout pageLayout(const Report& report)
{
  const double m = report.settings().marginMm;
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                     QPageLayout::Millimeter);
}

void paintPage(QPainter& painter, const Report& report, int index)
{
  const Settings& s = report.settings();
  const QPaintDevice* device = painter.device();
  const double columnWidth = double(device->logicalDpiX()) / s.pitch;
  const double lineHeight = double(device->logicalDpiY()) / s.linesPerInch;
  painter.setPen(Qt::black);
  const QList<double> starts = report.placedStarts(index);
  for (qsizetype i = 0; i < starts.size(); ++i) {
    const Text& t = report.pages().at(index).at(i);
    const QFont& font = t.bold ? fonts().bold : fonts().regular;
    // With an advance of 1000 units, 100 dpi and pitch 10, the scale is 0.01 and a character takes
    // 10 pixels.
    const double scale = double(device->logicalDpiX()) / t.pitch / fonts().advance;
    const double x = (starts.at(i) - 1) * columnWidth;
    // Centres the letters in the line's height. In a line of 16 pixels with a scaled ascent of 12
    // and descent of 4, the baseline falls at (16 + 8) / 2 = 12.
    const double baseline = (t.line - 1) * lineHeight + (lineHeight + scale * fonts().ascentMinusDescent) / 2;
    painter.save();
    painter.translate(x, baseline);
    painter.scale(scale, scale);
    painter.setFont(font);
    painter.drawText(QPointF(0, 0), t.text);
    painter.restore();
  }
  for (const Picture& p : report.pictures()) {
    if (p.page != index || p.image.isNull()) continue;
    const QRectF box((p.column - 1) * columnWidth, (p.line - 1) * lineHeight, p.columns * columnWidth, p.lines * lineHeight);
    QSizeF size = p.image.size();
    // The picture fills as much of its box as its proportions allow and is centred in the rest: a
    // square one in a box of 200 by 100 becomes 100 by 100, with 50 free on either side.
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, p.image);
    painter.restore();
  }
}

QImage pageImage(const Report& report, int index, int dpi, const Mark& mark)
{
  const QRectF paper = pageLayout(report).fullRect(QPageLayout::Inch);
  QImage image((paper.size() * dpi).toSize(), QImage::Format_RGB32);
  // paintPage() measures by the image's own resolution, so it must be set before the painter
  // begins; 96 dpi is 3780 dots per metre.
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paintFitted(painter, report, index, imageArea(report, dpi), mark);
  return image;
}

QRectF markInImage(const Report& report, int index, int dpi, const Mark& mark)
{
  const Fit f = fit(report, dpi, dpi, imageArea(report, dpi));
  const QRectF r = markArea(report, index, mark, dpi, dpi);
  // markArea() answers in unscaled page pixels; the same move and scale as in paintFitted() bring
  // it to the image.
  return QRectF(f.origin + r.topLeft() * f.scale, r.size() * f.scale);
}

bool printPages(QPagedPaintDevice& device, const Report& report, int from, int to)
{
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRectF area(0, 0, device.width(), device.height()); // the painter starts inside the margins
  for (int page = from; page <= to; ++page) {
    // The device already has its first page when painting begins, so a new one is asked for only
    // between pages.
    if (page > from && !device.newPage()) return false;
    paintFitted(painter, report, page - 1, area);
  }
  return painter.end();
}

bool savePdf(const Report& report, const QString& path)
{
  QFile file(path);
  // QFile buffers what it writes; flushing here lets a failure of the last bytes count in the
  // result.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && savePdf(report, file) && file.flush();
}

bool savePdf(const Report& report, QIODevice& device)
{
  QPdfWriter writer(&device);
  writer.setTitle(report.settings().title);
  writer.setCreator(QStringLiteral("RETAGUARDA"));
  // Set before printPages() begins painting, since the first page opens with the painter and its
  // size decides the fit.
  writer.setPageLayout(pageLayout(report));
  return printPages(writer, report, 1, int(report.pages().size()));
}

}
