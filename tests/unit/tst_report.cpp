/*
 * Checks the report model without a printer or a window: texts are printed at a line and column,
 * then read back as stored items, as positions on paper and as plain text. Paper and plain text
 * differ, because on paper a character is as wide as its pitch says while in plain text it takes
 * one whole cell. Much of the file therefore checks how overlapping texts are moved apart in each
 * form. The rest covers page events, the page total filled in on closing, number masks and
 * accents. A report must be opened before anything is printed on it.
 */
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/TextRenderer.h"

#include <QTest>

#include <optional>

using report::Align;
using report::Report;

namespace {

// Closes the report into a captured copy instead of the preview window.
Report closed(Report& r)
{
  // Filled by the handler during close(), which therefore has to call it before returning; the
  // last line reads the copy at once.
  std::optional<Report> shown;
  report::Preview::setHandler([&](const Report& r) { shown = r; });
  r.close();
  // The handler outlives this function unless it is replaced, and it refers to the local variable
  // above.
  report::Preview::setHandler({});
  return *shown;
}

// Page and line count from 1, as in the print calls, while the lists behind them count from 0.
QString lineOf(const Report& r, int page, int line)
{
  return report::pageTexts(r).at(page - 1).split(u'\n').at(line - 1);
}

} // namespace

// Columns count from 1 and are measured in the report's default pitch, whatever the pitch of the
// text, so on a page of 96 columns the right edge lies at position 97.
class TestReport : public QObject {
  Q_OBJECT

private slots:
  // With width = characters × default pitch / text pitch, a right-aligned text starts at column +
  // 1 - width and a centred one at column + 1 - width / 2. The plain text cell follows the same
  // sums with one cell per character: 13 characters ending on column 96 start at 89.2 on paper but
  // in cell 84.
  void placement_data()
  {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("defaultPitch");
    QTest::addColumn<Align>("align");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<double>("start"); // where it prints, in default-pitch columns
    QTest::addColumn<int>("cell");     // where its first character goes in plain text

    QTest::newRow("left") << 96 << 12 << Align::Left << 10 << "ABC" << 12 << 10.0 << 10;
    QTest::newRow("left keeps its column in another pitch") << 96 << 12 << Align::Left << 60 << "DATA....: " << 17
                                                            << 60.0 << 60;
    // 8 characters at the default pitch fill columns 89 to 96, so paper and plain text agree.
    QTest::newRow("right ends on the column") << 96 << 12 << Align::Right << 96 << "1.234,50" << 12 << 89.0 << 89;
    // 13 characters at 20 cpi are 7.8 columns of 12 cpi
    QTest::newRow("right, narrower pitch") << 96 << 12 << Align::Right << 96 << "PÁGINA 1 de 3" << 20 << 89.2 << 84;
    // 9 characters at 17 cpi are 9 × 20/17 columns of 20 cpi
    QTest::newRow("right, wider pitch") << 136 << 20 << Align::Right << 136 << "SUB-TOTAL" << 17
                                        << 137 - 9 * 20.0 / 17 << 128;
    // 3 + 1 - 6 would give -2, so the start is held at 1 and the text runs past its column.
    QTest::newRow("right never starts before column 1") << 96 << 12 << Align::Right << 3 << "ABCDEF" << 12 << 1.0 << 1;
    QTest::newRow("right, wider pitch, clamped") << 136 << 20 << Align::Right << 10 << "0123456789" << 12 << 1.0 << 1;
    QTest::newRow("centred on the page middle") << 136 << 20 << Align::Centre << 68 << "ABCDEFGHIJ" << 20 << 64.0
                                                << 64;
    // 19 characters at 12 cpi are 31 2/3 columns of 20 cpi
    QTest::newRow("centred, wider pitch") << 136 << 20 << Align::Centre << 68 << "RELAÇÃO DE PRODUTOS" << 12
                                          << 69 - 19 * 20.0 / 12 / 2 << 60;
    QTest::newRow("centred, narrower pitch") << 96 << 12 << Align::Centre << 48 << "ROTA 12 - JOSÉ" << 15
                                             << 49 - 14 * 12.0 / 15 / 2 << 42;
  }

  void placement()
  {
    QFETCH(int, columns);
    QFETCH(int, defaultPitch);
    QFETCH(Align, align);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, pitch);
    QFETCH(double, start);
    QFETCH(int, cell);

