/*
 * Runs the receivables window: one tab lists what customers owe, the other checks the sheet
 * numbers of a route. The constructor builds the queries, the bar and the tabs, connects them,
 * then loads the lists and makes a first search. From then on a search turns the bar's controls
 * into a Filtro, hands it to `contas`, and copies the resulting sums to the labels; the number
 * check does the same through `fichas`. The grids read the datasets of those two objects directly.
 * Reads and reports run inside ui::guarded, so an error ends in a message box and the window stays
 * open.
 */
#include "receivables/uContasReceber.h"

#include "platform/db/BackgroundRead.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/format/Relogio.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/Csv.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Screens.h"
#include "receivables/ControleFichas.h"
#include "receivables/Relatorios.h"
#include "receivables/uContasReceberCliente.h"
#include "shell/Sessao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

using paineis::nomeado;

namespace {

const QString dinheiro = QStringLiteral("##,##0.00");

// The count passes through a double, which holds whole numbers exactly up to 2^53.
QString contagem(qint64 n)
{
    return fmt::formatFloat(QStringLiteral("00"), double(n));
}

// Only names the query and gives it its text. It is opened later, inside the constructor's guarded
// block, and `dono` deletes it.
db::Query* lista(QObject* dono, const char* nome, const QStringList& sql)
{
    auto* q = nomeado(new db::Query(dono), nome);
    q->sql = sql;
    return q;
}

} // namespace

// The order of the steps matters: the combos and grids are bound to queries and tables that must
// already exist, and the connects need the buttons, combos and grids that montaBarra and the two
// tab builders create. Reading the data comes last, when there are controls to show it. `contas`
// and `fichas` are children of the window and die with it.
TfrmContasReceber::TfrmContasReceber(QWidget* parent)
    : TfrmModelo(parent), contas(new receber::ContasReceber(this)), fichas(new receber::ControleFichas(this))
{
    setObjectName(QStringLiteral("frmContasReceber"));
    setWindowTitle(QStringLiteral("CONTAS A RECEBER"));
    setFixedSize(1260, 660);

    // The added row has key 0, which filtro() passes on as "every seller". The other rows are only
    // users that some route refers to.
    qryVendedores = lista(this, "qryVendedores",
                          {"select 0 id, 'TODOS' nome", "union all",
                           "(select usuarios.id, usuarios.nome from usuarios",
                           "where usuarios.id in (select idRef from rotas)", "order by usuarios.nome)"});
    // Kept apart because it serves twice: wrapped in a union with a "TODAS" row for the search
    // bar, and alone for the number check, which works on one route at a time. The parentheses in
    // the union tie the "order by" to this select; without them it would belong to the whole
    // union.
    const QStringList rotas = {"select rotas.id AS cod, CONCAT(rotas.rota,' - ', usuarios.nome) as vendedor",
                               "from rotas, usuarios", "where rotas.idRef = usuarios.id", "order by cod desc"};
    qryRotas = lista(this, "qryRotas", QStringList{"select 0 cod, 'TODAS' vendedor", "union all", "("} << rotas << ")");
    qryRotasFichas = lista(this, "qryRotasFichas", rotas);

    montaBarra();
    PageControl1 = nomeado(new QTabWidget, "PageControl1");
    PageControl1->addTab(abaContas(), QStringLiteral("CONTAS A RECEBER"));
    PageControl1->addTab(abaFichas(), QStringLiteral("CONTROLE DE FICHAS"));
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(4, 4, 4, 4);
    area->addWidget(PageControl1);

    // The lambda builds the name when it is called, so it carries the route chosen at that moment.
    // For DBGrid2 with route 12 the parts are "Contas a Receber", "Rota 12", "Fichas Faltando" and
    // the day; DBGrid1 has just the first and the day.
    for (ui::DBGrid* grade : {DBGrid1, DBGrid2, DBGrid3})
        ui::ofereceCsv(grade, [this, grade] {
            QStringList nome{QStringLiteral("Contas a Receber")};
            if (grade != DBGrid1)
                nome << QStringLiteral("Rota %1").arg(dblRotaFichas->keyValue().toLongLong())
                     << (grade == DBGrid2 ? QStringLiteral("Fichas Faltando") : QStringLiteral("Fichas Repetidas"));
            return ui::nomeDeArquivo(nome << relogio::hoje().toString(QStringLiteral("yyyy-MM-dd")));
        });

    connect(btnPesquisar, &QAbstractButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnImprimir, &QAbstractButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnRoteiro, &QAbstractButton::clicked, this, [this] { btnRoteiroClick(); });
    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::reject);
    // closeUp comes after the picked item is taken, so the search already sees the new key.
    for (ui::DBLookupComboBox* combo : {dblVendedor, dblRota})
        connect(combo, &ui::DBLookupComboBox::closeUp, this, [this] { btnPesquisarClick(); });
    // `activated` is raised only by the user's choice, so filling cboCidade below does not start
    // searches.
    for (QComboBox* combo : {cboCidade, cboFaixa})
        connect(combo, &QComboBox::activated, this, [this] { btnPesquisarClick(); });
    connect(DBGrid1, &ui::DBGrid::activated, this, [this] { DBGrid1DblClick(); });
    connect(dblRotaFichas, &ui::DBLookupComboBox::closeUp, this, [this] { dblRotaFichasCloseUp(); });

    FormCreate();
    edtCliente->setFocus();
    // Both are called before anything is read, so that the labels have their starting text even if
    // the block below fails at its first query.
    mostraTotais();
    mostraFichas();
    // An error here stops the rest of the loading but not the constructor: the window still opens,
    // with whatever was loaded until then.
    ui::guarded([this] {
        // Lives to the end of the block, so it covers the three lists, the cities and the first
        // search alike.
        db::BackgroundReads leituras;
        qryVendedores->open();
        qryRotas->open();
        qryRotasFichas->open();
        db::Query cidades;
        cidades.sql << "select distinct cidade from clientes where cidade<>'' order by cidade";
        cidades.open();
        for (cidades.first(); !cidades.eof(); cidades.next())
            cboCidade->addItem(cidades.asString(QStringLiteral("cidade")));
        dblVendedor->setKeyValue(0);
        dblRota->setKeyValue(0);
        Pesquisa();
    });
}

