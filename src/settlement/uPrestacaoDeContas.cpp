/*
 * Builds the settlement window, runs the route search of its Settlement and copies the resulting
 * figures into the labels of the tabs. The constructor makes the widgets first, then connects the
 * signals, and calls FormCreate last, which opens the route list and runs the first search. Each
 * time the Settlement signals a finished step, mostraTotais rewrites the figures, so the tabs fill
 * while a search is still going on. Closing is held back during a search: done stores the result
 * code, and the signal livre closes the window with it afterwards.
 */
#include "settlement/uPrestacaoDeContas.h"

#include "platform/db/BackgroundRead.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/format/Relogio.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "settlement/Paineis.h"
#include "settlement/Settlement.h"

#include <QCalendarWidget>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

const QString dinheiro = QStringLiteral("##,##0.00");

// The mask asks for at least two digits: 7 shows as "07", 123 stays "123".
QString contagem(int n)
{
    return fmt::formatFloat(QStringLiteral("00"), n);
}

using paineis::botao;

} // namespace

// The Settlement is made in the initialiser list because the lookup controls and the grids bind to
// its queries while they are being built. The tabs must all exist before FormCreate, which sets
// pages and dates on their widgets and writes to their labels.
TfrmPrestacaoDeContas::TfrmPrestacaoDeContas(QWidget* parent)
    : TfrmModelo(parent), settlement(new Settlement(this))
{
    setObjectName(QStringLiteral("frmPrestacaoDeContas"));
    setWindowTitle(QStringLiteral("PRESTAÇÃO DE CONTAS"));
    tamanhoInicial(810, 529);

    btnPesquisar = botao(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"), ImagensHot.at(5));
    Label1 = paineis::legenda(QStringLiteral("ROTA"));
    Label1->setObjectName(QStringLiteral("Label1"));
    DBText1 = new ui::DBText;
    DBText1->setObjectName(QStringLiteral("DBText1"));
    paineis::destaque(DBText1);
    DBText1->setMinimumWidth(40);
    DBText1->setDataField(settlement->qryLista, QStringLiteral("cod"));
    DBLookupComboBox1 = new ui::DBLookupComboBox;
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(420);
    // `cod` is the key the box holds and `vendedor` the text it lists; FormCreate sets the key
    // from the same field.
    DBLookupComboBox1->setListSource(settlement->qryLista, QStringLiteral("cod"), QStringLiteral("vendedor"));
    btnSair = paineis::botaoSair(ImagensHot.value(6));

    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 4, 6, 4);
    top->addWidget(btnPesquisar);
    top->addSpacing(12);
    top->addWidget(Label1);
    top->addWidget(DBText1);
    top->addWidget(DBLookupComboBox1);
    top->addStretch(1);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // the nine captions side by side in the window's width: a narrower face where the font has one
    QFont narrow = PageControl1->tabBar()->font();
    narrow.setStretch(QFont::SemiCondensed);
    PageControl1->tabBar()->setFont(narrow);
    PageControl1->addTab(montaVendas(), QStringLiteral("VENDAS"));
    PageControl1->addTab(montaAVista(), QStringLiteral("VENDA A VISTA"));
    PageControl1->addTab(montaCobrancas(), QStringLiteral("COBRANÇAS"));
    PageControl1->addTab(montaNaoCobradas(), QStringLiteral("NÃO COBRADAS"));
    PageControl1->addTab(montaRepasses(), QStringLiteral("REPASSES"));
    PageControl1->addTab(montaEstoque(), QStringLiteral("ESTOQUE"));
    PageControl1->addTab(montaDespesas(), QStringLiteral("DESPESAS"));
    PageControl1->addTab(montaResultado(), QStringLiteral("RESULTADO DA ROTA"));
    PageControl1->addTab(montaDiario(), QStringLiteral("DIÁRIO"));
    auto* work = new QVBoxLayout(Panel2);
    work->setContentsMargins(2, 2, 2, 2);
    work->addWidget(PageControl1);

    connect(btnPesquisar, &QToolButton::clicked, this, [this] { btnPesquisarClick(); });
    // Closing the drop-down list searches at once, so choosing a route needs no click on the
    // button.
    connect(DBLookupComboBox1, &ui::DBLookupComboBox::closeUp, this, [this] { btnPesquisarClick(); });
    connect(btnSair, &QToolButton::clicked, this, &QDialog::reject);
    connect(settlement, &Settlement::etapaConcluida, this, &TfrmPrestacaoDeContas::mostraTotais);
    // The held result code is taken out before done runs. Should done find the Settlement busy
    // again, it stores the code anew, and that new value is not wiped here.
    connect(settlement, &Settlement::livre, this, [this] {
        if (const std::optional<int> r = std::exchange(m_fechaAoTerminar, std::nullopt))
            done(*r);
    });

    ligaRelatorios();
    ligaVendas();
    // Finds the grids through findChildren, so it has to come after the tabs are in PageControl1
    // and that is in the layout of Panel2. A grid not yet below the window would get no export.
    ligaExportacao();
    // Comes last because the search it runs emits etapaConcluida, which must already be connected
    // for the figures to follow the steps.
    FormCreate();
}

