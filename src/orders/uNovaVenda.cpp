/*
 * Builds the sale window: the head of a sheet in tblPedido, its customer and its items, with a
 * query of its own for each list, lookup and total. The controls are bound to fields of these
 * queries, so the labels follow whichever row is current. What the user may do hangs on the state
 * of tblPedido: each change it signals runs dscPedidoDataChange(), which opens or shuts the entry
 * fields and the buttons. The queries are created before the methods that bind controls to them,
 * and the events are connected once both exist.
 */
#include "orders/uNovaVenda.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Screens.h"
#include "registries/uCadCliente.h"
#include "shell/UCadastro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>

namespace {

using paineis::legenda;
using paineis::nomeado;

// Captions above their controls, one column each, from row `linha` of the grid; an empty caption
// leaves the control without one.
void campos(QGridLayout* g, int linha, std::initializer_list<std::pair<const char*, QWidget*>> lista)
{
    // The counter moves on with each control, captioned or not, so a caption sits right above its
    // own control. With `linha` 3, captions go to row 3 and controls to row 4.
    int coluna = 0;
    for (const auto& [titulo, controle] : lista) {
        if (*titulo)
            g->addWidget(legenda(QString::fromUtf8(titulo)), linha, coluna);
        g->addWidget(controle, linha + 1, coluna++);
    }
}

// The query becomes a child of `owner` and is not opened here. `tabela` is passed for the queries
// that write rows back; without it no update table is set.
db::Query* consulta(QObject* owner, const char* nome, const QStringList& linhas, const QString& tabela = {})
{
    auto* q = nomeado(new db::Query(owner), nome);
    q->sql = linhas;
    if (!tabela.isEmpty())
        q->setUpdateTable(tabela);
    return q;
}

// Read-only values keep their place in the layout while hidden (blinking, no customer chosen).
void guardaLugar(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

TfrmNovaVenda::TfrmNovaVenda(QWidget* parent) : TfrmModelo(parent)
{
    setWindowTitle(QStringLiteral("Nova Venda"));
    tamanhoInicial(720, 500);

    // The condition on idRef joins each route to its seller, so a route whose seller is missing
    // gives no row. `vendedor` is a joined text, route then name, and `nome` is the name alone.
    qryRota = consulta(this, "qryRota",
                       {"select  rotas.id AS cod, CONCAT(rotas.rota,' - ', usuarios.nome) as vendedor,rotas.idRef",
                        ",usuarios.nome ", "from rotas, usuarios ", "where rotas.idRef = usuarios.id",
                        "and rotas.id=:id", "group by rotas.id", "order by cod desc"});
    // Only the customers that share the given idRef. The id after the name fixes the order of two
    // customers with the same name.
    qryClientes = consulta(this, "qryClientes",
                           {"SELECT id,nome,apelido,cpf,concat(rua,', ',numero) endereco,",
                            "bairro, concat(cidade,' - ',estado) cidade,", "contato1 , contato2, idRef", "",
                            "FROM  clientes", "where idRef=:idRef", "order by nome, id"});
    // Products whose `ativo` is not 1 never reach the list, so they cannot be picked for an item.
    qryProduto = consulta(this, "qryProduto", {"select id,nome,preco from produtos", "where ativo = 1", "order by nome, id"});
    tblPedido = consulta(this, "tblPedido", {"select * from pedidocliente where id =0"}, QStringLiteral("pedidocliente"));
    // This query and qryTotal are created without SQL; theirs has to be set before they are
    // opened.
    qryLista = consulta(this, "qryLista", {});
    qryTotal = consulta(this, "qryTotal", {});
    // Finds one product within one sheet, which takes both ids. It names its table, so the item
    // found can be written back.
    qryPedidoItens = consulta(this, "qryPedidoItens",
                              {"select * from estoqueficha", "WHERE estoqueficha.idPedido =:id",
                               "and estoqueficha.idProduto =:idP"},
                              QStringLiteral("estoqueficha"));

    montaBotoes();
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(8, 6, 8, 6);
    area->setSpacing(6);
    auto* cabecalho = new QWidget(Panel2);
    montaCabecalho(cabecalho);
    area->addWidget(cabecalho);
    auto* itens = new QWidget(Panel2);
    montaItens(itens);
    area->addWidget(itens, 1);

    Timer1 = nomeado(new QTimer(this), "Timer1");
    Timer1->setInterval(500);
    // Connected before the products are opened below, so that a change announced by the opening
    // already finds its handler.
    ligaEventos();
    FormCreate();
    // a sheet is started (or opened by the settlement) before anything is typed
    btnNovo->setFocus();

    ui::guarded([this] {
        // The products need no parameter and can be opened at once; the route and the customers
        // need their :id and :idRef first.
        qryProduto->open();
        FormataNumeroQuery();
    });
    Timer1->start();
}

void TfrmNovaVenda::montaBotoes()
{
    // std::tie hands the buttons over by position, so this list must keep the order in which
    // barraDeCadastro() returns them.
    std::tie(btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair) = barraDeCadastro(Panel1, ImagensHot);
    // the sheet is deleted only through "Cancelar"
    btnExcluir->hide();
    // Leaves "Novo" and "Sair" as the only usable buttons until a sheet is open, when
    // dscPedidoDataChange() takes over.
    for (QWidget* b : {btnAlterar, btnSalvar, btnCancelar, btnExcluir})
        b->setEnabled(false);
}

void TfrmNovaVenda::montaCabecalho(QWidget* area)
{
    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);

    lblRota = nomeado(new ui::DBText(area), "lblRota");
    lblRota->setDataField(qryRota, QStringLiteral("vendedor"));
    lblVendedor = nomeado(new ui::DBText(area), "lblVendedor");
    lblVendedor->setDataField(qryRota, QStringLiteral("nome"));
    for (ui::DBText* t : {lblRota, lblVendedor}) {
        QFont f = t->font();
        f.setPointSize(11);
        f.setBold(true);
        t->setFont(f);
        t->setStyleSheet(QStringLiteral("color: #b00000;"));
        guardaLugar(t);
    }
    g->addWidget(legenda(QStringLiteral("ROTA")), 0, 0);
    g->addWidget(lblRota, 0, 1, 1, 4);
    g->addWidget(legenda(QStringLiteral("VENDEDOR")), 1, 0);
    g->addWidget(lblVendedor, 1, 1, 1, 4);
    // Row 2 holds no control: it is the gap between the names above and the fields that start at
    // row 3.
    g->setRowMinimumHeight(2, 6);

    DBEdit1 = nomeado(new ui::DBEdit(area), "DBEdit1");
    DBEdit1->setDataField(tblPedido, QStringLiteral("ficha"));
    DBEdit1->setMaxLength(100);
    DBEdit1->setFixedWidth(70);
    DBEdit2 = nomeado(new ui::DBEdit(area), "DBEdit2");
    // In a Qt mask each 9 asks for a digit and the slashes stay in place, so a date typed halfway
    // is not acceptable input.
    DBEdit2->setInputMask(QStringLiteral("99/99/9999"));
    DBEdit2->setDataField(tblPedido, QStringLiteral("vencimento"));
    DBEdit2->setFixedWidth(84);
    DBLookupComboBox2 = nomeado(new ui::DBLookupComboBox(area), "DBLookupComboBox2");
    // The list shows the name, and the id goes to the sheet's idCliente. The labels of pnlCliente
    // read the same query, so they follow its current row.
    DBLookupComboBox2->setListSource(qryClientes, QStringLiteral("id"), QStringLiteral("nome"));
    DBLookupComboBox2->setDataField(tblPedido, QStringLiteral("idCliente"));
    btnAtualizar = nomeado(new QToolButton(area), "btnAtualizar");
    btnAtualizar->setIcon(ImagensHot.value(8));
    btnAtualizar->setToolTip(QStringLiteral("Atualizar Lista de Clientes"));
    btnAtualizar->setAutoRaise(true);
    AdvGlowButton1 = nomeado(new ui::GlowButton(QStringLiteral("Cadastro de Clientes"), area), "AdvGlowButton1");
    AdvGlowButton1->setIcon(ImagensHot.value(0));

    // Takes rows 3 and 4, captions and controls, which is why pnlCliente goes to row 5. The order
    // here is also the column number: the customer is column 2, the one stretched below.
    campos(g, 3, {{"FICHA", DBEdit1}, {"VENCIMENTO", DBEdit2}, {"CLIENTE", DBLookupComboBox2}, {"", btnAtualizar},
                  {"", AdvGlowButton1}});
    g->setColumnStretch(2, 1);

    pnlCliente = nomeado(new QWidget(area), "pnlCliente");
    guardaLugar(pnlCliente);
    auto* d = new QGridLayout(pnlCliente);
    d->setContentsMargins(0, 2, 0, 0);
    d->setHorizontalSpacing(8);
    d->setVerticalSpacing(1);
    // Makes a label for one field of the current customer. The labels do no lookup themselves:
    // DBLookupComboBox2Change() moves the query to the right row.
    const auto valor = [&](const char* nome, const QString& campo) {
        auto* t = nomeado(new ui::DBText(pnlCliente), nome);
        t->setDataField(qryClientes, campo);
        return t;
    };
    lblApelido = valor("lblApelido", QStringLiteral("apelido"));
    lblEndereco = valor("lblEndereco", QStringLiteral("endereco"));
    lblCidade = valor("lblCidade", QStringLiteral("cidade"));
    lblContato1 = valor("lblContato1", QStringLiteral("contato1"));
    lblContato2 = valor("lblContato2", QStringLiteral("contato2"));
    d->addWidget(legenda(QStringLiteral("APELIDO")), 0, 0);
    d->addWidget(lblApelido, 0, 1);
    d->addWidget(legenda(QStringLiteral("ENDEREÇO")), 1, 0);
    d->addWidget(lblEndereco, 1, 1);
    d->addWidget(lblCidade, 1, 2);
    d->addWidget(legenda(QStringLiteral("CONTATOS")), 2, 0);
    d->addWidget(lblContato1, 2, 1);
    d->addWidget(lblContato2, 2, 2);
    d->setColumnStretch(3, 1);
    // Hidden until a customer is found, or the labels could show whichever row the query happens
    // to stand on.
    pnlCliente->hide();
    g->addWidget(pnlCliente, 5, 0, 1, 5);
}

void TfrmNovaVenda::montaItens(QWidget* area)
{
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    auto* linha = new QGridLayout;
    linha->setHorizontalSpacing(6);
    linha->setVerticalSpacing(2);
    DBLookupComboBox1 = nomeado(new ui::DBLookupComboBox(area), "DBLookupComboBox1");
    // Has a list but no field of the sheet behind it: choosing a product writes nothing by itself.
    DBLookupComboBox1->setListSource(qryProduto, QStringLiteral("id"), QStringLiteral("nome"));
    DBEdit4 = nomeado(new ui::DBEdit(area), "DBEdit4");
    // Shows the price of the product query's current row, so that query must stand on the product
    // chosen. It is read-only: a price is not typed here.
    DBEdit4->setDataField(qryProduto, QStringLiteral("preco"));
    DBEdit4->setReadOnly(true);
    DBEdit4->setAlignment(Qt::AlignRight);
    DBEdit4->setFixedWidth(80);
    edtQt = nomeado(new QLineEdit(QStringLiteral("1"), area), "edtQt");
    // Signs and decimals cannot be typed, but the pattern also accepts an empty text and any
    // number of digits, so code that reads the quantity must expect both.
    edtQt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtQt));
    edtQt->setAlignment(Qt::AlignRight);
    edtQt->setFixedWidth(60);
    lblSubTotal = nomeado(new QLabel(QStringLiteral("0,00"), area), "lblSubTotal");
    lblSubTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSubTotal->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblSubTotal->setFixedWidth(90);
    btnInserir = nomeado(new ui::GlowButton(QStringLiteral("Inserir"), area), "btnInserir");
    btnInserir->setIcon(ImagensHot.value(0));
    campos(linha, 0, {{"PRODUTO", DBLookupComboBox1}, {"PREÇO", DBEdit4}, {"QTDE.", edtQt},
                      {"SUB-TOTAL", lblSubTotal}, {"", btnInserir}});
    linha->setColumnStretch(0, 1);
    v->addLayout(linha);

    DBGrid1 = nomeado(new ui::DBGrid(area), "DBGrid1");
    DBGrid1->setDataset(qryLista);
    // The first name of each column is a field that the SQL given to qryLista has to return.
    DBGrid1->setColumns({{QStringLiteral("idProduto"), QStringLiteral("CÓDIGO"), 60},
                         {QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 380},
                         {QStringLiteral("preco"), QStringLiteral("PREÇO"), 80},
                         {QStringLiteral("qnt"), QStringLiteral("QTDE."), 70},
                         {QStringLiteral("SubTotal"), QStringLiteral("SUB-TOTAL"), 90}});
    // Section 1 is DESCRIÇÃO: it takes the width the other columns leave, whatever its 380 above
    // says.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // With this policy Qt shows no menu of its own and emits customContextMenuRequested, which
    // ligaEventos() answers with PopupMenu1.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = nomeado(new QMenu(DBGrid1), "PopupMenu1");
    Excluir1 = nomeado(PopupMenu1->addAction(ImagensHot.value(4), QStringLiteral("Excluir")), "Excluir1");
    v->addWidget(DBGrid1, 1);

    auto* rodape = new QHBoxLayout;
    lblItens = nomeado(new QLabel(QStringLiteral("00"), area), "lblItens");
    lblTotal = nomeado(new ui::DBText(area), "lblTotal");
    // The total is a field of its own query, not a sum over the grid's rows, so that query has to
    // be read again when the items change.
    lblTotal->setDataField(qryTotal, QStringLiteral("Total"));
    for (QLabel* l : {lblItens, static_cast<QLabel*>(lblTotal)}) {
        QFont f = l->font();
        f.setPointSize(11);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    lblItens->setFixedWidth(50);
    lblTotal->setFixedWidth(120);
    rodape->addStretch(1);
    rodape->addWidget(legenda(QStringLiteral("ITENS")));
    rodape->addWidget(lblItens);
    rodape->addSpacing(16);
    rodape->addWidget(legenda(QStringLiteral("TOTAL")));
    rodape->addWidget(lblTotal);
    v->addLayout(rodape);
}