void TfrmContasReceber::montaBarra()
{
    Panel1->setFixedHeight(52);
    btnPesquisar = paineis::botao(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"), ImagensHot.value(5));
    dblVendedor = nomeado(new ui::DBLookupComboBox, "dblVendedor");
    dblVendedor->setListSource(qryVendedores, QStringLiteral("id"), QStringLiteral("nome"));
    dblVendedor->setFixedWidth(190);
    dblRota = nomeado(new ui::DBLookupComboBox, "dblRota");
    dblRota->setListSource(qryRotas, QStringLiteral("cod"), QStringLiteral("vendedor"));
    dblRota->setFixedWidth(250);
    cboCidade = nomeado(new QComboBox, "cboCidade");
    // Must stay at index 0: filtro() takes that position, not the text, as "no city". The
    // constructor adds the cities after it.
    cboCidade->addItem(QStringLiteral("TODAS"));
    cboCidade->setFixedWidth(150);
    cboFaixa = nomeado(new QComboBox, "cboFaixa");
    // This entry shifts the bands by one: index 1 is band 0. filtro() subtracts it again.
    cboFaixa->addItem(QStringLiteral("TODAS"));
    cboFaixa->addItems(receber::nomesDasFaixas());
    cboFaixa->setFixedWidth(130);
    edtCliente = nomeado(new QLineEdit, "edtCliente");
    ui::upperCaseWhileTyping(edtCliente);
    edtCliente->setFixedWidth(160);
    btnImprimir = paineis::botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), ImagensHot.value(7));
    btnRoteiro = paineis::botao(QStringLiteral("btnRoteiro"), QStringLiteral("Roteiro"), ImagensHot.value(7));
    btnRoteiro->setToolTip(QStringLiteral("Roteiro de Cobrança do vendedor ou da rota escolhida"));
    btnSair = paineis::botaoSair(ImagensHot.value(6));

    QGridLayout* g = paineis::barraDePesquisa(Panel1, btnPesquisar);
    int col = 1;
    // Each pair shares a column, since `col` moves on only after the control is placed. The five
    // pairs take columns 1 to 5, column 6 is the stretch that holds the buttons to the right, and
    // they land on 7, 8 and 9.
    for (auto [titulo, controle] : {std::pair<const char*, QWidget*>{"CLIENTE", edtCliente}, {"VENDEDOR", dblVendedor},
                                    {"ROTA", dblRota}, {"CIDADE", cboCidade}, {"FAIXA", cboFaixa}}) {
        g->addWidget(paineis::legenda(QString::fromUtf8(titulo)), 0, col);
        g->addWidget(controle, 1, col++);
    }
    g->setColumnStretch(col++, 1);
    g->addWidget(btnImprimir, 0, col++, 2, 1, Qt::AlignVCenter);
    g->addWidget(btnRoteiro, 0, col++, 2, 1, Qt::AlignVCenter);
    g->addWidget(btnSair, 0, col, 2, 1, Qt::AlignVCenter);
}

