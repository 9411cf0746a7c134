/*
 * Writes reports to PDF and measures the result from outside, with the command line tools pdfinfo
 * and pdftotext, which must be on the PATH. One two-page sheet is saved once in initTestCase() and
 * then read by the cases on paper, text and positions; the scaling and failure cases build reports
 * of their own. Positions pass from run() through words(), which turns the tool's output into
 * boxes in points, to box(), which looks one word up. Lengths are therefore compared in points, 72
 * to the inch.
 */
#include "platform/report/PagePainter.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using report::Report;

namespace {

const double margin = 5 / 25.4 * 72; // points
// A4, 210 by 297 mm, in points: 210 / 25.4 * 72 = 595.276.
const double paperWidth = 595.276;
const double paperHeight = 841.89;
// Qt rounds the margins to whole points and then to device pixels
bool nearMargin(double actual, double expected) { return qAbs(actual - expected) < 0.25; }
// distances between texts on one page are exact
bool near(double actual, double expected) { return qAbs(actual - expected) < 0.05; }

// A two-page sheet report of 136 columns at 20 cpi, shaped like the settlement's.
Report sheetReport()
{
  Report r({.title = "Ficha", .columns = 136, .pitch = 20}, [](Report& r, int page) {
    r.printCentred(1, 68, "IMPRESSÃO DE FICHA DE VENDA", {.bold = true, .pitch = 12});
    r.printCentred(2, 68, "ROTA 12 - JOSÉ DA SILVA", {.pitch = 15});
    // The number of pages is not known while page 1 is being laid out, so &page& holds its place;
    // layoutText() expects the total, 2, there.
    r.printRight(1, 136, QStringLiteral("PÁGINA %1 de &page&").arg(page), {.pitch = 20});
    r.printRight(2, 136, "IMPRESSO EM: 05/03/2024 14:30:00", {.pitch = 20});
    r.printRight(3, 136, "IMPRESSO POR: MARIA", {.pitch = 20});
    r.rule(4, 0, 136);
  });
  const report::Style small{.bold = false, .pitch = 17};
  r.open();
  r.printLeft(5, 1, "REGISTRO: 1234", small);
  r.printLeft(6, 1, "17", small);
  r.printLeft(6, 20, "CAFÉ TORRADO 500G", small);
  r.printRight(6, 96, "12,50", small);
  r.printRight(6, 116, "03", small);
  r.printRight(6, 136, "37,50", small);
  r.printRight(7, 136, "TOTAL: 37,50", {.bold = true, .pitch = 17});
  r.newPage();
  r.printLeft(88, 1, "ÚLTIMA LINHA", small);
  // Both end columns get a dash, 136 - 100 + 1 = 37, as layoutText() expects. The heading's rule
  // from 0 to 136 gives 136 dashes, not 137.
  r.rule(88, 100, 136);
  r.close(); // the test's preview handler keeps nothing
  return r;
}

// Returns what the program printed, or an empty string if it could not start, took over a minute
// or ended with an error. Callers need no check of their own, as their searches then find nothing
// and fail, with the reason in the warning.
QString run(const QString& program, const QStringList& args)
{
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    qWarning() << program << "failed:" << p.readAllStandardError();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages count from 1 here, and y grows downwards, so a lower line has a larger top().
struct Word {
  int page;
  QRectF box; // points from the paper's top-left corner
  QString text;
};

// Splitting at "<page " leaves the text before the first page in element 0, so the loop starts at
// 1 and the index is also the page number. Output without pages gives an empty list.
QList<Word> words(const QString& pdf)
{
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  QList<Word> result;
  const QStringList pages = run("pdftotext", {"-bbox", pdf, "-"}).split("<page ");
  for (int page = 1; page < pages.size(); ++page)
    for (const auto& m : word.globalMatch(pages[page])) {
      const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
      const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
      result.append({page, QRectF(topLeft, bottomRight), m.captured(5)});
    }
  return result;
}

// The whole word must match, and the first match wins. "37,50" stands twice on page 1, but both
// end at column 136 in the same pitch, so either would serve. A word not found gives an empty box
// at 0,0 and a warning that names it.
QRectF box(const QList<Word>& words, int page, const QString& text)
{
  for (const Word& w : words)
    if (w.page == page && w.text == text) return w.box;
  qWarning() << "no word" << text << "on page" << page;
  return {};
}

} // namespace

class TestReportPdf : public QObject {
  Q_OBJECT

private slots:
  // Qt Test runs this before the cases and skips them all if it fails, so they can rely on
  // ficha.pdf. The handler has to be set before sheetReport() is called, because that ends with
  // close().
  void initTestCase()
  {
    report::Preview::setHandler([](const Report&) {});
    QVERIFY(m_dir.isValid());
    QVERIFY(report::savePdf(sheetReport(), m_dir.filePath("ficha.pdf")));
  }

  void pagesAndPaper()
  {
    const QString info = run("pdfinfo", {m_dir.filePath("ficha.pdf")});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Title:\\s+Ficha\\n")), qPrintable(info));
  }

