/*
 * Lists the routes of a period, or of twelve months, hands them to a mes::Liquidacao and puts the
 * rows it settles into two in-memory tables and two charts. One read runs at a time, and the
 * pointer m_liquidacao is the mark of it: le() sets it, terminou() empties it, and the searches,
 * the opening of a route and done() test it first. m_lendoAno tells which of the two reads is
 * under way, so that terminou() knows where the rows go. Printing and export work from the rows
 * kept in m_linhas and m_ano.
 */
#include "month/uFechamentoMes.h"

#include "month/Graficos.h"
#include "month/Liquidacao.h"
#include "month/RelatorioMes.h"
#include "month/TabelaMes.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/MemTable.h"
#include "platform/format/Format.h"
#include "platform/format/Relogio.h"
#include "platform/ui/Csv.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Screens.h"
#include "settlement/uPrestacaoDeContas.h"
#include "shell/Sessao.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The list starts at the current month and goes back, that month counted: opened in March, it ends
// with April of two years before.
const int mesesOferecidos = 24;
// the subtotals' rows shown at once, the period's total among them; past those the list scrolls
const int totaisVisiveis = 8;

QString periodo(const QDate& de, const QDate& ate)
{
    return QStringLiteral("PERÍODO: %1 A %2").arg(fmt::formatDate(de), fmt::formatDate(ate));
}

} // namespace

// montaBarra() runs first because it creates pbAndamento and chkPorForma, which are laid out and
// connected further down. FormCreate() and mostra() run last, once the grids and chart views
// exist.
TfrmFechamentoMes::TfrmFechamentoMes(QWidget* parent) : TfrmModelo(parent)
{
    setObjectName(QStringLiteral("frmFechamentoMes"));
    setWindowTitle(QStringLiteral("FECHAMENTO DO MÊS"));
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(1000, 620);
    montaBarra();

    // Both tables take the same fields, since a subtotal is a mes::Linha just as a route is; that
    // is also why the two grids can share one list of columns.
    memRotas = new db::MemTable(this);
    memRotas->setObjectName(QStringLiteral("memRotas"));
    mes::defineCampos(*memRotas);
    memTotais = new db::MemTable(this);
    memTotais->setObjectName(QStringLiteral("memTotais"));
    mes::defineCampos(*memTotais);
    grdRotas = paineis::grade(QStringLiteral("grdRotas"), memRotas, mes::colunas(false));
    // Only the routes' grid is told to sort: the totals keep the order mostra() gives them, with
    // the period's total last.
    grdRotas->setSortOnTitleClick(true);
    grdTotais = paineis::grade(QStringLiteral("grdTotais"), memTotais, mes::colunas(false));
    // filling the grids costs more as rows come: a few times a second, not once a route
    m_aMostrar = new QTimer(this);
    // Single shot, and started only when idle: a burst of finished routes ends in one refill,
    // about 300 ms after the first of them.
    m_aMostrar->setSingleShot(true);
    m_aMostrar->setInterval(300);
    connect(m_aMostrar, &QTimer::timeout, this, [this] {
        if (!m_liquidacao)
            return;
        // The rows come in the order of the routes given, not in the order they finished, so a
        // slow route can appear above rows already shown.
        m_linhas = m_liquidacao->linhas();
        mostra();
    });
    lblSituacao = new QLabel;
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    auto* rotas = new QWidget;
    auto* grades = new QVBoxLayout(rotas);
    grades->setContentsMargins(0, 0, 0, 0);
    grades->addWidget(paineis::faixa(QStringLiteral("ROTAS DO PERÍODO (A VIAGEM CAI NO PERÍODO)")));
    grades->addWidget(grdRotas, 1);
    grades->addWidget(paineis::faixa(QStringLiteral("SUBTOTAIS POR VENDEDOR E TOTAL DO PERÍODO")));
    grades->addWidget(grdTotais);

    // Both charts start empty. The second gets a VendasDoAno whose first month is invalid, and so
    // shows only the title that tells which button to press.
    chtRotas = new QChartView(mes::graficoVendasECobrancas({}));
    chtRotas->setObjectName(QStringLiteral("chtRotas"));
    chtRotas->setRenderHint(QPainter::Antialiasing);
    chtVendedores = new QChartView(mes::graficoVendasDoAno({}));
    chtVendedores->setObjectName(QStringLiteral("chtVendedores"));
    chtVendedores->setRenderHint(QPainter::Antialiasing);
    btnDozeMeses = paineis::botao(QStringLiteral("btnDozeMeses"), QStringLiteral("Ler 12 meses"), ImagensHot.at(5));
    btnDozeMeses->setToolTip(QStringLiteral("LÊ AS ROTAS DOS 12 MESES ATÉ O FIM DO PERÍODO PARA O GRÁFICO DOS VENDEDORES"));
    auto* graficos = new QWidget;
    auto* colunaGraficos = new QVBoxLayout(graficos);
    colunaGraficos->setContentsMargins(0, 0, 0, 0);
    colunaGraficos->addWidget(chtRotas, 1);
    auto* ano = new QHBoxLayout;
    ano->addWidget(chtVendedores, 1);
    ano->addWidget(btnDozeMeses, 0, Qt::AlignTop);
    colunaGraficos->addLayout(ano, 1);

    tabVisao = new QTabWidget;
    tabVisao->setObjectName(QStringLiteral("tabVisao"));
    tabVisao->addTab(rotas, QStringLiteral("ROTAS"));
    tabVisao->addTab(graficos, QStringLiteral("GRÁFICOS"));
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(4, 4, 4, 4);
    area->addWidget(tabVisao, 1);
    // the bar shows beside the situation line, where it does not widen the row of buttons
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lblSituacao, 1);
    rodape->addWidget(pbAndamento);
    // The bar is hidden between reads; with this height the footer stays as tall without it, and
    // the grids above do not jump when it comes and goes.
    lblSituacao->setMinimumHeight(pbAndamento->sizeHint().height());
    area->addLayout(rodape);
    connect(btnDozeMeses, &QToolButton::clicked, this, [this] { btnDozeMesesClick(); });

    connect(grdRotas, &ui::DBGrid::activated, this, ui::guard([this] { grdRotasDblClick(); }));
    // Only the columns change here; the tables are not filled again.
    connect(chkPorForma, &QCheckBox::toggled, this, [this](bool porForma) {
        grdRotas->setColumns(mes::colunas(porForma));
        grdTotais->setColumns(mes::colunas(porForma));
    });
    FormCreate();
    // There are no rows yet; the call sizes the totals grid for the period's total alone.
    mostra();
}