QWidget* TfrmContasReceber::abaContas()
{
    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), contas->qryAbertas, receber::colunasAbertas());
    DBGrid1->setSortOnTitleClick(true);
    auto* box = new QVBoxLayout;
    box->addWidget(DBGrid1, 1);
    auto* totais = new QGridLayout;
    totais->setHorizontalSpacing(8);
    const QStringList faixas = receber::nomesDasFaixas();
    // The labels are appended in band order because mostraTotais uses the position in lblFaixa as
    // the index into TotalFaixa and QtFaixa.
    for (int f = 0; f < faixas.size(); ++f) {
        totais->addWidget(paineis::legenda(faixas.at(f)), 0, f, Qt::AlignRight);
        lblFaixa << paineis::valor(QStringLiteral("lblFaixa%1").arg(f));
        totais->addWidget(lblFaixa.last(), 1, f);
    }
    int col = int(faixas.size());
    // The third element points to the member that receives the new label, so mostraTotais can
    // reach it later. With five bands in columns 0 to 4, these go to 5, 6 and 7.
    for (auto [titulo, nome, rotulo] : {std::tuple{"TOTAL", "lblTotal", &lblTotal}, {"FICHAS", "lblQtFichas", &lblQtFichas},
                                         {"DIVERGENTES", "lblDivergentes", &lblDivergentes}}) {
        totais->addWidget(paineis::legenda(QString::fromUtf8(titulo)), 0, col, Qt::AlignRight);
        *rotulo = paineis::valor(QString::fromUtf8(nome));
        totais->addWidget(*rotulo, 1, col++);
    }
    lblDivergentes->setToolTip(QStringLiteral("Fichas em que o RESTA da última prestação difere do cálculo em mais de um centavo"));
    box->addLayout(totais);
    return paineis::aba(box);
}

QWidget* TfrmContasReceber::abaFichas()
{
    dblRotaFichas = nomeado(new ui::DBLookupComboBox, "dblRotaFichas");
    dblRotaFichas->setListSource(qryRotasFichas, QStringLiteral("cod"), QStringLiteral("vendedor"));
    dblRotaFichas->setMinimumWidth(300);
    auto* topo = new QGridLayout;
    topo->addWidget(paineis::legenda(QStringLiteral("ROTA")), 0, 0);
    topo->addWidget(dblRotaFichas, 1, 0);
    int col = 1;
    // Same scheme as the totals of the other tab: each label is stored through its pointer, in
    // columns 1 to 4, leaving column 5 as the stretch. mostraFichas fills them.
    for (auto [titulo, nome, rotulo] :
         {std::tuple{"NUMERAÇÃO", "lblIntervalo", &lblIntervalo}, {"FALTANDO", "lblFaltando", &lblFaltando},
          {"REPETIDAS", "lblRepetidas", &lblRepetidas}, {"NÃO NUMÉRICAS", "lblNaoNumericas", &lblNaoNumericas}}) {
        topo->addWidget(paineis::legenda(QString::fromUtf8(titulo)), 0, col, Qt::AlignRight);
        *rotulo = paineis::valor(QString::fromUtf8(nome));
        topo->addWidget(*rotulo, 1, col++);
    }
    topo->setColumnStretch(col, 1);
    lblNaoNumericas->setToolTip(QStringLiteral("Fichas cujo número não é só de algarismos: ficam fora da numeração"));

    // Both grids stay bound to the tables of `fichas`; Verifica changes the contents, never the
    // binding.
    DBGrid2 = paineis::grade(QStringLiteral("DBGrid2"), fichas->memFaltando,
                             {{QStringLiteral("de"), QStringLiteral("DE"), 60},
                              {QStringLiteral("ate"), QStringLiteral("ATÉ"), 60},
                              {QStringLiteral("quantidade"), QStringLiteral("QTDE."), 50}});
    DBGrid3 = paineis::grade(QStringLiteral("DBGrid3"), fichas->memOcorrencias,
                             {{QStringLiteral("ficha"), QStringLiteral("FICHA"), 60},
                              {QStringLiteral("situacao"), QStringLiteral("SITUAÇÃO"), 100},
                              {QStringLiteral("id"), QStringLiteral("PEDIDO"), 60},
                              {QStringLiteral("emissao"), QStringLiteral("EMISSÃO"), 80},
                              {QStringLiteral("nome"), QStringLiteral("CLIENTE"), 260}});
    DBGrid3->horizontalHeader()->setStretchLastSection(true);
    auto* listas = new QGridLayout;
    listas->addWidget(paineis::faixa(QStringLiteral("NÚMEROS FALTANDO")), 0, 0);
    listas->addWidget(DBGrid2, 1, 0);
    listas->addWidget(paineis::faixa(QStringLiteral("FICHAS REPETIDAS OU NÃO NUMÉRICAS")), 0, 1);
    listas->addWidget(DBGrid3, 1, 1);
    listas->setColumnStretch(1, 3);
    listas->setColumnStretch(0, 1);
    auto* box = new QVBoxLayout;
    box->addLayout(topo);
    box->addLayout(listas, 1);
    return paineis::aba(box);
}

