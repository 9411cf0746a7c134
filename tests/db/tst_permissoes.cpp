/*
 * Runs statements on a MariaDB server under accounts that each hold one role, and compares the
 * server's error number with the expected one. initTestCase builds one database and applies the
 * role script to it; the tests share that database and do not rebuild it. Each data row passes
 * through como(), which opens or reuses the role's connection, and recusa(), which turns the
 * outcome into text. The last test feeds the same script to the command-line client.
 */
#include "TestDb.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// What the roles of db/permissoes.sql forbid; what they allow is the main paths run again under each
// role (the rights_* tests).
class TestPermissoes : public QObject {
    Q_OBJECT

    QString m_banco;

    // A connection as an account of this database holding only `role`.
    QSqlDatabase como(const QString& role)
    {
        // The connection is named after the role, so only the first data row of a role creates the
        // account; later rows reuse the open connection.
        if (QSqlDatabase::contains(role))
            return QSqlDatabase::database(role);
        // For retaguarda_relatorios the part after the first underscore is "relatorios", so the
        // account is the database name plus "_relatorios". With the cut at 60 characters the name
        // has at most 71 for either role, which fits the server's limit on user names.
        const QString user = m_banco.left(60) + QStringLiteral("_") + role.section(QLatin1Char('_'), 1);
        const DbSettings s = testdb::settings(m_banco);
        testdb::accountWithRole(user, role);
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), role);
        c.setHostName(s.server);
        c.setPort(s.port);
        c.setDatabaseName(m_banco);
        c.setUserName(user);
        c.setPassword(s.password);
        // Ends the whole program: without this connection no row could say anything about the
        // role.
        if (!c.open())
            qFatal("%s", qPrintable(c.lastError().text()));
        return c;
    }

    // The server's error number for `sql` on `c`; empty when it ran.
    static QString recusa(QSqlDatabase c, const QString& sql)
    {
        // The null QString of a statement that ran compares equal to the "" in the data tables.
        QSqlQuery q(c);
        return q.exec(sql) ? QString() : q.lastError().nativeErrorCode();
    }

    static QString script()
    {
        QFile f(testdb::sourcePath(QStringLiteral("db/permissoes.sql")));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("db/permissoes.sql");
        return QString::fromUtf8(f.readAll());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Kept because como() derives the account names from it and opens its connections on it.
        m_banco = testdb::freshDatabase();
        testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'ANA', 'ana', 'segredo', 1, 1)");
        // twice: running it again changes nothing
        for (int i = 0; i < 2; ++i)
            testdb::asAdministrator(QStringLiteral("USE `%1`;\n").arg(m_banco) + script());
    }
    void cleanupTestCase()
    {
        // Qt expects no copy of a connection to be in use when it is removed. como() and recusa()
        // pass theirs by value, so by now those copies are gone. A name that was never opened is
        // ignored.
        for (const char* c : {"retaguarda_escritorio", "retaguarda_relatorios"})
            QSqlDatabase::removeDatabase(QLatin1String(c));
        testdb::closeDataModule();
    }

    // The reports' account reads what the reports print, and writes nothing, nowhere.
    void reportsWriteNothing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        const QString denied = QStringLiteral("1142"); // command denied on the table
        QTest::newRow("reads a route") << "select rota, idRef from rotas" << "";
        QTest::newRow("reads who a user is") << "select id, nome from usuarios" << "";
        QTest::newRow("not a password") << "select senha from usuarios" << "1143"; // column denied
        QTest::newRow("not a login") << "select * from usuarios" << denied;
        // Fourteen tables with three statements each make 42 rows. The update sets id to itself,
        // so it would alter no value even if it were let through.
        for (const char* tabela : {"usuarios", "clientes", "produtos", "lojas", "municipios", "rotas", "estoquerota",
                                   "pedidocliente", "estoqueficha", "prestacaoconta", "despesas",
                                   "recolhimentomercadoria", "logconexao", "fornecedores"}) {
            QTest::addRow("no insert into %s", tabela) << QStringLiteral("insert into %1 (id) values (99)").arg(tabela) << denied;
            QTest::addRow("no update of %s", tabela) << QStringLiteral("update %1 set id = id").arg(tabela) << denied;
            QTest::addRow("no delete from %s", tabela) << QStringLiteral("delete from %1").arg(tabela) << denied;
        }
        QTest::newRow("no new table") << "create table outra (id int)" << denied;
        // Temporary tables and table locks are rights on a whole database, so the refusal carries
        // the database's number, 1044, and not the table's 1142.
        QTest::newRow("no temporary table") << "create temporary table outra (id int)" << "1044";
        QTest::newRow("no lock") << "lock tables rotas write" << "1044";
    }
    void reportsWriteNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        QCOMPARE(recusa(como(QStringLiteral("retaguarda_relatorios")), sql), error);
    }

    // The office's account writes where the program writes, and nowhere else.
    void officeWritesOnlyWhereTheProgramDoes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        // The one statement here that must run; user 2 is the row inserted by initTestCase.
        QTest::newRow("a seller's password") << "update usuarios set senha = 'x' where id = 2" << "";
        QTest::newRow("the field application's payments") << "insert into prestacaoconta (idPedido) values (1)" << "1142";
        QTest::newRow("its connections") << "delete from logconexao" << "1142";
        QTest::newRow("its returns") << "update recolhimentomercadoria set devolveu = 0" << "1142";
        QTest::newRow("a product") << "delete from produtos" << "1142";
        QTest::newRow("a route") << "delete from rotas" << "1142";
        QTest::newRow("a city") << "insert into municipios (iduf, nome) values (1, 'X')" << "1142";
        QTest::newRow("the tables") << "alter table rotas add column x int" << "1142";
        QTest::newRow("dropping them") << "drop table despesas" << "1142";
        QTest::newRow("another database") << "select * from mysql.user" << "1142";
    }
    void officeWritesOnlyWhereTheProgramDoes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        QCOMPARE(recusa(como(QStringLiteral("retaguarda_escritorio")), sql), error);
    }

    // Without a database the script stops at its first grant.
    void needsADatabase()
    {
        // A separate client starts with no current database, and script() goes in without the USE
        // line that initTestCase puts before it. --no-defaults keeps option files from naming a
        // database.
        QProcess p;
        p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"),
                                            QStringLiteral("--socket=") + qEnvironmentVariable("RETAGUARDA_TEST_DBDIR")
                                                + QStringLiteral("/mysqld.sock"),
                                            QStringLiteral("-uroot")});
        p.write(script().toUtf8());
        // The end of input lets the client finish; left open, the wait below would run to its 60
        // seconds.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY2(p.readAllStandardError().contains("No database selected"), "no database");
    }
};

// The class is defined in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestPermissoes)
#include "tst_permissoes.moc"
