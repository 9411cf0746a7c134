#include "Centavos.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "Trava.h"
#include "data/Codigos.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/ReadAhead.h"
#include "platform/db/ReadPool.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "settlement/Settlement.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// The route search without a window. Each case builds the few rows it needs on top of two sellers
// and their customer; route ids are given by each case.
class TestSettlement : public QObject {
    Q_OBJECT

    static void sellers()
    {
        testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo) values"
                     " (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1), (3, 'MARIA VENDEDORA', 'MARIA', 'x', 5, 1);\n"
                     "insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1,"
                     " obs, idRef, dataCadastro, ativo) values"
                     " (1, 'ANA SOUZA', 'RUA A', '1', 'CENTRO', 'ITABUNA', 'BA', '0', '(73)99999-0001', '0', 2, now(), 1)");
    }
    static void route(int id, int seller)
    {
        testdb::exec(QString("insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal)"
                             " values (%1, 'ROTA %1', '0', %2, 1, 1, 0, 0)")
                         .arg(id)
                         .arg(seller));
    }
    // A sheet of customer 1 with one item line worth `value`.
    static void sheet(int id, int route, const QString& ficha, double value)
    {
        testdb::exec(QString("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao,"
                             " prestouConta, resta, idRef, rota, dataCadastro, ativo)"
                             " values (%1, 1, '%3', curdate(), curdate(), 0, 0, 0, 2, %2, now(), 1);\n"
                             "insert into estoqueficha (idPedido, idProduto, preco, qnt) values (%1, 1, %4, 1)")
                         .arg(id)
                         .arg(route)
                         .arg(ficha)
                         .arg(value));
    }
    static void entry(int sheet, double value, const char* repasse, const QString& codForma, int route)
    {
        testdb::exec(QString("insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma,"
                             " idRotaCobranca) values (%1, curdate(), now(), %2, '%3', %4, %5)")
                         .arg(sheet)
                         .arg(value)
                         .arg(QLatin1String(repasse), codForma)
                         .arg(route));
    }

    // Route 3 of João collects route 1 (its sale route): every step of its search has rows. Sheet
    // 10 of route 1 got a collection and gave goods back, sheet 11 got nothing; route 3 has two
    // sheets, stock, a cash sale, a transfer and two expenses, all today.
    static void rotaCompleta()
    {
        route(1, 2);
        route(2, 2);
        route(3, 2);
        sheet(10, 1, "05", 120.0);
        sheet(11, 1, "06", 80.0);
        sheet(30, 3, "01", 45.5);
        sheet(31, 3, "02", 19.9);
        entry(10, 50.0, "N", "2", 3);
        entry(10, 10.0, "S", "0", 3);
        entry(30, 45.5, "A", "1", 3);
        testdb::exec("insert into produtos (id, nome, preco, ativo) values (1, 'CAFÉ', 12.5, 1), (2, 'ARROZ', 25, 1);\n"
                     "insert into estoquerota (idRota, idProduto, preco, qnt) values (3, 1, 12.5, 10), (3, 2, 25, 4);\n"
                     "insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca)"
                     " select 10, id, 1, 1, curdate(), 3 from estoqueficha where idPedido = 10;\n"
                     "insert into despesas (idRota, dtPagamento, valor, tipoLanc) values (3, curdate(), 30, 1), (3, curdate(), 7.25, 0)");
    }
    // Every dataset of `s` (fields, rows, current row) and every total, as a search left them.
    static QVariantList tudoDe(const Settlement& s)
    {
        QVariantList out;
        for (const db::Dataset* ds : s.findChildren<db::Dataset*>()) {
            out << ds->objectName() << ds->active() << ds->recNo();
            for (int c = 0; c < ds->fieldCount(); ++c)
                out << ds->fieldDef(c).name;
            for (int r = 0; r < ds->recordCount(); ++r)
                for (int c = 0; c < ds->fieldCount(); ++c)
                    out << ds->value(r, c);
        }
        for (const Money& m : {s.ValorVendas, s.ValorComissao, s.TotalAv, s.ComissaoAv, s.LiquidoAv, s.TotalCobrancas,
                               s.TotalRepasses, s.TotalNaoCobrado, s.VlDespesas, s.DespesasResultado, s.ValorDevolucoes})
            out << m.format(QStringLiteral("0.0000"));
        QList<QDate> dias = s.DiasComMovimento.values();
        std::sort(dias.begin(), dias.end());
        out << s.RotaDaVenda << QVariant::fromValue(dias);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        sellers();
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Of 502 sheets the 500 with the lowest numbers are loaded and summed, whatever their ids.
    void loadsThe500LowestSheets()
    {
        route(1, 2);
        // sheet number n is worth n,00; the highest numbers get the lowest ids
        testdb::exec("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta,"
                     " resta, idRef, rota, dataCadastro, ativo)"
                     " select 1000 - seq, 1, lpad(seq, greatest(length(seq), 2), '0'), curdate(), curdate(), 0, 0, 0, 2, 1, now(), 1"
                     " from seq_1_to_502;\n"
                     "insert into estoqueficha (idPedido, idProduto, preco, qnt)"
                     " select 1000 - seq, 1, seq, 1 from seq_1_to_502");
        Settlement s;
        pesquisa(s, 1);
        QCOMPARE(s.qryPedidos->recordCount(), 500);
        s.qryPedidos->first();
        QCOMPARE(s.qryPedidos->asString("ficha"), QStringLiteral("01"));
        s.qryPedidos->last();
        QCOMPARE(s.qryPedidos->asString("ficha"), QStringLiteral("500"));
        // 1 + 2 + ... + 500 = 500 x 501 / 2 = 125.250,00; 30 % = 37.575,00
        QCOMPARE(s.ValorVendas, Money::fromUnits(1252500000));
        QCOMPARE(s.ValorComissao, Money::fromUnits(375750000));
        QCOMPARE(s.LiquidoVendas(), Money::fromUnits(876750000));
    }

    void noCommissionUnlessSalesAreAboveZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("below zero") << -10.0;
    }
    void noCommissionUnlessSalesAreAboveZero()
    {
        QFETCH(double, value);
        route(1, 2);
        sheet(10, 1, "01", value);
        Settlement s;
        pesquisa(s, 1);
        QCOMPARE(s.qryPedidos->recordCount(), 1);
        QCOMPARE(s.ValorVendas, Money::fromDouble(value));
        QCOMPARE(s.ValorComissao, Money());
        QCOMPARE(s.LiquidoVendas(), s.ValorVendas);
    }

    // The sale route is the seller's second most recent route before the chosen one.
    void saleRouteIsTheSecondEarlierRouteOfTheSeller_data()
    {
        QTest::addColumn<QList<int>>("johnsRoutes"); // the chosen route is the last
        QTest::addColumn<int>("saleRoute");
        QTest::newRow("no earlier route") << QList<int>{5} << 0;
        QTest::newRow("one earlier route") << QList<int>{2, 5} << 0;
        QTest::newRow("two earlier routes") << QList<int>{1, 2, 5} << 1;
        QTest::newRow("three earlier routes") << QList<int>{1, 2, 4, 5} << 2;
        QTest::newRow("later routes do not count") << QList<int>{1, 5, 6, 7} << 0;
    }
    void saleRouteIsTheSecondEarlierRouteOfTheSeller()
    {
        QFETCH(QList<int>, johnsRoutes);
        QFETCH(int, saleRoute);
        // Maria's route 3 lies between John's and never counts for him
        route(3, 3);
        for (int r : johnsRoutes)
            route(r, 2);
        // an unpaid sheet worth 100,00 on each earlier route
        for (int r : johnsRoutes)
            if (r < 5)
                sheet(100 + r, r, "01", 100.0);
        Settlement s;
        pesquisa(s, 5);
        QCOMPARE(s.RotaDaVenda, saleRoute);
        QCOMPARE(s.qryNaoCobradas->active(), saleRoute != 0);
        if (saleRoute) {
            QCOMPARE(s.qryNaoCobradas->recordCount(), 1);
            QCOMPARE(s.qryNaoCobradas->asInt("id"), 100 + saleRoute);
        }
        // 70 % of 100,00
        QCOMPARE(s.TotalNaoCobrado, saleRoute ? Money::fromUnits(700000) : Money());
    }

    // The payment form's name comes from the statement, the breakdown rows from the codes: they
    // must agree, and an unknown or missing code has no name and no row.
    void paymentFormsAgreeWithTheCodes()
    {
        route(1, 2);
        sheet(10, 1, "01", 500.0);
        const QStringList codes = {"0", "1", "2", "3", "4", "5", "-1", "null"};
        for (int i = 0; i < codes.size(); ++i)
            entry(10, 1 + i, "N", codes.at(i), 1);
        Settlement s;
        pesquisa(s, 1);
        QCOMPARE(s.qryCobrancas->recordCount(), codes.size());
        for (s.qryCobrancas->first(); !s.qryCobrancas->eof(); s.qryCobrancas->next()) {
            const QVariant code = s.qryCobrancas->value("codForma");
            const QString expected = code.isNull() ? QString() : codigos::formaPagamento(code.toInt());
            QCOMPARE(s.qryCobrancas->asString("FORMA"), expected);
        }
        QCOMPARE(s.memCobranca->recordCount(), 5);
        for (int cod = 0; cod < 5; ++cod) {
            s.memCobranca->moveTo(cod);
            QCOMPARE(s.memCobranca->asInt("CODFORMA"), cod);
            QCOMPARE(s.memCobranca->asString("DESCRICAO"), codigos::formaPagamento(cod));
            // the entry of code `cod` was worth cod + 1
            QCOMPARE(s.memCobranca->asDouble("VALOR"), cod + 1.0);
        }
        // 1 + 2 + ... + 8 = 36: every entry counts in the total
        QCOMPARE(s.TotalCobrancas, Money::fromUnits(360000));
    }

    // A thousand cash sales of 0,10 add up to exactly 100,00: each amount is rounded to four
    // decimals as it is added, so no binary drift builds up.
    void cashSaleTotalsAreExact()
    {
        route(1, 2);
        sheet(10, 1, "01", 100.0);
        testdb::exec("insert into prestacaoconta (idPedido, dataCadastro, prestouconta, repasse, codForma, idRotaCobranca)"
                     " select 10, now(), 0.10, 'A', 0, 1 from seq_1_to_1000");
        Settlement s;
        pesquisa(s, 1);
        QCOMPARE(s.qryAvista->recordCount(), 1000);
        QCOMPARE(s.TotalAv, Money::fromUnits(1000000));
        // 1000 x 0,03
        QCOMPARE(s.ComissaoAv, Money::fromUnits(300000));
        // cash sales of 100,00 give a net of 100,00 + 30,00
        QCOMPARE(s.LiquidoAv, Money::fromUnits(1300000));
    }

    // A search asked for while one runs (from input handled inside its loops) waits and then runs
    // in full, so the totals never mix two searches.
    void searchAskedForDuringASearchRunsAfterIt()
    {
        route(1, 2);
        route(2, 2);
        sheet(10, 1, "01", 100.0);
        sheet(20, 2, "01", 250.0);
        entry(10, 40.0, "A", "0", 1);
        entry(10, 60.0, "A", "0", 1);
        entry(20, 7.0, "A", "0", 2);
        entry(20, 3.0, "A", "0", 2);
        Settlement s;
        s.AbreLista();
        QVERIFY(s.qryLista->locate("cod", 1));
        // the user picks route 2 while route 1's cash sales are being summed
        QTimer::singleShot(0, &s, [&] {
            s.qryLista->locate("cod", 2);
            s.Pesquisar();
        });
        s.Pesquisar();
        QCOMPARE(s.rota(), 2);
        QCOMPARE(s.ValorVendas, Money::fromDouble(250.0));
        QCOMPARE(s.qryAvista->recordCount(), 2);
        // 7,00 + 3,00, and 30 % of it added for the net
        QCOMPARE(s.TotalAv, Money::fromDouble(10.0));
        QCOMPARE(s.LiquidoAv, Money::fromDouble(13.0));
    }

    // Prices and amounts finer than a cent keep their digits: 3 × 3,3333 is 10,00, not 9,99.
    void subCentAmountsAddUpToTheCent()
    {
        testdb::exec(centavos);
        Settlement s;
        pesquisa(s, 90);
        const QString dinheiro = QStringLiteral("##,##0.00");
        QCOMPARE(s.ValorVendas, Money::fromUnits(99999));
        QCOMPARE(s.ValorVendas.format(dinheiro), QStringLiteral("10,00"));
        QCOMPARE(s.TotalCobrancas.format(dinheiro), QStringLiteral("10,00"));
        QCOMPARE(s.VlDespesas.format(dinheiro), QStringLiteral("10,00"));
        QVERIFY(s.memCobranca->locate("CODFORMA", 0));
        QCOMPARE(Money::fromDouble(s.memCobranca->asDouble("VALOR")).format(dinheiro), QStringLiteral("10,00"));
        QVERIFY(s.memDespesas->locate("codDespesa", 0));
        QCOMPARE(Money::fromDouble(s.memDespesas->asDouble("valor")).format(dinheiro), QStringLiteral("10,00"));
    }

    // A search that fails leaves what it had not finished empty or zero, never the figures of the
    // route searched before.
    void failedSearchShowsNothingOfTheRouteBefore_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<double>("vendas"); // of route 2, when its step finished
        QTest::newRow("sales beyond what money holds")
            << "insert into estoqueficha (idPedido, idProduto, preco, qnt) values (20, 1, 9999999999.99, 999999999.999)"
            << 0.0;
        QTest::newRow("expenses step refused by the server") << "drop table despesas" << 250.0;
    }
    void failedSearchShowsNothingOfTheRouteBefore()
    {
        QFETCH(QString, falha);
        QFETCH(double, vendas);
        route(1, 2);
        route(2, 2);
        sheet(10, 1, "01", 100.0);
        sheet(20, 2, "01", 250.0);
        entry(10, 40.0, "A", "0", 1);
        testdb::exec("insert into despesas (idRota, dtPagamento, valor, tipoLanc) values (1, curdate(), 80, 0)");
        Settlement s;
        pesquisa(s, 1);
        QCOMPARE(s.VlDespesas, Money::fromDouble(80.0));
        testdb::exec(falha);
        QVERIFY(s.qryLista->locate("cod", 2));
        QVERIFY_THROWS_EXCEPTION(std::exception, s.Pesquisar());
        QCOMPARE(s.ValorVendas, Money::fromDouble(vendas));
        QCOMPARE(s.qryPedidos->active(), vendas > 0);
        if (vendas == 0)
            QCOMPARE(s.TotalAv, Money());
        QCOMPARE(s.VlDespesas, Money());
        QCOMPARE(s.DespesasResultado, Money());
        QVERIFY(!s.qryDespesas->active() && !s.memDespesas->active());
        QVERIFY(!s.qryPed->active());
    }

    // Where reads go to the background, every statement of the search is read ahead on the worker
    // connections, and the search leaves what it leaves when it reads one statement at a time.
    void aheadTheSearchFindsTheSameRows()
    {
        rotaCompleta();
        Settlement umAUm;
        pesquisa(umAUm, 3);
        QCOMPARE(umAUm.RotaDaVenda, 1);
        QCOMPARE(umAUm.qryNaoCobradas->recordCount(), 1);
        QCOMPARE(umAUm.qItensDev->recordCount(), 1);
        QCOMPARE(umAUm.DiasComMovimento.size(), 1);
        const QVariantList esperado = tudoDe(umAUm);
        Settlement adiante;
        db::BackgroundReads emSegundoPlano;
        const int faltas = db::ReadAhead::misses();
        pesquisa(adiante, 3);
        QCOMPARE(db::ReadAhead::misses(), faltas);
        QCOMPARE(tudoDe(adiante), esperado);
    }

    // The statements are read at once, on several connections: two of them wait on locks together.
    void theSearchReadsOnSeveralConnectionsAtOnce()
    {
        rotaCompleta();
        Settlement s;
        s.AbreLista();
        QVERIFY(s.qryLista->locate("cod", 3));
        int juntas = 0;
        {
            Trava trava(QStringLiteral("recolhimentomercadoria WRITE, despesas"));
            QElapsedTimer espera;
            aCadaVolta(this, [&] {
                const int n = int(trava.esperas().size());
                juntas = std::max(juntas, n);
                if (n == 0)
                    return false;
                if (!espera.isValid())
                    espera.start();
                if (n < 2 && espera.elapsed() < 3000)
                    return false;
                trava.solta();
                return true;
            });
            db::BackgroundReads emSegundoPlano;
            s.Pesquisar();
        }
        QVERIFY2(juntas >= 2, qPrintable(QString::number(juntas)));
        QCOMPARE(s.VlDespesas, Money::fromDouble(37.25));
    }

    // Read ahead, a failing step still stops the search there, the steps before it shown.
    void failedSearchAheadStopsAtTheFailingStep_data() { failedSearchShowsNothingOfTheRouteBefore_data(); }
    void failedSearchAheadStopsAtTheFailingStep()
    {
        db::BackgroundReads emSegundoPlano;
        const int faltas = db::ReadAhead::misses();
        failedSearchShowsNothingOfTheRouteBefore();
        QCOMPARE(db::ReadAhead::misses(), faltas);
    }

    void withoutRoutesTheSearchDoesNothing()
    {
        Settlement s;
        s.AbreLista();
        QVERIFY(!s.temRota());
        s.Pesquisar();
        s.Cobranca();
        QVERIFY(!s.qryPedidos->active());
        QVERIFY(!s.qryCobrancas->active());
        QVERIFY(!s.memCobranca->active());
        QCOMPARE(s.ValorVendas, Money());
        QCOMPARE(s.TotalCobrancas, Money());
    }
};

QTEST_MAIN(TestSettlement)
#include "tst_settlement.moc"
