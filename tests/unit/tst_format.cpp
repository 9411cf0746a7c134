/*
 * Checks the Brazilian formats in both directions: numbers and dates written out by
 * fmt::formatFloat and the fmt date functions, and numbers typed by a user read by fmt::leNumero.
 * Most cases are rows of a table whose _data method runs before the test of the same name;
 * withoutThousandsPoints holds its cases directly. The patterns use a comma for grouping and a
 * point for decimals, while the results show them the other way round. For typed text, the exact
 * wording of each refusal is part of what is checked.
 */
#include "platform/format/Format.h"
#include "platform/format/Numero.h"

#include <QTest>

class TestFormat : public QObject {
  Q_OBJECT

private slots:
  void formatFloat_data()
  {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The part after the semicolon is the form for negative values, with its minus sign written
    // out.
    const QString field = QStringLiteral(",0.00;-,0.00");
    QTest::newRow("field thousands") << field << 1234.5 << "1.234,50";
    QTest::newRow("field negative") << field << -3.0 << "-3,00";
    QTest::newRow("field zero") << field << 0.0 << "0,00";
    // The sign depends on the rounded value: -0.004 becomes 0,00, and "-0,00" must not appear.
    QTest::newRow("field negative rounding to zero") << field << -0.004 << "0,00";
    QTest::newRow("field negative millions") << field << -1234567.891 << "-1.234.567,89";
    // Rounding makes 999.995 into 1000.00, so the groups have to be formed after rounding, not
    // before.
    QTest::newRow("field carry opens a group") << field << 999.995 << "1.000,00";

    const QString money = QStringLiteral("##,##0.00");
    QTest::newRow("money thousands") << money << 1234.5 << "1.234,50";
    // One comma in the pattern turns on grouping by threes along the whole number, however few
    // places the pattern shows.
    QTest::newRow("money billions") << money << 1234567890.12 << "1.234.567.890,12";
    QTest::newRow("money below a thousand") << money << 999.0 << "999,00";
    QTest::newRow("money zero") << money << 0.0 << "0,00";
    QTest::newRow("money negative") << money << -1234.5 << "-1.234,50";
    QTest::newRow("money tiny negative has no sign") << money << -0.001 << "0,00";
    // the doubles nearest 2.675 and 1.005 lie just below the tie; 15 digits restore the tie
    QTest::newRow("money tie 2.675") << money << 2.675 << "2,68";
    QTest::newRow("money tie 1.005") << money << 1.005 << "1,01";
    QTest::newRow("money tie away from zero") << money << -2.675 << "-2,68";
    // 0.125 is exact in binary, so this is a true tie: rounding half to even would give 0,12.
    QTest::newRow("money exact tie") << money << 0.125 << "0,13";

    QTest::newRow("one required digit") << "##,#0.00" << 1234.5 << "1.234,50";
    QTest::newRow("one required digit, fraction") << "##,#0.00" << 0.5 << "0,50";

    // The zeros set a least number of digits, not a width: 125 stays whole, and the minus sign of
    // -3 is not counted.
    QTest::newRow("count one digit") << "00" << 7.0 << "07";
    QTest::newRow("count three digits") << "00" << 125.0 << "125";
    QTest::newRow("count zero") << "00" << 0.0 << "00";
    QTest::newRow("count negative") << "00" << -3.0 << "-03";
    // Half to even would give 06 here and -02 in the next row; both ties go away from zero.
    QTest::newRow("count half up") << "00" << 6.5 << "07";
    QTest::newRow("count half away from zero") << "00" << -2.5 << "-03";

    QTest::newRow("integer grouping") << "#,##0" << 1234567.0 << "1.234.567";
    QTest::newRow("integer zero") << "#,##0" << 0.0 << "0";
    QTest::newRow("integer rounding into a group") << "#,##0" << 999.5 << "1.000";
    QTest::newRow("integer 15 digits") << "#,##0" << 123456789012345.0 << "123.456.789.012.345";
    // Larger than the 15 digits kept for rounding, yet it must come out in full, with no exponent.
    QTest::newRow("integer beyond 15 digits") << "#,##0" << 1e20 << "100.000.000.000.000.000.000";

    QTest::newRow("no grouping") << "0.00" << 1234.5 << "1234,50";
    QTest::newRow("no grouping, half cent") << "0.00" << 0.005 << "0,01";
    QTest::newRow("no grouping, below half cent") << "0.00" << 0.0049 << "0,00";
    // A value this small must not bring an exponent into the text either.
    QTest::newRow("far below a cent") << "0.00" << 1e-20 << "0,00";

    // The # after the 0 is a decimal shown only when it is not zero: 1.25 gives 1,25 and 1.0 gives
    // 1,0.
    QTest::newRow("optional decimals shown") << "0.0#" << 1.25 << "1,25";
    QTest::newRow("optional decimals dropped") << "0.0#" << 1.0 << "1,0";

    QTest::newRow("literal prefix") << "TOTAL ##,##0.00" << 1234.5 << "TOTAL 1.234,50";
    // The minus sign belongs next to the number, after the literal text.
    QTest::newRow("literal prefix negative") << "TOTAL ##,##0.00" << -5.0 << "TOTAL -5,00";
  }

