/*
 * Shows one route: a header, the stock loaded onto it, and the sales and returns summed per
 * product. The constructor builds the widgets and then calls abreConsultas, which runs the
 * statements for the id in uDetRota::rota and writes the three totals. Nothing here runs them
 * again, so the figures stay as they were at construction. A double click on a product of the
 * HISTORICO tab opens a further window for that route and product.
 */
#include "routes/uDetRota.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Screens.h"
#include "routes/uProdRota.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using uDetRota::rota;

namespace {

// The figure of the first row's `field`, as the platform writes a number; empty over no rows.
QString texto(const db::Query* q, const QString& field)
{
    // Checking recNo first keeps a query without rows from being asked for a field value.
    return q->recNo() < 0 ? QString() : q->displayText(field);
}

} // namespace

TfrmDetRota::TfrmDetRota(QWidget* parent) : TfrmModelo(parent)
{
    setObjectName(QStringLiteral("frmDetRota"));
    setWindowTitle(QStringLiteral("DETALHES DA ROTA"));
    tamanhoInicial(820, 500);

    // Each query is a child of the window, which deletes it, and carries its member's name as
    // object name.
    const auto consulta = [this](const char* nome) {
        auto* q = new db::Query(this);
        q->setObjectName(QLatin1String(nome));
        return q;
    };
    qryInfo = consulta("qryInfo");
    qryRotaFn = consulta("qryRotaFn");
    qryRotaIn = consulta("qryRotaIn");
    qryTotal = consulta("qryTotal");

    btnSair = paineis::barraDeSair(Panel1, ImagensHot.at(6));

    auto* cabecalho = new QGridLayout;
    cabecalho->setVerticalSpacing(1);
    // Creates one read-only box bound to qryInfo and stores it in the member passed by reference.
    // The caption goes in the given row and the box in the row below, so a second line of fields
    // starts at row 2, not 1. A width of 0 leaves the box free to grow with its column.
    const auto campo = [&](ui::DBEdit*& edit, const char* nome, const char* legenda, const char* field, int row,
                           int col, int width) {
        edit = new ui::DBEdit;
        edit->setObjectName(QLatin1String(nome));
        edit->setDataField(qryInfo, QLatin1String(field));
        edit->setReadOnly(true);
        if (width > 0)
            edit->setFixedWidth(width);
        cabecalho->addWidget(paineis::legenda(QString::fromUtf8(legenda)), row, col);
        cabecalho->addWidget(edit, row + 1, col);
    };
    campo(edtId, "edtId", "ID", "id", 0, 0, 70);
    campo(edtRota, "edtRota", "ROTA", "rota", 0, 1, 0);
    campo(edtVendedor, "edtVendedor", "VENDEDOR", "nome", 0, 2, 0);
    campo(edtVeiculo, "edtVeiculo", "VEICULO", "veiculo", 2, 0, 70);
    campo(edtInicio, "edtInicio", "INICIO", "inicio", 2, 1, 0);
    campo(edtFim, "edtFim", "FIM", "fim", 2, 2, 0);
    // Columns 1 and 2 share the spare width; column 0 holds the two boxes fixed at 70.
    cabecalho->setColumnStretch(1, 1);
    cabecalho->setColumnStretch(2, 1);

    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), qryRotaIn,
                             {{"idProduto", "CÓDIGO", 60},
                              {"nome", "DESCRIÇÃO", 300},
                              {"qnt", "QTDE", 70},
                              {"preco", "PREÇO", 80},
                              {"total", "TOTAL", 90}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* rodapeIn = new QGridLayout;
    Label7 = paineis::totalAoLado(rodapeIn, 0, 1, QStringLiteral("VL. TOTAL:"), QStringLiteral("Label7"));
    rodapeIn->setColumnStretch(0, 1);
    auto* estoque = new QVBoxLayout;
    estoque->addWidget(paineis::faixa(QStringLiteral("ESTOQUE INICIAL")));
    estoque->addWidget(DBGrid1, 1);
    estoque->addLayout(rodapeIn);

    // vendas and qtde have no title of their own: the grid shows the field names
    DBGrid2 = paineis::grade(QStringLiteral("DBGrid2"), qryRotaFn,
                             {{"idProduto", "CÓDIGO", 55},
                              {"nome", "DESCRIÇÃO", 220},
                              {"preco", "PREÇO", 65},
                              {"vendas", "vendas", 55},
                              {"devolucoes", "DEVOLUÇÕES", 92},
                              {"qtde", "qtde", 50},
                              {"totalv", "VL. VENDAS", 80},
                              {"totald", "VL.DEVOLUÇÕES", 112}});
    DBGrid2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* rodapeFn = new QGridLayout;
    Label10 = paineis::totalAoLado(rodapeFn, 0, 1, QStringLiteral("VL. VENDAS:"), QStringLiteral("Label10"));
    Label12 = paineis::totalAoLado(rodapeFn, 0, 3, QStringLiteral("VL. DEVOLUÇÕES:"), QStringLiteral("Label12"));
    rodapeFn->setColumnStretch(0, 1);
    auto* historico = new QVBoxLayout;
    historico->addWidget(paineis::faixa(QStringLiteral("ESTOQUE FINAL")));
    historico->addWidget(DBGrid2, 1);
    historico->addLayout(rodapeFn);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(paineis::aba(estoque), QStringLiteral("ESTOQUE"));
    PageControl1->addTab(paineis::aba(historico), QStringLiteral("HISTORICO"));
    // The window opens on HISTORICO, the second tab.
    PageControl1->setCurrentIndex(1);

    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(6, 4, 6, 6);
    area->addLayout(cabecalho);
    area->addWidget(PageControl1, 1);

    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::close);
    connect(DBGrid2, &ui::DBGrid::activated, this, ui::guard([this] { DBGrid2DblClick(); }));
    TfrmModelo::FormCreate();
    // Has to follow the building of the widgets, since abreConsultas writes to Label7, Label10 and
    // Label12.
    ui::guarded([this] { abreConsultas(); });
}