void TfrmFechamentoMes::montaBarra()
{
    cbMes = new QComboBox;
    cbMes->setObjectName(QStringLiteral("cbMes"));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QDate hoje = relogio::hoje();
    const QDate este(hoje.year(), hoje.month(), 1);
    for (int i = 0; i < mesesOferecidos; ++i) {
        const QDate m = este.addMonths(-i);
        // The month's first day travels as the item's data, and the handler below takes the period
        // from it, never from the text shown.
        cbMes->addItem(br.monthName(m.month()).toUpper() + QLatin1Char('/') + QString::number(m.year()), m);
    }
    dtInicio = paineis::data(QStringLiteral("dtInicio"));
    dtFim = paineis::data(QStringLiteral("dtFim"));
    dtInicio->setDate(este);
    // The last day is the first of the next month less one day, which gets months of any length
    // right: from 1 February it gives the 28th or the 29th.
    dtFim->setDate(este.addMonths(1).addDays(-1));
    btnPesquisar = paineis::botao(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"), ImagensHot.at(5));
    btnCancelar = paineis::botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), ImagensHot.at(6));
    btnCancelar->setEnabled(false);
    pbAndamento = new QProgressBar;
    pbAndamento->setObjectName(QStringLiteral("pbAndamento"));
    // Qt puts the value for %v and the number of steps for %m; with the range le() sets, the bar
    // reads, say, "12 de 80 rotas".
    pbAndamento->setFormat(QStringLiteral("%v de %m rotas"));
    pbAndamento->setMaximumWidth(160);
    pbAndamento->hide();
    chkPorForma = new QCheckBox(QStringLiteral("COBRANÇAS POR FORMA"));
    chkPorForma->setObjectName(QStringLiteral("chkPorForma"));
    btnImprimir = paineis::botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), ImagensHot.at(7));
    btnCsv = paineis::botao(QStringLiteral("btnCsv"), QStringLiteral("Exportar CSV"), ImagensHot.at(7));
    btnSair = paineis::botaoSair(ImagensHot.value(6));

    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    barra->addWidget(paineis::legenda(QStringLiteral("MÊS")));
    barra->addWidget(cbMes);
    barra->addSpacing(8);
    barra->addWidget(paineis::legenda(QStringLiteral("PERÍODO")));
    barra->addWidget(dtInicio);
    barra->addWidget(paineis::legenda(QStringLiteral("A")));
    barra->addWidget(dtFim);
    barra->addWidget(btnPesquisar);
    barra->addWidget(btnCancelar);
    barra->addStretch(1);
    barra->addWidget(chkPorForma);
    barra->addWidget(btnImprimir);
    barra->addWidget(btnCsv);
    barra->addWidget(btnSair);

    // activated comes only from a choice by the user, also when the same month is picked again, so
    // filling the list above starts no search.
    connect(cbMes, &QComboBox::activated, this, [this](int i) {
        const QDate m = cbMes->itemData(i).toDate();
        dtInicio->setDate(m);
        dtFim->setDate(m.addMonths(1).addDays(-1));
        btnPesquisarClick();
    });
    connect(btnPesquisar, &QToolButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnCancelar, &QToolButton::clicked, this, [this] {
        // This only asks for the stop. The buttons change back in terminou(), when the workers
        // have let go and fim() arrives.
        if (m_liquidacao)
            m_liquidacao->cancela();
    });
    connect(btnImprimir, &QToolButton::clicked, this, ui::guard([this] { btnImprimirClick(); }));
    connect(btnCsv, &QToolButton::clicked, this, ui::guard([this] { btnCsvClick(); }));
    connect(btnSair, &QToolButton::clicked, this, &QDialog::reject);
}

