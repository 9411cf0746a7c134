/*
 * Checks how a route's expenses are summed per type and in total, and how saving and deleting one
 * changes those sums. init() rebuilds the database with nine expenses of 1000 on route 2, so a sum
 * that ignored the route would show at once. The search tests insert rows with expense(), then let
 * pesquisa() fill a Settlement and read its list, its per-type table and its totals. The insert
 * has to come before the search, since the figures compared are those the search leaves behind.
 */
#include "Pesquisa.h"
#include "TestDb.h"
#include "data/Codigos.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "settlement/Settlement.h"

#include <QTest>

// The expense totals of route 1; route 2 holds expenses that never count for it.
class TestDespesas : public QObject {
    Q_OBJECT

    static void expense(int route, const QString& tipoLanc, double valor, const char* day = "2024-05-02")
    {
        // The markers go by number, not by place: the date is %4 though it stands second. tipoLanc
        // goes in without quotes, so the text "null" becomes an SQL NULL and "-1" a number.
        testdb::exec(QString("insert into despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes)"
                             " values (%1, '%4', %3, %2, 'X')")
                         .arg(route)
                         .arg(tipoLanc)
                         .arg(valor)
                         .arg(QLatin1String(day)));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so an expense
    // from one row never adds to the next.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'JOÃO', 'JOAO', 'x', 5, 1);\n"
                     "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values"
                     " (1, 'ROTA 1', '0', 2, 1, 1, 0, 0), (2, 'ROTA 2', '0', 2, 1, 1, 0, 0)");
        // an expense of every type on the other route
        for (int t = 0; t < 9; ++t)
            expense(2, QString::number(t), 1000.0);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // One expense of 7,77: a known type adds to its own row, any other code to the total only.
    void eachTypeToItsOwnRow_data()
    {
        QTest::addColumn<QString>("tipoLanc");
        QTest::addColumn<int>("row"); // -1: none
        // The type code doubles as the row index in the per-type table. The name goes through "%s"
        // because addRow takes a printf format.
        for (int t = 0; t < 9; ++t)
            QTest::addRow("%s", qPrintable(codigos::tiposDespesa().at(t))) << QString::number(t) << t;
        QTest::newRow("code 9") << "9" << -1;
        QTest::newRow("code -1") << "-1" << -1;
        QTest::newRow("no code") << "null" << -1;
    }
    void eachTypeToItsOwnRow()
    {
        QFETCH(QString, tipoLanc);
        QFETCH(int, row);
        expense(1, tipoLanc, 7.77);
        Settlement s;
        pesquisa(s, 1);
        QCOMPARE(coluna(s.memDespesas, "codDespesa"), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
        QCOMPARE(coluna(s.memDespesas, "despesa"), codigos::tiposDespesa());
        // The expected column starts as nine zeros. Code 5 changes only valores[5] to 7,77; for
        // row -1 all nine stay at 0,00 while the total below must still be 7,77.
        QStringList valores(9, "0,00");
        if (row >= 0)
            valores[row] = "7,77";
        QCOMPARE(coluna(s.memDespesas, "valor"), valores);
        QCOMPARE(s.VlDespesas, Money::fromDouble(7.77));
        QCOMPARE(s.DespesasResultado, s.VlDespesas);
        // the list names the type as the codes do
        const QString detalha = row >= 0 ? codigos::tipoLanc(row) : QString();
        // One element also proves that route 2's nine expenses are not listed. An unknown code
        // gives an empty text, not a missing row.
        QCOMPARE(coluna(s.qryDespesas, "Detalha"), QStringList({detalha}));
    }

    void twoOfOneTypeAddUp()
    {
        // Inserted as 10,50, 120 and 4,50 but dated the 3rd, 1st and 2nd, so date order differs
        // from both insertion order and order of value.
        expense(1, "0", 10.50, "2024-05-03");
        expense(1, "5", 120.00, "2024-05-01");
        expense(1, "0", 4.50, "2024-05-02");
        Settlement s;
        pesquisa(s, 1);
        // in payment-date order
        QCOMPARE(coluna(s.qryDespesas, "valor"), QStringList({"120", "4,5", "10,5"}));
        // Summing must leave the list on its first record.
        QCOMPARE(s.qryDespesas->recNo(), 0);
        // 10,50 + 4,50
        QCOMPARE(s.memDespesas->displayText(0, s.memDespesas->fieldIndex("valor")), QStringLiteral("15,00"));
        QCOMPARE(s.memDespesas->displayText(5, s.memDespesas->fieldIndex("valor")), QStringLiteral("120,00"));
        // 10,50 + 120,00 + 4,50
        QCOMPARE(s.VlDespesas, Money::fromDouble(135.0));
    }

    // Saving and deleting recompute the totals; the route's result keeps the search's figure.
    void savingAndDeleting()
    {
        Settlement s;
        pesquisa(s, 1);
        QCOMPARE(coluna(s.memDespesas, "valor"), QStringList(9, "0,00"));
        QCOMPARE(s.VlDespesas, Money());
        s.ExcluiDespesa(); // nothing to delete
        // These nine are route 2's rows from init().
        QCOMPARE(testdb::scalar("select count(*) from despesas").toInt(), 9);

        s.SalvaDespesa("12,5", 8, QDate(2024, 5, 7), "BORRACHARIA");
        // concat_ws skips nulls, so without ifnull an empty idRef would vanish from the text
        // instead of showing as null.
        QCOMPARE(testdb::scalar("select concat_ws('|', valor, tipoLanc, dtPagamento, Detalhes, idRota, ifnull(idRef, 'null'))"
                                " from despesas where idRota = 1")
                     .toString(),
                 QStringLiteral("12.5|8|2024-05-07|BORRACHARIA|1|null"));
        QCOMPARE(s.VlDespesas, Money::fromDouble(12.5));
        QCOMPARE(s.memDespesas->displayText(8, s.memDespesas->fieldIndex("valor")), QStringLiteral("12,50"));
        QCOMPARE(s.DespesasResultado, Money());

        // No argument says which expense goes; the one just saved is the only one on this route.
        s.ExcluiDespesa();
        QCOMPARE(testdb::scalar("select count(*) from despesas where idRota = 1").toInt(), 0);
        QVERIFY(s.qryDespesas->isEmpty());
        QCOMPARE(s.VlDespesas, Money());
        QCOMPARE(testdb::scalar("select count(*) from despesas").toInt(), 9);
    }
};

QTEST_MAIN(TestDespesas)
#include "tst_despesas.moc"
