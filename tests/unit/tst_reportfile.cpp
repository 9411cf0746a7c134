#include "platform/report/Report.h"
#include "platform/report/ReportFile.h"
#include "platform/report/TextRenderer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using report::Report;

class TestReportFile : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString write(const QByteArray& content)
  {
    const QString path = m_dir.filePath("r.relatorio");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write");
    f.write(content);
    return path;
  }

private slots:
  // Every setting and every placed text comes back as it was saved.
  void roundTrip()
  {
    Report r({.title = "Relação de Fichas", .fileName = "Relação de Fichas - ROTA 1 - 2026-12-14", .columns = 136,
              .pitch = 20, .linesPerPage = 88, .linesPerInch = 8, .marginMm = 5},
             [](Report& r, int page) { r.printRight(1, 136, QStringLiteral("PÁGINA %1 de &page&").arg(page), {.pitch = 20}); });
    r.open();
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
    const QByteArray good = "RETAGUARDA-RELATORIO 1\n{\"title\":\"T\",\"fileName\":\"\",\"columns\":96,\"pitch\":12,"
                            "\"linesPerPage\":88,\"linesPerInch\":8,\"marginMm\":5,\"pages\":[[%TEXT%]]}\n";
    const auto with = [&](const char* text) { return QByteArray(good).replace("%TEXT%", text); };
    QTest::newRow("empty") << QByteArray() << notReport;
    QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n%\xe2\xe3\n") << notReport;
    QTest::newRow("JSON without the first line") << QByteArray("{\"title\":\"T\"}") << notReport;
    QTest::newRow("version not a number") << QByteArray("RETAGUARDA-RELATORIO x\n{}") << notReport;
    QTest::newRow("cut short") << with("").left(60) << damaged;
    QTest::newRow("no pages") << QByteArray(good).replace("[[%TEXT%]]", "[]") << damaged;
    QTest::newRow("line off the page") << with(R"({"line":89,"column":1,"align":"left","text":"X","bold":false,"pitch":12})")
                                       << damaged;
    QTest::newRow("unknown alignment") << with(R"({"line":1,"column":1,"align":"up","text":"X","bold":false,"pitch":12})")
                                       << damaged;
    QTest::newRow("pitch zero") << with(R"({"line":1,"column":1,"align":"left","text":"X","bold":false,"pitch":0})")
                                << damaged;
    QTest::newRow("text missing") << with(R"({"line":1,"column":1,"align":"left","bold":false,"pitch":12})") << damaged;
    QTest::newRow("newer version") << QByteArray("RETAGUARDA-RELATORIO 2\n{\"whatever\":1}") << "versão mais nova";
  }
  void refused()
  {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = write(content);
    QString error;
    QVERIFY(!report::loadReport(path, &error));
    QVERIFY2(error.contains(message) && error.contains(path), qPrintable(error));
  }

  void good()
  {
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
    QString error;
    QVERIFY(!report::loadReport(m_dir.filePath("missing.relatorio"), &error));
    QVERIFY2(error.startsWith("Não foi possível ler o arquivo"), qPrintable(error));
  }
};

QTEST_APPLESS_MAIN(TestReportFile)
#include "tst_reportfile.moc"
