#include "Pesquisa.h"
#include "TestDb.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "settlement/Settlement.h"

#include <QTest>

// Route 2 of seller 2 is settled; route 1 is the seller's earlier trip and route 3 a later one.
//
// Loaded on route 2: TOALHA 10, PANELA 6, COBERTOR 4.
// Sold on route 2's sheets 10 and 11: TOALHA 4 + 3 = 7 (at 25,50 and 26,00), COPOS 3 (not loaded).
// Taken back on route 2: TOALHA 1 from sheet 11 (this route) and 1 from sheet 20 (route 1);
// PANELA 1 and LENÇOL 2 (not loaded) from sheet 20. Taken back on route 3: TOALHA 5 from sheet 10,
// which never counts here.
//
// The sheet items' ids are chosen to be other products' ids (item 3 is a TOALHA line, 3 is the
// COBERTOR's id, ...), so a return joined to the product table instead of the item shows.
static const char* const fixture = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1);
insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs, idRef, dataCadastro, ativo) values
 (1, 'ANA SOUZA', 'RUA A', '1', 'CENTRO', 'ITABUNA', 'BA', '0', '(73)99999-0001', '0', 2, now(), 1),
 (2, 'BRUNO LIMA', 'RUA B', '2', 'CENTRO', 'ILHÉUS', 'BA', '0', '(73)99999-0002', '0', 2, now(), 1),
 (3, 'CARLOS DIAS', 'RUA C', '3', 'CENTRO', 'UBAITABA', 'BA', '0', '(73)99999-0003', '0', 2, now(), 1);
insert into produtos (id, nome, preco, ativo) values
 (1, 'TOALHA', 25.50, 1), (2, 'PANELA', 49.90, 1), (3, 'COBERTOR', 105.75, 1), (4, 'COPOS', 33.33, 1), (5, 'LENÇOL', 30.00, 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values
 (1, 'ROTA SUL', 'JAN', 2, 0, 1, 0, 0), (2, 'ROTA NORTE', 'MAR', 2, 1, 1, 0, 0), (3, 'ROTA LESTE', 'MAI', 2, 1, 1, 0, 0);
insert into estoquerota (idRota, idProduto, preco, qnt, brindes, idVendedor, idloja, ativo) values
 (2, 1, 25.50, 10, 0, 2, 1, 1), (2, 2, 49.90, 6, 0, 2, 1, 1), (2, 3, 105.75, 4, 0, 2, 1, 1),
 (1, 1, 20.00, 50, 0, 2, 1, 1), (3, 4, 33.33, 9, 0, 2, 1, 1);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (20, 1, '05', '2024-03-01', '2024-01-10', 0, 0, 0, 2, 1, '2024-01-10 10:00:00', 1),
 (10, 2, '10', '2024-06-01', '2024-03-05', 0, 0, 0, 2, 2, '2024-03-05 10:00:00', 1),
 (11, 3, '9', '2024-06-01', '2024-03-05', 0, 0, 0, 2, 2, '2024-03-05 11:00:00', 1);
insert into estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, ativo) values
 (4, 20, 1, 20.00, 3, 0, 1), (5, 20, 2, 45.00, 2, 0, 1), (2, 20, 5, 30.00, 4, 0, 1),
 (101, 10, 1, 25.50, 4, 0, 1), (102, 10, 4, 33.33, 3, 0, 1),
 (3, 11, 1, 26.00, 3, 0, 1);
insert into recolhimentomercadoria (id, idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca) values
 (1, 11, 3, 2, 1, '2024-03-20', 2),
 (2, 20, 4, 2, 1, '2024-03-06', 2),
 (3, 20, 5, 1, 1, '2024-03-06', 2),
 (4, 20, 2, 2, 2, '2024-03-06', 2),
 (5, 10, 101, 0, 5, '2024-05-02', 3)
)";

