/*
 * Checks Money, an amount held as a whole number of ten-thousandths in a qint64, so 1.2345 is
 * 12345 units. The tables cover the way in from double, multiplication by a factor and the way out
 * as text, each with its own rounding cases. The remaining slots check exact sums, comparisons and
 * the refusal of results that do not fit. No application object is needed, hence the appless main
 * at the end.
 */
#include "platform/format/Money.h"

#include <QTest>

#include <functional>
#include <limits>
#include <stdexcept>

class TestMoney : public QObject {
  Q_OBJECT

private slots:
  // Conversion goes to the nearest unit, and an exact half goes to the even neighbour. The
  // decision rests on the value the double really holds, not on its decimal spelling.
  void fromDouble_data()
  {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("units");

    // k/32 with k odd is the only kind of double that is exactly half a ten-thousandth past a unit
    QTest::newRow("tie 1/32 stays even") << 1.0 / 32 << qint64(312);   // 312.5
    // 3/32 is 0.09375, or 937.5 units; of 937 and 938 the even one is 938.
    QTest::newRow("tie 3/32 goes up to even") << 3.0 / 32 << qint64(938); // 937.5
    QTest::newRow("tie 5/32 stays even") << 5.0 / 32 << qint64(1562);  // 1562.5
    QTest::newRow("tie 7/32 goes up to even") << 7.0 / 32 << qint64(2188); // 2187.5
    QTest::newRow("tie negative") << -1.0 / 32 << qint64(-312);
    QTest::newRow("tie negative up") << -3.0 / 32 << qint64(-938);
    // 1234.03125 is 12340312.5 units, and 12340312 is already even.
    QTest::newRow("tie with reais") << 1234.03125 << qint64(12340312);
    // written as halves but stored just above them: no tie, the nearest unit is the upper one
    QTest::newRow("0.00005 is above the half") << 0.00005 << qint64(1);
    QTest::newRow("1.23445 is above the half") << 1.23445 << qint64(12345);
    // stored just below: 12344.99999999999993 still rounds to the nearest unit
    QTest::newRow("1.2345 from below") << 1.2345 << qint64(12345);
    QTest::newRow("cents") << 1234.5 << qint64(12345000);
    QTest::newRow("negative cents") << -0.1 << qint64(-1000);
    QTest::newRow("zero") << 0.0 << qint64(0);
    QTest::newRow("negative zero") << -0.0 << qint64(0);
    QTest::newRow("far below a unit") << 1e-30 << qint64(0);
    QTest::newRow("large") << 123456789.1234 << qint64(1234567891234);
  }

  void fromDouble()
  {
    QFETCH(double, value);
    QFETCH(qint64, units);
    QCOMPARE(Money::fromDouble(value).units(), units);
  }

  // The product is rounded once, from its exact value, with the same rule of halves to even. For
  // 12345 units times 0.3, plain double arithmetic would first round the product to 3703.5 and
  // then go on to 3704; the exact product lies just below the half and gives 3703.
  void times_data()
  {
    QTest::addColumn<qint64>("units");
    QTest::addColumn<double>("factor");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("commission") << qint64(1000000) << 0.3 << qint64(300000);
    QTest::newRow("commission of 1234.50") << qint64(12345000) << 0.3 << qint64(3703500);
    // 0.3 is stored below three tenths, so 12345 × 0.3 lies below 3703.5
    QTest::newRow("below a decimal tie") << qint64(12345) << 0.3 << qint64(3703);
    QTest::newRow("tie stays even") << qint64(5) << 0.5 << qint64(2);
    QTest::newRow("tie goes up to even") << qint64(7) << 0.5 << qint64(4);
    // -3.5 lies between -4 and -3, and the even one is -4.
    QTest::newRow("negative tie") << qint64(-7) << 0.5 << qint64(-4);
    QTest::newRow("negative factor") << qint64(10000) << -0.25 << qint64(-2500);
    QTest::newRow("large") << qint64(9000000000000000) << 1.0 << qint64(9000000000000000);
    QTest::newRow("zero") << qint64(0) << 0.3 << qint64(0);
  }

  void times()
  {
    QFETCH(qint64, units);
    QFETCH(double, factor);
    QFETCH(qint64, expected);
    QCOMPARE(Money::fromUnits(units).times(factor).units(), expected);
  }

