#include "platform/report/Report.h"
#include "platform/report/TextPrinter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using report::Report;

namespace {

// A small report of two pages: every pitch, bold, accents, and a text pushed right on paper.
Report small()
{
  Report r({.title = "Despesas", .columns = 96, .pitch = 12});
  r.open();
  r.printCentred(1, 48, "RELAÇÃO", {.bold = true, .pitch = 12});
  r.printRight(1, 96, "PÁGINA 1 de 2", {.pitch = 20});
  r.printLeft(3, 1, "05/03", {.pitch = 17});
  r.printLeft(3, 10, "VALE DO VENDEDOR", {.pitch = 17});
  r.printLeft(3, 20, "AÇO", {.pitch = 17});
  r.printRight(3, 96, "      10,50", {.pitch = 15});
  r.newPage();
  r.printLeft(2, 2, "FIM ½ €", {.pitch = 10});
  return r;
}

// The expected bytes, written to be read: hex bytes and "quoted printable text", with # notes.
QByteArray expected(const QString& path)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  QByteArray bytes;
  static const QRegularExpression token(QStringLiteral("\"([^\"]*)\"|([0-9A-Fa-f]{2})\\b"));
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    const QString code = line.section(u'#', 0, 0);
    for (const auto& m : token.globalMatch(code))
      bytes += m.capturedLength(1) > 0 ? m.captured(1).toLatin1() : QByteArray::fromHex(m.captured(2).toLatin1());
  }
  return bytes;
}

} // namespace

class TestReportEscP : public QObject {
  Q_OBJECT

private slots:
  // The bytes of a small report match a file reviewed byte by byte against the printer's manual.
  void smallReport()
  {
    const QByteArray bytes = report::escP(small(), 1, 2);
    const QByteArray want = expected(QFINDTESTDATA("escp/pequeno.txt"));
    QVERIFY(!want.isEmpty());
    QCOMPARE(bytes.toHex(' '), want.toHex(' '));
  }

  // Pages from..to only: the setup, then a form feed per page printed.
  void pageRange()
  {
    const QByteArray second = report::escP(small(), 2, 2);
    QCOMPARE(second.count('\f'), 1);
    QVERIFY(second.contains("FIM"));
    QVERIFY(!second.contains("RELA"));
    QVERIFY(second.startsWith(report::escP(small(), 1, 2).left(18)));
  }
};

QTEST_APPLESS_MAIN(TestReportEscP)
#include "tst_reportescp.moc"