// Returns the page without a parent; addTab in the constructor takes ownership of it.
QWidget* TfrmPrestacaoDeContas::montaVendas()
{
    auto* tab = new QWidget;
    AdvGlowButton6 = botao(QStringLiteral("AdvGlowButton6"), QStringLiteral("Nova Venda"), ImagensHot.at(0));
    Gauge1 = new QProgressBar;
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: navy; }"));
    Gauge1->hide();
    btnImprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), ImagensHot.at(7));
    auto* strip = new QHBoxLayout;
    strip->addWidget(AdvGlowButton6);
    strip->addWidget(Gauge1, 1);
    // While Gauge1 is hidden this spacer takes the free width and keeps btnImprimir at the right
    // edge; once the bar shows, its stretch of 1 claims that width.
    strip->addStretch(0);
    strip->addWidget(btnImprimir);

    // Each column is given as field, title and width in pixels.
    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), settlement->qryPedidos,
                             {{"id", "PEDIDO", 76},
                              {"ficha", "FICHA", 49},
                              {"dataCadastro", "DATA", 67},
                              {"valor1", "VALOR", 90},
                              {"idCliente", "CODIGO", 51},
                              {"nome", "CLIENTE", 241},
                              {"vendedor", "VENDEDOR", 153}});
    DBGrid1->setSortOnTitleClick(true);
    PopupMenu2 = DBGrid1->contextMenu();
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Object name and caption of each entry. The entries are only created here, not connected;
    // captions are read as UTF-8, names as plain Latin-1.
    const char* items[][2] = {{"Editar1", "Editar"},
                              {"Imprimir1", "Imprimir"},
                              {"ResolverDuplicidade1", "Resolver Duplicidade (dessa ficha)"},
                              {"ResolverDuplicidade2", "Resolver Duplicidade (todas as fichas)"}};
    for (const auto& item : items)
        PopupMenu2->addAction(QString::fromUtf8(item[1]))->setObjectName(QLatin1String(item[0]));

    // mostraTotais writes to these four labels, so they must be in place before its first run.
    QGridLayout* totals = paineis::totaisDeVenda(
        {QStringLiteral("lblTotal"), QStringLiteral("lblComissao"), QStringLiteral("lblLiquido"),
         QStringLiteral("lblQtFichas")},
        lblTotal, lblComissao, lblLiquido, lblQtFichas);

    auto* box = new QVBoxLayout(tab);
    box->setContentsMargins(4, 4, 4, 4);
    box->addLayout(strip);
    box->addWidget(DBGrid1, 1);
    box->addLayout(totals);
    return tab;
}

// Puts the tabs and dates at their starting values and shows the figures once before any data is
// read, then loads the list and searches the starting route.
void TfrmPrestacaoDeContas::FormCreate()
{
    TfrmModelo::FormCreate();
    PageControl2->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
    dt1->setDate(relogio::hoje());
    CalendarView1->setSelectedDate(relogio::hoje());
    mostraTotais();
    ui::guarded([this] {
        db::BackgroundReads leituras;
        // Taken and reset before anything is read, so a failure in AbreLista cannot leave the
        // route behind for the next window.
        const qint64 rota = std::exchange(uPrestacaoDeContas::RotaInicial, 0);
        settlement->AbreLista();
        // Zero skips the lookup. A route that is not listed falls back to the first row in the
        // same way, so both cases open on the top of the list.
        if (rota == 0 || !settlement->qryLista->locate(QStringLiteral("cod"), rota))
            settlement->qryLista->first();
        // Reads the key from the row the cursor was just put on, so the positioning has to come
        // first.
        DBLookupComboBox1->setKeyValue(settlement->qryLista->value(QStringLiteral("cod")));
        settlement->Pesquisar();
    });
}

