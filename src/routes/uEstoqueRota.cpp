/*
 * Loads goods onto one route and shows their running value and units. When the window is first
 * shown, FormShow reads the route id from the globals in uEstoqueRota, fills the product list and
 * the list of loaded lines, and totals them. After that, an insert or a delete writes to
 * estoquerota first, then reloads qryLista, and only then calls AtualizaValor, which sums the rows
 * qryLista holds. The totals Valor and qt are globals too, and btnInserirClick uses them to test a
 * new line before writing it. The opener must therefore leave numrota and CodVendedor unchanged
 * while the window is in use.
 */
#include "routes/uEstoqueRota.h"

#include "platform/db/Query.h"
#include "platform/format/Numero.h"
#include "platform/format/Relogio.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <stdexcept>

using namespace uEstoqueRota;

namespace {

// A quantity as the clerk types it: above zero, with a decimal comma and at most the three
// decimals and nine whole digits that estoquerota.qnt holds; no thousands point, which a clerk
// may mean as a decimal one.
const fmt::RegraNumero kQuantidade{3, 999999999.999, false, false, false};

} // namespace

// Builds the widgets and ties them to queries that have no statement yet; FormShow supplies the
// SQL and opens them. FormCreate comes last, when every widget and connection already exists.
TfrmEstoque::TfrmEstoque(QWidget* parent) : TfrmModelo(parent)
{
    setObjectName(QStringLiteral("frmEstoque"));
    setWindowTitle(QStringLiteral("Estoque Rota"));
    tamanhoInicial(700, 460);

    qryProd = new db::Query(this);
    qryProd->setObjectName(QStringLiteral("qryProd"));
    qryLista = new db::Query(this);
    qryLista->setObjectName(QStringLiteral("qryLista"));
    qryItens = new db::Query(this);
    qryItens->setObjectName(QStringLiteral("qryItens"));

    Label7 = paineis::valor(QStringLiteral("Label7"));
    lblVendedor = paineis::valor(QStringLiteral("lblVendedor"));
    lblVendedor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    btnSair = paineis::botaoSair(ImagensHot.value(6));
    auto* topo = new QHBoxLayout(Panel1);
    topo->setContentsMargins(8, 4, 6, 4);
    topo->addWidget(paineis::legenda(QStringLiteral("ROTA:")));
    topo->addWidget(Label7);
    topo->addSpacing(16);
    topo->addWidget(paineis::legenda(QStringLiteral("VENDEDOR:")));
    topo->addWidget(lblVendedor, 1);
    topo->addWidget(btnSair);

    dblProduto = new ui::DBLookupComboBox;
    dblProduto->setObjectName(QStringLiteral("dblProduto"));
    dblProduto->setListSource(qryProd, QStringLiteral("id"), QStringLiteral("nome"));
    edtPreco = new ui::DBEdit;
    edtPreco->setObjectName(QStringLiteral("edtPreco"));
    // Bound to the same query that feeds dblProduto, so it shows the price of that query's current
    // row. It is display only: the insert takes preco from qryProd, not from this box.
    edtPreco->setDataField(qryProd, QStringLiteral("preco"));
    edtPreco->setReadOnly(true);
    edtPreco->setAlignment(Qt::AlignRight);
    edtPreco->setFixedWidth(90);
    edtQtde = new QLineEdit(QStringLiteral("1"));
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    edtQtde->setAlignment(Qt::AlignRight);
    edtQtde->setFixedWidth(80);
    btnInserir = paineis::botao(QStringLiteral("btnInserir"), QStringLiteral("Inserir"), ImagensHot.at(0));
    auto* linha = new QGridLayout;
    linha->setVerticalSpacing(1);
    // Each pair fills one grid column, caption in row 0 and widget in row 1. The button has an
    // empty caption so that it lines up with the input boxes. The loop below counts to four, so a
    // new pair needs a higher limit.
    const std::pair<const char*, QWidget*> entrada[] = {
        {"PRODUTO", dblProduto}, {"PREÇO:", edtPreco}, {"QUANTIDADE:", edtQtde}, {"", btnInserir}};
    for (int c = 0; c < 4; ++c) {
        linha->addWidget(paineis::legenda(QString::fromUtf8(entrada[c].first)), 0, c);
        linha->addWidget(entrada[c].second, 1, c);
    }
    linha->setColumnStretch(0, 1);

    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), qryLista,
                             {{"codprod", "CÓDIGO", 60},
                              {"nome", "PRODUTO", 300},
                              {"qnt", "QUANTIDADE", 90},
                              {"preco", "PREÇO", 90},
                              {"Total", "TOTAL", 100}});
    // Section 1 is the PRODUTO column; keep this index in step with the column order given above.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    PopupMenu1 = paineis::menuDaGrade(DBGrid1, QStringLiteral("PopupMenu1"), QStringLiteral("Excluir1"),
                                      QStringLiteral("Excluir"));
    // Takes the menu's first action as the delete action, so anything added to this menu must come
    // after it.
    Excluir1 = PopupMenu1->actions().constFirst();

    auto* rodape = new QGridLayout;
    lblQt = paineis::totalAoLado(rodape, 0, 1, QStringLiteral("VOLUMES"), QStringLiteral("lblQt"));
    lblValor = paineis::totalAoLado(rodape, 0, 3, QStringLiteral("TOTAL"), QStringLiteral("lblValor"));
    // Placeholder text, replaced when FormShow reaches AtualizaValor.
    lblQt->setText(QStringLiteral("00000,00"));
    lblValor->setText(QStringLiteral("00000,00"));
    rodape->setColumnStretch(0, 1);

    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(6, 6, 6, 6);
    area->addLayout(linha);
    area->addWidget(DBGrid1, 1);
    area->addLayout(rodape);

    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::close);
    connect(btnInserir, &QAbstractButton::clicked, this, ui::guard([this] { btnInserirClick(); }));
    connect(Excluir1, &QAction::triggered, this, ui::guard([this] { Excluir1Click(); }));
    FormCreate();
}