void TfrmNovaVenda::ligaEventos()
{
    ui::onClick(btnNovo, this, &TfrmNovaVenda::btnNovoClick);
    ui::onClick(btnAlterar, this, &TfrmNovaVenda::btnAlterarClick);
    ui::onClick(btnSalvar, this, &TfrmNovaVenda::btnSalvarClick);
    ui::onClick(btnCancelar, this, &TfrmNovaVenda::btnCancelarClick);
    ui::onClick(btnInserir, this, &TfrmNovaVenda::btnInserirClick);
    ui::onClick(btnAtualizar, this, &TfrmNovaVenda::btnAtualizarClick);
    connect(AdvGlowButton1, &QAbstractButton::clicked, this, ui::guard([this] { ui::openScreen(this, frmCadCliente); }));
    connect(btnSair, &QAbstractButton::clicked, this, [this] { close(); });
    connect(Excluir1, &QAction::triggered, this, ui::guard([this] { Excluir1Click(); }));
    // For a scrolling view Qt gives this point in the viewport's coordinates; mapped from the grid
    // itself, the menu would open off by the height of the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // textEdited comes from typing only, so a quantity set by code does not run edtQtChange().
    connect(edtQt, &QLineEdit::textEdited, this, ui::guard([this] { edtQtChange(); }));
    // currentIndexChanged comes from code as well as from the user, so a customer filled in from
    // the sheet's data is looked up too.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this, ui::guard([this] { DBLookupComboBox2Change(); }));
    connect(tblPedido, &db::Dataset::changed, this, [this] { dscPedidoDataChange(); });
    // PRODUTO names the product that PREÇO shows and "Inserir" adds, also before one is chosen
    connect(qryProduto, &db::Dataset::changed, this, [this] {
        // Below zero there is no current product, as with an empty list, and the box is left as it
        // is.
        if (qryProduto->recNo() >= 0)
            DBLookupComboBox1->setKeyValue(qryProduto->value(QStringLiteral("id")));
    });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // no product chosen, no price shown
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        // -1 is the index Qt gives a box with nothing selected.
        if (i < 0)
            DBEdit4->clear();
    });
    // The signal tells only of later changes; this call sets the fields for the state tblPedido is
    // in now.
    dscPedidoDataChange();
}

