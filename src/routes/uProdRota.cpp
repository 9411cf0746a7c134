/*
 * Builds a read-only looking window around one query: the constructor lays out the exit bar, a
 * banner and the grid, then binds the route and product and opens the history. Since the query
 * runs during construction, uProdRota::numrota and uProdRota::produto must be set beforehand;
 * changing them later does not reload the rows.
 */
#include "routes/uProdRota.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

TfrmProdRota::TfrmProdRota(QWidget* parent) : TfrmModelo(parent)
{
    setObjectName(QStringLiteral("frmProdRota"));
    setWindowTitle(QStringLiteral("frmProdRota"));
    tamanhoInicial(700, 407);

    qryHistorico = new db::Query(this);
    qryHistorico->setObjectName(QStringLiteral("qryHistorico"));

    btnSair = paineis::barraDeSair(Panel1, ImagensHot.at(6));

    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), qryHistorico,
                             {{"id", "ID", 60},
                              {"idPedido", "PEDIDO", 65},
                              {"idProduto", "PROD.", 50},
                              {"nome", "DESCRIÇÃO", 220},
                              {"preco", "PREÇO", 70},
                              {"qnt", "QTDE", 55},
                              {"vendeu", "VENDAS", 60},
                              {"devolveu", "DEVOLUÇÕES", 92}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Section 3 is "nome", counting from zero in the column list above; moving the columns means
    // changing this index too.
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(6, 6, 6, 6);
    area->addWidget(paineis::faixa(QStringLiteral("HISTORICO PRODUTO")));
    area->addWidget(DBGrid1, 1);

    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::close);
    FormCreate();
    ui::guarded([this] {
        qryHistorico->close();
        // The first left join matches recolhimentomercadoria.idProduto to the sheet item's id, not
        // to the product's id. Being a left join, it keeps items with no such row, and their
        // vendeu and devolveu come back null. An item with two matching rows appears twice.
        qryHistorico->sql = QStringList{
            QStringLiteral("select estoqueficha.id, estoqueficha.idPedido, estoqueficha.idProduto,"),
            QStringLiteral("produtos.nome, estoqueficha.preco, estoqueficha.qnt,"),
            QStringLiteral("recolhimentomercadoria.vendeu, recolhimentomercadoria.devolveu"),
            QStringLiteral("from estoqueficha"),
            QStringLiteral("left join recolhimentomercadoria on estoqueficha.id = recolhimentomercadoria.idProduto"),
            QStringLiteral("left join produtos on produtos.id = estoqueficha.idProduto"),
            QStringLiteral("where estoqueficha.idPedido in (select id from pedidocliente where rota =:numrota)"),
            QStringLiteral("and estoqueficha.idProduto = :produto")};
        qryHistorico->param(QStringLiteral("numrota")) = uProdRota::numrota;
        qryHistorico->param(QStringLiteral("produto")) = uProdRota::produto;
        qryHistorico->open();
    });
}
