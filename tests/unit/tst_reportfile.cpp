/*
 * Saves reports to disk, loads them back and compares the two, so that settings, placed texts and
 * pictures are known to survive the format. Content that breaks the format must be turned down
 * with a message that names the file. The round trips build a Report, save and load it, then
 * compare both the stored fields and the rendered output. The refusal rows are whole byte strings
 * or variants of one well-formed text, put on disk by write(). The cases share a temporary folder
 * but need no order among themselves.
 */
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFile.h"
#include "platform/report/TextRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using report::Report;

class TestReportFile : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  // Puts the content at one fixed path, replacing what an earlier row left there. The QFile is
  // closed, and so flushed, when it goes out of scope, before the caller loads the path. A failed
  // open ends the whole test program.
  QString write(const QByteArray& content)
  {
    const QString path = m_dir.filePath("r.relatorio");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write");
    f.write(content);
    return path;
  }

  // A small picture: red on its left half, blue on its right.
  static QImage picture()
  {
    // The 2:1 shape is what the blank bands in pictureRoundTrip() are worked out from, and RGB32
    // is the format the loaded image is converted to there.
    QImage i(40, 20, QImage::Format_RGB32);
    i.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) i.setPixelColor(x, y, Qt::red);
    return i;
  }
  // Gives the refusal rows an image that does decode, so that only the picture's page or box is at
  // fault.
  static QByteArray picturePng()
  {
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    picture().save(&b, "PNG");
    return png;
  }