void TfrmDetRota::abreConsultas()
{
    // Reopens a query with new SQL. Every statement passed in has :rota as its one parameter, so
    // the same binding serves them all.
    const auto abre = [](db::Query* q, const QStringList& linhas) {
        q->close();
        q->sql = linhas;
        q->param(QStringLiteral("rota")) = rota;
        q->open();
    };
    // idRef is the link to the seller's user record; the name it brings in fills the VENDEDOR box.
    abre(qryInfo, {QStringLiteral("select rotas.*, usuarios.nome from rotas"),
                   QStringLiteral("inner join usuarios on usuarios.id = rotas.idRef"),
                   QStringLiteral("where rotas.id = :rota")});
    // One row per product over all sheets of the route. Despite its name,
    // recolhimentomercadoria.idProduto is matched with the id of the sheet line, not with a
    // product id. The left join keeps lines that have no sales or returns record. Values use each
    // line's own price while preco shows the highest: 2 sold at 10 and 3 sold at 12 give vendas 5,
    // preco 12 and totalv 56, not 60.
    abre(qryRotaFn,
         {QStringLiteral("select estoqueficha.idProduto,"),
          QStringLiteral("produtos.nome, sum(estoqueficha.qnt) qtde,"),
          QStringLiteral("sum(recolhimentomercadoria.vendeu) vendas, sum(recolhimentomercadoria.devolveu) devolucoes,"),
          QStringLiteral("max(estoqueficha.preco) preco, "),
          QStringLiteral("sum(recolhimentomercadoria.vendeu*estoqueficha.preco) totalv,"),
          QStringLiteral("sum(recolhimentomercadoria.devolveu*estoqueficha.preco) totald"),
          QStringLiteral("from estoqueficha"),
          QStringLiteral("left join recolhimentomercadoria on estoqueficha.id = recolhimentomercadoria.idProduto"),
          QStringLiteral("left join produtos on produtos.id = estoqueficha.idProduto"),
          QStringLiteral("where estoqueficha.idPedido in (select id from pedidocliente where rota = :rota)"),
          QStringLiteral("group by estoqueficha.idProduto"), QStringLiteral("order by estoqueficha.idProduto")});
    // qryTotal is used twice in this method, so Label7 must take its figure before the query is
    // reopened for the sales totals.
    abre(qryTotal, {QStringLiteral("select sum(estoquerota.preco*estoquerota.qnt) total from estoquerota where idRota = :rota")});
    Label7->setText(texto(qryTotal, QStringLiteral("total")));
    // Stock lines are listed singly, not grouped: 4 units at 2.50 make a line total of 10.00. The
    // id as second sort key keeps lines of the same product in a fixed order.
    abre(qryRotaIn,
         {QStringLiteral("select estoquerota.idProduto, produtos.nome, estoquerota.qnt, estoquerota.preco,"),
          QStringLiteral("(estoquerota.qnt * estoquerota.preco) total"), QStringLiteral("from estoquerota"),
          QStringLiteral("inner join produtos on produtos.id = estoquerota.idProduto"),
          QStringLiteral("where idRota = :rota"), QStringLiteral("order by estoquerota.idProduto, estoquerota.id")});
    // Same join and route filter as qryRotaFn but without the grouping, so the two labels are the
    // sums of the VL. VENDAS and VL.DEVOLUÇÕES columns. A change to the filter or the join there
    // has to be made here too.
    abre(qryTotal,
         {QStringLiteral("select"), QStringLiteral("sum(recolhimentomercadoria.vendeu*estoqueficha.preco) totalv,"),
          QStringLiteral("sum(recolhimentomercadoria.devolveu*estoqueficha.preco) totald "),
          QStringLiteral("from estoqueficha"),
          QStringLiteral("left join recolhimentomercadoria on estoqueficha.id = recolhimentomercadoria.idProduto"),
          QStringLiteral("where estoqueficha.idPedido in (select id from pedidocliente where rota = :rota )")});
    Label10->setText(texto(qryTotal, QStringLiteral("totalv")));
    Label12->setText(texto(qryTotal, QStringLiteral("totald")));
}

void TfrmDetRota::DBGrid2DblClick()
{
    // An empty grid has no current row, and so no product to pass on.
    if (qryRotaFn->recNo() < 0)
        return;
    // The route id is taken from the header box, the product from the current row of the grouped
    // query. Both travel through variables of uProdRota, so they are filled in before the window
    // is opened.
    uProdRota::numrota = edtId->text();
    uProdRota::produto = qryRotaFn->displayText(QStringLiteral("idProduto"));
    ui::openScreen(this, frmProdRota);
}
