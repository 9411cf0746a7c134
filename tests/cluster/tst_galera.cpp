#include "Entrada.h"
#include "TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "registries/uCadVeiculo.h"
#include "shell/uDados.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <thread>

// The program on a MariaDB Galera cluster of three nodes (scripts/cluster, started by ctest): the
// settings list the three, the program uses the first, and goes on on another one when its own fails.
class TestGalera : public QObject {
    Q_OBJECT

    QString m_banco;

    static QString cluster() { return qEnvironmentVariable("RETAGUARDA_TEST_CLUSTERDIR"); }
    static QString no(int n) { return cluster() + QStringLiteral("/node") + QString::number(n); }
    static int porta(int n) { return testdb::settings(QString(), no(n)).port; }
    static QString host(int n) { return QStringLiteral("127.0.0.1:") + QString::number(porta(n)); }

    // The settings of the clerks: the three nodes, as scripts/cluster lists them.
    DbSettings naLista() const
    {
        DbSettings s = testdb::settings(m_banco, no(1));
        QFile hosts(cluster() + QStringLiteral("/hosts"));
        if (!hosts.open(QIODevice::ReadOnly))
            qFatal("no cluster: run the test through ctest");
        s.server = QString::fromUtf8(hosts.readAll()).trimmed();
        return s;
    }