class TestEstoque : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(QString::fromUtf8(fixture));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void stockLoadedSoldTakenBackAndLeft()
    {
        Settlement s;
        pesquisa(s, 2);

        QCOMPARE(coluna(s.qryRotaIn, "nome"), QStringList({"COBERTOR", "PANELA", "TOALHA"}));
        // 4 x 105,75; 6 x 49,90; 10 x 25,50
        QCOMPARE(coluna(s.qryRotaIn, "total"), QStringList({"423", "299,4", "255"}));

        // sold on the route's sheets, loaded or not
        QCOMPARE(coluna(s.memVendas, "nome"), QStringList({"COPOS", "TOALHA"}));
        QCOMPARE(coluna(s.memVendas, "idProduto"), QStringList({"4", "1"}));
        QCOMPARE(coluna(s.memVendas, "qnt"), QStringList({"3", "7"}));

        // taken back on this route, loaded or not; TOALHA's two rows (1 + 1) in one
        QCOMPARE(coluna(s.memDevolucoes, "nome"), QStringList({"LENÇOL", "PANELA", "TOALHA"}));
        QCOMPARE(coluna(s.memDevolucoes, "idProduto"), QStringList({"5", "2", "1"}));
        QCOMPARE(coluna(s.memDevolucoes, "qnt"), QStringList({"02", "01", "02"}));

        // the history holds the loaded products only: COPOS (sold, not loaded) and LENÇOL
        // (taken back, not loaded) have no line. TOALHA's price is the highest it was sold for.
        QCOMPARE(coluna(s.memEstoque, "nome"), QStringList({"COBERTOR", "PANELA", "TOALHA"}));
        QCOMPARE(coluna(s.memEstoque, "id"), QStringList({"3", "2", "1"}));
        QCOMPARE(coluna(s.memEstoque, "preco"), QStringList({"105,75", "49,9", "26"}));
        QCOMPARE(coluna(s.memEstoque, "qnt"), QStringList({"4", "6", "10"}));
        QCOMPARE(coluna(s.memEstoque, "qtvendida"), QStringList({"0", "0", "7"}));
        QCOMPARE(coluna(s.memEstoque, "qtDevolvida"), QStringList({"", "1", "2"}));
        // COBERTOR 4 - 0 + nothing = 4; PANELA 6 - 0 + 1 = 7; TOALHA 10 - 7 + 2 = 5
        QCOMPARE(coluna(s.memEstoque, "SaldoFinal"), QStringList({"4", "7", "5"}));
        for (db::Dataset* ds : {(db::Dataset*)s.memEstoque, (db::Dataset*)s.memVendas, (db::Dataset*)s.memDevolucoes})
            QCOMPARE(ds->recNo(), 0);

        // sheets with returns on route 2, in byte order of their numbers: "05" before "9"; sheet 10's
        // goods came back on route 3 only
        QCOMPARE(coluna(s.qryCliDev, "ficha"), QStringList({"05", "9"}));
        QCOMPARE(coluna(s.qryCliDev, "nome"), QStringList({"ANA SOUZA", "CARLOS DIAS"}));
        QCOMPARE(coluna(s.qItensDev, "id"), QStringList({"2", "3", "4"}));
        QCOMPARE(coluna(s.qItensDev, "nome"), QStringList({"TOALHA", "PANELA", "LENÇOL"}));

        // each item at its own sheet price: 1 x 26,00 + 1 x 20,00 + 1 x 45,00 + 2 x 30,00 = 151,00
        QCOMPARE(s.ValorDevolucoes, Money::fromDouble(151.0));
    }

    // The items follow the chosen sheet and are those taken back on the chosen route.
    void itemsFollowTheChosenSheet()
    {
        Settlement s;
        pesquisa(s, 2);
        s.qryCliDev->next();
        QCOMPARE(coluna(s.qItensDev, "id"), QStringList({"1"}));
        QCOMPARE(coluna(s.qItensDev, "devolveu"), QStringList({"1"}));
        QCOMPARE(s.qItensDev->value("data").toDate(), QDate(2024, 3, 20));

        // on route 3 only sheet 10 had goods back, 5 TOALHA worth 5 x 25,50
        pesquisa(s, 3);
        QCOMPARE(coluna(s.qryCliDev, "ficha"), QStringList({"10"}));
        QCOMPARE(coluna(s.qItensDev, "id"), QStringList({"5"}));
        QCOMPARE(coluna(s.memDevolucoes, "qnt"), QStringList({"05"}));
        QCOMPARE(s.ValorDevolucoes, Money::fromDouble(127.5));
        // route 3 loaded COPOS and sold none of it
        QCOMPARE(coluna(s.memEstoque, "SaldoFinal"), QStringList({"9"}));
    }

    // Deleting a returned item shrinks the item list at once; the figures per product change with
    // the next stock step.
    void deletingAReturnedItem()
    {
        Settlement s;
        pesquisa(s, 2);
        s.qItensDev->moveTo(2); // sheet 20's LENÇOL, 2 units
        s.ExcluiDevolucao();
        QCOMPARE(testdb::scalar("select count(*) from recolhimentomercadoria where id = 4").toInt(), 0);
        QCOMPARE(coluna(s.qItensDev, "id"), QStringList({"2", "3"}));
        QCOMPARE(coluna(s.memDevolucoes, "nome"), QStringList({"LENÇOL", "PANELA", "TOALHA"}));
        s.EstoqueDevolucoes();
        QCOMPARE(coluna(s.memDevolucoes, "nome"), QStringList({"PANELA", "TOALHA"}));
        QCOMPARE(testdb::scalar("select count(*) from recolhimentomercadoria").toInt(), 4);
    }

    void aRouteWithoutReturns()
    {
        Settlement s;
        pesquisa(s, 1);
        QVERIFY(s.qryCliDev->isEmpty());
        QVERIFY(!s.qItensDev->active());
        QCOMPARE(s.memDevolucoes->recordCount(), 0);
        s.ExcluiDevolucao(); // nothing chosen, nothing deleted
        QCOMPARE(testdb::scalar("select count(*) from recolhimentomercadoria").toInt(), 5);
        QCOMPARE(s.ValorDevolucoes, Money());
        // loaded 50 TOALHA and sold 3 on sheet 20; what came back of it came back on route 2
        QCOMPARE(coluna(s.memEstoque, "SaldoFinal"), QStringList({"47"}));
    }
};

QTEST_MAIN(TestEstoque)
#include "tst_estoque.moc"
