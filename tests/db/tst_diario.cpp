#include "Pesquisa.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "settlement/Settlement.h"

#include <QTest>

// The daily view's sheets: those of the chosen route issued on the day, by sheet number.
class TestDiario : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'JOÃO', 'JOAO', 'x', 5, 1);\n"
                     "insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs, idRef,"
                     " dataCadastro, ativo) values (1, 'ANA SOUZA', 'RUA A', '1', 'CENTRO', 'ITABUNA', 'BA', '0', '0', '0', 2,"
                     " now(), 1);\n"
                     "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values"
                     " (1, 'ROTA 1', '0', 2, 1, 1, 0, 0), (2, 'ROTA 2', '0', 2, 1, 1, 0, 0)");
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Of 502 sheets issued on 03/05 the 500 lowest numbers are listed, 9 before 10, whatever
    // their ids; sheet 0, issued the next day, and route 2's sheet of that day are not.
    void stopsAt500InSheetNumberOrder()
    {
        testdb::exec("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta,"
                     " resta, idRef, rota, dataCadastro, ativo)"
                     " select 1000 - seq, 1, seq, '2024-06-01', '2024-05-03', 0, 0, 0, 2, 1, now(), 1 from seq_1_to_502"
                     " union all select 1, 1, '0', '2024-06-01', '2024-05-04', 0, 0, 0, 2, 1, now(), 1"
                     " union all select 2, 1, '0', '2024-06-01', '2024-05-03', 0, 0, 0, 2, 2, now(), 1;\n"
                     "insert into estoqueficha (idPedido, idProduto, preco, qnt) select id, 1, 1, 1 from pedidocliente");
        Settlement s;
        s.DataDiario = QDate(2024, 5, 3);
        pesquisa(s, 1);
        const QStringList fichas = coluna(s.qryPed, "ficha");
        QCOMPARE(fichas.size(), 500);
        QCOMPARE(fichas.mid(0, 3), QStringList({"1", "2", "3"}));
        QCOMPARE(fichas.mid(8, 2), QStringList({"9", "10"}));
        QCOMPARE(fichas.last(), QStringLiteral("500"));
    }
};

QTEST_MAIN(TestDiario)
#include "tst_diario.moc"
