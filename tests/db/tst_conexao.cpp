#include "TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "shell/uDados.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using db::Query;

// A lost or hung server, on a server of this test's own: it is stopped and blocked here, so it is
// never the one the other tests share.
class TestConexao : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_banco;

    void servidor(const char* comando) { testdb::serverCommand(QString::fromLatin1(comando), m_dir.path()); }

    static int lojas() { return testdb::scalar("select count(*) from lojas").toInt(); }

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

    // A server that stops answering: with a 1 s time-out the write fails and the window comes
    // back; the statement left waiting never runs, not even once the server answers again.
    void servidorTravado()
    {
        testdb::closeDataModule();
        DbSettings s = testdb::settings(m_banco, m_dir.path());
        s.timeout = 1;
        DataModule1 = new TDataModule1(s);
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
};

QTEST_MAIN(TestConexao)
#include "tst_conexao.moc"