// std::exchange returns the old flag while setting it, so FormShow runs on the first show only.
// Hiding and showing the same window again does not reload its data.
void TfrmEstoque::showEvent(QShowEvent* e)
{
    TfrmModelo::showEvent(e);
    if (!std::exchange(mostrado, true))
        ui::guarded([this] { FormShow(); });
}

void TfrmEstoque::FormShow()
{
    Label7->setText(QString::number(numrota));
    qryProd->sql = QStringList{QStringLiteral("select * from produtos"), QStringLiteral("where ativo = 1"),
                               QStringLiteral("ORDER BY NOME, id")};
    qryProd->open();
    // Starts the lookup on the row the query stands on after opening, so the product and its price
    // agree from the start.
    dblProduto->setKeyValue(qryProd->value(QStringLiteral("id")));
    qryLista->close();
    // Price and total come from estoquerota, so a later price change in produtos leaves loaded
    // lines as they were. There is no ativo filter here, so a product deactivated after loading
    // stays listed and counted. The grid has no column for estoquerota.id, but Excluir1Click needs
    // it to find the line.
    qryLista->sql = QStringList{
        QStringLiteral("select estoquerota.id , produtos.id codprod, produtos.nome, estoquerota.preco, estoquerota.qnt,"),
        QStringLiteral("estoquerota.preco* estoquerota.qnt  Total"), QStringLiteral("from estoquerota, produtos"),
        QStringLiteral("where  estoquerota.idProduto = produtos.id"), QStringLiteral("and estoquerota.idRota=:idRota"),
        QStringLiteral("order by produtos.nome, estoquerota.id")};
    qryLista->param(QStringLiteral("idRota")) = numrota;
    qryLista->open();
    FormataNumeroQuery();
    AtualizaValor();
}

// Recomputes both totals from zero. Rows are read by index, without stepping the cursor, and
// first() then puts the cursor on the first row, so the selection does not stay on a line just
// inserted. With lines of 2 at 10,00 and 3 at 4,00, Valor becomes 32,00 and qt becomes 5.
void TfrmEstoque::AtualizaValor()
{
    Valor = Money();
    qt = Money();
    for (int r = 0; r < qryLista->recordCount(); ++r) {
        Valor += qryLista->value(r, qryLista->fieldIndex(QStringLiteral("Total"))).toDouble();
        qt += qryLista->value(r, qryLista->fieldIndex(QStringLiteral("qnt"))).toDouble();
    }
    qryLista->first();
    lblValor->setText(Valor.format(QStringLiteral("##,#0.00")));
    lblQt->setText(qt.format(QStringLiteral("00")));
}