// The routes are searched on the worker connections, several at once, while the window repaints
// and takes clicks (Cancelar among them); each row shows up as its route is done.
void TfrmFechamentoMes::btnPesquisarClick()
{
    // A second read would overwrite m_liquidacao while the workers of the first still report to
    // this window.
    if (m_liquidacao)
        return;
    // Equal dates pass: the period is then that single day.
    if (dtFim->date() < dtInicio->date()) {
        ui::Prompt::warning(QStringLiteral("A data final do período é anterior à inicial."));
        return;
    }
    const QDate de = dtInicio->date();
    const QDate ate = dtFim->date();
    ui::guarded([&] {
        // The rows and the period on screen are replaced only after the listing has returned, so a
        // listing that throws leaves the former search as it was. The inner block ends the life of
        // `leituras` before le() starts the workers.
        QList<mes::Rota> rotas;
        {
            db::BackgroundReads leituras;
            rotas = mes::rotasDoPeriodo(de, ate);
        }
        m_linhas.clear();
        // Kept apart from the date fields, which can be edited during and after the read: the
        // situation line, the report and the CSV must name the period these rows belong to.
        m_de = de;
        m_ate = ate;
        // m_liquidacao is still null at this point, so mostra() empties the routes' chart along
        // with the grids.
        mostra();
        le(rotas, false);
    });
}

// The routes whose trip starts in one of the twelve months that end with the period's month.
void TfrmFechamentoMes::btnDozeMesesClick()
{
    if (m_liquidacao)
        return;
    // The twelve months end with the period last searched or, before a first search, with the one
    // in the fields.
    const QDate ate = m_ate.isValid() ? m_ate : dtFim->date();
    // Whole months, wherever in its month the period ends: for 10 March the pair is 1 April of the
    // year before and 31 March.
    const auto [primeiro, ultimo] = mes::dozeMeses(ate);
    ui::guarded([&] {
        QList<mes::Rota> rotas;
        {
            db::BackgroundReads leituras;
            rotas = mes::rotasDoPeriodo(primeiro, ultimo);
        }
        // The listing takes every trip that overlaps the twelve months, one begun before them
        // included. vendasDoAno() counts a route in the month its trip starts and would skip that
        // one, so it is dropped before time is spent settling it.
        rotas.removeIf([primeiro](const mes::Rota& r) { return r.inicio < primeiro; });
        m_anoAte = ate;
        m_ano.clear();
        le(rotas, true);
    });
}