// Reads the controls as they stand now. The search and the collection list both start from it, so
// a new criterion added here reaches both.
receber::Filtro TfrmContasReceber::filtro() const
{
    receber::Filtro f;
    f.vendedor = dblVendedor->keyValue().toLongLong();
    f.rota = dblRota->keyValue().toLongLong();
    // Index 0 is "TODAS" and -1 means nothing is selected; in both cases the city stays empty,
    // which takes every one.
    if (cboCidade->currentIndex() > 0)
        f.cidade = cboCidade->currentText();
    // "TODAS" at index 0 gives -1, the value Filtro starts with. Index 1 gives band 0, not yet
    // due, and index 5 gives band 4, over 90 days.
    f.faixa = cboFaixa->currentIndex() - 1;
    f.nome = edtCliente->text().trimmed();
    return f;
}

void TfrmContasReceber::btnPesquisarClick()
{
    ui::guarded([this] {
        db::BackgroundReads leituras;
        Pesquisa();
    });
}

// Has no guard against errors of its own: each caller must run it inside ui::guarded, as the
// constructor and btnPesquisarClick do.
void TfrmContasReceber::Pesquisa()
{
    // Refreshes the labels on the way out even if Pesquisar throws, and before the error box
    // appears, because the scope unwinds first. The labels then show what `contas` holds at that
    // point.
    const auto mostra = qScopeGuard([this] { mostraTotais(); });
    // Taken again at each search, so a window left open past midnight counts the ages to the new
    // day.
    contas->hoje = relogio::hoje();
    contas->Pesquisar(filtro());
}

void TfrmContasReceber::mostraTotais()
{
    for (int f = 0; f < lblFaixa.size(); ++f)
        lblFaixa.at(f)->setText(contas->TotalFaixa.at(f).format(dinheiro) + QStringLiteral(" (")
                                + contagem(contas->QtFaixa.at(f)) + QLatin1Char(')'));
    lblTotal->setText(contas->Total.format(dinheiro));
    lblQtFichas->setText(contagem(contas->qryAbertas->recordCount()));
    lblDivergentes->setText(contagem(contas->Divergentes));
}

// Who the list or the collection list is of, for its header.
QString TfrmContasReceber::quem() const
{
    // Key 0 is the "all" row, so only a real choice is named. Seller and route together are joined
    // by two spaces; with neither, the general text is used.
    QStringList partes;
    if (dblVendedor->keyValue().toLongLong() > 0)
        partes << QStringLiteral("VENDEDOR: ") + dblVendedor->currentText();
    if (dblRota->keyValue().toLongLong() > 0)
        partes << QStringLiteral("ROTA: ") + dblRota->currentText();
    return partes.isEmpty() ? QStringLiteral("TODOS OS VENDEDORES") : partes.join(QStringLiteral("  "));
}

