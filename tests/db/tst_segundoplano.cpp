#include "TestDb.h"
#include "Trava.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QLineEdit>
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
