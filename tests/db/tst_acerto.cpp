/*
 * Checks the settlement figures of a route against fixed expected texts. The database is filled
 * once and shared by the tests, which only search and read it. Each balance row loads a route into
 * a Settlement, derives an Acerto from it and compares the formatted amounts and the verdict on
 * who owes.
 */
#include "Pesquisa.h"
#include "RotaAcerto.h"
#include "TestDb.h"
#include "settlement/Acerto.h"
#include "settlement/Settlement.h"

#include <QTest>

// The seller's balance of a route, against the figures worked out by hand in RotaAcerto.h.
class TestAcerto : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        testdb::freshDatabase();
        testdb::exec(rotaAcerto);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void balanco_data()
    {
        QTest::addColumn<int>("rota");
        QTest::addColumn<QStringList>("dinheiro"); // received, trip costs, handed in, advances, balance, who owes
        QTest::addColumn<QStringList>("comissao"); // commission, advances, balance, who owes
        // Cash: 190,25 - 144,75 - 80,00 - 42,00 = -76,50. Commission: 135,15 - 42,00 = 93,15.
        QTest::newRow("every line") << 1 << QStringList{"190,25", "144,75", "80,00", "42,00", "-76,50", "A EMPRESA DEVE"}
                                    << QStringList{"135,15", "42,00", "93,15", "A EMPRESA DEVE"};
        QTest::newRow("nothing") << 2 << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "QUITADO"}
                                 << QStringList{"0,00", "0,00", "0,00", "QUITADO"};
        // The two balances read with opposite signs: cash left over (100,00 - 50,00 = 50,00) is
        // owed by the seller, and so is a negative commission balance (0,00 - 50,00 = -50,00).
        QTest::newRow("advance beyond the commission")
            << 3 << QStringList{"100,00", "0,00", "0,00", "50,00", "50,00", "O VENDEDOR DEVE"}
            << QStringList{"0,00", "50,00", "-50,00", "O VENDEDOR DEVE"};
    }
    void balanco()
    {
        QFETCH(int, rota);
        QFETCH(QStringList, dinheiro);
        QFETCH(QStringList, comissao);
        Settlement s;
        pesquisa(s, rota);
        const Acerto a = Acerto::de(s);
        const QString m = QStringLiteral("##,##0.00");
        QCOMPARE((QStringList{a.recebido().format(m), a.custos.format(m), a.entregue.format(m), a.vales.format(m),
                              a.saldoDinheiro().format(m), quemDeveDinheiro(a.saldoDinheiro())}),
                 dinheiro);
        QCOMPARE((QStringList{a.comissao().format(m), a.vales.format(m), a.saldoComissao().format(m),
                              quemDeveComissao(a.saldoComissao())}),
                 comissao);
    }

    // Reading the balance moves no list: the grids keep the rows the user is on.
    void lerNaoMoveOsCursores()
    {
        Settlement s;
        pesquisa(s, 1);
        s.qryCobrancas->last();
        s.qryDespesas->moveTo(3);
        // The result is dropped because only the effect on the cursors matters here.
        Acerto::de(s);
        // Record numbers start at zero, so the last row is the count less one.
        QCOMPARE(s.qryCobrancas->recNo(), s.qryCobrancas->recordCount() - 1);
        QCOMPARE(s.qryDespesas->recNo(), 3);
    }
};

QTEST_MAIN(TestAcerto)
#include "tst_acerto.moc"
