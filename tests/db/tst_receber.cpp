/*
 * Checks the list of open sheets, from the columns of its query to the two printed reports, and
 * the gaps and repeats in a route's sheet numbers. The searching tests fix the day on a
 * ContasReceber, call Pesquisar and compare its dataset and band totals with figures written out
 * by hand. The printed reports are then fed from that same searched object, while impresso diverts
 * the preview and hands the pages back as plain lines. The expected values all rest on one shared
 * fixture, so changing a sheet there shifts the figures of several tests at once.
 */
#include "Devedores.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/db/MemTable.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/TextRenderer.h"
#include "receivables/ContasReceber.h"
#include "receivables/ControleFichas.h"
#include "receivables/Relatorios.h"

#include <QTest>

using receber::ContasReceber;
using receber::ContagemFichas;
using receber::Filtro;

// Both types travel through the test data tables, where addColumn and QFETCH handle them as
// metatypes.
Q_DECLARE_METATYPE(Filtro)
Q_DECLARE_METATYPE(ContagemFichas)

// What customers still owe, without a window, on the sheets of Devedores.h.
class TestReceber : public QObject {
    Q_OBJECT

    static QString ids(const db::Dataset* ds) { return coluna(ds, QStringLiteral("id")).join(QLatin1Char(' ')); }

private Q_SLOTS:
    // QTest calls this before every test and every data row, so a row that inserts sheets or a
    // test that drops a table leaves nothing behind for the next.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(devedores);
    }
    // The handler set by impresso refers to a local list of that call, so it is taken away after
    // each test, including one that failed.
    void cleanup() { report::Preview::setHandler({}); }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // The pages a report would preview, as text.
    static QStringList impresso(const std::function<bool()>& imprime)
    {
        // QTest runs only slots that return void and take no parameters, so this helper is not run
        // as a test although it stands among the slots.
        QStringList paginas;
        report::Preview::setHandler([&](const report::Report& r) { paginas = report::pageTexts(r); });
        // A report that returns false counts as nothing printed, even if a preview had already
        // arrived.
        if (!imprime())
            return {};
        // Blank lines go and runs of spaces shrink to one, so expected lines need no column
        // padding; positions in the result therefore count non-blank lines only.
        QStringList linhas;
        for (const QString& p : paginas)
            for (const QString& l : p.split(QLatin1Char('\n')))
                if (!l.trimmed().isEmpty())
                    linhas << l.simplified();
        return linhas;
    }

    // Each sheet's figures, its band at the band's edges and the mark, as worked out by hand.
    void everyOpenSheet()
    {
        ContasReceber c;
        // The day is fixed before the search because days late, and with them the bands, are
        // counted from it: a sheet due on 31/03/2026 is 30 days late here.
        c.hoje = QDate(2026, 4, 30);
        c.Pesquisar({});
        const db::Query* q = c.qryAbertas;
        // The latest come first. Among those at 0 days the due date does not decide: 12, due on
        // 30/05, stands before 10, due on 10/05.
        QCOMPARE(ids(q), QStringLiteral("9 8 7 6 4 3 2 1 12 10"));
        QCOMPARE(coluna(q, "valor").join('|'), QStringLiteral("25,00|70,00|60,00|40,00|50,00|80,00|100,00|100,00|10,00|33,00"));
        QCOMPARE(coluna(q, "pago").join('|'), QStringLiteral("10,00|30,00|59,99|40,00|20,00|30,00|30,00|0,00|0,00|0,00"));
        QCOMPARE(coluna(q, "desconto").join('|'), QStringLiteral("0,00|0,00|0,00|0,00|0,00|0,00|5,00|0,00|0,00|0,00"));
        // The balance is valor less pago less desconto: sheet 2 gives 100,00 - 30,00 - 5,00 =
        // 65,00. Sheet 6 is paid in full and still listed, with 0,00.
        QCOMPARE(coluna(q, "saldo").join('|'), QStringLiteral("15,00|40,00|0,01|0,00|30,00|50,00|65,00|100,00|10,00|33,00"));
        // The last three sheets have no figure from the route, which shows as empty and not as
        // zero.
        QCOMPARE(coluna(q, "restaRota").join('|'), QStringLiteral("15,02|40,01|0,01|10,00|25,00|50,00|65,00|||"));
        QCOMPARE(coluna(q, "atraso").join('|'), QStringLiteral("119|91|90|61|31|30|1|0|0|0"));
        QCOMPARE(coluna(q, "faixa").join('|'),
                 QStringLiteral("MAIS DE 90 DIAS|MAIS DE 90 DIAS|61 A 90 DIAS|61 A 90 DIAS|31 A 60 DIAS|1 A 30 DIAS"
                                "|1 A 30 DIAS|A VENCER|A VENCER|A VENCER"));
        // One cent of difference is tolerated: sheet 8 (40,00 against 40,01) is unmarked, sheet 9
        // (15,00 against 15,02) is marked. A sheet with an empty restaRota is not compared.
        QCOMPARE(coluna(q, "diverge").join('|'), QStringLiteral("SIM|||SIM|SIM|||||"));
        // the latest entry is the newest by number: a transfer of 10 after a collection of 20
        QVERIFY(c.qryAbertas->locate(QStringLiteral("id"), 3));
        QCOMPARE(c.qryAbertas->displayText(QStringLiteral("ultimoValor")), QStringLiteral("10,00"));
        QCOMPARE(c.qryAbertas->value(QStringLiteral("ultimoPagamento")).toDate(), QDate(2026, 2, 10));

        // Totals follow the band numbers, 0 being A VENCER: 100,00 + 10,00 + 33,00 = 143,00 over
        // three sheets. Band 3 counts two sheets though it adds up to one cent, since the paid
        // sheet 6 is counted too.
        const QStringList totais = {"143,00", "115,00", "30,00", "0,01", "55,00"};
        const QList<int> quantos = {3, 2, 1, 2, 2};
        for (int f = 0; f < receber::quantasFaixas; ++f) {
            QCOMPARE(c.TotalFaixa.at(f).format(QStringLiteral("##,##0.00")), totais.at(f));
            QCOMPARE(c.QtFaixa.at(f), quantos.at(f));
        }
        QCOMPARE(c.Total.format(QStringLiteral("##,##0.00")), QStringLiteral("343,01"));
        QCOMPARE(c.Divergentes, 3);
    }

    void filters_data()
    {
        QTest::addColumn<Filtro>("filtro");
        QTest::addColumn<QString>("esperado");
        // Fields left out of a Filtro do not narrow the search. Designated initializers must keep
        // the order in which the struct declares its fields.
        QTest::newRow("seller") << Filtro{.vendedor = 3} << "10";
        QTest::newRow("route") << Filtro{.rota = 10} << "9 8 7 6 4 3 2 1 12";
        QTest::newRow("customer") << Filtro{.cliente = 3} << "12";
        QTest::newRow("city, accents as stored") << Filtro{.cidade = "ILHÉUS"} << "10";
        // The apostrophe has to reach the search as part of the name, and neither case nor accents
        // may matter.
        QTest::newRow("name without accents, lower case") << Filtro{.nome = "jose d'avila"} << "10";
        QTest::newRow("part of a name") << Filtro{.nome = "LIM"} << "12";
        QTest::newRow("band 1 to 30") << Filtro{.faixa = 1} << "3 2";
        QTest::newRow("band 61 to 90") << Filtro{.faixa = 3} << "7 6";
        // Band 0 is a real choice, not "no band": it leaves only seller 2's sheets that are not
        // late, while an empty Filtro brings every band.
        QTest::newRow("band and seller") << Filtro{.vendedor = 2, .faixa = 0} << "1 12";
        QTest::newRow("nobody") << Filtro{.nome = "NINGUÉM"} << "";
    }
    void filters()
    {
        QFETCH(Filtro, filtro);
        QFETCH(QString, esperado);
        ContasReceber c;
        c.hoje = QDate(2026, 4, 30);
        c.Pesquisar(filtro);
        QCOMPARE(ids(c.qryAbertas), esperado);
    }

    // The seller's walk: city, neighbourhood, street, then house numbers as numbers (9 before 10).
    void streetOrder()
    {
        ContasReceber c;
        c.hoje = QDate(2026, 4, 30);
        // Ilhéus sorts before Itabuna. Carlos lives at number 10, so house numbers compared as
        // text would put him ahead of Ana's 9.
        c.Pesquisar({}, receber::Ordem::PorRua);
        QCOMPARE(coluna(c.qryAbertas, "nome").join('|'),
                 QStringLiteral("JOSÉ D'ÁVILA|ANA SOUZA|ANA SOUZA|ANA SOUZA|ANA SOUZA|ANA SOUZA|ANA SOUZA|ANA SOUZA"
                                "|ANA SOUZA|CARLOS LIMA"));
    }

    void bandOfDays_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("faixa");
        // Both edges of each band are tried, and a sheet not yet due (-5) falls in band 0. Naming
        // std::pair once lets the other entries be bare braces.
        for (auto [dias, faixa] : {std::pair{-5, 0}, {0, 0}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {90, 3}, {91, 4}})
            QTest::addRow("%d", dias) << dias << faixa;
    }
    void bandOfDays()
    {
        QFETCH(int, dias);
        QFETCH(int, faixa);
        QCOMPARE(receber::faixaDoAtraso(dias), faixa);
    }

    void paymentHistory()
    {
        ContasReceber c;
        c.Historico(1);
        const db::Query* q = c.qryHistorico;
        // Entries come newest first, so position 4 below is entry 5 and position 3 is entry 6.
        QCOMPARE(ids(q), QStringLiteral("9 8 7 6 5 4 3 2 1"));
        QCOMPARE(coluna(q, "tipo").mid(4, 3), (QStringList{"À VISTA", "COBRANÇA", "REPASSE"}));
        QCOMPARE(coluna(q, "forma").at(3), QStringLiteral("CARTÃO"));
        QCOMPARE(coluna(q, "nomeRota").at(0), QStringLiteral("ROTA NORTE"));
        // The second call on the same object must replace the nine rows of the first, not add to
        // them.
        c.Historico(2);
        QCOMPARE(c.qryHistorico->recordCount(), 0);
    }

    // Route 10's numbers 01 to 12 lack 11; route 11 has only 01. Added per case: a repeat written
    // another way ("7" for "07"), a text that is no number, a route with only such a sheet.
    void sheetNumbers_data()
    {
        QTest::addColumn<QString>("mais");
        QTest::addColumn<qint64>("rota");
        // The three counts are missing numbers, repeats and texts that are no number, in that
        // order.
        QTest::addColumn<ContagemFichas>("contagem");
        QTest::addColumn<QString>("faltando");
        QTest::addColumn<QString>("ocorrencias");
        QTest::addColumn<QString>("intervalo");
        QTest::newRow("a gap") << "" << qint64(10) << ContagemFichas{1, 0, 0} << "11-11:1" << "" << "1-12";
        QTest::newRow("one sheet") << "" << qint64(11) << ContagemFichas{} << "" << "" << "1-1";
        // Blanks around a number are ignored, so ' 12 ' repeats 12, while an empty text is not a
        // number. Two repeats are counted but four rows listed, because the sheet already there is
        // shown beside the new one.
        QTest::newRow("repeat and not a number")
            << "(13, 1, '7', '2026-04-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),"
               " (14, 1, '12A', '2026-04-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),"
               " (15, 3, ' 12 ', '2026-04-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),"
               " (16, 3, '', '2026-04-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1)"
            << qint64(10) << ContagemFichas{1, 2, 2} << "11-11:1"
            << "07/7/ANA SOUZA/REPETIDA|7/13/ANA SOUZA/REPETIDA|12/12/CARLOS LIMA/REPETIDA| 12 /15/CARLOS LIMA/REPETIDA"
               "|12A/14/ANA SOUZA/NÃO NUMÉRICA|/16/CARLOS LIMA/NÃO NUMÉRICA"
            << "1-12";
        // With no numeric sheet there is no range, and first and last are both -1.
        QTest::newRow("only a text") << "(13, 1, 'X1', '2026-04-30', '2025-12-01', 0, 0, 0, 2, 12, '2025-12-01', 1)"
                                     << qint64(12) << ContagemFichas{0, 0, 1} << "" << "X1/13/ANA SOUZA/NÃO NUMÉRICA"
                                     << "-1--1";
        QTest::newRow("a route without sheets") << "" << qint64(99) << ContagemFichas{} << "" << "" << "-1--1";
        // A gap is one row however wide it is: 2 to 999 makes 998 missing numbers.
        QTest::newRow("far apart") << "(13, 1, '1000', '2026-04-30', '2025-12-01', 0, 0, 0, 3, 11, '2025-12-01', 1)"
                                   << qint64(11) << ContagemFichas{998, 0, 0} << "2-999:998" << "" << "1-1000";
    }
    void sheetNumbers()
    {
        QFETCH(QString, mais);
        QFETCH(qint64, rota);
        QFETCH(ContagemFichas, contagem);
        QFETCH(QString, faltando);
        QFETCH(QString, ocorrencias);
        QFETCH(QString, intervalo);
        if (!mais.isEmpty())
            testdb::exec("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta,"
                         " resta, idRef, rota, dataCadastro, ativo) values " + mais);
        // The extra sheets must be in the table before Verifica reads the route.
        receber::ControleFichas c;
        c.Verifica(rota);
        QCOMPARE(c.contagem, contagem);
        QStringList lacunas;
        for (c.memFaltando->first(); !c.memFaltando->eof(); c.memFaltando->next())
            lacunas << QStringLiteral("%1-%2:%3").arg(c.memFaltando->asInt("de")).arg(c.memFaltando->asInt("ate"))
                           .arg(c.memFaltando->asInt("quantidade"));
        QCOMPARE(lacunas.join('|'), faltando);
        QStringList linhas;
        for (c.memOcorrencias->first(); !c.memOcorrencias->eof(); c.memOcorrencias->next())
            linhas << QStringList{c.memOcorrencias->asString("ficha"), c.memOcorrencias->asString("id"),
                                  c.memOcorrencias->asString("nome"), c.memOcorrencias->asString("situacao")}
                          .join('/');
        QCOMPARE(linhas.join('|'), ocorrencias);
        QCOMPARE(QStringLiteral("%1-%2").arg(c.primeira).arg(c.ultima), intervalo);
        // the counts a month's routes are given in one read are the same
        const QHash<qint64, ContagemFichas> todas = receber::contaFichas({10, 11, 12, rota});
        // Routes 10, 11 and 12 appear twice in the list when they are the one under test, and that
        // must not double their counts. For a route without an entry, value() gives zero counts.
        QCOMPARE(todas.value(rota), contagem);
    }

    // The seller's collection list: by city, neighbourhood and street, what is owed and the last payment.
    void collectionList()
    {
        ContasReceber c;
        c.hoje = QDate(2026, 4, 30);
        c.Pesquisar({.vendedor = 2, .nome = "CARLOS"}, receber::Ordem::PorRua);
        const QStringList linhas = impresso([&] {
            return receber::Roteiro(*c.qryAbertas, {"VENDEDOR: JOÃO VENDEDOR", "MARIA", QDateTime({2026, 4, 30}, {9, 0})},
                                    nullptr);
        });
        // The first four non-blank lines are the page heading, left out here; only the start of
        // the title is checked below.
        QCOMPARE(linhas.mid(4),
                 (QStringList{"CIDADE: ITABUNA - BA", "BAIRRO: CENTRO",
                              "FICHA...: 12 CLIENTE.: CARLOS LIMA A RECEBER: 10,00",
                              "ENDEREÇO: RUA A, 10 TELEFONE: (73)99999-0003",
                              "VENCIMENTO: 30/05/2026 ATRASO: 0 DIAS ROTA....: ROTA SUL", "ÚLTIMO PAGAMENTO: NENHUM",
                              QString(96, '-'), "TOTAL DO BAIRRO (1 FICHAS): 10,00", "TOTAL DA CIDADE (1 FICHAS): 10,00",
                              "TOTAL A RECEBER (1 FICHAS): 10,00"}));
        QCOMPARE(linhas.at(0).left(19), QStringLiteral("ROTEIRO DE COBRANÇA"));

        // a neighbourhood and a city end where the next begin; the total is of everything
        c.Pesquisar({}, receber::Ordem::PorRua);
        const QStringList todos = impresso([&] { return receber::Roteiro(*c.qryAbertas, {"TODOS", "MARIA", {}}, nullptr); });
        QStringList grupos;
        for (const QString& l : todos)
            if (l.startsWith("CIDADE") || l.startsWith("BAIRRO") || l.startsWith("TOTAL"))
                grupos << l;
        // The groups must add up: 33,00 in Ilhéus and 310,01 in Itabuna make 343,01, the same
        // total everyOpenSheet expects.
        QCOMPARE(grupos, (QStringList{"CIDADE: ILHÉUS - BA", "BAIRRO: PONTAL", "TOTAL DO BAIRRO (1 FICHAS): 33,00",
                                      "TOTAL DA CIDADE (1 FICHAS): 33,00", "CIDADE: ITABUNA - BA", "BAIRRO: CENTRO",
                                      "TOTAL DO BAIRRO (9 FICHAS): 310,01", "TOTAL DA CIDADE (9 FICHAS): 310,01",
                                      "TOTAL A RECEBER (10 FICHAS): 343,01"}));
        // This is sheet 3, whose last payment is the transfer of 10,00 and not the larger
        // collection before it.
        QVERIFY(todos.contains("VENCIMENTO: 31/03/2026 ATRASO: 30 DIAS ROTA....: ROTA SUL"));
        QVERIFY(todos.contains("ÚLTIMO PAGAMENTO: 10/02/2026 10,00"));
    }

    // The printed list: a line per sheet, "*" where resta disagrees, the totals per band.
    void printedList()
    {
        ContasReceber c;
        c.hoje = QDate(2026, 4, 30);
        c.Pesquisar({.vendedor = 2});
        const QStringList linhas = impresso([&] { return receber::RelacaoContas(c, {"VENDEDOR: JOÃO", "MARIA", {}}, nullptr); });
        const QString todas = linhas.join('\n');
        // Whole lines are compared, so sheet 08 also proves that a one-cent difference prints no
        // "*".
        QVERIFY2(linhas.contains("ANA SOUZA ITABUNA 04 30/03/2026 31 50,00 30,00 *"), qPrintable(todas));
        QVERIFY2(linhas.contains("ANA SOUZA ITABUNA 08 29/01/2026 91 70,00 40,00"), qPrintable(todas));
        for (const char* total : {"A VENCER 2 110,00", "1 A 30 DIAS 2 115,00", "31 A 60 DIAS 1 30,00",
                                  "61 A 90 DIAS 2 0,01", "MAIS DE 90 DIAS 2 55,00", "TOTAL A RECEBER 9 310,01"})
            QVERIFY2(linhas.contains(QString::fromUtf8(total)), qPrintable(todas));

        // nothing owed: a message, nothing printed
        PromptRecorder rec;
        // The recorder has to exist before the report is asked for, as the message is shown during
        // that call.
        c.Pesquisar({.nome = "NINGUÉM"});
        QVERIFY(impresso([&] { return receber::RelacaoContas(c, {}, nullptr); }).isEmpty());
        QCOMPARE(rec.lastText(), QStringLiteral("Não há fichas a receber."));
    }

    // A failed search leaves no rows of an earlier one and zero totals.
    void errorLeavesNothing()
    {
        ContasReceber c;
        c.hoje = QDate(2026, 4, 30);
        // The first search must succeed, or there would be no rows and totals for the failed one
        // to clear.
        c.Pesquisar({});
        testdb::exec("drop table prestacaoconta");
        QVERIFY(!testdb::errorOf([&] { c.Pesquisar({}); }).isEmpty());
        QVERIFY(!c.qryAbertas->active());
        QCOMPARE(c.Total, Money());
        QCOMPARE(c.QtFaixa.at(0), 0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included at the end.
QTEST_MAIN(TestReceber)
#include "tst_receber.moc"