// Checks run in order: product chosen, quantity readable, product not yet on the route, totals
// within range. The insert comes after all of them, so a refusal at any check leaves the table
// untouched.
void TfrmEstoque::btnInserirClick()
{
    if (qryProd->recNo() < 0) {
        ui::Prompt::warning(QStringLiteral("Escolha o PRODUTO antes de Inserir!"));
        dblProduto->setFocus();
        return;
    }
    // Returns void, so callers can warn and leave in a single return statement. Selecting the text
    // lets the next keystroke replace the refused quantity.
    const auto recusaQuantidade = [this](const QString& texto) {
        ui::Prompt::warning(texto);
        edtQtde->setFocus();
        edtQtde->selectAll();
    };
    const fmt::NumeroLido qnt = fmt::leNumero(edtQtde->text(), kQuantidade);
    if (!qnt.ok())
        return recusaQuantidade(fmt::avisoDeNumero(QStringLiteral("QUANTIDADE"), qnt.erro));
    const QVariant produto = qryProd->value(QStringLiteral("id"));
    qryItens->close();
    // Drops parameters left by an earlier insert, since this query object serves both the check
    // and the insert.
    qryItens->clearParams();
    qryItens->sql = QStringList{QStringLiteral("select * from  estoquerota where "), QStringLiteral("    idRota=:idRota"),
                                QStringLiteral("and idproduto=:idproduto")};
    qryItens->param(QStringLiteral("idRota")) = numrota;
    qryItens->param(QStringLiteral("idproduto")) = produto;
    qryItens->open();
    // A second load of the same product is refused, not added: with 5 already loaded, entering 3
    // leaves the line at 5.
    if (!qryItens->isEmpty()) {
        ui::Prompt::warning(QStringLiteral("Item já lançado"));
        return;
    }
    // every total the window shows must still hold the new line, or nothing is written
    const double preco = qryProd->asDouble(QStringLiteral("preco"));
    // The sums are thrown away; only the overflow exception matters. With Valor at 100,00, a price
    // of 12,50 and a quantity of 3, the value tried is 137,50. The test relies on Valor and qt
    // matching the list, which is why every write is followed by AtualizaValor.
    try {
        (void)(Valor + Money::fromDouble(preco).times(qnt.valor));
        (void)(qt + Money::fromDouble(qnt.valor));
    } catch (const std::overflow_error&) {
        return recusaQuantidade(QStringLiteral("O TOTAL passaria do maior valor que o sistema guarda: confira o "
                                               "PREÇO do produto no cadastro e a QUANTIDADE."));
    }
    qryItens->close();
    // idRota and idproduto are not assigned again below: the insert relies on the values set for
    // the duplicate check, so clearParams must not be called in between.
    qryItens->sql = QStringList{QStringLiteral("insert into estoquerota set"), QStringLiteral(" idloja=:idloja"),
                                QStringLiteral(",idproduto=:idproduto"),    QStringLiteral(",preco=:preco"),
                                QStringLiteral(",qnt=:qnt"),                QStringLiteral(",brindes=:brindes"),
                                QStringLiteral(",idVendedor=:idVendedor"),  QStringLiteral(",idRota=:idRota"),
                                QStringLiteral(",datacadastro=:datacadastro"), QStringLiteral(",ativo=:ativo")};
    qryItens->param(QStringLiteral("idloja")) = 1;
    qryItens->param(QStringLiteral("preco")) = preco;
    qryItens->param(QStringLiteral("qnt")) = qnt.valor;
    qryItens->param(QStringLiteral("brindes")) = 0;
    qryItens->param(QStringLiteral("idVendedor")) = CodVendedor;
    qryItens->param(QStringLiteral("datacadastro")) = relogio::agora();
    qryItens->param(QStringLiteral("ativo")) = 1;
    qryItens->execSql();
    qryLista->refresh();
    FormataNumeroQuery();
    AtualizaValor();
    dblProduto->setFocus(); // the next product
}

void TfrmEstoque::Excluir1Click()
{
    // A negative recNo means there is no current line, as in an empty list.
    if (qryLista->recNo() < 0)
        return;
    qryEu->close();
    qryEu->sql = QStringList{QStringLiteral("delete from estoquerota where id=")
                             + SoNumeros(qryLista->asString(QStringLiteral("id")))};
    // The reload is passed in as a callback, so the list and totals are refreshed when execDelete
    // calls it, not by code following this call.
    qryEu->execDelete([this] {
        qryLista->refresh();
        FormataNumeroQuery();
        AtualizaValor();
    });
}

bool TfrmEstoque::FormKeyDown(QKeyEvent* e)
{
    // Enter in the quantity inserts; the insert then says where the focus goes
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == edtQtde) {
        // This call does not pass through the button's connection, so it needs its own guard.
        ui::guarded([this] { btnInserirClick(); });
        return true;
    }
    return TfrmModelo::FormKeyDown(e);
}
