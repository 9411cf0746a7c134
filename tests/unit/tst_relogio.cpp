#include "platform/format/Relogio.h"

#include <QTest>

// The stopped clock is what makes the pictures of the windows repeatable; a moment that cannot be
// read must not stop it at some invalid or default date.
class TestRelogio : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { qunsetenv("RETAGUARDA_AGORA"); }

  void agora_data()
  {
    QTest::addColumn<QByteArray>("valor");
    QTest::addColumn<QDateTime>("parado"); // invalid: the computer's clock

    QTest::newRow("stopped") << QByteArray("2026-11-30T17:30:00") << QDateTime(QDate(2026, 11, 30), QTime(17, 30));
    QTest::newRow("stopped at midnight") << QByteArray("2027-01-01T00:00:00") << QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    QTest::newRow("not set") << QByteArray() << QDateTime();
    QTest::newRow("a date in the regional format") << QByteArray("30/11/2026") << QDateTime();
    QTest::newRow("no such day") << QByteArray("2026-02-30T10:00:00") << QDateTime();
    QTest::newRow("words") << QByteArray("ontem") << QDateTime();
  }

  void agora()
  {
    QFETCH(QByteArray, valor);
    QFETCH(QDateTime, parado);
    if (!valor.isNull())
      qputenv("RETAGUARDA_AGORA", valor);

    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime lido = relogio::agora();
    const QDate hoje = relogio::hoje();
    const QDateTime depois = QDateTime::currentDateTime();

    if (parado.isValid()) {
      QCOMPARE(lido, parado);
      QCOMPARE(hoje, parado.date());
    } else {
      QVERIFY2(antes <= lido && lido <= depois, qPrintable(lido.toString(Qt::ISODate)));
      QVERIFY(hoje == antes.date() || hoje == depois.date());
    }
  }
};

QTEST_APPLESS_MAIN(TestRelogio)
#include "tst_relogio.moc"
