/*
 * Runs the index script through the command-line client against a test database and compares the
 * secondary indexes before and after. indexes() renders them as sorted text without their names,
 * so the tests judge by table and column order alone. dropSecondaryIndexes() makes the bare
 * starting state, and runScript() must come after it, on the same database the program's
 * connection uses.
 */
#include "TestDb.h"
#include "platform/db/Connection.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// db/indexes.sql run by the database client, as the office's administrator runs it.
class TestIndexes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { testdb::closeDataModule(); }

    // A database the field application made: none of the secondary indexes schema.sql has.
    void bareDatabaseGetsEveryIndexOnceAndRunsTwice()
    {
        testdb::freshDatabase();
        dropSecondaryIndexes();
        // Without this check, indexes left over from the schema could pass for the script's work.
        QVERIFY(indexes().isEmpty());

        runScript();
        const QStringList first = indexes();
        runScript();
        // The second run must succeed and add nothing; an index made twice would appear twice in
        // the list.
        QCOMPARE(indexes(), first);

        const QStringList wanted = {
            "clientes(cpf)",
            "clientes(idRef)",
            "clientes(nome)",
            "despesas(idRota,dtPagamento)",
            "estoqueficha(idPedido,idProduto)",
            "estoquerota(idRota,idProduto)",
            "pedidocliente(dataCadastro)",
            "pedidocliente(idCliente)",
            "pedidocliente(idRef)",
            "pedidocliente(rota,idRef)",
            "prestacaoconta(idPedido)",
            "prestacaoconta(idRotaCobranca,repasse)",
            "recolhimentomercadoria(idPedido)",
            "recolhimentomercadoria(idProduto)",
            "recolhimentomercadoria(idRotaCobranca)",
            "rotas(idRef)",
        };
        // The whole lists are compared, so a missing, extra or repeated index fails. The wanted
        // entries have to stay in the order the query sorts them.
        QCOMPARE(first, wanted);
    }

    // schema.sql already has them: nothing is added, under its names or others.
    void databaseFromSchemaGetsNothingNew()
    {
        testdb::freshDatabase();
        const QStringList before = indexes();
        runScript();
        QCOMPARE(indexes(), before);
    }

    // An index of another name whose first columns are the wanted ones serves as well.
    void indexUnderAnotherNameCounts()
    {
        testdb::freshDatabase();
        dropSecondaryIndexes();
        // Both start with the columns the script looks for, (nome) and (rota,idRef), and carry one
        // more behind them.
        testdb::exec("alter table clientes add index cli_nome_cpf (nome, cpf);\n"
                     "alter table pedidocliente add index pc_rota (rota, idRef, emissao)");
        runScript();
        const QStringList depois = indexes();
        QVERIFY(depois.contains("clientes(nome,cpf)"));
        QVERIFY(!depois.contains("clientes(nome)"));
        QVERIFY(depois.contains("pedidocliente(rota,idRef,emissao)"));
        QVERIFY(!depois.contains("pedidocliente(rota,idRef)"));
    }

private:
    static QString database() { return db::connection().databaseName(); }

    // Every secondary index of the test database as "table(col1,col2)", in order.
    static QStringList indexes()
    {
        QStringList out;
        QSqlQuery q(db::connection());
        // Grouping by index name keeps two indexes on the same columns as two entries.
        // seq_in_index keeps the column order, which decides what an index can serve.
        q.exec("select concat(table_name, '(', group_concat(column_name order by seq_in_index), ')')"
               " from information_schema.statistics where table_schema = database() and index_name <> 'PRIMARY'"
               " group by table_name, index_name order by 1");
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }

    static void dropSecondaryIndexes()
    {
        QSqlQuery q(db::connection());
        // The statistics view has one row per indexed column, so without distinct a two-column
        // index would be dropped twice and the second drop would fail.
        q.exec("select distinct table_name, index_name from information_schema.statistics"
               " where table_schema = database() and index_name <> 'PRIMARY'");
        QStringList drops;
        while (q.next())
            drops.append(QStringLiteral("alter table `%1` drop index `%2`").arg(q.value(0).toString(), q.value(1).toString()));
        // A database with no secondary index gives an empty list, and then no statement is sent.
        if (!drops.isEmpty())
            testdb::exec(drops.join(QStringLiteral(";\n")));
    }

    static void runScript()
    {
        const DbSettings s = testdb::settings(database());
        QProcess client;
        // The copy starts from the system's environment because setProcessEnvironment replaces all
        // of it, including the PATH used to find the client.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), s.password); // kept off the command line
        client.setProcessEnvironment(env);
        client.setStandardInputFile(testdb::sourcePath(QStringLiteral("db/indexes.sql")));
        // The client accepts --no-defaults only as its first option; it keeps option files on the
        // machine from changing the run.
        client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--host=") + s.server,
                                                 QStringLiteral("--port=") + QString::number(s.port),
                                                 QStringLiteral("--user=") + s.user, s.database});
        // False if the client could not start or is still running after 120000 ms, two minutes.
        QVERIFY(client.waitForFinished(120000));
        // The exit code means something only after a normal exit, so both are checked; the
        // client's error output becomes the failure text.
        QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0,
                 client.readAllStandardError().constData());
    }
};

// No window is needed here, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TestIndexes)
#include "tst_indexes.moc"