void TfrmNovaVenda::btnAtualizarClick()
{
    // An open list is read again, so that customers registered since then appear; one that is
    // still closed has to be opened instead.
    if (qryClientes->active())
        qryClientes->refresh();
    else
        qryClientes->open();
}

void TfrmNovaVenda::DBLookupComboBox2Change()
{
    const QVariant cliente = DBLookupComboBox2->keyValue();
    // The tests run from left to right, so locate() is reached only with a customer chosen and the
    // query open. It does more than answer: it moves the query to that customer, which fills the
    // labels. When it finds none the panel is hidden, so the data of another customer is not shown
    // under this name.
    const bool achou = !cliente.isNull() && qryClientes->active() && qryClientes->locate(QStringLiteral("id"), cliente);
    pnlCliente->setVisible(achou);
}

// Works in two steps: the entry fields follow the state at every call, the buttons only when the
// sheet is open.
void TfrmNovaVenda::dscPedidoDataChange()
{
    // a saved sheet takes no keys until "Editar": typing after a save never rewrites it
    const bool entrada = tblPedido->state() != db::Dataset::State::Browse;
    // The casts give the list a single type, without which it could not be looped over.
    for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit2),
                       static_cast<QWidget*>(DBLookupComboBox2), static_cast<QWidget*>(DBLookupComboBox1),
                       static_cast<QWidget*>(edtQt), static_cast<QWidget*>(btnInserir)})
        w->setEnabled(entrada);
    Excluir1->setEnabled(entrada);
    // Before a sheet is opened the buttons keep what montaBotoes() gave them.
    if (!tblPedido->active())
        return;
    const bool browse = tblPedido->state() == db::Dataset::State::Browse;
    btnNovo->setEnabled(browse);
    // Saving and cancelling go with an edit under way; starting, changing and leaving go with
    // browsing.
    btnSalvar->setEnabled(tblPedido->editing());
    btnCancelar->setEnabled(tblPedido->editing());
    // Browsing is not enough: an open table with no rows has no current one to edit, and recNo()
    // is then below zero.
    btnAlterar->setEnabled(browse && tblPedido->recNo() >= 0);
    btnExcluir->setEnabled(btnAlterar->isEnabled());
    // Off during entry, so the sheet has to be saved or cancelled before this button works.
    // FormKeyDown() asks the same flag for Escape.
    btnSair->setEnabled(browse);
}

