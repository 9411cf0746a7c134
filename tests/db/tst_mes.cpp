#include "RotaAcerto.h"
#include "TestDb.h"
#include "month/Liquidacao.h"
#include "month/Mes.h"
#include "month/TabelaMes.h"
#include "settlement/Settlement.h"

#include <QSignalSpy>
#include <QTest>

// The month's routes and their figures, without a window, on the balance fixture (RotaAcerto.h):
// route 1 from 06/05 to 18/05/2024, route 2 from 27/05 to 08/06, route 3 from 10/06 to 20/06.
class TestMes : public QObject {
    Q_OBJECT

    // The demo's busiest month: a dozen routes of four sellers.
    static QList<mes::Rota> mesDoDemo()
    {
        testdb::freshDatabase();
        testdb::carregaDemo(QStringLiteral("2026-11-30"));
        return mes::rotasDoPeriodo(QDate(2026, 11, 1), QDate(2026, 11, 30));
    }
    // The routes settled one after another, on the shared connection.
    static QList<mes::Linha> umaAUma(const QList<mes::Rota>& rotas)
    {
        Settlement s;
        return mes::liquida(s, rotas, {});
    }
    // Every field of a row as the spreadsheet writes it.
    static QString texto(const mes::Linha& l) { return mes::csv({l}).section(QStringLiteral("\r\n"), 1, 1); }
    static bool espera(mes::Liquidacao& l)
    {
        QSignalSpy fim(&l, &mes::Liquidacao::fim);
        l.inicia();
        return fim.wait(120000) && l.terminada();
    }