    // The first column of the first row of `sql` (or nothing, for a statement) on node `n`, once
    // that node has applied what the cluster committed before it.
    QVariant naNo(int n, const QString& sql) const
    {
        const QString nome = QStringLiteral("no%1").arg(n);
        QVariant v;
        {
            QSqlDatabase c = testdb::rawConnection(nome, testdb::settings(m_banco, no(n)));
            QSqlQuery q(c);
            if (!c.open() || !q.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1")) || !q.exec(sql))
                qFatal("node %d: %s", n, qPrintable(q.lastError().text() + c.lastError().text()));
            if (q.next())
                v = q.value(0);
        }
        QSqlDatabase::removeDatabase(nome);
        return v;
    }

    static void abre(const DbSettings& s)
    {
        testdb::closeDataModule();
        DataModule1 = new TDataModule1(s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_banco = testdb::freshDatabase(no(1));
        testdb::exec("insert into lojas (id, nome, endereco, tipo, descricao, ativo, ano, modelo) values"
                     " (1, 'FIORINO BRANCA', 'ABC1D23', 'UTILITARIO', '0', 1, '0', 'FIORINO'),"
                     " (2, 'KOMBI AZUL', 'XYZ9A88', 'VAN', '0', 1, '0', 'KOMBI')");
        // a save of the clerk whose session asks for it waits in its update, row locked, long
        // enough for the other clerk's save to arrive from another node
        testdb::exec("create trigger devagar before update on lojas for each row"
                     " set @esperou = if(@devagar = 1, sleep(5), 0)");
        abre(naLista());
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // The connection opens on the first node that answers; the others wait their turn.
    void abreNoPrimeiro()
    {
        QCOMPARE(db::connection().port(), porta(1));
        DbSettings s = naLista();
        s.server = QStringLiteral("127.0.0.1:1, ") + s.server; // nothing listens on port 1
        abre(s);
        QCOMPARE(db::connection().port(), porta(1));
        abre(naLista());
    }

    // Two clerks save the same vehicle at once, on two nodes: the one whose save the cluster
    // refuses hears that another clerk changed it, sees it as the other saved it, and nothing of
    // his save is stored, on any node.
    void doisBalcoesNoMesmoRegistro()
    {
        QCOMPARE(db::connection().port(), porta(1));
        db::Table meu(QStringLiteral("lojas"));
        meu.open();
        QVERIFY(meu.locate("id", 1));

        QString erroDoOutro;
        std::thread outro([this, &erroDoOutro] {
            // once this clerk's update is under way on node 1
            for (int i = 0; i < 200 && naNo(1, "select count(*) from information_schema.processlist"
                                               " where state = 'User sleep'").toInt() == 0; ++i)
                QThread::msleep(50);
            const QString nome = QStringLiteral("balcao2");
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nome);
                const DbSettings s = testdb::settings(m_banco, no(2));
                c.setDatabaseName(s.database);
                c.setUserName(s.user);
                c.setPassword(s.password);
                db::setTimeout(c, 60);
                erroDoOutro = testdb::errorOf([&c, &s, &nome] {
                    db::openOn(c, db::parseHosts(s.server, s.port));
                    db::Query dele(nullptr, nome);
                    dele.sql << "select * from lojas where id = 1";
                    dele.setUpdateTable(QStringLiteral("lojas"));
                    dele.open();
                    dele.edit();
                    dele.setValue("nome", QStringLiteral("FIORINO DO OUTRO"));
                    dele.post();
                });
            }
            db::closeCopy(nome);
        });
        testdb::exec("set @devagar = 1");
        meu.edit();
        meu.setValue("nome", QStringLiteral("FIORINO MINHA"));
        meu.setValue("endereco", QStringLiteral("MIN0A00"));
        const std::optional<db::DbError> e = testdb::failureOf([&meu] { meu.post(); });
        outro.join();
        testdb::exec("set @devagar = 0");

        QCOMPARE(erroDoOutro, QString());
        QVERIFY(e);
        QCOMPARE(e->message(), db::Query::rowChangedMessage());
        QVERIFY(!meu.editing());
        QCOMPARE(meu.asString("nome"), "FIORINO DO OUTRO");
        QCOMPARE(meu.asString("endereco"), "ABC1D23");
        for (int n : {1, 2, 3})
            QCOMPARE(naNo(n, "select concat(nome, '|', endereco) from lojas where id = 1").toString(),
                     "FIORINO DO OUTRO|ABC1D23");
    }

    // A node that answers but is out of sync with the cluster is passed over; when no server of
    // the list can be used, the message names each one and why, and never the password.
    void noForaDeSincronia()
    {
        naNo(3, "set global wsrep_desync = on");
        const auto ressincroniza = qScopeGuard([this] { naNo(3, "set global wsrep_desync = off"); });
        DbSettings s = naLista();
        s.server = host(3) + QLatin1Char(',') + host(2);
        abre(s);
        QCOMPARE(db::connection().port(), porta(2));

        const QString foraDeSincronia =
            QStringLiteral("O servidor do banco de dados é um nó do cluster que não está sincronizado (estado: Donor/Desynced).");
        for (const QString& lista : {host(3), host(3) + QStringLiteral(",127.0.0.1:1")}) {
            s.server = lista;
            testdb::closeDataModule();
            const std::optional<db::DbError> e = testdb::failureOf([&s] { DataModule1 = new TDataModule1(s); });
            QVERIFY(e);
            QVERIFY2(e->message().startsWith("Nenhum servidor da configuração server (RETAGUARDA_DB_SERVER) pôde ser usado:\n"
                                             + host(3) + ": " + foraDeSincronia),
                     qPrintable(e->message()));
            if (lista.contains(",127.0.0.1:1"))
                QVERIFY2(e->message().endsWith("\n127.0.0.1:1: " + db::faultText(db::Fault::Refused)), qPrintable(e->message()));
            QVERIFY(!(e->message() + e->detail()).contains(s.password));
        }
        abre(naLista());
    }

    // The node a window is on fails: the clerk's next search goes on on another node, and so does
    // the save after it.
    void noDaJanelaCai()
    {
        abre(naLista());
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QCOMPARE(db::connection().port(), porta(1));

        QProcess mata;
        mata.setProcessChannelMode(QProcess::ForwardedChannels);
        mata.start(testdb::sourcePath("scripts/cluster"), {"kill", cluster(), "1"});
        QVERIFY(mata.waitForFinished(30000) && mata.exitCode() == 0);

        entrada::digita(w.MaskEdit1, "kombi");
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.lastText()));
        QCOMPARE(w.qryLista->recordCount(), 1);
        QCOMPARE(w.qryLista->asString("nome"), "KOMBI AZUL");
        QVERIFY(db::connection().port() != porta(1));

        w.PageControl1->setCurrentIndex(1);
        entrada::duploCliqueLinha(w.DBGrid1, 0, 1);
        QTest::mouseClick(w.btnAlterar, Qt::LeftButton);
        entrada::digita(w.edtNome, "KOMBI VERDE");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.lastText()));
        for (int n : {2, 3})
            QCOMPARE(naNo(n, "select nome from lojas where id = 2").toString(), "KOMBI VERDE");
    }
};

QTEST_MAIN(TestGalera)
#include "tst_galera.moc"