void TfrmNovaVenda::Timer1Timer()
{
    // Each tick of 500 ms turns the two names on or off, so a full blink takes a second. One label
    // decides for both, which keeps them in step. isHidden() tells whether the label itself was
    // hidden; isVisible() would also be false whenever the window is not showing.
    const bool mostra = lblRota->isHidden();
    lblRota->setVisible(mostra);
    lblVendedor->setVisible(mostra);
}

// The order of the tests matters: a branch that returns true has used the key up, and what is left
// goes to the base class.
bool TfrmNovaVenda::FormKeyDown(QKeyEvent* e)
{
    // Escape is used up even when "Sair" is off; passed on, it could reach the dialog's own
    // handling, which closes the window in the middle of a sheet.
    if (e->key() == Qt::Key_Escape) {
        if (btnSair->isEnabled())
            close();
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter in the quantity inserts; the insert then says where the focus goes
    if (enter && edtQt->hasFocus()) {
        ui::guarded([this] { btnInserirClick(); });
        return true;
    }
    // after an item PRODUTO waits for the next product: Enter alone adds nothing
    if (enter && DBLookupComboBox1->hasFocus() && DBLookupComboBox1->keyValue().isNull()) {
        // With a product chosen the key is not null, this branch is passed over and Enter goes on
        // to the base class.
        ui::beep();
        return true;
    }
    // from the customer on to the product: the two buttons beside the customer are for the mouse
    if (enter && DBLookupComboBox2->hasFocus() && DBLookupComboBox1->isEnabled()) {
        // Reached only while the sheet takes entries: a disabled product box could not receive the
        // focus, and Enter then goes on to the base class.
        DBLookupComboBox1->setFocus(Qt::TabFocusReason);
        return true;
    }
    return TfrmModelo::FormKeyDown(e);
}
