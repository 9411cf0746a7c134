#include "TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "shell/uDados.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using db::Query;

namespace {

// Another clerk, on a connection of their own; what they began is undone when they go.
class OutroBalconista {
public:
    OutroBalconista() : m_db(db::openCopy(QStringLiteral("outra"))) {}
    ~OutroBalconista()
    {
        desiste();
        m_db = QSqlDatabase();
        db::closeCopy(QStringLiteral("outra"));
    }
    bool comeca() { return m_db.transaction(); }
    bool executa(const QString& sql) { return QSqlQuery(m_db).exec(sql); }
    void desiste() { m_db.rollback(); }

private:
    QSqlDatabase m_db;
};

} // namespace

Q_DECLARE_METATYPE(db::Fault)

// A lost or hung server, on a server of this test's own: it is stopped and blocked here, so it is
// never the one the other tests share.
class TestConexao : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_banco;

    void servidor(const char* comando) { testdb::serverCommand(QString::fromLatin1(comando), m_dir.path()); }

    static void leLojas()
    {
        Query q;
        q.sql << "select * from lojas";
        q.open();
    }

    static int lojas() { return testdb::scalar("select count(*) from lojas").toInt(); }

    // For an action that should have failed on this test's stopped server: which server answered.
    QString quemRespondeu() const
    {
        Query q;
        q.sql << "select @@datadir pasta, @@port porta, connection_id() sessao";
        const std::optional<db::DbError> e = testdb::failureOf([&q] { q.open(); });
        const QString parado = QStringLiteral("; the server stopped is in %1").arg(m_dir.path());
        if (e)
            return QStringLiteral("the action was answered, a second read was not (%1)").arg(e->message()) + parado;
        return QStringLiteral("the action was answered by %1, port %2, session %3")
                   .arg(q.asString("pasta"), q.asString("porta"), q.asString("sessao"))
               + parado;
    }

    static void gravaLoja(const char* nome)
    {
        Query q;
        q.sql << "insert into lojas (nome, modelo, endereco, ativo) values (:nome, 'FIORINO', 'ABC1D23', 1)";
        q.param("nome") = QString::fromLatin1(nome);
        q.execSql();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        servidor("start");
        m_banco = testdb::freshDatabase(m_dir.path());
    }
    void cleanupTestCase()
    {
        testdb::closeDataModule();
        servidor("stop");
    }

    // After a restart the next action opens the connection again with the same set-up; a read runs
    // at once, a write is refused with a message and not written, and runs once when repeated.
    void servidorReiniciado()
    {
        gravaLoja("ANTES");
        const QString sessao = testdb::scalar("select connection_id()").toString();
        servidor("stop");
        servidor("start");

        Query leitura;
        leitura.sql << "select count(*) n, @@character_set_client cs from lojas";
        leitura.open();
        QCOMPARE(leitura.asInt("n"), 1);
        QCOMPARE(leitura.asString("cs"), QStringLiteral("utf8mb4"));

        servidor("stop");
        servidor("start");
        QCOMPARE(testdb::errorOf([] { gravaLoja("DEPOIS"); }), db::reconnectedMessage());
        QCOMPARE(lojas(), 1);
        gravaLoja("DEPOIS");
        QCOMPARE(lojas(), 2);
        QVERIFY(testdb::scalar("select connection_id()").toString() != sessao);
    }

    // A session killed on the server: the new one drops ONLY_FULL_GROUP_BY again, as at start.
    void sessaoDerrubada()
    {
        QSqlDatabase outra = db::openCopy(QStringLiteral("outra"));
        {
            QSqlQuery q(outra);
            QVERIFY(q.exec("SET GLOBAL sql_mode = CONCAT(@@GLOBAL.sql_mode, ',ONLY_FULL_GROUP_BY')"));
            QVERIFY(q.exec("KILL " + testdb::scalar("select connection_id()").toString()));
            QVERIFY(q.exec("SET GLOBAL sql_mode = REPLACE(@@GLOBAL.sql_mode, 'ONLY_FULL_GROUP_BY', '')"));
        }
        outra = QSqlDatabase();
        db::closeCopy(QStringLiteral("outra"));
        Query q;
        q.sql << "select @@SESSION.sql_mode modo";
        q.open();
        QVERIFY(!q.asString("modo").contains("ONLY_FULL_GROUP_BY"));
    }

    // A connection the server refuses tells the user in Portuguese what is wrong; the server's
    // words come only as a detail, and the password in neither.
    void conexaoRecusada_data()
    {
        QTest::addColumn<QString>("erro");
        QTest::addColumn<db::Fault>("falha");
        QTest::addColumn<QString>("servidorDiz");
        QTest::newRow("porta sem servidor") << "porta" << db::Fault::Refused << "Can't connect";
        QTest::newRow("senha errada") << "senha" << db::Fault::Denied << "Access denied";
        QTest::newRow("banco inexistente") << "banco" << db::Fault::UnknownDatabase << "Unknown database";
    }
    void conexaoRecusada()
    {
        QFETCH(QString, erro);
        QFETCH(db::Fault, falha);
        QFETCH(QString, servidorDiz);
        DbSettings s = testdb::settings(m_banco, m_dir.path());
        if (erro == "porta")
            s.port = 1; // nothing listens there
        if (erro == "senha")
            s.password = "senha-errada-51d0";
        if (erro == "banco")
            s.database = "retaguarda_que_nao_existe";
        testdb::closeDataModule();
        const auto reabre = qScopeGuard([this] { DataModule1 = new TDataModule1(testdb::settings(m_banco, m_dir.path())); });
        const std::optional<db::DbError> e = testdb::failureOf([&s] { DataModule1 = new TDataModule1(s); });
        QVERIFY(e);
        QCOMPARE(e->fault(), falha);
        QCOMPARE(e->message(), db::faultText(falha));
        QVERIFY2(e->detail().contains(servidorDiz), qPrintable(e->detail()));
        QVERIFY(!e->message().contains(servidorDiz));
        QVERIFY(!(e->message() + e->detail()).contains(s.password));
    }

    // A list of servers: the first that answers is used; when none does, the message names each
    // one and why; a list with an empty entry is refused, naming the setting, before any is tried.
    void listaDeServidores()
    {
        const DbSettings certo = testdb::settings(m_banco, m_dir.path());
        testdb::closeDataModule();
        const auto reabre = qScopeGuard([&certo] { DataModule1 = new TDataModule1(certo); });
        DbSettings s = certo;
        s.server = QStringLiteral("127.0.0.1:1, 127.0.0.1:%1").arg(certo.port); // nothing listens on port 1
        DataModule1 = new TDataModule1(s);
        QCOMPARE(db::connection().port(), certo.port);
        leLojas();
        testdb::closeDataModule();

        s.server = QStringLiteral("127.0.0.1:1,127.0.0.1:2");
        std::optional<db::DbError> e = testdb::failureOf([&s] { DataModule1 = new TDataModule1(s); });
        QVERIFY(e);
        const QString recusado = db::faultText(db::Fault::Refused);
        QCOMPARE(e->message(), "Nenhum servidor da configuração server (RETAGUARDA_DB_SERVER) pôde ser usado:\n127.0.0.1:1: "
                                   + recusado + "\n127.0.0.1:2: " + recusado);
        QCOMPARE(e->fault(), db::Fault::Refused);
        QVERIFY2(e->detail().startsWith("127.0.0.1:1: Can't connect"), qPrintable(e->detail()));
        QVERIFY(!(e->message() + e->detail()).contains(s.password));

        s.server = QStringLiteral("127.0.0.1:%1,").arg(certo.port);
        e = testdb::failureOf([&s] { DataModule1 = new TDataModule1(s); });
        QVERIFY(e);
        QVERIFY2(e->message().startsWith("A configuração server (RETAGUARDA_DB_SERVER) tem um servidor vazio em"),
                 qPrintable(e->message()));
    }

    // A server of a list that takes the connection and never greets holds the login for 5 seconds,
    // not for the whole time-out, and the next one is used.
    void servidorMudoNaLista()
    {
        // a socket that listens and never accepts: the system completes the connection, nobody speaks
        const int mudo = socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(mudo >= 0);
        const auto fecha = qScopeGuard([mudo] { close(mudo); });
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        QVERIFY(bind(mudo, reinterpret_cast<sockaddr*>(&endereco), tamanho) == 0 && listen(mudo, 8) == 0
                && getsockname(mudo, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0);
        const DbSettings certo = testdb::settings(m_banco, m_dir.path());
        testdb::closeDataModule();
        const auto reabre = qScopeGuard([&certo] { DataModule1 = new TDataModule1(certo); });
        DbSettings s = certo;
        s.server = QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(ntohs(endereco.sin_port)).arg(certo.port);
        QElapsedTimer relogio;
        relogio.start();
        DataModule1 = new TDataModule1(s);
        QVERIFY2(relogio.elapsed() >= 4500 && relogio.elapsed() < 10000, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(db::connection().port(), certo.port);
        testdb::closeDataModule();
    }

    // Two clerks on the same row: the one who waits past the server's lock time-out is told so in
    // Portuguese, and nothing of the statement is written.
    void esperaPorOutroUsuario()
    {
        gravaLoja("DISPUTADA");
        OutroBalconista outro;
        QVERIFY(outro.comeca());
        QVERIFY(outro.executa("update lojas set nome = 'DO OUTRO' where nome = 'DISPUTADA'"));
        testdb::exec("set session innodb_lock_wait_timeout = 1");

        const std::optional<db::DbError> e = testdb::failureOf([] {
            Query q;
            q.sql << "update lojas set nome = 'MINHA' where nome = 'DISPUTADA'";
            q.execSql();
        });
        QVERIFY(e);
        QCOMPARE(e->fault(), db::Fault::LockWait);
        QCOMPARE(e->message(), db::faultText(db::Fault::LockWait));
        QVERIFY2(e->detail().contains("Lock wait timeout"), qPrintable(e->detail()));
        outro.desiste();
        QCOMPARE(testdb::scalar("select count(*) from lojas where nome = 'DISPUTADA'").toInt(), 1);
    }

    // A hung server (its process stopped): each action ends within the time-out and a second (and
    // the few milliseconds it takes to give up a connection), the one that connects again too, and
    // says whether what was sent may be stored. Once the server runs again, so does the program.
    void servidorCongelado_data()
    {
        QTest::addColumn<bool>("escrita");
        QTest::addColumn<QString>("consequencia");
        QTest::newRow("leitura") << false << "A operação não foi executada.";
        QTest::newRow("escrita") << true << "Não se sabe se a operação foi gravada: confira antes de repeti-la.";
    }
    void servidorCongelado()
    {
        QFETCH(bool, escrita);
        QFETCH(QString, consequencia);
        constexpr qint64 kLimite = 2000 + 1000 + 250;
        testdb::reopenDataModule(m_banco, 2, m_dir.path());
        servidor("freeze");
        auto descongela = qScopeGuard([this] { servidor("thaw"); });

        QElapsedTimer relogio;
        relogio.start();
        std::optional<db::DbError> e = testdb::failureOf([escrita] {
            if (escrita)
                gravaLoja("CONGELADA");
            else
                leLojas();
        });
        if (!e)
            QFAIL(qPrintable(quemRespondeu()));
        QVERIFY2(relogio.elapsed() <= kLimite, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(e->fault(), db::Fault::TimedOut);
        QVERIFY2(e->message().startsWith("O servidor do banco de dados não respondeu em 2 segundos.\n"),
                 qPrintable(e->message()));
        QVERIFY2(e->message().endsWith(consequencia), qPrintable(e->message()));

        // the next action connects again, under the same limit
        relogio.restart();
        e = testdb::failureOf(leLojas);
        QVERIFY(e);
        QVERIFY2(relogio.elapsed() <= kLimite, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(e->fault(), db::Fault::TimedOut);
        QVERIFY2(e->message().endsWith("A operação não foi executada."), qPrintable(e->message()));

        descongela.dismiss();
        servidor("thaw");
        leLojas();
    }

    // A server that stops answering: with a 1 s time-out the write fails and the window comes
    // back; the statement left waiting never runs, not even once the server answers again.
    void servidorTravado()
    {
        const DbSettings s = testdb::reopenDataModule(m_banco, 1, m_dir.path());
        const int antes = lojas();

        QThread* trava = QThread::create([s] {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("trava"));
            d.setHostName(s.server);
            d.setPort(s.port);
            d.setUserName(s.user);
            d.setPassword(s.password);
            if (d.open()) {
                QSqlQuery q(d);
                q.exec(QStringLiteral("FLUSH TABLES WITH READ LOCK"));
                QThread::sleep(5);
                q.exec(QStringLiteral("UNLOCK TABLES"));
            }
            d.close();
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("trava"));
        });
        trava->start();
        QThread::msleep(500);
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(testdb::errorOf([] { gravaLoja("TRAVADA"); }), db::reconnectedMessage());
        QVERIFY2(relogio.elapsed() < 4500, "the time-out did not end the wait");
        trava->wait();
        delete trava;
        QCOMPARE(lojas(), antes);
    }

    // A write the time-out ends while it waits on another clerk's row: its session is ended on the
    // server at once, not left to write once the row is free. So too with the connection opened on
    // another thread and handed to this one, as the start-up opens it.
    void esperaEncerradaNoServidor_data()
    {
        QTest::addColumn<bool>("abertaEmOutraThread");
        QTest::newRow("aberta aqui") << false;
        QTest::newRow("aberta em outra thread") << true;
    }
    void esperaEncerradaNoServidor()
    {
        QFETCH(bool, abertaEmOutraThread);
        if (!abertaEmOutraThread) {
            testdb::reopenDataModule(m_banco, 1, m_dir.path());
        } else {
            testdb::closeDataModule();
            DbSettings s = testdb::settings(m_banco, m_dir.path());
            s.timeout = 1;
            QThread* const aqui = QThread::currentThread();
            std::thread([&s, aqui] {
                DataModule1 = new TDataModule1(s);
                DataModule1->handTo(aqui);
            }).join();
        }
        gravaLoja("DISPUTADA");
        const QString sessao = testdb::scalar("select connection_id()").toString();
        OutroBalconista outro;
        QVERIFY(outro.comeca());
        QVERIFY(outro.executa("select * from lojas where nome = 'DISPUTADA' for update"));

        QCOMPARE(testdb::errorOf([] {
                     Query q;
                     q.sql << "update lojas set nome = 'MINHA' where nome = 'DISPUTADA'";
                     q.execSql();
                 }),
                 db::reconnectedMessage());
        QTRY_COMPARE_WITH_TIMEOUT(
            testdb::scalar("select count(*) from information_schema.processlist where id = " + sessao).toInt(), 0, 1500);
        outro.desiste();
        QCOMPARE(testdb::scalar("select count(*) from lojas where nome = 'MINHA'").toInt(), 0);
    }
};

QTEST_MAIN(TestConexao)
#include "tst_conexao.moc"
