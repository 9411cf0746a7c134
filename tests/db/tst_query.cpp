/*
 * Exercises the dataset layer against a real server: parameters, editing, sorting, column types,
 * field lookup and the in-memory table. A Query gets its statement in sql, then its parameters,
 * and then runs with open() or execSql(); after open() its rows are walked, or changed with edit()
 * or append(), setValue() and post(). Tests that write check the dataset and then ask the server
 * separately, so a change that stayed in the buffer is told from one that was stored. Rows come
 * from testdb::exec or from the test's own inserts.
 */
#include "TestDb.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"

#include <QDate>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using db::Query;

class TestQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row too, not just once per test, so every row starts
    // from a fresh database. Checks such as a count of exactly 1 depend on it.
    void init() { testdb::freshDatabase(); }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void textRoundTripsThroughParameters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("accents") << QStringLiteral("JOÃO DA CONCEIÇÃO ÁÉÍÓÚ àêõ");
        // Both kinds of quote, a backslash, a semicolon, a comment mark and :x, which looks like a
        // parameter name. All of it has to arrive as plain text.
        QTest::newRow("quotes") << QStringLiteral("D'ÁVILA \"ZÉ\" \\ ; -- :x");
        // Pasted between quotes as it stands, this would close the literal and add a condition
        // that is true for every row.
        QTest::newRow("injection") << QStringLiteral("x' or '1'='1");
    }
    void textRoundTripsThroughParameters()
    {
        QFETCH(QString, text);
        Query q;
        q.sql << "insert into usuarios (nome, login, senha, nivel, ativo)" << "values (:nome, :login, 's', 5, 1)";
        q.param("nome") = text;
        q.param("login") = text.left(50);
        q.execSql();
        QCOMPARE(q.rowsAffected(), 1);

        // A second Query reads the text back, using it as the search value as well, so both
        // directions are covered.
        Query r;
        r.sql << "select nome from usuarios where nome = :nome";
        r.param("nome") = text;
        r.open();
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.asString("nome"), text);
        // One row in all: the text added no statement or row of its own.
        QCOMPARE(testdb::scalar("select count(*) from usuarios").toInt(), 1);
    }

    // Numbers and dates are written into the statement's text, the rest is bound: both select alike.
    void parameterOfEveryKindSelectsItsRows_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("int") << "idRota = :v" << QVariant(7) << QList<int>{1, 2};
        QTest::newRow("long long") << "idRota = :v" << QVariant(qint64(7)) << QList<int>{1, 2};
        QTest::newRow("unsigned") << "idRota = :v" << QVariant(7u) << QList<int>{1, 2};
        // 5 minus -2 is 7, hence rows 1 and 2. The value's own sign lands right after the
        // operator's, and the two dashes must still read as a subtraction of a negative number.
        QTest::newRow("negative after a minus") << "idRota = 5 -:v" << QVariant(-2) << QList<int>{1, 2};
        QTest::newRow("date") << "dtPagamento = :v" << QVariant(QDate(2026, 3, 1)) << QList<int>{2};
        // One value fills both places and gives the range from 1 March up to, but not including, 2
        // March. Row 1 is a day earlier, and row 3 has a null date, which no comparison with >= or
        // < selects.
        QTest::newRow("date and day after") << "dtPagamento >= :v and dtPagamento < :v + interval 1 day"
                                            << QVariant(QDate(2026, 3, 1)) << QList<int>{2};
        // An invalid QVariant goes in as NULL. The <=> operator treats two NULLs as equal; with a
        // plain = the condition would select nothing.
        QTest::newRow("null") << "dtPagamento <=> :v" << QVariant() << QList<int>{3};
        // The comparison in parentheses yields 1 or 0 on the server, so true has to arrive as
        // something equal to 1.
        QTest::newRow("bool") << "(idRota = 7) = :v" << QVariant(true) << QList<int>{1, 2};
        // 10.25 has an exact binary form, so testing it for equality is reliable; a value like
        // 10.1 might not match.
        QTest::newRow("double") << "valor = :v" << QVariant(10.25) << QList<int>{1};
        QTest::newRow("text") << "Detalhes = :v" << QVariant(QStringLiteral("x' or '1'='1")) << QList<int>{3};
        // The column is a number and the value is text, so the server converts it: '8' finds row
        // 3.
        QTest::newRow("digits as text") << "idRota = :v" << QVariant(QStringLiteral("8")) << QList<int>{3};
    }
    void parameterOfEveryKindSelectsItsRows()
    {
        QFETCH(QString, condition);
        QFETCH(QVariant, value);
        QFETCH(QList<int>, ids);
        // Rows 1 and 2 share route 7 and differ in date; row 3 alone has route 8 and no date. The
        // doubled quotes store the text x' or '1'='1, which the "text" case looks for.
        testdb::exec("insert into despesas (id, idRota, dtPagamento, valor, Detalhes) values"
                     " (1, 7, '2026-02-28', 10.25, 'a'), (2, 7, '2026-03-01', 3, 'b'),"
                     " (3, 8, null, 1, 'x'' or ''1''=''1')");
        Query q;
        q.sql << "select id from despesas where " + condition << "order by id";
        q.param("v") = value;
        q.open();
        QList<int> got;
        for (q.first(); !q.eof(); q.next())
            got.append(int(q.asInt("id")));
        QCOMPARE(got, ids);
    }

    // One Query is opened seven times with new values. :paramNome stands twice in the statement
    // but is set once, and the value must reach both places.
    void repeatedParameterAndCaseInsensitiveText()
    {
        testdb::exec("insert into usuarios (nome, login, senha, nivel, ativo) values ('MARIA SILVA', 'MARIA', 'x1', 2, 1);\n"
                     "insert into usuarios (nome, login, senha, nivel, ativo) values ('JOSE', 'ZE', 'x2', 5, 1)");
        Query q;
        // The parentheses tie the password to both name comparisons. Without them, "maria" with x2
        // would match on the login alone, since "and" binds tighter than "or".
        q.sql << "SELECT * FROM usuarios WHERE (login = :paramNome or nome = :paramNome) and senha = :paramSenha ";
        const struct {
            const char* name;
            const char* pass;
            int rows;
        } cases[] = {{"maria", "x1", 1}, {"maria silva", "x1", 1}, {"MARIA", "x1", 1}, {"ze", "x2", 1},
                     {"jose", "x2", 1},  {"maria", "x2", 0},       {"", "", 0}};
        // "maria" finds the login MARIA and "maria silva" the name, because the server's
        // comparison ignores case. "maria" with x2 finds none: that password belongs to the other
        // user.
        for (const auto& c : cases) {
            q.param("paramNome") = QString::fromUtf8(c.name);
            q.param("paramSenha") = QString::fromUtf8(c.pass);
            q.open();
            QVERIFY2(q.recordCount() == c.rows, c.name);
            q.close();
        }
    }

    // Away from UTC, a date-time read as text and the same one read back through a prepared
    // statement (as the edit checks it) must compare alike: changing it is no conflict.
    void dateTimeEditedAwayFromUtcIsNoConflict()
    {
        const QByteArray zona = qgetenv("TZ");
        // São Paulo is three hours behind UTC in January 2026. If one path took 17:30 as UTC and
        // the other as local time, the two would differ by three hours.
        qputenv("TZ", "America/Sao_Paulo");
        // Restores the zone also when post() throws or a failed QCOMPARE returns early; otherwise
        // the tests after this one would run in the changed zone.
        const auto volta = qScopeGuard([&] { qputenv("TZ", zona); });
        testdb::exec("insert into rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal) values"
                     " (7, 'ROTA 7', '01/2026', 1, 1, '2026-01-05 07:00:00', '2026-01-19 17:30:00', 1, 0, 0)");
        Query t;
        t.setUpdateTable("rotas");
        t.sql << "select * from rotas where id = :id";
        t.param("id") = 7;
        t.open();
        t.edit();
        t.setValue("fim", QDateTime(QDate(2026, 1, 20), QTime(18, 0)));
        t.post(); // throws when taken for someone else's change
        QCOMPARE(t.state(), Query::State::Browse);
        QCOMPARE(t.value("fim").toDateTime(), QDateTime(QDate(2026, 1, 20), QTime(18, 0)));
    }

    // Takes one dataset through a posted insert, a cancelled edit, a posted edit, a cancelled
    // insert and a delete. Each step starts from the record the previous one left current, so
    // their order matters.
    void postInsertReadsBackIdThenUpdateCancelDelete()
    {
        Query t;
        // The table to write to is named apart from the select. The queries in this class that
        // only read leave it out.
        t.setUpdateTable("lojas");
        t.sql << "select * from lojas order by id";
        t.open();
        QVERIFY(t.isEmpty());

        t.append();
        t.setValue("nome", "FIORINO BRANCA");
        t.setValue("modelo", "FIORINO");
        t.setValue("endereco", "ABC1D23");
        t.setValue("ativo", 1);
        t.post();
        // No id was set above: the server assigned it, and post() must bring it into the current
        // record. The checks below use it to find the row.
        const qint64 id = t.asInt("id");
        QVERIFY(id > 0);
        QCOMPARE(testdb::scalar(QString("select nome from lojas where id=%1").arg(id)).toString(), "FIORINO BRANCA");

        t.edit();
        t.setValue("nome", "FIORINO PRATA");
        t.cancel();
        // cancel() puts back the value from before edit() and returns the dataset to browsing;
        // nothing was sent to the server.
        QCOMPARE(t.asString("nome"), "FIORINO BRANCA");
        QCOMPARE(t.state(), Query::State::Browse);

        t.edit();
        t.setValue("nome", "FIORINO PRATA");
        t.post();
        QCOMPARE(testdb::scalar(QString("select nome from lojas where id=%1").arg(id)).toString(), "FIORINO PRATA");

        t.append();
        t.setValue("nome", "DESCARTADO");
        t.cancel();
        // The abandoned row leaves the dataset as well, so the count is back to the one posted
        // row.
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(testdb::scalar("select count(*) from lojas").toInt(), 1);

        // Inserted past the dataset, which still holds one row until refresh() reads the table
        // again.
        testdb::exec("insert into lojas (nome, modelo) values ('OUTRA', 'KOMBI')");
        t.refresh();
        QCOMPARE(t.recordCount(), 2);
        // The statement orders by id, so the first row is the older FIORINO PRATA. Deleting it
        // leaves OUTRA as the current record, with no further move needed.
        t.first();
        t.deleteRecord();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.asString("nome"), "OUTRA");
        QCOMPARE(testdb::scalar("select count(*) from lojas").toInt(), 1);
    }

    // A refused insert must not lose what was typed: the dataset stays in Insert with its values,
    // so they can be corrected and posted again.
    void failedPostKeepsTheEdit()
    {
        Query t;
        t.setUpdateTable("lojas");
        t.sql << "select * from lojas";
        t.open();
        t.append();
        t.setValue("nome", "SEM MODELO");
        // An explicit NULL makes the server refuse the row, which post() reports as a DbError.
        t.setValue("modelo", QVariant()); // not null column
        QVERIFY_THROWS_EXCEPTION(db::DbError, t.post());
        QCOMPARE(t.state(), Query::State::Insert);
        QCOMPARE(t.asString("nome"), "SEM MODELO");
        QCOMPARE(testdb::scalar("select count(*) from lojas").toInt(), 0);
    }

    void serverErrorsCarryTheServerText()
    {
        Query q;
        q.sql << "select * from tabela_que_nao_existe";
        try {
            q.open();
            // Reached only if open() did not throw; QFAIL returns from the test.
            QFAIL("no error");
        } catch (const db::DbError& e) {
            // The error keeps two texts apart: detail() holds the server's own words, table name
            // included, and message() leaves that name out.
            QVERIFY2(e.detail().contains("tabela_que_nao_existe"), qPrintable(e.detail()));
            QVERIFY2(!e.message().contains("tabela_que_nao_existe"), qPrintable(e.message()));
        }
        // After a failed open() the dataset counts as closed.
        QVERIFY(!q.active());
    }

    void sortTogglesAscDescAsc()
    {
        // 10.5 occurs twice on purpose. The sorts by valor compare values only, so they do not fix
        // the order of the two equal rows.
        testdb::exec("insert into despesas (idRota, valor, tipoLanc) values (1, 30, 1), (1, 10.5, 2), (1, 200, 3), (1, 10.5, 0)");
        Query q;
        q.sql << "select * from despesas order by id";
        q.open();
        // Collects the column in the order currently shown and leaves the cursor past the last
        // row.
        auto values = [&] {
            QList<double> v;
            for (q.first(); !q.eof(); q.next())
                v << q.asDouble("valor");
            return v;
        };
        q.toggleSort("valor");
        QCOMPARE(q.sortSpec(), "valor ASC");
        QCOMPARE(values(), (QList<double>{10.5, 10.5, 30, 200}));
        q.toggleSort("valor");
        QCOMPARE(q.sortSpec(), "valor DESC");
        QCOMPARE(values(), (QList<double>{200, 30, 10.5, 10.5}));
        // A third call on the same field goes back to ascending; there is no unsorted state in the
        // cycle.
        q.toggleSort("valor");
        QCOMPARE(q.sortSpec(), "valor ASC");
        // A different field starts at ascending again, whatever direction the previous one had.
        q.toggleSort("tipoLanc");
        QCOMPARE(q.sortSpec(), "tipoLanc ASC");
        // the sort survives a refresh
        q.refresh();
        // With the sort kept, the first row has tipoLanc 0, the smallest. In the statement's own
        // order by id it would be the first row inserted, with tipoLanc 1.
        q.first();
        QCOMPARE(q.asInt("tipoLanc"), 0);
    }

    void floatDoubleAndDecimalReadAlike()
    {
        // A float column holds 12.1 in single precision; widened directly to double it would be
        // about 12.1000004 and fail the comparison. All three columns have to read as the same
        // 12.1 and 0.3.
        testdb::exec("create table medidas (id int auto_increment primary key, f float, d double, n decimal(12,4));\n"
                     "insert into medidas (f, d, n) values (12.1, 12.1, 12.1), (0.3, 0.3, 0.3)");
        // One pass gives the 0 as a parameter, the other has it in the statement's text, so a
        // difference between the two ways of reading would show.
        for (bool prepared : {false, true}) {
            Query q;
            q.sql << "select f, d, n from medidas where id > :zero order by id";
            if (prepared)
                q.param("zero") = 0;
            else
                q.sql = QStringList{"select f, d, n from medidas where id > 0 order by id"};
            q.open();
            for (double expected : {12.1, 0.3}) {
                for (const char* f : {"f", "d", "n"}) {
                    // The decimal column must give a double too, not text.
                    QCOMPARE(q.value(f).typeId(), QMetaType::Double);
                    QCOMPARE(q.asDouble(f), expected);
                }
                q.next();
            }
        }
    }

    // A statement sent as text is read from the client library's rows: every column type gives the
    // value and the type the driver itself gives, NULLs and zero dates included.
    void textRowsReadAsTheDriverReads()
    {
        // Row 1 holds extremes such as -128 and 18446744073709551615, row 2 zeros, zero dates and
        // empty texts, row 3 NULLs. Strict mode could refuse row 2, so the session's mode is saved
        // in @modo, emptied for the insert and put back afterwards. Both the variable and the mode
        // belong to the session, so these statements must run on one connection.
        testdb::exec("create table tipos (id int auto_increment primary key, t tinyint, tu tinyint unsigned,"
                     " s smallint, i int, iu int unsigned, b bigint, bu bigint unsigned, a year, f float,"
                     " d double, n decimal(14,2), dt date, dh datetime, ts timestamp null default null,"
                     " dm datetime(3),"
                     " h time, c char(3), v varchar(40), x text, bin varbinary(8), e enum('A','B'), bt bit(10));\n"
                     "set @modo = @@session.sql_mode;\n"
                     "set session sql_mode = '';\n"
                     "insert into tipos values (1, -128, 255, -32768, -2147483648, 4294967295,"
                     " -9223372036854775808, 18446744073709551615, 2026, 1.17549e-38, -0.1, -99999999999.99,"
                     " '2026-12-31', '2026-02-28 23:59:58', '2026-03-01 00:00:01', '2026-05-01 10:20:30.125',"
                     " '-838:59:59', 'ÃO',"
                     " 'JOÃO D''ÁVILA', 'linha\\numa', 'a\\0b', 'B', b'1000000001'),"
                     " (2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '0000-00-00', '0000-00-00 00:00:00', null,"
                     " '0000-00-00 00:00:00.000',"
                     " '00:00:00', '', '', '', '', '', 0),"
                     " (3, null, null, null, null, null, null, null, null, null, null, null, null, null, null,"
                     " null, null, null, null, null, null, null, null);\n"
                     "set session sql_mode = @modo");
        const QString statement = QStringLiteral("select t.*, t.id from tipos t order by t.id");
        // The same statement through Qt's own driver gives the expected values.
        QSqlQuery driver(db::connection());
        driver.setForwardOnly(true);
        QVERIFY2(driver.exec(statement), qPrintable(driver.lastError().text()));
        const QSqlRecord rec = driver.record();

        Query q;
        q.sql << statement;
        q.open();
        QCOMPARE(q.fieldCount(), rec.count());
        // The statement selects id twice; the second one is renamed so that each field can be
        // reached by its own name.
        QCOMPARE(q.fieldDef(rec.count() - 1).name, QStringLiteral("id_1"));
        int row = 0;
        while (driver.next()) {
            for (int c = 0; c < rec.count(); ++c) {
                const db::FieldKind kind = db::kindOf(rec.field(c).metaType());
                QCOMPARE(q.fieldDef(c).kind, kind);
                // The driver's value is first brought to the field's kind, since that is the form
                // in which the dataset holds it.
                const QVariant expected = db::normalised(driver.value(c), kind);
                const QVariant got = q.value(row, c);
                const QByteArray where = rec.fieldName(c).toUtf8() + " of row " + QByteArray::number(row + 1);
                // Type and null are checked apart from the value because == on QVariant converts
                // between number types: an int 1 equals a double 1.0. The text in where names the
                // column and row that differ.
                QVERIFY2(got.typeId() == expected.typeId(), where.constData());
                QVERIFY2(got.isNull() == expected.isNull(), where.constData());
                QVERIFY2(got == expected, where.constData());
            }
            ++row;
        }
        // The loop reads only as many rows as the driver returns, so extra rows in the dataset
        // would go unnoticed without this.
        QCOMPARE(q.recordCount(), 3);
    }

    void groupedStatementWithUnaggregatedColumnsRuns()
    {
        // Order 10 has two lines, 2.5 * 2 + 1 * 1 = 6, and order 11 has one, 3 * 3 = 9. Their
        // ficha texts, '10' and '9', sort differently as text and as numbers.
        testdb::exec("insert into usuarios (id, nome, nivel, ativo) values (2, 'VENDEDOR UM', 5, 1);\n"
                     "insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs, idRef, dataCadastro, ativo)"
                     " values (7, 'CLIENTE', 'R', '1', 'B', 'C', 'SP', '0', '(11)99999-9999', '0', 2, now(), 1);\n"
                     "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values (3, 'NORTE', '0', 2, 1, 1, 0, 0);\n"
                     "insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo)"
                     " values (10, 7, '10', curdate(), curdate(), 0, 0, 0, 2, 3, now(), 1), (11, 7, '9', curdate(), curdate(), 0, 0, 0, 2, 3, now(), 1);\n"
                     "insert into estoqueficha (idPedido, idProduto, preco, qnt) values (10, 1, 2.5, 2), (10, 2, 1, 1), (11, 1, 3, 3)");
        Query q;
        // Most of the selected columns are neither grouped nor aggregated, so a session with
        // ONLY_FULL_GROUP_BY could refuse this. The left join keeps lines whose product is not in
        // the table; an inner join would drop them from the sum.
        q.sql << "select estoqueficha.idPedido, pedidocliente.*, clientes.nome, usuarios.nome as vendedor"
              << ",sum(estoqueficha.preco*estoqueficha.qnt) valor1"
              << "from estoqueficha"
              << "left join produtos on estoqueficha.idproduto=produtos.id"
              << "left join pedidocliente on estoqueficha.idPedido = pedidocliente.id"
              << "inner join clientes on clientes.id = pedidocliente.idCliente"
              << "inner join usuarios on usuarios.id = pedidocliente.idRef"
              << "inner join rotas on rotas.id = pedidocliente.rota"
              << "and pedidocliente.rota=3"
              << "group by estoqueficha.idPedido"
              << "order by cast(pedidocliente.ficha as UNSIGNED)"
              << "LIMIT 500";
        q.open();
        QCOMPARE(q.recordCount(), 2);
        // The cast puts 9 before 10; ordered as text, '10' would come first. Order 11 is therefore
        // the first row, with 9.0, and order 10 the second, with 6.0.
        QCOMPARE(q.asString("ficha"), "9");
        QCOMPARE(q.asDouble("valor1"), 9.0);
        q.next();
        QCOMPARE(q.asDouble("valor1"), 6.0);
        QCOMPARE(q.asString("vendedor"), "VENDEDOR UM");
    }

    // A field is found by its name in any case, the first of that name winning, however the
    // server spells it; a statement read again with other columns finds them where they are now.
    void fieldsFoundByNameInAnyCaseAfterEveryRead()
    {
        Query q;
        // Two names that differ only in case, with different values, so it shows which of them a
        // lookup returns.
        q.sql << "select 1 as idProduto, 2 as IDPRODUTO, 3 as nome";
        q.open();
        for (const char* nome : {"idProduto", "idproduto", "IDPRODUTO", "IdProduto"})
            QCOMPARE(q.fieldIndex(QString::fromLatin1(nome)), 0);
        QCOMPARE(q.asInt("IDPRODUTO"), 1);
        QCOMPARE(q.fieldIndex("NOME"), 2);
        q.setDisplayFormat("nome", "0.0");
        q.open(); // the same columns: the format stays with its field
        // The 3 is shown with one decimal and a decimal comma.
        QCOMPARE(q.displayText(0, 2), QStringLiteral("3,0"));
        // nome moves from index 2 to 0 and idProduto from 0 to 1. A position remembered from the
        // earlier read would give 4 for idProduto instead of 5.
        q.sql = QStringList{"select 4 as nome, 5 as idProduto"};
        q.open();
        QCOMPARE(q.fieldIndex("nome"), 0);
        QCOMPARE(q.fieldIndex("idProduto"), 1);
        QCOMPARE(q.fieldIndex("IDPRODUTO"), 1);
        QCOMPARE(q.asInt("idproduto"), 5);
        // A name that is not in the statement gives -1 and raises no error.
        QCOMPARE(q.fieldIndex("valor"), -1);
    }

    void memTableCalculatedFieldAndDisplay()
    {
        db::MemTable m;
        m.addField("inicial", db::FieldKind::Float);
        m.addField("vendido", db::FieldKind::Float);
        // The function gets the table and a row number and reads the other fields by position: 0
        // is inicial, 1 is vendido. Adding a field before them would shift those positions.
        m.addCalculatedField("saldo", db::FieldKind::Float, [](const db::MemTable& t, int row) {
            return t.value(row, 0).toDouble() - t.value(row, 1).toDouble();
        });
        m.open();
        // A record lists only the stored fields; saldo is worked out when read, here 10 - 7 = 3.
        m.appendRecord({10.0, 7.0});
        m.appendRecord({1234.5, 0.0});
        m.first();
        QCOMPARE(m.asDouble("saldo"), 3.0);
        // The part before the semicolon formats positive numbers, the part after it negative ones.
        // The comma asks for thousands separators, so 1234.5 becomes 1.234,50.
        m.setDisplayFormat("saldo", ",0.00;-,0.00");
        m.next();
        QCOMPARE(m.displayText("saldo"), "1.234,50");
        m.emptyTable();
        // Emptying removes the rows but leaves the table open; with no rows the cursor is at the
        // end at once.
        QVERIFY(m.active());
        QCOMPARE(m.recordCount(), 0);
        QVERIFY(m.eof());
    }

    void controlsDisabledAnnounceOnce()
    {
        testdb::exec("insert into despesas (idRota, valor) values (1, 1), (1, 2), (1, 3)");
        Query q;
        q.sql << "select * from despesas";
        q.open();
        int changes = 0;
        // Counts the announcements; the connection ends with q when the test returns.
        connect(&q, &db::Dataset::changed, this, [&] { ++changes; });
        q.disableControls();
        double sum = 0;
        // The cursor still moves while announcements are off: the sum 1 + 2 + 3 = 6 shows that
        // each row was visited.
        for (q.first(); !q.eof(); q.next())
            sum += q.asDouble("valor");
        q.first();
        QCOMPARE(changes, 0);
        // The moves made in between are announced together, as one change, when the controls come
        // back.
        q.enableControls();
        QCOMPARE(changes, 1);
        QCOMPARE(sum, 6.0);
    }
};

QTEST_MAIN(TestQuery)
#include "tst_query.moc"