  void formatFloat()
  {
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(fmt::formatFloat(pattern, value), expected);
  }

  void dates_data()
  {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("dateTime");

    const QDate day(2024, 3, 5);
    // At exactly midnight the combined form shows the date alone, as for a value that has no time.
    QTest::newRow("midnight") << QDateTime(day, QTime(0, 0)) << "05/03/2024" << "00:00:00" << "05/03/2024";
    QTest::newRow("one second past") << QDateTime(day, QTime(0, 0, 1)) << "05/03/2024" << "00:00:01"
                                     << "05/03/2024 00:00:01";
    // Only an exact midnight drops the time: one millisecond later it is shown, though it still
    // reads 00:00:00.
    QTest::newRow("a millisecond past") << QDateTime(day, QTime(0, 0, 0, 1)) << "05/03/2024" << "00:00:00"
                                        << "05/03/2024 00:00:00";
    QTest::newRow("afternoon") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << "31/12/1999" << "23:59:59"
                               << "31/12/1999 23:59:59";
    QTest::newRow("invalid") << QDateTime() << "" << "" << "";
  }

  void dates()
  {
    QFETCH(QDateTime, value);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, dateTime);
    QCOMPARE(fmt::formatDate(value.date()), date);
    QCOMPARE(fmt::formatTime(value.time()), time);
    QCOMPARE(fmt::formatDateTime(value), dateTime);
  }

  // Typed as in Brazil, or refused with what is wrong and how to type it.
  void typedNumbers_data()
  {
    // The columns are the typed text, the decimals allowed, the largest value, whether zero is
    // accepted, the value read and the expected refusal. An empty refusal means the text is
    // accepted; in the other rows the value is not looked at.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("casas");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("erro");

    QTest::newRow("thousands and cents") << "1.234,56" << 2 << 1e9 << true << 1234.56 << "";
    QTest::newRow("no thousands point") << "1234,56" << 2 << 1e9 << true << 1234.56 << "";
    // Blanks around the number are ignored.
    QTest::newRow("one decimal") << " 12,5 " << 2 << 1e9 << true << 12.5 << "";
    QTest::newRow("whole") << "7" << 0 << 1e9 << true << 7.0 << "";
    QTest::newRow("trailing comma") << "12," << 2 << 1e9 << true << 12.0 << "";
    // A point is a thousands mark only with three digits after it, so 12.5 is refused instead of
    // being read as 125. The hint repeats the user's own number with a comma.
    QTest::newRow("point as decimal") << "12.5" << 2 << 1e9 << true << 0.0
                                      << "use vírgula para separar os decimais, como em 12,5";
    QTest::newRow("point as decimal, short") << "1.5" << 3 << 1e9 << true << 0.0
                                             << "use vírgula para separar os decimais, como em 1,5";
    // The example in the message follows the decimals allowed: 1,234 for three, 1,2 for one.
    QTest::newRow("too many decimals") << "1,2345" << 3 << 1e9 << true << 0.0
                                       << "use no máximo 3 casas decimais, como em 1,234";
    QTest::newRow("one decimal allowed") << "1,25" << 1 << 1e9 << true << 0.0
                                         << "use no máximo 1 casa decimal, como em 1,2";
    QTest::newRow("whole numbers only") << "3,5" << 0 << 1e9 << true << 0.0
                                        << "digite um número inteiro, sem casas decimais";
    QTest::newRow("letters") << "12a" << 2 << 1e9 << true << 0.0
                             << "digite só algarismos, com vírgula antes dos decimais, como em 1.234,56";
    QTest::newRow("letters, one decimal") << "km" << 1 << 1e9 << true << 0.0
                                          << "digite só algarismos, com vírgula antes dos decimais, como em 1.234,5";
    QTest::newRow("letters, whole numbers") << "x" << 0 << 1e9 << true << 0.0 << "digite só algarismos, como em 1.234";
    QTest::newRow("points out of place") << "1.23,4" << 2 << 1e9 << true << 0.0
                                         << "digite só algarismos, com vírgula antes dos decimais, como em 1.234,56";
    QTest::newRow("empty") << "  " << 2 << 1e9 << true << 0.0 << "digite um número";
    QTest::newRow("negative") << "-3" << 2 << 1e9 << true << 0.0 << "o valor não pode ser negativo";
    // The sign alone is no reason to refuse: minus zero counts as zero, which this row accepts.
    QTest::newRow("minus zero is zero") << "-0" << 2 << 1e9 << true << 0.0 << "";
    // Well formed with its three decimals, so it is refused for its value alone.
    QTest::newRow("zero refused") << "0,000" << 3 << 1e9 << false << 0.0 << "digite um número maior que zero";
    // The limit is quoted with thousands points, and without decimals when it is whole.
    QTest::newRow("above the limit") << "123456789012" << 1 << 999999.0 << true << 0.0
                                     << "o maior valor aceito é 999.999";
    // The limit itself is accepted; the next row is one cent more and is refused.
    QTest::newRow("at the limit") << "999.999.999,99" << 2 << 999999999.99 << true << 999999999.99 << "";
    QTest::newRow("a cent above") << "1.000.000.000" << 2 << 999999999.99 << true << 0.0
                                  << "o maior valor aceito é 999.999.999,99";
  }

  void withoutThousandsPoints()
  {
    // The last member, which typedNumbers leaves at its default, is set to false here, and points
    // are then not taken as thousands marks.
    const fmt::RegraNumero quantidade{3, 999999999.999, false, false, false};
    // "1.000" could mean one or a thousand, so it is refused rather than guessed.
    QCOMPARE(fmt::leNumero("1.000", quantidade).erro, "use vírgula para separar os decimais, como em 1,000");
    QCOMPARE(fmt::leNumero("1,5", quantidade).valor, 1.5);
    // The example now has no thousands point, as typing one would be refused; the limit quoted in
    // the next check still has them.
    QCOMPARE(fmt::leNumero("dois", quantidade).erro, "digite só algarismos, com vírgula antes dos decimais, como em 1234,56");
    QCOMPARE(fmt::leNumero("1234567890", quantidade).erro, "o maior valor aceito é 999.999.999,999");
  }

  void typedNumbers()
  {
    QFETCH(QString, texto);
    QFETCH(int, casas);
    QFETCH(double, maximo);
    QFETCH(bool, zero);
    QFETCH(double, valor);
    QFETCH(QString, erro);
    const fmt::NumeroLido lido = fmt::leNumero(texto, {casas, maximo, false, zero});
    QCOMPARE(lido.erro, erro);
    // QCOMPARE allows doubles a tiny relative difference, so a value need not match to the last
    // bit.
    if (lido.ok())
      QCOMPARE(lido.valor, valor);
  }
};

// Runs without an application object, so the code tested here must not come to need one.
QTEST_APPLESS_MAIN(TestFormat)
#include "tst_format.moc"
