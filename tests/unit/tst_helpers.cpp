/*
 * Table-driven checks of four static text helpers of TfrmModelo: digits only, comma to point,
 * accents removed, and the key filter for decimal input. Qt Test runs each _data slot first and
 * then the slot of the same name once per row. QFETCH looks a column up by name and type, so both
 * slots must agree on them.
 */
#include "TestDb.h"
#include "shell/UModelo.h"

#include <QTest>

class TestHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Input without a single digit, the empty text included, gives eleven zeros. Otherwise the
    // digits come back in their order and unpadded, so "a7" gives "7" and not "00000000007".
    void soNumeros_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << "" << "00000000000";
        QTest::newRow("no digits") << "abc" << "00000000000";
        QTest::newRow("signs only") << ".-/()" << "00000000000";
        QTest::newRow("cpf") << "123.456.789-09" << "12345678909";
        QTest::newRow("phone") << "(11)98765-4321" << "11987654321";
        QTest::newRow("short") << "a7" << "7";
    }
    void soNumeros()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(TfrmModelo::SoNumeros(in), out);
    }

    void trocaVirgula_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("decimal comma") << "12,5" << "12.5";
        // Points already present stay, so a text with a thousands separator ends up with two
        // points and no longer reads as a number.
        QTest::newRow("thousands and decimals") << "1.234,50" << "1.234.50";
        QTest::newRow("nothing to do") << "10" << "10";
        QTest::newRow("many") << ",,," << "...";
    }
    void trocaVirgula()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(TfrmModelo::TrocaVirgula(in), out);
    }

    void retiraAcentuacao_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The apostrophe becomes a space instead of disappearing, which keeps the length.
        QTest::newRow("name") << QStringLiteral("JOÃO D'ÁVILA CONCEIÇÃO") << "JOAO D AVILA CONCEICAO";
        QTest::newRow("lower") << QStringLiteral("àáâãä ç èéêë ìíîï ñ òóôõö ùúûü") << "aaaaa c eeee iiii n ooooo uuuu";
        QTest::newRow("upper") << QStringLiteral("ÀÁÂÃÄ Ç ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ") << "AAAAA C EEEE IIII N OOOOO UUUU";
        QTest::newRow("left alone") << QStringLiteral("ÅÆÐ×ØÝÞß åæð÷øýþÿ ~^`´") << QStringLiteral("ÅÆÐ×ØÝÞß åæð÷øýþÿ ~^`´");
        QTest::newRow("ring above") << QStringLiteral("ÅSA") << QStringLiteral("ÅSA");
    }
    void retiraAcentuacao()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        const QString got = TfrmModelo::RetiraAcentuacao(in);
        QCOMPARE(got, out);
        // Characters are replaced one for one, so the length must not change.
        QCOMPARE(got.size(), in.size());
    }

    void pontoDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QChar>("result");
        QTest::addColumn<int>("beeps");
        QTest::newRow("point becomes comma") << "" << QChar('.') << QChar(',') << 0;
        QTest::newRow("comma stays") << "12" << QChar(',') << QChar(',') << 0;
        // With a comma already in the text, either separator key is refused, because a point would
        // turn into a second comma.
        QTest::newRow("second comma") << "12,5" << QChar(',') << QChar() << 1;
        QTest::newRow("second point") << "12,5" << QChar('.') << QChar() << 1;
        QTest::newRow("digit") << "12,5" << QChar('7') << QChar('7') << 0;
        QTest::newRow("letter") << "" << QChar('a') << QChar() << 1;
        QTest::newRow("minus") << "" << QChar('-') << QChar() << 1;
        // Control characters such as 8, the backspace, pass unchanged and without a beep.
        QTest::newRow("backspace") << "1" << QChar(8) << QChar(8) << 0;
        QTest::newRow("bell") << "1" << QChar(7) << QChar(7) << 0;
    }
    void pontoDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QChar, key);
        QFETCH(QChar, result);
        QFETCH(int, beeps);
        // Must exist before the call, so that the beep of a refused key is counted.
        PromptRecorder rec;
        // The key is changed in place: a refused one comes back as the null QChar.
        TfrmModelo::PontoDecimal(key, text);
        QCOMPARE(key, result);
        QCOMPARE(rec.beeps, beeps);
    }
};

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
