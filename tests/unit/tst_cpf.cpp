/*
 * Checks uCadCliente::CpfValido against a table of typed CPF numbers, masked and bare, right and
 * wrong.
 */
#include "registries/uCadCliente.h"

#include <QTest>

class TestCpf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("valido");
        // First check digit: weights 10 down to 2 over 529982247 sum to 295, remainder 9 by 11,
        // and 11 - 9 = 2. Second: weights 11 down to 2, that 2 included, sum to 347, remainder 6,
        // giving 5.
        QTest::newRow("valid, masked") << "529.982.247-25" << true;
        QTest::newRow("valid, digits only") << "52998224725" << true;
        QTest::newRow("valid, another") << "111.444.777-35" << true;
        // The first sum is 210, remainder 1; 11 - 1 would be 10, not a digit, so 0 is used.
        QTest::newRow("valid, a remainder below 2 gives 0") << "123.456.789-09" << true;
        QTest::newRow("valid, with a slash") << "529.982.247/25" << true;
        QTest::newRow("wrong first check digit") << "529.982.247-35" << false;
        QTest::newRow("wrong second check digit") << "529.982.247-26" << false;
        // Repeated digits satisfy the check-digit arithmetic, so this row and the next need a
        // refusal of their own.
        QTest::newRow("all zeros") << "000.000.000-00" << false;
        QTest::newRow("all the same digit") << "111.111.111-11" << false;
        QTest::newRow("short") << "529.982.247-2" << false;
        QTest::newRow("long") << "529.982.247-255" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("mask literals only") << "..-" << false;
        QTest::newRow("a blank inside") << "529.982 247-25" << false;
        QTest::newRow("a letter") << "529.982.24A-25" << false;
    }
    void rule()
    {
        QFETCH(QString, cpf);
        QFETCH(bool, valido);
        QCOMPARE(uCadCliente::CpfValido(cpf), valido);
    }
};

QTEST_MAIN(TestCpf)
#include "tst_cpf.moc"