    Report r({.title = "T", .columns = columns, .pitch = defaultPitch});
    r.open();
    const report::Style style{.bold = false, .pitch = pitch};
    switch (align) {
    case Align::Left: r.printLeft(7, column, text, style); break;
    case Align::Right: r.printRight(7, column, text, style); break;
    case Align::Centre: r.printCentred(7, column, text, style); break;
    }
    const report::Text placed = r.pages().at(0).at(0);
    QCOMPARE(placed.pitch, pitch);
    // Pitches such as 17 give fractions a double cannot hold exactly, hence a tolerance instead of
    // equality.
    QVERIFY2(qAbs(r.startColumn(placed) - start) < 1e-9, qPrintable(QString::number(r.startColumn(placed))));

    const QString line = lineOf(r, 1, 7);
    // A line is padded with spaces to the full page width, so the checks below can cover what
    // stands before and after the text too.
    QCOMPARE(line.size(), columns);
    QCOMPARE(line.left(cell - 1), QString(cell - 1, u' '));
    QCOMPARE(line.mid(cell - 1, text.size()), text);
    QCOMPARE(line.mid(cell - 1 + text.size()).trimmed(), QString());
  }

  // Without a style a text takes the pitch of the report and is not bold; a style given with the
  // call replaces both for that text alone.
  void defaultStyle()
  {
    Report r({.title = "T", .columns = 136, .pitch = 20});
    r.open();
    r.print(5, 1, "REGISTRO");
    r.printLeft(6, 1, "TOTAL", {.bold = true, .pitch = 17});
    const report::Page page = r.pages().at(0);
    QCOMPARE(page.at(0).pitch, 20);
    QVERIFY(!page.at(0).bold);
    QCOMPARE(page.at(1).pitch, 17);
    QVERIFY(page.at(1).bold);
  }

  // The formatted value is padded on the left to the length of its mask, so amounts printed with
  // one mask line up on the right. "##,##0.00" has 9 characters and "1.234,50" has 8, which leaves
  // one space. A longer result is kept whole.
  void printValue_data()
  {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("printed");

    QTest::newRow("padded to the mask") << "##,##0.00" << 1234.5 << " 1.234,50";
    QTest::newRow("small value") << "##,##0.00" << 7.0 << "     7,00";
    QTest::newRow("longer than the mask") << "##,##0.00" << 1234567.0 << "1.234.567,00";
    // Literal text counts towards the length: the mask has 15 characters and the result 14, so one
    // space goes in front.
    QTest::newRow("mask with text") << "TOTAL ##,##0.00" << 1234.5 << " TOTAL 1.234,50";
    QTest::newRow("count") << "00" << 3.0 << "03";
  }

  void printValue()
  {
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, printed);

    Report r({.title = "T"});
    r.open();
    r.printValue(9, 30, value, mask, {.pitch = 15});
    const report::Text t = r.pages().at(0).at(0);
    QCOMPARE(t.text, printed);
    // The padding does the lining up, so the text is stored left-aligned at the given column.
    QCOMPARE(t.align, Align::Left);
    QCOMPARE(t.column, 30);
    QCOMPARE(t.pitch, 15);
  }

  // A padded amount right-aligned over a long text: its spaces do not erase what is under them.
  void paddingOverText()
  {
    Report r({.title = "T", .columns = 96, .pitch = 12});
    r.open();
    // 68 characters from column 20 reach column 87. The padded amount starts at 81, but its 8
    // spaces run to 88 and its digits begin at 89, so nothing visible collides.
    r.printLeft(6, 20, QString(68, u'x'));
    const QString padded = QStringLiteral("1.234,50").rightJustified(16, u' ');
    QCOMPARE(padded, QStringLiteral("        1.234,50"));
    r.printRight(6, 96, padded);
    QCOMPARE(r.startColumn(r.pages().at(0).at(1)), 81.0);
    const QString line = lineOf(r, 1, 6);
    // Index 19 is column 20; the 68 letters, one free column and the 8 digits and signs fill the
    // line exactly.
    QCOMPARE(line.mid(19), QString(68, u'x') + QStringLiteral(" 1.234,50"));
  }

  // Plain text gives every character a default-pitch cell: where narrow texts then overlap, the later
  // one moves right, one space past the earlier, and keeps all its characters.
  void textOverlap_data()
  {
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<int>("secondColumn");
    QTest::addColumn<QString>("secondText");
    QTest::addColumn<QString>("line");

    QTest::newRow("touching stays touching") << 12 << 1 << "ABC" << 4 << "DEF" << "ABCDEF";
    // The first text fills cells 1 to 5, so the second gives up cell 3 for cell 7 and leaves 6
    // blank.
    QTest::newRow("overlap moves right") << 12 << 1 << "ABCDE" << 3 << "XY" << "ABCDE XY";
    // The spaces fall on cells 2 and 3 and the X on 4, already clear of the B, so nothing moves.
    QTest::newRow("leading spaces cover nothing") << 12 << 1 << "AB" << 2 << "  XY" << "AB XY";
    // On paper the date ends near column 8 and the second text fits at 10; in plain text the date
    // fills cells 1 to 10 and pushes it to 12.
    QTest::newRow("narrow pitch") << 17 << 1 << "05/03/2024" << 10 << "COMBUSTÍVEL" << "05/03/2024 COMBUSTÍVEL";
  }

  void textOverlap()
  {
    QFETCH(int, pitch);
    QFETCH(int, firstColumn);
    QFETCH(QString, firstText);
    QFETCH(int, secondColumn);
    QFETCH(QString, secondText);
    QFETCH(QString, line);
    Report r({.title = "T", .columns = 96, .pitch = 12});
    r.open();
    r.printLeft(6, firstColumn, firstText, {.pitch = pitch});
    r.printLeft(6, secondColumn, secondText, {.pitch = pitch});
    QCOMPARE(lineOf(r, 1, 6), line.leftJustified(96, u' '));
  }

  // The widest line of "Cobranças": four texts at 17 cpi that fit on paper take more cells than the
  // page has once each character takes one. They stay inside the 96 columns, whole, in their order,
  // a space apart; the amount still ends on the last column.
  void crowdedLineStaysInsideThePage_data()
  {
    // The first three texts take 16, 22 and 29 cells. With the 22 of the first amount and 3 spaces
    // between them that makes 92, so the line still fits in 96.
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("tamanho"); // of the line
    QTest::newRow("collection line") << "VALOR...: 1.234.567,89" << 96;
    // the date moves left just up to the payment form: still a space between them
    QTest::newRow("small amount") << "VALOR...: 31,00" << 96;
    // nothing can make room for an amount this long: the line grows, nothing is overwritten
    QTest::newRow("longer than the page") << "VALOR...: " + QString(30, u'9') << 16 + 22 + 29 + 40 + 3;
  }
  void crowdedLineStaysInsideThePage()
  {
    QFETCH(QString, valor);
    QFETCH(int, tamanho);
    Report r({.title = "Cobranças", .columns = 96, .pitch = 12});
    r.open();
    const report::Style small{.bold = false, .pitch = 17};
    const QStringList textos{"FICHA...: 123456", "FORMA...: TRANFERENCIA", "DATA....: 31/12/2024 23:59:59", valor};
    r.printLeft(5, 1, textos.at(0), {.bold = true, .pitch = 17});
    r.printLeft(5, 30, textos.at(1), small);
    r.printLeft(5, 60, textos.at(2), small);
    r.printRight(5, 96, textos.at(3), {.bold = true, .pitch = 17});
    const QString line = lineOf(r, 1, 5);
    QCOMPARE(line.size(), tamanho);
    QVERIFY2(line.endsWith(valor), qPrintable(line));
    // Each search starts where the previous text ended, so a text that is missing, out of order or
    // partly overwritten fails the check.
    qsizetype at = 0;
    for (const QString& texto : textos) {
      const qsizetype found = line.indexOf(texto, at);
      QVERIFY2(found >= at, qPrintable(line));
      // A text not at the start of the line must have a space before it.
      QVERIFY2(found == 0 || line.at(found - 1) == u' ', qPrintable(line));
      at = found + texto.size();
    }
    QVERIFY(line.startsWith(textos.at(0)));
  }

  // On paper a text keeps its place unless its visible characters would cover an earlier text of its
  // line: then it moves right, one of its own characters past it. A line that would then run past the
  // last column moves left, a space apart; leading spaces of a padded amount cover nothing.
  void placedOnPaper_data()
  {
    QTest::addColumn<QStringList>("texts"); // "column|L or R|text|pitch"
    QTest::addColumn<QList<double>>("starts");
    const double c17 = 12.0 / 17; // a 17 cpi character in 12 cpi columns
    // 10 characters at 17 cpi take about 7.1 columns, so the date ends before column 10; the next
    // text ends near 17.8, before 20.
    QTest::newRow("apart, unmoved") << QStringList{"1|L|05/03/2024|17", "10|L|ALIMENTAÇÃO|17", "20|L|ALMOÇO|17"}
                                    << QList<double>{1, 10, 20};
    // the long expense type would run 2 columns into the detail
    QTest::newRow("long type pushes the detail")
        << QStringList{"10|L|VALE DO VENDEDOR|17", "20|L|ADIANTAMENTO|17"} << QList<double>{10, 10 + 17 * c17};
    // The padded amount keeps its start at 81 although the letters run to 87, because its first
    // visible character is at 89.
    QTest::newRow("padding covers nothing")
        << QStringList{"20|L|" + QString(68, u'x') + "|12", "96|R|        1.234,50|12"} << QList<double>{20, 81};
    // The first text ends on column 80, so the second would move from 75 to 82 and run 2 columns
    // past the edge. It goes back to 80, where its 17 characters end on 96, and the first moves
    // from 5 to 3 to keep column 79 free.
    QTest::newRow("pushed past the edge, moved back")
        << QStringList{"5|L|" + QString(76, u'x') + "|12", "75|L|" + QString(17, u'y') + "|12"} << QList<double>{3, 80};
  }
  void placedOnPaper()
  {
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, starts);
    Report r({.title = "Despesas", .columns = 96, .pitch = 12});
    r.open();
    // Each entry is split at the bars into column, side, text and pitch, so the text itself must
    // not contain a bar.
    for (const QString& t : texts) {
      const QStringList f = t.split(u'|');
      const report::Style style{.bold = false, .pitch = f.at(3).toInt()};
      if (f.at(1) == "L")
        r.printLeft(6, f.at(0).toInt(), f.at(2), style);
      else
        r.printRight(6, f.at(0).toInt(), f.at(2), style);
    }
    // The argument is an index from 0, unlike the page number of lineOf, and the starts come back
    // in the order of printing.
    const QList<double> placed = r.placedStarts(0);
    QCOMPARE(placed.size(), starts.size());
    for (qsizetype i = 0; i < placed.size(); ++i)
      QVERIFY2(qAbs(placed.at(i) - starts.at(i)) < 1e-6, qPrintable(QStringLiteral("text %1 at %2").arg(i).arg(placed.at(i))));
  }

  // The pushes add up along the line: the type moves from cell 10 to 12 and ends in 22, so the
  // detail moves from 20 to 24. The amount keeps its place, since only its padding lies near them.
  void expenseLineInPlainText()
  {
    Report r({.title = "Despesas", .columns = 96, .pitch = 12});
    r.open();
    const report::Style small{.bold = false, .pitch = 17};
    r.printLeft(6, 1, "05/03/2024", small);
    r.printLeft(6, 10, "COMBUSTÍVEL", small);
    r.printLeft(6, 20, "Posto Ipiranga, nota 1000", small);
    r.printRight(6, 96, QStringLiteral("1.234,50").rightJustified(16, u' '), small);
    const QString head = QStringLiteral("05/03/2024 COMBUSTÍVEL Posto Ipiranga, nota 1000");
    // The head takes 48 cells and the amount the last 8, which leaves 40 blanks between.
    QCOMPARE(lineOf(r, 1, 6), head + QString(96 - head.size() - 8, u' ') + QStringLiteral("1.234,50"));
  }

  // Both ends are included, so 10 to 12 gives three dashes. Column 0 is drawn as column 1, and a
  // last column before the first draws nothing.
  void rule_data()
  {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("line");

    QTest::newRow("whole line from column 0") << 0 << 136 << QString(136, u'-');
    QTest::newRow("part") << 10 << 12 << QString(9, u' ') + "---" + QString(124, u' ');
    QTest::newRow("empty") << 12 << 11 << QString(136, u' ');
  }

  void rule()
  {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, line);
    Report r({.title = "T", .columns = 136, .pitch = 20});
    r.open();
    r.rule(4, first, last);
    QCOMPARE(lineOf(r, 1, 4), line);
    // An empty rule may leave no text on the page, and at(0) needs one.
    if (!r.pages().at(0).isEmpty()) QCOMPARE(r.pages().at(0).at(0).pitch, 20);
  }

  void pageShape()
  {
    Report r({.title = "T", .columns = 96, .pitch = 12});
    r.open();
    r.print(88, 1, "LAST");
    r.print(89, 1, "OFF THE PAPER");
    r.print(0, 1, "ABOVE THE PAPER");
    QCOMPARE(r.pages().at(0).size(), 1);
    const QStringList lines = report::pageTexts(r).at(0).split(u'\n');
    QCOMPARE(lines.size(), 88);
    for (const QString& line : lines) QCOMPARE(line.size(), 96);
    QVERIFY(lines.last().startsWith("LAST "));
  }

  // The callback runs once for each page started, the first one included, with numbers from 1. The
  // page already exists by then, so the callback can print its header there.
  void newPageEvent()
  {
    QList<int> raised;
    Report r({.title = "T"}, [&](Report& r, int page) {
      raised.append(page);
      r.print(1, 1, QStringLiteral("HEADER %1").arg(page));
    });
    r.open();
    QCOMPARE(raised, QList<int>{1});
    r.print(5, 1, "BODY 1");
    r.newPage();
    r.newPage();
    QCOMPARE(raised, (QList<int>{1, 2, 3}));
    QCOMPARE(r.pages().size(), 3);
    QCOMPARE(lineOf(r, 1, 1).trimmed(), "HEADER 1");
    QCOMPARE(lineOf(r, 1, 5).trimmed(), "BODY 1");
    QCOMPARE(lineOf(r, 3, 1).trimmed(), "HEADER 3");
    // Only the header is on page 3: what was printed on page 1 is not carried over.
    QCOMPARE(r.pages().at(2).size(), 1);

    // opening again starts over, as when an earlier run was abandoned
    r.open();
    // open() drops the pages of the earlier run and numbers again from 1.
    QCOMPARE(raised, (QList<int>{1, 2, 3, 1}));
    QCOMPARE(r.pages().size(), 1);
  }

  // The token can only be replaced on closing, once the number of pages is known. The total is
  // written with a thousands separator, while the current page number stays as the callback wrote
  // it: "PÁGINA 1000 de 1.000".
  void pageToken_data()
  {
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("last");
    QTest::newRow("one page") << 1 << "1";
    QTest::newRow("three pages") << 3 << "3";
    QTest::newRow("thousands") << 1000 << "1.000";
  }

  void pageToken()
  {
    QFETCH(int, pages);
    QFETCH(QString, last);
    Report r({.title = "Cobranças", .columns = 96, .pitch = 12}, [](Report& r, int page) {
      r.printRight(1, 96, QStringLiteral("PÁGINA %1 de &page&").arg(page), {.pitch = 20});
    });
    r.open();
    // open() has already started page 1, so the loop adds one page less than the total.
    for (int i = 1; i < pages; ++i) r.newPage();
    QVERIFY(r.isOpen());
    const Report shown = closed(r);
    QVERIFY(!r.isOpen());
    QCOMPARE(shown.pages().size(), pages);
    // The first page was printed long before the total was known, the last just before closing;
    // both must show it.
    for (const int page : {1, pages}) {
      const QString expected = QStringLiteral("PÁGINA %1 de %2").arg(page).arg(last);
      const report::Text t = shown.pages().at(page - 1).at(0);
      // The start follows from the final text: "PÁGINA 3 de 3" has 13 characters and starts at
      // 89.2, whereas the 18 with the token would start at 86.2.
      QCOMPARE(t.text, expected);
      // still ends on column 96 with the number in place of the token
      QVERIFY(qAbs(shown.startColumn(t) - (97 - expected.size() * 12.0 / 20)) < 1e-9);
      // The space in front shows that the line was laid out with the shorter text and nothing of
      // the token is left.
      QVERIFY(lineOf(shown, page, 1).endsWith(u' ' + expected));
    }
  }

  void accents_data()
  {
    QTest::addColumn<report::Accents>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");

    const auto keep = report::Accents::Transliterate;
    const auto strip = report::Accents::Strip;
    QTest::newRow("kept") << keep << "PRESTAÇÃO DE CONTAS" << "PRESTAÇÃO DE CONTAS";
    QTest::newRow("stripped") << strip << "PRESTAÇÃO DE CONTAS" << "PRESTACAO DE CONTAS";
    QTest::newRow("every accent") << strip << "ÀÁÂÃÄ ÇÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ àáâãä çèéêë ìíîï ñ òóôõö ùúûü"
                                  << "AAAAA CEEEE IIII N OOOOO UUUU aaaaa ceeee iiii n ooooo uuuu";
    // Only accented letters change. Unlike TfrmModelo::RetiraAcentuacao, the apostrophe is kept
    // and not turned into a space.
    QTest::newRow("apostrophe and signs stay") << strip << "D'ÁGUA Nº 5 - R$ 1,00" << "D'AGUA Nº 5 - R$ 1,00";
  }

  void accents()
  {
    QFETCH(report::Accents, mode);
    QFETCH(QString, text);
    QFETCH(QString, printed);
    Report r({.title = "T"});
    // Set before printing, because the text read back from the page below is already converted.
    r.setAccents(mode);
    r.open();
    r.printCentred(2, 48, text, {.bold = true, .pitch = 12});
    QCOMPARE(r.pages().at(0).at(0).text, printed);
    QCOMPARE(lineOf(r, 1, 2).trimmed(), printed);
  }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