  void layoutText()
  {
    // pdftotext ends each page with a form feed, so two pages give three pieces, the last one
    // empty; hence at least 2 and not exactly 2.
    const QStringList pages = run("pdftotext", {"-layout", m_dir.filePath("ficha.pdf"), "-"}).split(u'\f');
    QVERIFY(pages.size() >= 2);
    const QStringList expected1 = {
        "IMPRESSÃO DE FICHA DE VENDA\\s+PÁGINA 1 de 2$",
        "ROTA 12 - JOSÉ DA SILVA\\s+IMPRESSO EM: 05/03/2024 14:30:00$",
        "IMPRESSO POR: MARIA$",
        "^\\s*-{136}$",
        "^\\s*REGISTRO: 1234$",
        "^\\s*17\\s+CAFÉ TORRADO 500G\\s+12,50\\s+03\\s+37,50$",
        "TOTAL: 37,50$",
    };
    // With MultilineOption, ^ and $ match at each line, so a pattern ending in $ also proves that
    // nothing is printed to the right of it.
    for (const QString& line : expected1)
      QVERIFY2(pages[0].contains(QRegularExpression(line, QRegularExpression::MultilineOption)),
               qPrintable(line + "\n" + pages[0]));
    for (const QString line : {"PÁGINA 2 de 2$", "^\\s*ÚLTIMA LINHA\\s+-{37}$"})
      QVERIFY2(pages[1].contains(QRegularExpression(line, QRegularExpression::MultilineOption)),
               qPrintable(line + "\n" + pages[1]));
  }

  // Columns of 1/20 inch, characters of 1/pitch inch, lines of 1/8 inch; the 136 columns centred
  // between the margins.
  void positions()
  {
    const QList<Word> all = words(m_dir.filePath("ficha.pdf"));
    const double column = 72.0 / 20;
    const double small = 72.0 / 17;

    const QRectF registro = box(all, 1, "REGISTRO:");
    // The columns take 136 * 3.6 = 489.6 points of the 566.9 between the margins. Half the rest,
    // 38.7, goes on each side, which puts the left edge near 52.8.
    const double centred = margin + (paperWidth - 2 * margin - 136 * column) / 2;
    QVERIFY2(nearMargin(registro.left(), centred), qPrintable(QString::number(registro.left())));
    // as much paper on the right as on the left, but for the whole points Qt rounds the printable width to
    const double right = paperWidth - box(all, 1, "37,50").right();
    QVERIFY2(qAbs(right - registro.left()) < 0.5, qPrintable(QStringLiteral("%1 %2").arg(right).arg(registro.left())));
    // Later positions are measured from the edge found, not the one calculated, so Qt's rounding
    // of the margins cancels out and the tight tolerance of near() can hold.
    const double origin = registro.left();
    QVERIFY(near(registro.width(), 9 * small));
    // A left-aligned text starts at its column's left edge, with 19 columns before column 20.
    // Right-aligned ones end at their column's right edge, hence the full 96, 116 and 136 below.
    QVERIFY(near(box(all, 1, "CAFÉ").left(), origin + 19 * column));
    QVERIFY(near(box(all, 1, "12,50").right(), origin + 96 * column));
    QVERIFY(near(box(all, 1, "03").right(), origin + 116 * column));
    QVERIFY(near(box(all, 1, "37,50").right(), origin + 136 * column));
    QVERIFY(near(box(all, 1, "1234").top() + 9, box(all, 1, "17").top()));
    // the title's 27 characters of 1/12 inch centred on the boundary of columns 68 and 69
    QVERIFY(near(box(all, 1, "IMPRESSÃO").left(), origin + 68 * column - 27 * 6.0 / 2));
    // page 2, line 88: 83 lines of 9 points below line 5, inside the paper's bottom margin
    const QRectF last = box(all, 2, "ÚLTIMA");
    QVERIFY(near(last.top(), registro.top() + 83 * 9));
    QVERIFY(last.bottom() < paperHeight - margin);
  }

  // 96 columns of 1/12 inch are wider than A4 inside 5 mm margins: the page is scaled down to fit.
  void scaledToFit()
  {
    Report r({.title = "Despesas", .columns = 96, .pitch = 12});
    r.open();
    r.print(1, 1, "INICIO");
    r.printRight(1, 96, "FIM");
    r.close();
    const QString pdf = m_dir.filePath("despesas.pdf");
    QVERIFY(report::savePdf(r, pdf));
    const QList<Word> all = words(pdf);
    const QRectF inicio = box(all, 1, "INICIO");
    const QRectF fim = box(all, 1, "FIM");
    // Six characters of 6 points would be 36 points wide unscaled. The page wants 96 * 6 = 576
    // points and has 566.9, so the factor should be about 0.984.
    const double scale = inicio.width() / (6 * 6.0);
    QVERIFY2(scale > 0.98 && scale < 0.99, qPrintable(QString::number(scale)));
    QVERIFY(nearMargin(inicio.left(), margin));
    // Scaled to fit, the columns fill the width exactly, so this page touches both margins.
    QVERIFY(nearMargin(fim.right(), paperWidth - margin));
    QVERIFY(near(fim.right() - inicio.left(), 96 * 6 * scale));
  }

  // The folder in the path does not exist: savePdf() must report failure by its result.
  void unwritablePath()
  {
    Report r({.title = "T"});
    r.open();
    r.close();
    QVERIFY(!report::savePdf(r, m_dir.filePath("missing/folder/t.pdf")));
  }

private:
  QTemporaryDir m_dir;
};

// Painting text into a PDF needs the GUI application object this macro creates.
QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
