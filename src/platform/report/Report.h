#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace report {

class Progress;

// A text-mode report: pages of texts placed at a line and a column of a character grid.
//
//   report::Report r({.title = "Despesas", .columns = 96, .pitch = 12},
//                    [](report::Report& r, int page) { /* print the page header */ });
//   r.open();                                   // page 1, header printed by the new-page handler
//   r.printLeft(6, 1, "05/03/2024", {.pitch = 17});
//   r.printRight(6, 96, "1.234,50", {.bold = true, .pitch = 17});
//   r.newPage();                                // page 2, header again
//   r.close(this);                              // "&page&" becomes the last page number; preview
//
// Lines run 1..linesPerPage from the top (a text on another line is dropped); columns 1..columns,
// counted in cells of the default pitch.
// A text in another pitch keeps its anchor column and has narrower or wider characters. The report
// never moves a line counter: the caller says where each text goes and when a page ends.
// Renderers: pageTexts() (TextRenderer.h) and paintPage()/savePdf() (PagePainter.h) read pages().

enum class Accents {
  Transliterate, // accented letters printed as they are
  Strip,         // accented letters printed as their plain letter
};

enum class Align { Left, Right, Centre };

struct Style {
  bool bold = false;
  int pitch = 0; // characters per inch; 0 is the report's default pitch
};

// One placed text. `column` is its anchor in default-pitch columns: where its first character starts
// (Left), where its last character ends (Right), or the column boundary it is centred on (Centre).
struct Text {
  int line = 1;
  int column = 1;
  Align align = Align::Left;
  QString text;
  bool bold = false;
  int pitch = 0; // characters per inch, never 0 once placed
};

using Page = QList<Text>;

// A picture (a chart) on page `page` (0-based), drawn into the box of `lines` lines and `columns`
// default-pitch columns whose top-left cell is at `line` and `column`, as large as it fits without
// changing its shape. Text renderers leave its box blank.
struct Picture {
  int page = 0;
  int line = 1;
  int column = 1;
  int lines = 1;
  int columns = 1;
  QImage image;
};

struct Settings {
  QString title;         // preview caption and document name
  QString fileName{};    // proposed when the preview saves it (no extension); the title when empty
  int columns = 96;      // per line, in the default pitch
  int pitch = 12;        // default characters per inch
  int linesPerPage = 88;
  int linesPerInch = 8;
  double marginMm = 5;   // all four sides of the paper
  bool progress = false; // a progress window (Progress.h) while the pages are produced
};

class Report {
public:
  using NewPageHandler = std::function<void(Report& report, int page)>;

  explicit Report(Settings settings, NewPageHandler onNewPage = {});
  // A closed report of the pages given, as one read back from a file (ReportFile.h).
  static Report fromPages(Settings settings, QList<Page> pages, QList<Picture> pictures = {});

  void setAccents(Accents accents); // applies to texts printed afterwards

  void open(); // starts over on page 1 and raises the new-page event for it
  void printLeft(int line, int column, const QString& text, Style style = {});
  // Ends at the column; never starts before column 1.
  void printRight(int line, int column, const QString& text, Style style = {});
  void printCentred(int line, int column, const QString& text, Style style = {});
  void print(int line, int column, const QString& text); // left, default style
  // Formatted with fmt::formatFloat, padded on the left with spaces to the mask's length, printed from the column.
  void printValue(int line, int column, double value, const QString& mask, Style style = {});
  void rule(int line, int firstColumn, int lastColumn); // '-' in the default pitch; column 0 counts as 1
  // On the current page; see Picture.
  void picture(int line, int column, int lines, int columns, const QImage& image);
  void newPage(); // raises the new-page event with the new page number
  // Replaces "&page&" in every text by the last page number and shows the preview (Preview.h).
  void close(QWidget* previewParent = nullptr);

  const Settings& settings() const { return m_settings; }
  const QList<Page>& pages() const { return m_pages; }
  const QList<Picture>& pictures() const { return m_pictures; }
  bool isOpen() const { return m_open; }

  // Where a text lies, in default-pitch columns: 1.0 is the left edge of column 1.
  double width(const Text& text) const;
  double startColumn(const Text& text) const;
  // Where each text of page `index` (0-based) starts on paper, in page order: at its startColumn(),
  // except that a text whose visible characters would cover an earlier one's on its line moves right,
  // a space past it, and a line that would then run past the last column moves left, as plain text
  // does. Leading and trailing spaces take no room. The painter and the text printer draw here.
  QList<double> placedStarts(int index) const;

private:
  void place(int line, int column, Align align, const QString& text, Style style);

  Settings m_settings;
  NewPageHandler m_onNewPage;
  Accents m_accents = Accents::Transliterate;
  QList<Page> m_pages;
  QList<Picture> m_pictures;
  bool m_open = false;
  std::shared_ptr<Progress> m_progress; // while open
};

}
