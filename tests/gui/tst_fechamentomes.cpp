#include "Entrada.h"
#include "RotaAcerto.h"
#include "TestDb.h"
#include "month/uFechamentoMes.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/TextRenderer.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>

// The month's closing window, used with the keyboard and the mouse.
class TestFechamentoMes : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptRecorder> prompts;
    QTemporaryDir m_casa;

    static QString celula(const db::Dataset* ds, int linha, const char* campo)
    {
        return ds->displayText(linha, ds->fieldIndex(QLatin1String(campo)));
    }
    // A route's row, every field as shown.
    static QString linha(const db::Dataset* ds, int r)
    {
        QStringList out;
        for (int c = 0; c < ds->fieldCount(); ++c)
            out << ds->displayText(r, c);
        return out.join(QLatin1Char('|'));
    }
    static int coluna(const ui::DBGrid* g, const QString& titulo)
    {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    }
    // The routes are read in the background: done when Cancelar goes grey again.
    static void espera(TfrmFechamentoMes& w) { QTRY_VERIFY_WITH_TIMEOUT(!w.btnCancelar->isEnabled(), 120000); }
    // The period typed into the two dates, then a click on "Pesquisar".
    static void pesquisa(TfrmFechamentoMes& w, const QDate& de, const QDate& ate)
    {
        entrada::digitaData(w.dtInicio, de);
        entrada::digitaData(w.dtFim, ate);
        QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
        espera(w);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("RETAGUARDA_AGORA", "2026-12-14T10:00:00");
        // the user's documents folder, where files are proposed
        qputenv("HOME", m_casa.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_casa.path() + "/.config").toUtf8());
    }
    void init()
    {
        testdb::freshDatabase();
        prompts = std::make_unique<PromptRecorder>();
    }
    void cleanup() { prompts.reset(); }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Every route of the demo's busiest month: its row, opened by a double click, shows the same
    // figures as its settlement window, to the cent.
    void cadaLinhaIgualAPrestacaoDaRota()
    {
        testdb::carregaDemo(QStringLiteral("2026-11-30"));
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        entrada::escolhePorTeclado(w.cbMes, QStringLiteral("NOVEMBRO/2026"));
        espera(w);
        QCOMPARE(w.dtInicio->date(), QDate(2026, 11, 1));
        QCOMPARE(w.dtFim->date(), QDate(2026, 11, 30));
        const db::MemTable* m = w.memRotas;
        QCOMPARE(m->recordCount(), 12);
        QStringList situacoes;
        for (int r = 0; r < m->recordCount(); ++r) {
            situacoes << celula(m, r, "situacao");
            QStringList mes{celula(m, r, "rota"),           celula(m, r, "fichas"),         celula(m, r, "vendas"),
                            celula(m, r, "comissao"),       celula(m, r, "aVista"),         celula(m, r, "cobrancas"),
                            celula(m, r, "formaDinheiro"),  celula(m, r, "formaCartao"),    celula(m, r, "formaPix"),
                            celula(m, r, "formaTransferencia"), celula(m, r, "formaDeposito"), celula(m, r, "repasses"),
                            celula(m, r, "naoCobradas"),    celula(m, r, "valorNaoCobrado"), celula(m, r, "devolucoes"),
                            celula(m, r, "despesas"),       celula(m, r, "saldoDinheiro"),  celula(m, r, "saldoComissao")};
            QStringList janela;
            entrada::naJanela<TfrmPrestacaoDeContas>([&janela](TfrmPrestacaoDeContas& p) {
                const db::MemTable* formas = p.settlement->memCobranca;
                janela << p.DBText1->text() << QString::number(p.lblQtFichas->text().toInt()) << p.lblTotal->text()
                       << p.lblComissao->text() << p.lblTotalAv->text() << p.Label32->text();
                for (int f = 0; f < 5; ++f)
                    janela << formas->displayText(f, formas->fieldIndex("VALOR"));
                janela << p.Label33->text() << QString::number(p.DBGrid18->model()->rowCount()) << p.lblNaoCobrada->text()
                       << p.Label30->text() << p.lblDespesas->text() << p.lblSaldoDinheiro->text()
                       << p.lblSaldoComissao->text();
                QTest::mouseClick(p.btnSair, Qt::LeftButton);
            });
            entrada::duploCliqueLinha(w.grdRotas, r, 1);
            QCOMPARE(janela, mes);
        }
        // the dozen routes of the month, open and closed
        QCOMPARE(situacoes.count("ABERTA"), 2);
        QCOMPARE(situacoes.count("FECHADA"), 10);
        // each seller's subtotal, then the total
        QCOMPARE(w.memTotais->recordCount(), 5);
        QCOMPARE(celula(w.memTotais, 4, "nome"), QStringLiteral("TOTAL DO PERÍODO"));
    }

    // A click on a title sorts by that column, again in the other direction.
    void ordenaPorQualquerColuna()
    {
        testdb::exec(rotaAcerto);
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        pesquisa(w, QDate(2024, 5, 1), QDate(2024, 6, 30));
        QCOMPARE(w.memRotas->recordCount(), 3);
        const int vendas = coluna(w.grdRotas, QStringLiteral("VENDAS"));
        const int despesas = coluna(w.grdRotas, QStringLiteral("DESPESAS"));
        const auto coluna = [&w](const char* campo) {
            QStringList out;
            for (int r = 0; r < w.memRotas->recordCount(); ++r)
                out << celula(w.memRotas, r, campo);
            return out;
        };
        entrada::clicaTitulo(w.grdRotas, despesas);
        QCOMPARE(coluna("rota"), (QStringList{"2", "3", "1"}));
        entrada::clicaTitulo(w.grdRotas, despesas);
        QCOMPARE(coluna("despesas"), (QStringList{"365,75", "50,00", "0,00"}));
        entrada::clicaTitulo(w.grdRotas, vendas);
        QCOMPARE(coluna("vendas").last(), QStringLiteral("350,50"));
        // the subtotals and the total stay below, whatever the order
        QCOMPARE(celula(w.memTotais, 1, "vendas"), QStringLiteral("350,50"));
    }

    // "Exportar CSV" writes the period's routes, each seller's subtotal and the total, under a
    // name of the month; "Imprimir" previews the month's report.
    void exportaEImprime()
    {
        testdb::exec(rotaAcerto);
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        pesquisa(w, QDate(2024, 5, 1), QDate(2024, 5, 31));
        QString proposto;
        entrada::aceitaAoSalvar(&proposto);
        QTest::mouseClick(w.btnCsv, Qt::LeftButton);
        QVERIFY2(proposto.endsWith(QStringLiteral("/Fechamento - 2024-05.csv")), qPrintable(proposto));
        QFile f(proposto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(linhas.size(), 6); // titles, two routes, a subtotal, the total, and the end
        QVERIFY(linhas.at(0).startsWith(QStringLiteral("ROTA;NOME DA ROTA;VENDEDOR;SITUAÇÃO;FICHAS;VENDAS;")));
        QVERIFY(linhas.at(1).startsWith(QStringLiteral("1;ROTA LESTE;JOÃO VENDEDOR;FECHADA;2;350,50;105,15;")));
        QVERIFY(linhas.at(4).startsWith(QStringLiteral(";TOTAL DO PERÍODO;;;2;350,50;")));

        QList<report::Report> impressos;
        report::Preview::setHandler([&impressos](const report::Report& r) { impressos.append(r); });
        QTest::mouseClick(w.btnImprimir, Qt::LeftButton);
        report::Preview::setHandler({});
        QCOMPARE(impressos.size(), 1);
        const QString pagina = report::pageTexts(impressos.first()).first();
        QVERIFY(pagina.contains(QStringLiteral("FECHAMENTO DO MÊS")));
        QVERIFY(pagina.contains(QStringLiteral("PERÍODO: 01/05/2024 A 31/05/2024")));
        QVERIFY(pagina.contains(QStringLiteral("TOTAL DO PERÍODO")));
    }

    // A period without routes: an empty list and a total of zeros, no message.
    void periodoSemRotas()
    {
        testdb::exec(rotaAcerto);
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        pesquisa(w, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QCOMPARE(w.memRotas->recordCount(), 0);
        QCOMPARE(w.memTotais->recordCount(), 1);
        QCOMPARE(celula(w.memTotais, 0, "vendas"), QStringLiteral("0,00"));
        QCOMPARE(celula(w.memTotais, 0, "saldoDinheiro"), QStringLiteral("0,00"));
        QVERIFY(prompts->messages.isEmpty());
    }

    // Routes whose search fails are listed as failed with the server's message; nothing else breaks.
    void rotaQueFalhaFicaMarcada()
    {
        testdb::exec(rotaAcerto);
        testdb::exec("rename table despesas to despesas_fora");
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        pesquisa(w, QDate(2024, 5, 1), QDate(2024, 5, 31));
        testdb::exec("rename table despesas_fora to despesas");
        QCOMPARE(w.memRotas->recordCount(), 2);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(celula(w.memRotas, r, "situacao"), QStringLiteral("FALHOU"));
            QVERIFY(celula(w.memRotas, r, "falha").contains(QStringLiteral("despesas")));
        }
        QVERIFY(w.lblSituacao->text().contains(QStringLiteral("FALHARAM")));
        QVERIFY(prompts->messages.isEmpty());
    }

    // On a low screen the subtotals and the period's total show whole under the routes, the
    // horizontal scroll bar below them; past a few sellers the subtotals scroll, the total kept in
    // view, and the routes keep most of the height.
    void oTotalDoPeriodoApareceInteiro_data()
    {
        QTest::addColumn<int>("vendedoresAMais");
        QTest::addColumn<int>("linhasDeTotais");
        QTest::newRow("os quatro vendedores do mês") << 0 << 5;
        QTest::newRow("onze vendedores") << 10 << 12;
    }
    void oTotalDoPeriodoApareceInteiro()
    {
        QFETCH(int, vendedoresAMais);
        QFETCH(int, linhasDeTotais);
        QDate de(2026, 11, 1), ate(2026, 11, 30);
        if (vendedoresAMais == 0) {
            testdb::carregaDemo(QStringLiteral("2026-11-30"));
        } else {
            testdb::exec(rotaAcerto);
            for (int v = 3; v < 3 + vendedoresAMais; ++v)
                testdb::exec(QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo) values "
                                            "(%1, 'VENDEDOR %1', 'V%1', 'x', 5, 1);"
                                            "insert into rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal) "
                                            "values (%2, 'ROTA %1', 'MAIO/2024', %1, 0, '2024-05-06 07:00:00', "
                                            "'2024-05-18 17:00:00', 1, 0, 0)")
                                 .arg(v)
                                 .arg(100 + v));
            de = QDate(2024, 5, 1);
            ate = QDate(2024, 5, 31);
        }
        TfrmFechamentoMes w(nullptr);
        w.resize(1280, 640);
        QVERIFY(entrada::ativa(&w));
        pesquisa(w, de, ate);
        QCOMPARE(w.memTotais->recordCount(), linhasDeTotais);
        const ui::DBGrid* g = w.grdTotais;
        QVERIFY(g->horizontalScrollBar()->isVisible());
        const auto inteira = [g](int linha) {
            const QRect r = g->visualRect(g->model()->index(linha, 1));
            return r.top() >= 0 && r.bottom() < g->viewport()->height();
        };
        QTRY_VERIFY(inteira(linhasDeTotais - 1));
        QCOMPARE(celula(w.memTotais, linhasDeTotais - 1, "nome"), QStringLiteral("TOTAL DO PERÍODO"));
        if (linhasDeTotais <= 8)
            QVERIFY(inteira(0));
        QVERIFY(w.grdRotas->viewport()->height() > g->viewport()->height());
    }

    // The charts: a pair of bars a route; the twelve months read on demand, a line a seller whose
    // points add up to the sales of the routes that started in the twelve months; both printed
    // with the month's report.
    void graficos()
    {
        testdb::carregaDemo(QStringLiteral("2026-11-30"));
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        pesquisa(w, QDate(2026, 11, 1), QDate(2026, 11, 30));
        QTest::mouseClick(w.tabVisao->tabBar(), Qt::LeftButton, {}, w.tabVisao->tabBar()->tabRect(1).center());
        QCOMPARE(w.tabVisao->currentIndex(), 1);
        const auto* barras = qobject_cast<QBarSeries*>(w.chtRotas->chart()->series().value(0));
        QVERIFY(barras);
        QCOMPARE(barras->barSets().size(), 2);
        QCOMPARE(barras->barSets().at(0)->count(), 12);

        QTest::mouseClick(w.btnDozeMeses, Qt::LeftButton);
        espera(w);
        QVERIFY2(w.lblSituacao->text().startsWith(QStringLiteral("12 MESES: ")), qPrintable(w.lblSituacao->text()));
        const QList<QAbstractSeries*> linhas = w.chtVendedores->chart()->series();
        QCOMPARE(linhas.size(), 4);
        double soma = 0;
        for (QAbstractSeries* s : linhas) {
            QCOMPARE(static_cast<QLineSeries*>(s)->count(), 12);
            for (const QPointF& p : static_cast<QLineSeries*>(s)->points())
                soma += p.y();
        }
        // the routes that started from December 2025 to November 2026, settled one after another
        Settlement um;
        QList<mes::Rota> doAno = mes::rotasDoPeriodo(QDate(2025, 12, 1), QDate(2026, 11, 30));
        doAno.removeIf([](const mes::Rota& r) { return r.inicio < QDate(2025, 12, 1); });
        double esperado = 0;
        for (const mes::Linha& l : mes::liquida(um, doAno, {}))
            esperado += l.vendas.format(QStringLiteral("0.00")).replace(',', '.').toDouble();
        QVERIFY(esperado > 0);
        QCOMPARE(qRound64(soma * 100), qRound64(esperado * 100));

        QList<report::Report> impressos;
        report::Preview::setHandler([&impressos](const report::Report& r) { impressos.append(r); });
        QTest::mouseClick(w.btnImprimir, Qt::LeftButton);
        report::Preview::setHandler({});
        QCOMPARE(impressos.size(), 1);
        QCOMPARE(impressos.first().pictures().size(), 2);
        // drawn, not a blank box
        for (const report::Picture& p : impressos.first().pictures()) {
            const QImage i = p.image.convertToFormat(QImage::Format_RGB32);
            int tinta = 0;
            for (int y = 0; y < i.height(); y += 4)
                for (int x = 0; x < i.width(); x += 4)
                    tinta += i.pixel(x, y) != qRgb(255, 255, 255);
            QVERIFY2(tinta > i.width() * i.height() / 16 / 100, qPrintable(QString::number(tinta)));
        }
    }

    // Cancelar, clicked while the routes are read: routes not begun are never read, those under
    // way stop; the rows done stay, each with its route's own figures, the totals are theirs, and
    // the status line says so.
    void cancelarParaALeitura()
    {
        testdb::carregaDemo(QStringLiteral("2026-11-30"));
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        pesquisa(w, QDate(2026, 11, 1), QDate(2026, 11, 30));
        QMap<QString, QString> inteiro; // each route's figures, the whole month read
        for (int r = 0; r < w.memRotas->recordCount(); ++r)
            inteiro[celula(w.memRotas, r, "rota")] = linha(w.memRotas, r);
        QCOMPARE(inteiro.size(), 12);
        // the click comes when the bar shows the second route read, as the user sees it
        connect(w.pbAndamento, &QProgressBar::valueChanged, &w, [&w](int lidas) {
            if (lidas == 2)
                QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
        espera(w);
        const int lidas = w.memRotas->recordCount();
        QVERIFY2(lidas >= 2 && lidas < 12, qPrintable(QString::number(lidas)));
        QCOMPARE(w.lblSituacao->text(),
                 QStringLiteral("CANCELADO: %1 de 12 rotas lidas; os totais são só dessas.").arg(lidas));
        double vendas = 0;
        for (int r = 0; r < lidas; ++r) {
            QCOMPARE(linha(w.memRotas, r), inteiro.value(celula(w.memRotas, r, "rota")));
            vendas += w.memRotas->value(r, w.memRotas->fieldIndex(QStringLiteral("vendas"))).toDouble();
        }
        const db::MemTable* t = w.memTotais;
        QCOMPARE(t->value(t->recordCount() - 1, t->fieldIndex(QStringLiteral("vendas"))).toDouble(), vendas);
        QVERIFY(w.btnPesquisar->isEnabled());
        QVERIFY(w.pbAndamento->isHidden());
    }

    // The progress bar showing during a search leaves the window at the size the clerk left it:
    // it once grew the row of buttons, and the window with it, past the screen's edge.
    void aSearchKeepsTheWindowsSize()
    {
        testdb::carregaDemo(QStringLiteral("2026-11-30"));
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        const QSize antes = w.size();
        bool viuBarra = false;
        connect(w.pbAndamento, &QProgressBar::valueChanged, &w, [&] { viuBarra = viuBarra || w.pbAndamento->isVisible(); });
        pesquisa(w, QDate(2026, 11, 1), QDate(2026, 11, 30));
        QVERIFY(viuBarra);
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), antes);
    }

    // The window repaints and takes clicks while the routes are read: a click on Cancelar is
    // answered before the month is done, not after.
    void repintaEnquantoLe()
    {
        testdb::carregaDemo(QStringLiteral("2026-11-30"));
        TfrmFechamentoMes w(nullptr);
        QVERIFY(entrada::ativa(&w));
        entrada::digitaData(w.dtInicio, QDate(2026, 11, 1));
        entrada::digitaData(w.dtFim, QDate(2026, 11, 30));
        QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
        // back from the click while reading: the bar is up and Pesquisar waits for the end
        QVERIFY(w.btnCancelar->isEnabled());
        QVERIFY(!w.btnPesquisar->isEnabled());
        QVERIFY(w.pbAndamento->isVisible());
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
        espera(w);
        QVERIFY(w.lblSituacao->text().startsWith(QStringLiteral("CANCELADO: ")));
    }
};

QTEST_MAIN(TestFechamentoMes)
#include "tst_fechamentomes.moc"