  // Formatting rounds halves away from zero, unlike fromDouble and times: 26750 units are 2.6750
  // and print as 2,68.
  void format_data()
  {
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("money") << qint64(12345000) << "##,##0.00" << "1.234,50";
    QTest::newRow("half cent up") << qint64(26750) << "##,##0.00" << "2,68";
    QTest::newRow("half cent away from zero") << qint64(-26750) << "##,##0.00" << "-2,68";
    QTest::newRow("below half cent") << qint64(26749) << "##,##0.00" << "2,67";
    // -49 units are -0.0049 and round to zero, so the minus of the negative section must not
    // appear; -50 units round to -0,01 and keep it.
    QTest::newRow("negative to zero has no sign") << qint64(-49) << ",0.00;-,0.00" << "0,00";
    QTest::newRow("negative section") << qint64(-50) << ",0.00;-,0.00" << "-0,01";
    QTest::newRow("count") << qint64(70000) << "00" << "07";
    QTest::newRow("zero") << qint64(0) << "##,##0.00" << "0,00";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "#,##0.0000" << "922.337.203.685.477,5807";
    // The magnitude of the lowest qint64 is one more than the highest, so it cannot simply be
    // negated in the same type before its digits are written.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "#,##0.0000" << "-922.337.203.685.477,5808";
    // beyond 15 significant digits a double would lose the last cents; Money keeps them
    QTest::newRow("exact beyond doubles") << qint64(12345678901234567) << "##,##0.00"
                                          << "1.234.567.890.123,46";
  }

  void format()
  {
    QFETCH(qint64, units);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromUnits(units).format(pattern), expected);
  }

  // Each 0.1 enters the total as exactly 1000 units, so ten of them make 10000. The same loop on a
  // double misses 1.0, which shows that the case really tests drift.
  void sumHasNoDrift()
  {
    Money total;
    double plain = 0;
    for (int i = 0; i < 10; ++i) {
      total += 0.1;
      plain += 0.1;
    }
    QVERIFY(plain != 1.0);
    QCOMPARE(total, Money::fromUnits(10000));
    QCOMPARE(total.toDouble(), 1.0);
  }

  void arithmetic()
  {
    const Money a = Money::fromUnits(15000);
    const Money b = Money::fromDouble(0.25);
    QCOMPARE((a + b).units(), 17500);
    QCOMPARE((b - a).units(), -12500);
    Money c = a;
    c -= b;
    QCOMPARE(c.units(), 12500);
    QVERIFY(b < a);
    QVERIFY(a.isPositive());
    // Zero does not count as positive.
    QVERIFY(!Money().isPositive());
    QVERIFY(!(b - a).isPositive());
    QCOMPARE(Money::fromUnits(12345).toDouble(), 1.2345);
  }

  // Out of range is an error, never a wrapped value; the operand keeps what it held.
  void neverWraps_data()
  {
    // Each number is an index into the calcs array of neverWraps(), so rows and lambdas must keep
    // the same order.
    QTest::addColumn<int>("caso");
    QTest::newRow("sum above the top") << 0;
    QTest::newRow("difference below the bottom") << 1;
    QTest::newRow("a quantity of 15 digits times a price") << 2;
    QTest::newRow("a double beyond the range") << 3;
    QTest::newRow("not a number") << 4;
    QTest::newRow("infinity") << 5;
    QTest::newRow("negated bottom") << 6;
  }
  void neverWraps()
  {
    QFETCH(int, caso);
    const qint64 top = std::numeric_limits<qint64>::max();
    // Case 1 starts at -top, one unit above the lowest qint64; taking 1 away would still fit, so
    // its lambda takes 2. The other cases start at the top, where adding a single unit is already
    // too much.
    Money m = Money::fromUnits(caso == 1 ? -top : top);
    const Money before = m;
    // The lambdas capture m by reference and only the chosen one runs. The first two work on m
    // itself; the others only have to throw. For scale, 1e15 would need 1e19 units and a qint64
    // ends near 9.22e18.
    const std::function<void()> calcs[] = {
        [&] { m += Money::fromUnits(1); },
        [&] { m -= Money::fromUnits(2); },
        [&] { Money::fromDouble(12.5).times(999999999999999.0); },
        [&] { Money::fromDouble(1e15); },
        [&] { Money::fromDouble(std::numeric_limits<double>::quiet_NaN()); },
        [&] { Money::fromDouble(std::numeric_limits<double>::infinity()); },
        [&] { Money::fromUnits(std::numeric_limits<qint64>::min()).times(-1.0); },
    };
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, calcs[caso]());
    // A failed += or -= must leave its left operand as it was.
    QCOMPARE(m, before);
  }
};

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