void TfrmContasReceber::btnImprimirClick()
{
    // Prints `contas` as the last search left it; nothing is searched again here.
    ui::guarded([this] { receber::RelacaoContas(*contas, {quem(), uLogin::USUARIO, relogio::agora()}, this); });
}

void TfrmContasReceber::btnRoteiroClick()
{
    ui::guarded([this] {
        const receber::Filtro f = filtro();
        // A city, a band or a name alone is not enough: the route sheet has to belong to a seller
        // or a route. The focus goes to the seller so the choice can be made at once.
        if (f.vendedor == 0 && f.rota == 0) {
            ui::Prompt::warning(QStringLiteral("Escolha o VENDEDOR ou a ROTA do Roteiro de Cobrança."));
            dblVendedor->setFocus();
            return;
        }
        // A separate object, so that searching in street order leaves the grid's rows, their order
        // and the totals on screen untouched. It lasts until the handler ends, after Roteiro has
        // returned.
        receber::ContasReceber roteiro;
        roteiro.hoje = relogio::hoje();
        {
            // The inner block ends this object before Roteiro is called, so it covers the search
            // alone.
            db::BackgroundReads leituras;
            roteiro.Pesquisar(f, receber::Ordem::PorRua);
        }
        receber::Roteiro(*roteiro.qryAbertas, {quem(), uLogin::USUARIO, relogio::agora()}, this);
    });
}

void TfrmContasReceber::DBGrid1DblClick()
{
    // Without an open query or a current row there is no customer to read.
    if (!contas->qryAbertas->active() || contas->qryAbertas->recNo() < 0)
        return;
    // The customer reaches the other window through this variable, so it must be set before
    // openScreen, which returns only after that window has closed.
    uContasReceberCliente::idCliente = contas->qryAbertas->asInt(QStringLiteral("idCliente"));
    ui::guarded([this] { ui::openScreen(this, frmContasReceberCliente); });
}

void TfrmContasReceber::dblRotaFichasCloseUp()
{
    ui::guarded([this] {
        // Declared before `leituras`, so it runs after that one is gone. It also runs when
        // Verifica throws, so the labels follow the state `fichas` was left in.
        const auto mostra = qScopeGuard([this] { mostraFichas(); });
        db::BackgroundReads leituras;
        fichas->Verifica(dblRotaFichas->keyValue().toLongLong());
    });
}

void TfrmContasReceber::mostraFichas()
{
    // nothing to count until a route is chosen
    const bool verificada = fichas->memFaltando->active();
    const receber::ContagemFichas& c = fichas->contagem;
    // A checked route may still have no range: with only sheets such as "12A", `primeira` is -1
    // and this label is blank while the counts are shown. With sheets 7, 9, 9 and "12A", the range
    // is 7 to 9, with one number missing, one repeated and one not numeric.
    lblIntervalo->setText(fichas->primeira < 0 ? QString()
                                               : contagem(fichas->primeira) + QStringLiteral(" A ") + contagem(fichas->ultima));
    lblFaltando->setText(verificada ? contagem(c.faltando) : QString());
    lblRepetidas->setText(verificada ? contagem(c.repetidas) : QString());
    lblNaoNumericas->setText(verificada ? contagem(c.naoNumericas) : QString());
    // The ends of each run use the same mask as the range label above, so the numbers read alike
    // in both places.
    fichas->memFaltando->setDisplayFormat(QStringLiteral("de"), QStringLiteral("00"));
    fichas->memFaltando->setDisplayFormat(QStringLiteral("ate"), QStringLiteral("00"));
}

bool TfrmContasReceber::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Goes through the button, so Esc and a mouse click leave by the same connection.
        btnSair->click();
        return true;
    }
    // Both keys are tested because Qt reports the keypad's Enter apart from the main Return.
    // Returning true tells the caller that the key was used.
    if (focusWidget() == edtCliente && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        btnPesquisarClick();
        return true;
    }
    // Lets the user go from the typed name straight into the list without the mouse.
    if (focusWidget() == edtCliente && e->key() == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    return TfrmModelo::FormKeyDown(e);
}