private slots:
  // A chart placed on a page comes back from the file in its box, and the painter draws it there,
  // its shape kept; the text renderers leave its lines blank.
  void pictureRoundTrip()
  {
    Report r({.title = "Fechamento do Mês", .columns = 96, .pitch = 12, .linesPerPage = 88, .linesPerInch = 8});
    r.open();
    r.printLeft(1, 1, "GRÁFICOS");
    r.newPage();
    r.picture(11, 1, 40, 96, picture());
    const QString path = m_dir.filePath("mes.relatorio");
    QVERIFY(report::saveReport(r, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readLine(), QByteArray("RETAGUARDA-RELATORIO 2\n"));
    QString error;
    const std::optional<Report> back = report::loadReport(path, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->pictures().size(), 1);
    const report::Picture& p = back->pictures().first();
    QCOMPARE((QList<int>{p.page, p.line, p.column, p.lines, p.columns}), (QList<int>{1, 11, 1, 40, 96}));
    // PNG loses no pixels, so the comparison can be exact, but a decoder may pick another pixel
    // format, hence the conversion first.
    QCOMPARE(p.image.convertToFormat(QImage::Format_RGB32), picture());
    QCOMPARE(report::pageTexts(*back), report::pageTexts(r));

    // 96 columns at 12 cpi are 8 inches, 40 lines at 8 lpi 5: the 2:1 picture is 8 by 4 inches,
    // centred in the box, so half an inch of the box stays blank above and below it
    const int dpi = 50;
    const QImage page = report::pageImage(*back, 1, dpi);
    const double margin = 5 / 25.4 * dpi;
    const auto at = [&](double xInch, double yInch) { return page.pixelColor(int(margin + xInch * dpi), int(margin + yInch * dpi)); };
    QCOMPARE(at(2, 1.25 + 2.5), QColor(Qt::red));
    QCOMPARE(at(6, 1.25 + 2.5), QColor(Qt::blue));
    // A quarter inch below the box's top and as far above the picture, so rounding to pixels
    // cannot move the point onto colour.
    QCOMPARE(at(4, 1.25 + 0.25), QColor(Qt::white));
    // The same point on the first page stays blank: the picture is drawn on its own page only.
    QCOMPARE(report::pageImage(*back, 0, dpi).pixelColor(int(margin + 2 * dpi), int(margin + 3.75 * dpi)), QColor(Qt::white));
  }


  // Every setting and every placed text comes back as it was saved.
  void roundTrip()
  {
    Report r({.title = "Relação de Fichas", .fileName = "Relação de Fichas - ROTA 1 - 2026-12-14", .columns = 136,
              .pitch = 20, .linesPerPage = 88, .linesPerInch = 8, .marginMm = 5},
             [](Report& r, int page) { r.printRight(1, 136, QStringLiteral("PÁGINA %1 de &page&").arg(page), {.pitch = 20}); });
    r.open();
    // Accents and both kinds of quote must survive the JSON they are stored in.
    r.printCentred(2, 68, "ROTA 1 - JOSÉ \"ZÉ\" D'ÁVILA", {.pitch = 15});
    r.printLeft(5, 1, "TOTAL: 1.234,50", {.bold = true, .pitch = 17});
    r.printRight(88, 136, "          9,99", {.pitch = 12});
    r.newPage();
    r.rule(4, 0, 136);
    const QString path = m_dir.filePath("fichas.relatorio");
    QVERIFY(report::saveReport(r, path));
    QString error;
    const std::optional<Report> back = report::loadReport(path, &error);
    QVERIFY2(back, qPrintable(error));
    const report::Settings& a = r.settings();
    const report::Settings& b = back->settings();
    QCOMPARE(b.title, a.title);
    QCOMPARE(b.fileName, a.fileName);
    QCOMPARE(b.columns, a.columns);
    QCOMPARE(b.pitch, a.pitch);
    QCOMPARE(b.linesPerPage, a.linesPerPage);
    QCOMPARE(b.linesPerInch, a.linesPerInch);
    QCOMPARE(b.marginMm, a.marginMm);
    QCOMPARE(back->pages().size(), r.pages().size());
    for (qsizetype p = 0; p < r.pages().size(); ++p) {
      // Sizes come before elements: QCOMPARE leaves the function on a mismatch, so at(i) stays in
      // range for both reports.
      QCOMPARE(back->pages().at(p).size(), r.pages().at(p).size());
      for (qsizetype i = 0; i < r.pages().at(p).size(); ++i) {
        const report::Text& x = r.pages().at(p).at(i);
        const report::Text& y = back->pages().at(p).at(i);
        QCOMPARE(y.line, x.line);
        QCOMPARE(y.column, x.column);
        QCOMPARE(y.align, x.align);
        QCOMPARE(y.text, x.text);
        QCOMPARE(y.bold, x.bold);
        QCOMPARE(y.pitch, x.pitch);
      }
    }
    QCOMPARE(report::pageTexts(*back), report::pageTexts(r));
    // The report was saved without a call to close(), yet the loaded one is not open.
    QVERIFY(!back->isOpen());
    // small: a few hundred bytes for these texts
    QVERIFY(QFile(path).size() < 2000);
  }

  void refused_data()
  {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString notReport = "não é um relatório salvo pelo RETAGUARDA";
    const QString damaged = "está danificado";
    // %TEXT% stands inside the array of the only page: replaced by nothing it leaves a page
    // without texts, replaced by an object a page with one text. The 88 lines set here are the
    // limit that the rows below overstep.
    const QByteArray good = "RETAGUARDA-RELATORIO 1\n{\"title\":\"T\",\"fileName\":\"\",\"columns\":96,\"pitch\":12,"
                            "\"linesPerPage\":88,\"linesPerInch\":8,\"marginMm\":5,\"pages\":[[%TEXT%]]}\n";
    const auto with = [&](const char* text) { return QByteArray(good).replace("%TEXT%", text); };
    QTest::newRow("empty") << QByteArray() << notReport;
    QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n%\xe2\xe3\n") << notReport;
    QTest::newRow("JSON without the first line") << QByteArray("{\"title\":\"T\"}") << notReport;
    QTest::newRow("version not a number") << QByteArray("RETAGUARDA-RELATORIO x\n{}") << notReport;
    // The first line takes 23 bytes, so 60 keep it whole and cut the JSON: the file is recognised
    // as a report, but a damaged one.
    QTest::newRow("cut short") << with("").left(60) << damaged;
    // A report needs at least one page. A page without texts is another matter, and good() has
    // one.
    QTest::newRow("no pages") << QByteArray(good).replace("[[%TEXT%]]", "[]") << damaged;
    QTest::newRow("line off the page") << with(R"({"line":89,"column":1,"align":"left","text":"X","bold":false,"pitch":12})")
                                       << damaged;
    QTest::newRow("unknown alignment") << with(R"({"line":1,"column":1,"align":"up","text":"X","bold":false,"pitch":12})")
                                       << damaged;
    QTest::newRow("pitch zero") << with(R"({"line":1,"column":1,"align":"left","text":"X","bold":false,"pitch":0})")
                                << damaged;
    QTest::newRow("text missing") << with(R"({"line":1,"column":1,"align":"left","bold":false,"pitch":12})") << damaged;
    // The body has none of the expected fields, so the version must be judged before the JSON is
    // checked, or the message would speak of damage.
    QTest::newRow("newer version") << QByteArray("RETAGUARDA-RELATORIO 3\n{\"whatever\":1}") << "versão mais nova";
    const QByteArray png = picturePng().toBase64();
    // Empties the page and adds a list of one picture after the pages, turning "pages":[[]]} into
    // "pages":[[]],"pictures":[{...}]}.
    const auto picture = [&](const QByteArray& fields) {
      return QByteArray(good).replace("%TEXT%", "").replace("]]}", "]],\"pictures\":[{" + fields + "}]}");
    };
    QTest::newRow("picture on a page that is not there")
        << picture(R"("page":2,"line":1,"column":1,"lines":10,"columns":10,"png":")" + png + '"') << damaged;
    QTest::newRow("picture past the page's foot")
        << picture(R"("page":1,"line":80,"column":1,"lines":10,"columns":10,"png":")" + png + '"') << damaged;
    QTest::newRow("picture that is no image")
        << picture(R"("page":1,"line":1,"column":1,"lines":10,"columns":10,"png":"AAAA")") << damaged;
  }
  void refused()
  {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = write(content);
    QString error;
    QVERIFY(!report::loadReport(path, &error));
    // The message has to give both the reason and the path, so that the user knows which file was
    // refused.
    QVERIFY2(error.contains(message) && error.contains(path), qPrintable(error));
  }

  void good()
  {
    // Version 1, with no list of pictures and no newline at the end, still loads, and the second
    // page counts although it has no texts.
    const QString path = write("RETAGUARDA-RELATORIO 1\n{\"title\":\"T\",\"fileName\":\"\",\"columns\":96,\"pitch\":12,"
                               "\"linesPerPage\":88,\"linesPerInch\":8,\"marginMm\":5,\"pages\":[[{\"line\":1,\"column\":1,"
                               "\"align\":\"left\",\"text\":\"X\",\"bold\":false,\"pitch\":12}],[]]}");
    QString error;
    const std::optional<Report> r = report::loadReport(path, &error);
    QVERIFY2(r, qPrintable(error));
    QCOMPARE(r->pages().size(), 2);
  }

  void unreadable()
  {
    // A file that cannot be read gets its own message, apart from those about bad content.
    QString error;
    QVERIFY(!report::loadReport(m_dir.filePath("missing.relatorio"), &error));
    QVERIFY2(error.startsWith("Não foi possível ler o arquivo"), qPrintable(error));
  }
};

// Painting text into an image needs a GUI application object, which this macro creates.
QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