// Puts the window in its reading state and returns without waiting for the rows; terminou() undoes
// that state. `ano` is kept in a member because the signal handlers need it long after this call.
void TfrmFechamentoMes::le(const QList<mes::Rota>& rotas, bool ano)
{
    m_lendoAno = ano;
    lblSituacao->setText(QStringLiteral("LENDO %1 ROTA(S)...").arg(rotas.size()));
    pbAndamento->setRange(0, int(rotas.size()));
    pbAndamento->setValue(0);
    // With no routes the range is 0 to 0, which Qt draws as an endless busy bar, so the bar is
    // left hidden.
    pbAndamento->setVisible(!rotas.isEmpty());
    btnPesquisar->setEnabled(false);
    btnDozeMeses->setEnabled(false);
    btnCancelar->setEnabled(true);
    m_liquidacao = new mes::Liquidacao(rotas, this);
    connect(m_liquidacao, &mes::Liquidacao::andamento, this, [this](int feitas, int) {
        // the bar would repaint at once, with the rest of the window, for every route: it waits
        // for the window's next paint instead
        pbAndamento->setUpdatesEnabled(false);
        pbAndamento->setValue(feitas);
        pbAndamento->setUpdatesEnabled(true);
        // The twelve months' rows do not go to the grids, so only the bar moves for them. A timer
        // already running is left alone: starting it again at each route would keep putting the
        // refill off.
        if (!m_lendoAno && !m_aMostrar->isActive())
            m_aMostrar->start();
    });
    connect(m_liquidacao, &mes::Liquidacao::fim, this, [this] { terminou(); });
    // Started only after both signals are connected, so that neither the progress nor the end can
    // be missed.
    m_liquidacao->inicia();
}

void TfrmFechamentoMes::terminou()
{
    // The member is emptied first: mostra() then draws the chart and done() can close the window.
    // The object lives on to the end of this function, as its rows and its counts are still read
    // below.
    const std::unique_ptr<mes::Liquidacao> liquidacao(std::exchange(m_liquidacao, nullptr));
    m_aMostrar->stop();
    btnPesquisar->setEnabled(true);
    btnDozeMeses->setEnabled(true);
    btnCancelar->setEnabled(false);
    pbAndamento->hide();
    const QList<mes::Linha> linhas = liquidacao->linhas();
    // A route that failed still has its row, so it counts among the routes read and is told again
    // here as a failure.
    const int falhas = int(std::count_if(linhas.begin(), linhas.end(), [](const mes::Linha& l) { return !l.falha.isEmpty(); }));
    QString situacao;
    if (m_lendoAno) {
        m_ano = linhas;
        chtVendedores->setChart(mes::graficoVendasDoAno(mes::vendasDoAno(m_ano, m_anoAte)));
        situacao = QStringLiteral("12 MESES: %1 rota(s) lidas.").arg(m_ano.size());
    } else {
        m_linhas = linhas;
        mostra();
        situacao = QStringLiteral("%1 rota(s) de %2 a %3.").arg(m_linhas.size()).arg(fmt::formatDate(m_de), fmt::formatDate(m_ate));
    }
    // A cancelled read replaces the sentence with how many were done of how many asked, say 12 of
    // 80; the rows already settled stay in use.
    if (liquidacao->cancelada())
        situacao = (m_lendoAno ? QStringLiteral("CANCELADO: %1 de %2 rotas dos 12 meses lidas; o gráfico é só dessas.")
                               : QStringLiteral("CANCELADO: %1 de %2 rotas lidas; os totais são só dessas."))
                       .arg(linhas.size())
                       .arg(liquidacao->total());
    if (falhas > 0)
        situacao += QStringLiteral(" %1 rota(s) FALHARAM: veja a MENSAGEM.").arg(falhas);
    lblSituacao->setText(situacao);
    // Carries out a closing that done() put off. The stored result is taken out and m_liquidacao
    // is already null, so this time done() goes through to the base class.
    if (const std::optional<int> r = std::exchange(m_fechaAoTerminar, std::nullopt))
        done(*r);
}

