#include "TestDb.h"
#include "Trava.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ReadPool.h"

#include <QLineEdit>
#include <QSet>
#include <QTest>

using db::Query;

namespace {

// Every field (name and kind) and every value of `q`.
QVariantList tudo(const Query& q)
{
    QVariantList out;
    for (int c = 0; c < q.fieldCount(); ++c)
        out << q.fieldDef(c).name << int(q.fieldDef(c).kind);
    for (int r = 0; r < q.recordCount(); ++r)
        for (int c = 0; c < q.fieldCount(); ++c)
            out << q.value(r, c);
    return out;
}

// The server session of the connection that reads `q` in the background.
qint64 sessaoAoFundo()
{
    Query q;
    q.sql << "select connection_id() c";
    db::BackgroundReads leitura;
    q.open();
    return q.asInt("c");
}

// A read started on the pool, and whether its work began.
struct Lida {
    db::ReadPool::Task task;
    std::shared_ptr<bool> comecou = std::make_shared<bool>(false);
};

Lida lePeloPool(const QString& sql)
{
    Lida l;
    l.task = db::ReadPool::start([sql, comecou = l.comecou](const QString& connection) {
        *comecou = true;
        Query q(nullptr, connection);
        q.sql << sql;
        q.open();
    });
    return l;
}

} // namespace

