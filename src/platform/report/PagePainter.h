#pragma once

#include <QImage>
#include <QPageLayout>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace report {

class Report;

// The paper every report prints on: A4 portrait with the report's margins.
QPageLayout pageLayout(const Report& report);

// Draws page `index` (0-based) with the top-left corner of line 1, column 1 at the painter's origin, in
// the pixels of the painter's device: each text at its line (1/linesPerInch inch each) and start column,
// in DejaVu Sans Mono scaled so that one character is exactly 1/pitch inch wide.
void paintPage(QPainter& painter, const Report& report, int index);

// Characters from..from+length-1 of text `text` of a page, marked as found (none when length is 0).
struct Mark {
  qsizetype text = 0;
  qsizetype from = 0;
  qsizetype length = 0;
};

// Page `index` on white paper at `dpi`, laid out exactly as printPages() lays it out on pageLayout(),
// with `mark` on a bright background.
QImage pageImage(const Report& report, int index, int dpi, const Mark& mark = {});
// Where `mark` lies in pageImage() at `dpi`.
QRectF markInImage(const Report& report, int index, int dpi, const Mark& mark);

// Pages from..to (1-based) on a printer or PDF writer, inside its margins, scaled down when the report's
// page is larger than the paper's printable area. False when the device could not be painted on.
bool printPages(QPagedPaintDevice& device, const Report& report, int from, int to);
bool savePdf(const Report& report, const QString& path);
bool savePdf(const Report& report, QIODevice& device); // an open device: a file, a buffer, standard output

}