void TfrmFechamentoMes::mostra()
{
    mes::preenche(*memRotas, m_linhas);
    // The total is summed from the routes, not from the subtotals, and goes in as the last row.
    mes::preenche(*memTotais, QList<mes::Linha>(mes::subtotais(m_linhas)) << mes::total(m_linhas));
    // the totals whole under the routes, however low the screen: the routes take what is left
    const int totais = memTotais->recordCount();
    // Three sellers make four rows and a height for four; twelve make thirteen rows, of which
    // eight show.
    grdTotais->setFixedHeight(grdTotais->heightForRows(std::min(totais, totaisVisiveis)));
    // When the rows do not all fit, the end of the list is brought into view, because the period's
    // total is there.
    if (totais > totaisVisiveis)
        grdTotais->scrollToBottom();
    if (!m_liquidacao) // drawn once the routes are in, not while they come
        chtRotas->setChart(mes::graficoVendasECobrancas(m_linhas));
    // The refill put the rows back in the order of m_linhas; setting the same sort again restores
    // the order the user chose by a title.
    if (!memRotas->sortSpec().isEmpty()) {
        memRotas->setSortSpec(memRotas->sortSpec());
        memRotas->first();
    }
}

void TfrmFechamentoMes::grdRotasDblClick()
{
    // No route is opened while either read runs, nor from an empty table, which has no row to take
    // the number from.
    if (m_liquidacao || memRotas->isEmpty())
        return;
    // The settlement window is told its route through this variable, so it must be set before the
    // window opens.
    uPrestacaoDeContas::RotaInicial = memRotas->asInt(QStringLiteral("rota"));
    ui::openScreen(this, frmPrestacaoDeContas);
}

void TfrmFechamentoMes::btnImprimirClick()
{
    const relatorios::Cabecalho c{periodo(m_de.isValid() ? m_de : dtInicio->date(), m_ate.isValid() ? m_ate : dtFim->date()),
                                  uLogin::USUARIO, relogio::agora()};
    // drawn again from the figures, at the paper's size, not taken off the screen
    QList<QImage> graficos;
    // imagem() leaves the chart with its caller, so the unique_ptr frees it once its picture is
    // taken.
    const std::unique_ptr<QChart> rotas(mes::graficoVendasECobrancas(m_linhas));
    graficos << mes::imagem(rotas.get(), relatorios::tamanhoDoGrafico());
    // The date is invalid until the twelve months are asked for; until then the report carries the
    // routes' chart alone.
    if (m_anoAte.isValid()) {
        const std::unique_ptr<QChart> ano(mes::graficoVendasDoAno(mes::vendasDoAno(m_ano, m_anoAte)));
        graficos << mes::imagem(ano.get(), relatorios::tamanhoDoGrafico());
    }
    relatorios::FechamentoDoMes(m_linhas, c, this, graficos);
}

void TfrmFechamentoMes::btnCsvClick()
{
    // The period of the rows held; the fields serve only before a first search.
    const QDate de = m_de.isValid() ? m_de : dtInicio->date();
    const QDate ate = m_ate.isValid() ? m_ate : dtFim->date();
    ui::exportaCsv(this, mes::nomeDoArquivo(de, ate), mes::csv(m_linhas));
}

// While a read runs the window stays open: the read is cancelled, the result is kept, and
// terminou() calls here again with it. Closing twice in the meantime just keeps the later result.
void TfrmFechamentoMes::done(int r)
{
    if (m_liquidacao) {
        m_liquidacao->cancela();
        m_fechaAoTerminar = r;
        return;
    }
    TfrmModelo::done(r);
}

bool TfrmFechamentoMes::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Through the button, so that Escape and a click on it take the same way to done().
        btnSair->click();
        return true;
    }
    // Enter opens a route only from the routes' grid; with the focus elsewhere it goes on to the
    // base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && grdRotas->hasFocus()) {
        ui::guarded([this] { grdRotasDblClick(); });
        return true;
    }
    return TfrmModelo::FormKeyDown(e);
}