class TestSegundoPlano : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec("insert into lojas (id, nome, modelo) values (1, 'MATRIZ', ''), (2, 'FILIAL D''ÁGUA', '')");
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // The fields, their kinds and every value are the same whichever connection read them.
    void sameRowsEitherWay_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("param");
        QTest::newRow("kinds") << "select 7 i, 2.5 d, cast(1.1 as float) f, cast(12.34 as decimal(10,2)) m, "
                                  "'João d''Água' t, null n, date '2026-12-14' dt, "
                                  "timestamp '2026-12-14 10:30:00' ts, time '08:05:00' h from dual where :p like '%d''água'"
                               << "50% d'água";
        QTest::newRow("many rows, a repeated name")
            << "select seq, seq * 1.25 v, seq id, concat('linha ', seq) id from seq_1_to_5000 where seq > :p"
            << "10";
        QTest::newRow("a table, no row") << "select * from lojas where nome = :p" << "x' or '1'='1";
    }
    void sameRowsEitherWay()
    {
        QFETCH(QString, sql);
        QFETCH(QString, param);
        Query direto;
        direto.sql << sql;
        direto.param("p") = param;
        direto.open();
        Query atras;
        atras.sql << sql;
        atras.param("p") = param;
        {
            db::BackgroundReads leitura;
            atras.open();
        }
        QCOMPARE(tudo(atras), tudo(direto));
        QCOMPARE(atras.recNo(), direto.recNo());
        QCOMPARE(atras.eof(), direto.eof());
    }

    // The read goes to another session, except inside a transaction, which sees its own rows.
    void onlyOutsideATransaction()
    {
        const qint64 minha = testdb::scalar("select connection_id()").toLongLong();
        Query q;
        q.sql << "select connection_id() c, (select count(*) from lojas) n";
        db::BackgroundReads leitura;
        q.open();
        QVERIFY(q.asInt("c") != minha);
        db::Transaction t;
        testdb::exec("insert into lojas (id, nome, modelo) values (3, 'NOVA', '')");
        q.open();
        QCOMPARE(q.asInt("c"), minha);
        QCOMPARE(q.asInt("n"), 3);
    }

    // While the rows are on their way the event loop turns, and keys sent to a widget are dropped.
    void theLoopTurnsAndKeysAreDropped()
    {
        QLineEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        Trava trava(QStringLiteral("lojas"));
        int voltas = 0;
        QString durante = QStringLiteral("?");
        aCadaVolta(this, [&] {
            if (++voltas < 3)
                return false;
            QTest::keyClicks(&edit, "abc");
            durante = edit.text();
            trava.solta();
            return true;
        });
        Query q;
        q.sql << "select nome from lojas order by id";
        {
            db::BackgroundReads leitura;
            q.open();
        }
        QVERIFY(voltas >= 3);
        QCOMPARE(durante, QString());
        QCOMPARE(edit.text(), QString());
        QCOMPARE(q.recordCount(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(edit.text(), QString());
        QTest::keyClicks(&edit, "abc");
        QCOMPARE(edit.text(), QStringLiteral("abc"));
    }

    // Searches one after another, each in a scope of its own as a window runs them, read on one
    // server session, the worker's that read last, never the shared connection's, and keep it open.
    void consecutiveReadsKeepTheirSessions()
    {
        const qint64 minha = testdb::scalar("select connection_id()").toLongLong();
        QSet<qint64> sessoes;
        for (int i = 0; i < 8; ++i)
            sessoes.insert(sessaoAoFundo());
        QVERIFY(!sessoes.contains(minha));
        QCOMPARE(sessoes.size(), 1);
        QStringList ids;
        for (qint64 id : sessoes)
            ids << QString::number(id);
        QCOMPARE(testdb::scalar("select count(*) from information_schema.PROCESSLIST where id in (" + ids.join(',') + ")")
                     .toInt(),
                 sessoes.size());
    }

    // A worker connection that the server ended is opened again, and the read that found it lost
    // runs once more on it.
    void aLostWorkerConnectionIsOpenedAgain()
    {
        QSet<qint64> antes;
        for (int i = 0; i < 8; ++i)
            antes.insert(sessaoAoFundo());
        for (qint64 id : antes)
            testdb::exec("kill " + QString::number(id));
        QSet<qint64> depois;
        for (int i = 0; i < 8; ++i)
            depois.insert(sessaoAoFundo());
        QVERIFY(!depois.intersects(antes));
        QVERIFY(depois.size() <= db::ReadPool::size());
        Query q;
        q.sql << "select nome from lojas order by id";
        db::BackgroundReads leitura;
        q.open();
        QCOMPARE(q.recordCount(), 2);
    }

    // Reads started together run together: one waiting on a lock does not hold the others up. A
    // read cancelled before a worker took it never runs; one cancelled while it waits stops
    // before its next statement.
    void readsRunTogetherAndCancelled()
    {
        QVERIFY(db::ReadPool::size() >= 2);
        Trava trava(QStringLiteral("lojas"));
        auto primeira = std::make_shared<int>(0);
        const db::ReadPool::Task duas = db::ReadPool::start([primeira](const QString& connection) {
            Query q(nullptr, connection);
            q.sql << "select nome from lojas";
            q.open();
            *primeira = q.recordCount();
            q.open();
        });
        QTRY_COMPARE(trava.esperas().size(), 1);
        Lida livre = lePeloPool(QStringLiteral("select 1"));
        QTRY_VERIFY(livre.task->done());
        QVERIFY(!livre.task->failure());

        // every other worker waits too, and the next read queues behind them
        QList<Lida> presas;
        for (int i = 1; i < db::ReadPool::size(); ++i)
            presas << lePeloPool(QStringLiteral("select nome from lojas"));
        QTRY_COMPARE(trava.esperas().size(), db::ReadPool::size());
        Lida naFila = lePeloPool(QStringLiteral("select 1"));
        duas->cancel();
        naFila.task->cancel();
        trava.solta();
        for (const Lida& l : presas) {
            QTRY_VERIFY(l.task->done());
            QVERIFY(!l.task->failure());
        }
        QTRY_VERIFY(naFila.task->done());
        QVERIFY(!*naFila.comecou);
        QTRY_VERIFY(duas->done());
        QCOMPARE(*primeira, 2);
        for (const db::ReadPool::Task& t : {naFila.task, duas})
            QCOMPARE(testdb::errorOf([&] { std::rethrow_exception(t->failure()); }), db::ReadPool::cancelledMessage());
    }

    // A write waits for the server with the event loop turning. A dataset closed meanwhile (its
    // window closing) stays closed; what was sent is done on the server.
    void aDatasetClosedWhileItsWriteWaitsStaysClosed_data()
    {
        QTest::addColumn<bool>("apaga");
        QTest::addColumn<QString>("depois");
        QTest::newRow("post") << false << "FECHADA,FILIAL D'ÁGUA";
        QTest::newRow("delete") << true << "FILIAL D'ÁGUA";
    }
    void aDatasetClosedWhileItsWriteWaitsStaysClosed()
    {
        QFETCH(bool, apaga);
        QFETCH(QString, depois);
        Query t;
        t.setUpdateTable("lojas");
        t.sql << "select * from lojas order by id";
        t.open();
        Trava trava(QStringLiteral("lojas"));
        aCadaVolta(this, [&] {
            if (trava.esperas().isEmpty())
                return false;
            t.close();
            trava.solta();
            return true;
        });
        if (apaga) {
            t.deleteRecord();
        } else {
            t.edit();
            t.setValue(QStringLiteral("nome"), QStringLiteral("FECHADA"));
            t.post();
        }
        QVERIFY(!t.active());
        QCOMPARE(t.recordCount(), 0);
        Query q;
        q.sql << "select group_concat(nome order by id) n from lojas";
        q.open();
        QCOMPARE(q.asString("n"), depois);
    }

    // A read whose connection is lost twice fails as one on the shared connection does, and the
    // next read in the same scope works.
    void aLostConnectionFails()
    {
        Trava trava(QStringLiteral("lojas"));
        int derrubadas = 0;
        aCadaVolta(this, [&] {
            derrubadas += trava.derrubaEspera();
            return derrubadas >= 2;
        });
        Query q;
        q.sql << "select nome from lojas";
        db::BackgroundReads leitura;
        QCOMPARE(testdb::errorOf([&] { q.open(); }), db::reconnectedMessage());
        QVERIFY(!q.active());
        trava.solta();
        q.open();
        QCOMPARE(q.recordCount(), 2);
    }
};

QTEST_MAIN(TestSegundoPlano)
#include "tst_segundoplano.moc"
