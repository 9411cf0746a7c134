/*
 * Checks the totals and grids of the route details screen, TfrmDetRota, and of TfrmProdRota, which
 * lists one product's sheet items on a route. Both forms take their input from namespace variables
 * that must be set before construction, because the constructor already fills the fields and
 * grids. The seeded rows give one route with stock, sheets and returns, two that lack some of
 * these, and a fourth whose sales would distort the sums if they leaked in. Expected values are
 * the displayed texts, with a decimal comma and no trailing zeros.
 */
#include "Entrada.h"
#include "Grade.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "routes/uDetRota.h"
#include "routes/uProdRota.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {

// Route 5 of João: two products loaded; TOALHA sold on two sheets at two prices, both with
// returns rows; LENÇOL on one sheet without any. Route 6 has nothing; route 7 has a sheet and no
// returns; a sheet of route 8 sells TOALHA too and must never count.
const char* const kRotas =
    "insert into usuarios (id, nome, login, nivel, ativo) values (2, 'JOÃO BATISTA', 'JOAO', 5, 1);\n"
    "insert into rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal) values"
    " (5, 'NORTE', 'MARÇO', 2, 0, '2026-03-01 07:00:00', '2026-03-14 17:30:00', 3, 1000, 2100),"
    " (6, 'VAZIA', '0', 2, 1, null, null, 1, 0, 0), (7, 'LESTE', '0', 2, 1, null, null, 1, 0, 0),"
    " (8, 'OESTE', '0', 2, 1, null, null, 1, 0, 0);\n"
    "insert into produtos (id, nome, preco, ativo) values (1, 'TOALHA', 12.50, 1), (2, 'LENÇOL', 8.00, 1),"
    " (3, 'MANTA', 30.00, 1);\n"
    "insert into estoquerota (idRota, idProduto, preco, qnt, brindes, idVendedor, idloja, datacadastro, ativo) values"
    " (5, 1, 12.50, 10, 0, 2, 1, now(), 1), (5, 2, 8.00, 5, 0, 2, 1, now(), 1);\n"
    "insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota,"
    " dataCadastro, ativo) values (100, 1, '01', curdate(), curdate(), 0, 0, 0, 2, 5, now(), 1),"
    " (101, 1, '02', curdate(), curdate(), 0, 0, 0, 2, 5, now(), 1),"
    " (102, 1, '01', curdate(), curdate(), 0, 0, 0, 2, 7, now(), 1),"
    " (103, 1, '01', curdate(), curdate(), 0, 0, 0, 2, 8, now(), 1);\n"
    "insert into estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, ativo) values"
    " (1000, 100, 1, 12.50, 3, 0, 1), (1001, 100, 2, 8.00, 2, 0, 1), (1002, 101, 1, 10.00, 4, 0, 1),"
    " (1003, 102, 3, 30.00, 1, 0, 1), (1004, 103, 1, 99.00, 9, 0, 1);\n"
    "insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca) values"
    " (100, 1000, 2, 1, curdate(), 9), (101, 1002, 3, 1, curdate(), 9), (103, 1004, 5, 4, curdate(), 9)";

} // namespace

