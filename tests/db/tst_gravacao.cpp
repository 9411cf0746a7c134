#include "TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using db::Query;

namespace {

const QString excluido = QStringLiteral("Este registro foi excluído por outro usuário.");
const QString alterado = QStringLiteral("Este registro foi alterado por outro usuário. Os dados foram recarregados.");

} // namespace

// What a post sends: two clerks on one row (the program's connection and a second one, "the other
// clerk"), and values checked against what their column holds.
class TestGravacao : public QObject {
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
        QTest::newRow("other column changed") << "update pedidocliente set situacao=3 where id=1" << "ficha"
                                              << QVariant("B1") << QString() << "B1|3|0.1";
        QTest::newRow("float read back unchanged") << "update pedidocliente set situacao=3 where id=1" << "prestouConta"
                                                   << QVariant(0.25) << QString() << "10|3|0.25";
        QTest::newRow("row deleted") << "delete from pedidocliente where id=1" << "ficha" << QVariant("B1") << excluido
                                     << "";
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
        pelaOutra(daOutra);
        QCOMPARE(testdb::errorOf([&] { t.post(); }), mensagem);
        QCOMPARE(testdb::scalar("select ifnull((select concat_ws('|', ficha, situacao, prestouConta) from pedidocliente"
                                " where id=1), '')")
                     .toString(),
                 ficaNoBanco);
        if (mensagem == alterado) {
            // the fresh row is what this clerk now sees, no longer in editing
            QCOMPARE(t.state(), Query::State::Browse);
            QCOMPARE(t.asString("ficha"), QStringLiteral("A1"));
        } else if (mensagem == excluido) {
            QCOMPARE(t.state(), Query::State::Edit); // what was typed is not lost
        }
    }

    // A row inserted here is then edited: it compares with what the server stored (a date-time
    // without its fraction of a second), not with what was sent.
    void editarDepoisDeInserir()
    {
        db::Table t("pedidocliente");
        t.open();
        t.append();
        const QVariantList valores{5, "11", QDate(2026, 3, 1), QDate(2026, 1, 1), 0, 0, 0, 2, 7,
                                   QDateTime(QDate(2026, 1, 1), QTime(10, 0, 0, 600)), 1};
        const QStringList campos{"idCliente", "ficha", "vencimento", "emissao", "situacao", "prestouConta",
                                 "resta", "idRef", "rota", "dataCadastro", "ativo"};
        for (int i = 0; i < campos.size(); ++i)
            t.setValue(campos.at(i), valores.at(i));
        t.post();
        t.edit();
        t.setValue("dataCadastro", QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
        QCOMPARE(testdb::errorOf([&] { t.post(); }), QString());
        QCOMPARE(testdb::scalar(QStringLiteral("select dataCadastro from pedidocliente where id=%1").arg(t.asInt("id")))
                     .toDateTime(),
                 QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    }

    void excluirLinhaJaExcluida()
    {
        Query t;
        abre(t);
        pelaOutra("delete from pedidocliente where id=1");
        QCOMPARE(testdb::errorOf([&] { t.deleteRecord(); }), excluido);
    }

    // Checked before anything is sent, in Portuguese, naming the column.
    void valoresQueAColunaNaoGuarda_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("text too long") << "ficha" << QVariant(QString(101, '9'))
                                       << "FICHA: o texto passa de 100 caracteres.";
        QTest::newRow("impossible date typed") << "vencimento" << QVariant("31/02/2026")
                                               << "VENCIMENTO: data inválida (31/02/2026).";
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
        t.setValue(campo, valor);
        QCOMPARE(testdb::errorOf([&] { t.post(); }), mensagem);
        if (!mensagem.isEmpty())
            QCOMPARE(testdb::scalar("select concat_ws('|', ficha, vencimento, situacao) from pedidocliente").toString(),
                     QStringLiteral("10|2026-03-01|0"));
    }

    // An edit bound to a text column takes no more than the column holds; a mask keeps its own length.
    void editsTakeTheirColumnsLength()
    {
        Query t;
        abre(t);
        ui::DBEdit ficha;
        ficha.setDataField(&t, "ficha");
        QCOMPARE(ficha.maxLength(), 100);
        ui::DBEdit vencimento;
        vencimento.setInputMask("99/99/9999");
        vencimento.setDataField(&t, "vencimento");
        QCOMPARE(vencimento.maxLength(), 10);
    }

    void serverRefusalKeepsItsTextAsADetail()
    {
        Query q;
        q.sql << "select * from tabela_que_nao_existe";
        const std::optional<db::DbError> e = testdb::failureOf([&] { q.open(); });
        QVERIFY(e);
        QCOMPARE(e->message(), "O banco de dados recusou a operação.");
        QVERIFY2(e->detail().contains("tabela_que_nao_existe"), qPrintable(e->detail()));
    }

    // A value the server refuses for a column is told with the column's caption, where the
    // window gave it one.
    void serverRefusalOfAColumnNamesItsCaption_data()
    {
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("com legenda") << "MODELO DO VEÍCULO" << "MODELO DO VEÍCULO";
        QTest::newRow("sem legenda") << "" << "MODELO";
    }
    void serverRefusalOfAColumnNamesItsCaption()
    {
        QFETCH(QString, rotulo);
        QFETCH(QString, nome);
        db::Table t("lojas");
        if (!rotulo.isEmpty())
            t.setLabel("modelo", rotulo);
        t.open();
        t.append();
        t.setValue("nome", "KOMBI");
        t.setValue("modelo", QVariant()); // the column takes no null
        const std::optional<db::DbError> e = testdb::failureOf([&] { t.post(); });
        QVERIFY(e);
        QCOMPARE(e->message(), nome + ": o banco de dados não aceitou o valor.");
        QVERIFY2(e->detail().contains("'modelo'"), qPrintable(e->detail()));
        QVERIFY(t.editing());
    }
};

QTEST_MAIN(TestGravacao)
#include "tst_gravacao.moc"