    static QList<qint64> ids(const QList<mes::Rota>& rotas)
    {
        QList<qint64> out;
        for (const mes::Rota& r : rotas)
            out << r.id;
        return out;
    }

private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(rotaAcerto);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // A route is in the period when its trip has a day in it; a route without a start date is in none.
    void rotasDoPeriodo_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("ate");
        QTest::addColumn<QList<qint64>>("rotas");
        QTest::newRow("May") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << QList<qint64>{1, 2};
        QTest::newRow("June: route 2 ends in it") << QDate(2024, 6, 1) << QDate(2024, 6, 30) << QList<qint64>{2, 3};
        QTest::newRow("the last day of a trip") << QDate(2024, 5, 18) << QDate(2024, 5, 18) << QList<qint64>{1};
        QTest::newRow("the first day of a trip") << QDate(2024, 6, 10) << QDate(2024, 6, 10) << QList<qint64>{3};
        QTest::newRow("between two trips") << QDate(2024, 5, 19) << QDate(2024, 5, 26) << QList<qint64>{};
        QTest::newRow("a month without routes") << QDate(2024, 1, 1) << QDate(2024, 1, 31) << QList<qint64>{};
    }
    void rotasDoPeriodo()
    {
        QFETCH(QDate, de);
        QFETCH(QDate, ate);
        QFETCH(QList<qint64>, rotas);
        testdb::exec("insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal)"
                     " values (9, 'SEM DATAS', '0', 2, 1, 1, 0, 0)");
        QCOMPARE(ids(mes::rotasDoPeriodo(de, ate)), rotas);
    }

    // Each row holds the figures of its route's search, the balance included; the subtotal and
    // the total add them up.
    void figurasDaRota()
    {
        Settlement s;
        const QList<mes::Linha> linhas = mes::liquida(s, mes::rotasDoPeriodo(QDate(2024, 5, 1), QDate(2024, 5, 31)), {});
        QCOMPARE(linhas.size(), 2);
        const mes::Linha& l = linhas.at(0);
        QCOMPARE(l.rota.nome, QStringLiteral("ROTA LESTE"));
        QCOMPARE(l.rota.vendedor, QStringLiteral("JOÃO VENDEDOR"));
        QCOMPARE(mes::situacao(l), QStringLiteral("FECHADA"));
        QCOMPARE(mes::situacao(linhas.at(1)), QStringLiteral("ABERTA"));
        const QString m = QStringLiteral("0.00");
        QCOMPARE(l.fichas, 2);
        QCOMPARE((QStringList{l.vendas.format(m), l.comissao.format(m), l.aVista.format(m), l.cobrancas.format(m),
                              l.porForma[0].format(m), l.porForma[2].format(m), l.repasses.format(m), l.despesas.format(m),
                              l.acerto.saldoDinheiro().format(m), l.acerto.saldoComissao().format(m)}),
                 (QStringList{"350,50", "105,15", "100,00", "207,25", "150,25", "50,00", "25,00", "365,75", "-76,50", "93,15"}));
        const QList<mes::Linha> porVendedor = mes::subtotais(linhas);
        QCOMPARE(porVendedor.size(), 1);
        QCOMPARE(porVendedor.at(0).vendas.format(m), QStringLiteral("350,50"));
        QCOMPARE(mes::total(linhas).acerto.saldoDinheiro().format(m), QStringLiteral("-76,50"));
    }

    void mesSemRotas()
    {
        Settlement s;
        const QList<mes::Linha> linhas = mes::liquida(s, mes::rotasDoPeriodo(QDate(2024, 1, 1), QDate(2024, 1, 31)), {});
        QVERIFY(linhas.isEmpty());
        QVERIFY(mes::subtotais(linhas).isEmpty());
        const mes::Linha t = mes::total(linhas);
        QCOMPARE(t.vendas, Money());
        QCOMPARE(t.acerto.saldoDinheiro(), Money());
        // the spreadsheet still has its titles and the total
        QCOMPARE(mes::csv(linhas).count(QStringLiteral("\r\n")), 2);
    }

    // The server fails in the middle of the month: the routes searched before keep their figures,
    // each route after shows the server's message, and nothing is written.
    void rotaQueFalha()
    {
        Settlement s;
        const auto antes = testdb::scalar("select count(*) from despesas").toInt();
        const QList<mes::Linha> linhas =
            mes::liquida(s, mes::rotasDoPeriodo(QDate(2024, 5, 1), QDate(2024, 6, 30)), [](int feitas, int) {
                if (feitas == 1)
                    testdb::exec("rename table despesas to despesas_fora");
                return true;
            });
        testdb::exec("rename table despesas_fora to despesas");
        QCOMPARE(linhas.size(), 3);
        QVERIFY(linhas.at(0).falha.isEmpty());
        QCOMPARE(linhas.at(0).vendas.format(QStringLiteral("0.00")), QStringLiteral("350,50"));
        for (int i : {1, 2}) {
            QVERIFY2(linhas.at(i).falha.contains(QStringLiteral("despesas")), qPrintable(linhas.at(i).falha));
            QCOMPARE(mes::situacao(linhas.at(i)), QStringLiteral("FALHOU"));
        }
        QCOMPARE(testdb::scalar("select count(*) from despesas").toInt(), antes);
    }

    // Progress is told after each route, and false from it stops the month there.
    void cancelar()
    {
        Settlement s;
        QList<int> vistos;
        const QList<mes::Linha> linhas =
            mes::liquida(s, mes::rotasDoPeriodo(QDate(2024, 5, 1), QDate(2024, 6, 30)), [&vistos](int feitas, int total) {
                vistos << feitas << total;
                return feitas < 2;
            });
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(vistos, (QList<int>{1, 3, 2, 3}));
    }

    // On the worker connections, several routes at once, the month has the very rows, in the same
    // order, as settled one after another.
    void variasAoMesmoTempoIgualUmaAUma()
    {
        const QList<mes::Rota> rotas = mesDoDemo();
        QCOMPARE(rotas.size(), 12);
        const QString esperado = mes::csv(umaAUma(rotas));
        mes::Liquidacao l(rotas);
        QList<int> vistos;
        connect(&l, &mes::Liquidacao::andamento, this, [&vistos](int feitas, int total) {
            QCOMPARE(total, 12);
            vistos << feitas;
        });
        QVERIFY(espera(l));
        QVERIFY(!l.cancelada());
        QCOMPARE(vistos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(mes::csv(l.linhas()), esperado);
    }

    // A table goes away in the middle of the month: routes searched after that show the server's
    // message, each of the others its own figures; every route keeps its row and nothing is written.
    void rotaQueFalhaNoMeioDoMes()
    {
        const QList<mes::Rota> rotas = mesDoDemo();
        const QList<mes::Linha> esperado = umaAUma(rotas);
        const auto antes = testdb::scalar("select count(*) from despesas").toInt();
        mes::Liquidacao l(rotas);
        connect(&l, &mes::Liquidacao::andamento, this, [](int feitas, int) {
            if (feitas == 1)
                testdb::exec("rename table despesas to despesas_fora");
        });
        const bool terminou = espera(l);
        testdb::exec("rename table despesas_fora to despesas");
        QVERIFY(terminou);
        const QList<mes::Linha> linhas = l.linhas();
        QCOMPARE(linhas.size(), 12);
        int falhas = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            QCOMPARE(linhas.at(i).rota.id, esperado.at(i).rota.id);
            if (linhas.at(i).falha.isEmpty()) {
                QCOMPARE(texto(linhas.at(i)), texto(esperado.at(i)));
                continue;
            }
            ++falhas;
            QVERIFY2(linhas.at(i).falha.contains(QStringLiteral("despesas")), qPrintable(linhas.at(i).falha));
            QCOMPARE(mes::situacao(linhas.at(i)), QStringLiteral("FALHOU"));
        }
        QVERIFY(falhas > 0);
        QCOMPARE(testdb::scalar("select count(*) from despesas").toInt(), antes);
    }

    // No worker can even list the routes: each route's row says why.
    void semListaDeRotas()
    {
        const QList<mes::Rota> rotas = mesDoDemo();
        testdb::exec("rename table rotas to rotas_fora");
        mes::Liquidacao l(rotas);
        const bool terminou = espera(l);
        testdb::exec("rename table rotas_fora to rotas");
        QVERIFY(terminou);
        QCOMPARE(l.linhas().size(), 12);
        for (const mes::Linha& linha : l.linhas())
            QVERIFY2(linha.falha.contains(QStringLiteral("rotas")), qPrintable(linha.falha));
    }

    void mesInteiro_data()
    {
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("ate");
        QTest::newRow("February of a leap year") << "2024-02" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("December") << "2026-12" << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("month 13") << "2026-13" << QDate() << QDate();
        QTest::newRow("a day") << "2026-11-30" << QDate() << QDate();
        QTest::newRow("text") << "novembro" << QDate() << QDate();
    }
    void mesInteiro()
    {
        QFETCH(QString, mes);
        QFETCH(QDate, de);
        QFETCH(QDate, ate);
        const auto [primeiro, ultimo] = mes::mesInteiro(mes);
        QCOMPARE(primeiro, de);
        QCOMPARE(ultimo, ate);
    }
};

QTEST_MAIN(TestMes)
#include "tst_mes.moc"