class TestDetRota : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        // In recolhimentomercadoria, idProduto holds the id of an estoqueficha row (1000, 1002,
        // 1004), not of a product. Its idRotaCobranca is 9 throughout, so a returns row belongs to
        // a route only through its sheet's rota.
        testdb::exec(kRotas);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void aRouteWithStockSheetsAndReturns()
    {
        uDetRota::rota = QStringLiteral("5");
        TfrmDetRota f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("DETALHES DA ROTA"));
        QCOMPARE(f.PageControl1->currentIndex(), 1);
        QCOMPARE(f.PageControl1->tabText(0), QStringLiteral("ESTOQUE"));
        QCOMPARE(f.PageControl1->tabText(1), QStringLiteral("HISTORICO"));
        QCOMPARE((QStringList{f.edtId->text(), f.edtRota->text(), f.edtVendedor->text(), f.edtVeiculo->text(),
                              f.edtInicio->text(), f.edtFim->text()}),
                 (QStringList{"5", "NORTE", "JOÃO BATISTA", "3", "01/03/2026 07:00:00", "14/03/2026 17:30:00"}));
        QVERIFY(f.edtRota->isReadOnly());

        QCOMPARE(titulosDaGrade(f.DBGrid1), (QStringList{"CÓDIGO", "DESCRIÇÃO", "QTDE", "PREÇO", "TOTAL"}));
        QCOMPARE(f.DBGrid1->model()->rowCount(), 2);
        // 10 pieces at 12,50 give 125.
        QCOMPARE(linhaDaGrade(f.DBGrid1, 0), (QStringList{"1", "TOALHA", "10", "12,5", "125"}));
        // The stock total: 125 for TOALHA plus 5 x 8 = 40 for LENÇOL.
        QCOMPARE(f.Label7->text(), QStringLiteral("165"));

        // sold and returned values at each sheet item's own price; PREÇO is the highest of them
        QCOMPARE(titulosDaGrade(f.DBGrid2), (QStringList{"CÓDIGO", "DESCRIÇÃO", "PREÇO", "vendas", "DEVOLUÇÕES", "qtde",
                                                  "VL. VENDAS", "VL.DEVOLUÇÕES"}));
        QCOMPARE(f.DBGrid2->model()->rowCount(), 2);
        // Items 1000 and 1002 merge into one line: 3 + 4 = 7 pieces on sheets, 2 + 3 = 5 sold, 1 +
        // 1 = 2 returned. Sales are 2 x 12,50 + 3 x 10 = 55 and returns 12,50 + 10 = 22,5.
        // Multiplying by the displayed price instead would give 62,5 and 25. Counting route 8
        // would raise the price to 99 and the quantity to 16.
        QCOMPARE(linhaDaGrade(f.DBGrid2, 0), (QStringList{"1", "TOALHA", "12,5", "5", "2", "7", "55", "22,5"}));
        // Item 1001 has no returns row, so its sales and returns stay blank instead of showing 0,
        // while its quantity still comes from the sheet.
        QCOMPARE(linhaDaGrade(f.DBGrid2, 1), (QStringList{"2", "LENÇOL", "8", "", "", "2", "", ""}));
        QCOMPARE(f.Label10->text(), QStringLiteral("55"));
        QCOMPARE(f.Label12->text(), QStringLiteral("22,5"));
    }

    void aRouteWithNothingShowsEmptyTotals_data()
    {
        QTest::addColumn<QString>("rota");
        QTest::addColumn<int>("produtos");
        QTest::newRow("no stock, no sheets") << "6" << 0;
        // Sheet 102 holds one MANTA, so the history has a line although nothing was sold or
        // returned.
        QTest::newRow("sheets without returns") << "7" << 1;
    }
    void aRouteWithNothingShowsEmptyTotals()
    {
        QFETCH(QString, rota);
        QFETCH(int, produtos);
        uDetRota::rota = rota;
        TfrmDetRota f;
        // The form is never shown here, so these values must be loaded by the constructor alone.
        QCOMPARE(f.edtId->text(), rota);
        QCOMPARE(f.DBGrid1->model()->rowCount(), 0);
        // With no rows to add up the label is blank, not "0"; a null QString compares equal to an
        // empty one.
        QCOMPARE(f.Label7->text(), QString());
        QCOMPARE(f.DBGrid2->model()->rowCount(), produtos);
        QCOMPARE(f.Label10->text(), QString());
        QCOMPARE(f.Label12->text(), QString());
    }

    // A double click on a product of HISTORICO lists its sheet items on the route, one line per sheet.
    void aProductWithTwoSheetsInTheHistory()
    {
        uDetRota::rota = QStringLiteral("5");
        TfrmDetRota f;
        QVERIFY(entrada::ativa(&f));
        QStringList vistas;
        QString titulo;
        entrada::naJanela<TfrmProdRota>([&](TfrmProdRota& p) {
            titulo = p.windowTitle();
            for (int r = 0; r < p.DBGrid1->model()->rowCount(); ++r)
                vistas << linhaDaGrade(p.DBGrid1, r).join(QLatin1Char('|'));
            entrada::clica(p.btnSair);
        });
        // Row 0 is TOALHA, product 1, as the previous totals test establishes; the handler above
        // must already be waiting when this opens the window.
        entrada::duploCliqueLinha(f.DBGrid2, 0);
        QCOMPARE(frmProdRota, nullptr);
        QCOMPARE(titulo, QStringLiteral("frmProdRota"));
        // Sorted so that the check does not depend on the order of the sheets in the grid.
        vistas.sort();
        // Each line keeps its own price, 12,5 on sheet 100 and 10 on sheet 101, where the history
        // showed only the highest. Item 1004 sells the same product but is on route 8, so it is
        // absent.
        QCOMPARE(vistas, (QStringList{"1000|100|1|TOALHA|12,5|3|2|1", "1002|101|1|TOALHA|10|4|3|1"}));
    }

    void anItemWithoutReturnsShowsEmptySalesAndReturns()
    {
        // Sets by hand the route and product that a double click in the history would supply; both
        // are needed before the form is built.
        uProdRota::numrota = QStringLiteral("5");
        uProdRota::produto = QStringLiteral("2");
        TfrmProdRota f;
        QCOMPARE(f.DBGrid1->model()->rowCount(), 1);
        // Sheet 100 does have a returns row, but for item 1000; item 1001 stays blank because
        // returns are matched by item, not by sheet alone.
        QCOMPARE(linhaDaGrade(f.DBGrid1, 0), (QStringList{"1001", "100", "2", "LENÇOL", "8", "2", "", ""}));
        QCOMPARE(titulosDaGrade(f.DBGrid1),
                 (QStringList{"ID", "PEDIDO", "PROD.", "DESCRIÇÃO", "PREÇO", "QTDE", "VENDAS", "DEVOLUÇÕES"}));
        QCOMPARE(f.DBGrid1->selectionBehavior(), QAbstractItemView::SelectItems);
    }
};

QTEST_MAIN(TestDetRota)
#include "tst_detrota.moc"