// A big route's rows take a while: they are read in the background, and the windows, the one
// opening over the main window included, keep repainting meanwhile.
void TfrmPrestacaoDeContas::btnPesquisarClick()
{
    ui::guarded([this] {
        db::BackgroundReads leituras;
        settlement->Pesquisar();
    });
}

// Every figure of the tabs, from the totals as the steps have left them.
void TfrmPrestacaoDeContas::mostraTotais()
{
    // Reads the Settlement and changes nothing in it, so it can run after any step, and also
    // before the first search.
    const Settlement& s = *settlement;
    lblQtFichas->setText(contagem(s.qryPedidos->recordCount()));
    lblTotal->setText(s.ValorVendas.format(dinheiro));
    Label27->setText(lblTotal->text());
    lblComissao->setText(s.ValorComissao.format(dinheiro));
    lblLiquido->setText(s.LiquidoVendas().format(dinheiro));

    lblTotalAv->setText(s.TotalAv.format(dinheiro));
    lblComissaoAv->setText(s.ComissaoAv.format(dinheiro));
    lblLiquidoAv->setText(s.LiquidoAv.format(dinheiro));
    lblQtAv->setText(contagem(s.qryAvista->recordCount()));

    Label32->setText(s.TotalCobrancas.format(dinheiro));
    // Copied from the label of the sales tab, so the result tab cannot show a different sum;
    // Label29 does the same with the collections.
    Label29->setText(Label32->text());
    Label33->setText(s.TotalRepasses.format(dinheiro));
    lblNaoCobrada->setText(s.TotalNaoCobrado.format(dinheiro));

    lblDespesas->setText(s.VlDespesas.format(dinheiro));
    // Not the same source as lblDespesas: resultado() copies VlDespesas into DespesasResultado, so
    // this figure stays as that step found it until the step runs again.
    Label28->setText(s.DespesasResultado.format(dinheiro));
    Label30->setText(s.ValorDevolucoes.format(dinheiro));
    mostraAcerto();
    mostraDiario();
    FormataNumeroQuery();
}

// The day shown, its counts, and the days of its month with something to show.
void TfrmPrestacaoDeContas::mostraDiario()
{
    const Settlement& s = *settlement;
    lblResumoDia->setText(QStringLiteral("RESUMO DO DIA ") + fmt::formatDate(s.DataDiario));
    Label22->setText(contagem(s.qryPed->recordCount()));
    Label23->setText(contagem(s.qryCobDia->recordCount()));
    Label24->setText(contagem(s.qryRepDia->recordCount()));
    QTextCharFormat movimento;
    movimento.setFontWeight(QFont::Bold);
    movimento.setForeground(QColor(0, 0, 128));
    // A null date clears the formats of all days. Without this, the days marked for the previous
    // month or route would stay bold.
    CalendarView1->setDateTextFormat(QDate(), QTextCharFormat());
    for (const QDate& dia : s.DiasComMovimento)
        CalendarView1->setDateTextFormat(dia, movimento);
}

// Button, Escape and the window's close box all arrive here through reject. During a search the
// code is only stored, and a later request replaces an earlier one. The optional matters because
// reject passes 0: a stored 0 means "close with Rejected", an empty optional means nobody asked to
// close.
void TfrmPrestacaoDeContas::done(int r)
{
    if (settlement->ocupado()) {
        m_fechaAoTerminar = r;
        return;
    }
    TfrmModelo::done(r);
}

// Returns true for the keys dealt with here and leaves the others to TfrmModelo.
bool TfrmPrestacaoDeContas::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Goes through the button, so Escape takes the same path as a click and also waits for a
        // running search.
        btnSair->click();
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && DBGrid1->hasFocus()) {
        Q_EMIT DBGrid1->activated();
        return true;
    }
    // Enter in the expense value saves the expense, and moves on like Enter anywhere
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && edtVelor->hasFocus()) {
        // Saves before the base class handles the key. The answer of the base class is dropped, as
        // the key has been used either way.
        btnSalvarClick();
        TfrmModelo::FormKeyDown(e);
        return true;
    }
    return TfrmModelo::FormKeyDown(e);
}
