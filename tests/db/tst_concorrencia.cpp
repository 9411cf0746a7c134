/*
 * Checks what happens when a row changes or disappears between one clerk's read and his write, and
 * which messages the clerk gets. Query works on the program's connection while a second connection
 * plays the other clerk with plain SQL. Each test opens the row, lets the other side act or types
 * a bad value, then compares the text of the error thrown and, for posts, what the table holds.
 * The database is rebuilt before every test and data row, so no case sees another's writes.
 */
#include "TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using db::Query;

namespace {

const QString excluido = QStringLiteral("Este registro foi excluído por outro usuário.");
const QString alterado = QStringLiteral("Este registro foi alterado por outro usuário. Os dados foram recarregados.");

// What a call threw; empty when it did not.
template <class F> QString erro(F&& f)
{
    // Only db::DbError is turned into text; an exception of another type passes through to the
    // caller.
    try {
        f();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Two clerks on one row: the program's connection and a second one, "the other clerk".
class TestConcorrencia : public QObject {
    Q_OBJECT

    QSqlDatabase outro;

    void pelaOutra(const QString& sql)
    {
        QSqlQuery q(outro);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }

    // Sheet 1 as read by this clerk: ficha '10', prestouConta 0.1 (a FLOAT), vencimento 2026-03-01.
    void abre(Query& t)
    {
        t.setUpdateTable("pedidocliente");
        t.sql << "select * from pedidocliente where id=1";
        t.open();
        QCOMPARE(t.recordCount(), 1);
    }

private Q_SLOTS:
    // Qt Test runs this before each data row too, so every case starts from sheet 1 as inserted
    // here.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta,"
                     " idRef, rota, dataCadastro, ativo) values (1, 5, '10', '2026-03-01', '2026-01-01', 0, 0.1, 0, 2, 7,"
                     " '2026-01-01 10:00:00', 1)");
        outro = db::openCopy(QStringLiteral("outro"));
    }
    void cleanup()
    {
        // The handle is let go first, since Qt expects no QSqlDatabase object to be using a
        // connection when it is removed.
        outro = QSqlDatabase();
        db::closeCopy(QStringLiteral("outro"));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // The other clerk writes after this one has read; this one then posts a change of `campo`.
    void postSobreOutraGravacao_data()
    {
        QTest::addColumn<QString>("daOutra");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("ficaNoBanco"); // ficha|situacao|prestouConta afterwards
        QTest::newRow("same column changed") << "update pedidocliente set ficha='A1' where id=1" << "ficha"
                                             << QVariant("B1") << alterado << "A1|0|0.1";
        // Both changes survive, B1 from this clerk and 3 from the other: a post must not write
        // back the old value of a column it did not change, nor take that other change for a
        // conflict.
        QTest::newRow("other column changed") << "update pedidocliente set situacao=3 where id=1" << "ficha"
                                              << QVariant("B1") << QString() << "B1|3|0.1";
        // A FLOAT holds 0.1 only approximately, so comparing the column with the decimal 0.1 could
        // fail although nobody touched it. The post must still find the row and store 0.25, which
        // a FLOAT holds exactly.
        QTest::newRow("float read back unchanged") << "update pedidocliente set situacao=3 where id=1" << "prestouConta"
                                                   << QVariant(0.25) << QString() << "10|3|0.25";
        QTest::newRow("row deleted") << "delete from pedidocliente where id=1" << "ficha" << QVariant("B1") << excluido
                                     << "";
        // A statement without effect, so the plain case runs through the same steps as the others.
        QTest::newRow("nobody else") << "do 0" << "ficha" << QVariant("B1") << QString() << "B1|0|0.1";
    }
    void postSobreOutraGravacao()
    {
        QFETCH(QString, daOutra);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensagem);
        QFETCH(QString, ficaNoBanco);
        Query t;
        abre(t);
        t.edit();
        t.setValue(campo, valor);
        // The other write has to land after the row was read and before the post; earlier, this
        // clerk would simply have read the new values.
        pelaOutra(daOutra);
        QCOMPARE(erro([&] { t.post(); }), mensagem);
        // A deleted row makes the inner select null, which ifnull turns into the empty text
        // expected for that case.
        QCOMPARE(testdb::scalar("select ifnull((select concat_ws('|', ficha, situacao, prestouConta) from pedidocliente"
                                " where id=1), '')")
                     .toString(),
                 ficaNoBanco);
        if (mensagem == alterado) {
            // the fresh row is what this clerk now sees, no longer in editing
            QCOMPARE(t.state(), Query::State::Browse);
            // The typed B1 is gone, replaced by the A1 the other clerk stored.
            QCOMPARE(t.asString("ficha"), QStringLiteral("A1"));
        } else if (mensagem == excluido) {
            QCOMPARE(t.state(), Query::State::Edit); // what was typed is not lost
        }
    }

    void excluirLinhaJaExcluida()
    {
        Query t;
        abre(t);
        pelaOutra("delete from pedidocliente where id=1");
        QCOMPARE(erro([&] { t.deleteRecord(); }), excluido);
    }

    // Checked before anything is sent, in Portuguese, naming the column.
    void valoresQueAColunaNaoGuarda_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mensagem");
        // One character over the limit of 100; the last row, with exactly 100, must pass.
        QTest::newRow("text too long") << "ficha" << QVariant(QString(101, '9'))
                                       << "FICHA: o texto passa de 100 caracteres.";
        QTest::newRow("impossible date typed") << "vencimento" << QVariant("31/02/2026")
                                               << "VENCIMENTO: data inválida (31/02/2026).";
        // 2 to the power 40 is 1099511627776, far above 2147483647, the largest signed 32-bit
        // value.
        QTest::newRow("int out of range") << "situacao" << QVariant(qint64(1) << 40) << "SITUACAO: valor inválido.";
        QTest::newRow("number typed wrong") << "situacao" << QVariant("1x") << "SITUACAO: valor inválido.";
        QTest::newRow("fits") << "ficha" << QVariant(QString(100, '9')) << QString();
    }
    void valoresQueAColunaNaoGuarda()
    {
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensagem);
        Query t;
        abre(t);
        t.edit();
        // Setting the value must accept even a bad one without throwing, because it runs outside
        // erro; the refusal is expected from the post.
        t.setValue(campo, valor);
        QCOMPARE(erro([&] { t.post(); }), mensagem);
        // After a refusal the stored row must still hold its first values.
        if (!mensagem.isEmpty())
            QCOMPARE(testdb::scalar("select concat_ws('|', ficha, vencimento, situacao) from pedidocliente").toString(),
                     QStringLiteral("10|2026-03-01|0"));
    }

    // The failure comes from opening a query on a missing table: the message must start with the
    // Portuguese line and still carry the table name from the server's text.
    void serverRefusalKeepsItsTextUnderAPortugueseLine()
    {
        Query q;
        q.sql << "select * from tabela_que_nao_existe";
        const QString m = erro([&] { q.open(); });
        QVERIFY2(m.startsWith("Erro no banco de dados:\n") && m.contains("tabela_que_nao_existe"), qPrintable(m));
    }
};

QTEST_MAIN(TestConcorrencia)
#include "tst_concorrencia.moc"
