/*
 * Shows one sheet read-only: a header with its customer, seller and numbers, then a grid of
 * settlement entries and a grid of items. The constructor creates three queries, ties the labels
 * and grids to them while they are still closed, and finally has abre() fill them. The sheet id
 * arrives through the global uPedidoItens::numped, which is read during construction, so it has to
 * be set before the window is created.
 */
#include "orders/uPedidoItens.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

using paineis::legenda;
using paineis::nomeado;

TfrmPedidoItens::TfrmPedidoItens(QWidget* parent) : TfrmModelo(parent)
{
    setObjectName(QStringLiteral("frmPedidoItens"));
    setWindowTitle(QStringLiteral("frmPedidoItens"));
    tamanhoInicial(640, 520);

    // Created before any widget, because the grids and montaCabecalho() below are handed these
    // pointers.
    qryPedido = nomeado(new db::Query(this), "qryPedido");
    qryItens = nomeado(new db::Query(this), "qryItens");
    qryCliente = nomeado(new db::Query(this), "qryCliente");

    btnSair = paineis::botaoSair(ImagensHot.value(6));
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(4, 2, 4, 2);
    barra->addStretch(1);
    barra->addWidget(btnSair);
    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::reject);

    const Qt::Alignment centro = Qt::AlignCenter;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    QVector<db::Column> situacao{{QStringLiteral("id"), QStringLiteral("ID"), 60},
                                 {QStringLiteral("data"), QStringLiteral("DATA"), 80},
                                 {QStringLiteral("prestouconta"), QStringLiteral("PAGOU"), 90},
                                 {QStringLiteral("resta"), QStringLiteral("RESTA"), 90},
                                 {QStringLiteral("valorTotal"), QStringLiteral("VL. LIQUIDO"), 90},
                                 {QStringLiteral("comissao"), QStringLiteral("DESCONTO"), 90}};
    // One entry per column of situacao, in the same order. The loop indexes this array by column
    // number, so a column added above needs its alignment here too, or the loop reads past the
    // end. For c = 2, PAGOU, it takes direita.
    const Qt::Alignment titulos[] = {centro, centro, direita, direita, direita, direita};
    for (int c = 0; c < situacao.size(); ++c)
        situacao[c].titleAlignment = titulos[c];
    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), qryPedido, situacao);
    DBGrid2 = paineis::grade(QStringLiteral("DBGrid2"), qryItens,
                                 {{QStringLiteral("idProduto"), QStringLiteral("ID"), 50},
                                  {QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 260},
                                  {QStringLiteral("preco"), QStringLiteral("PREÇO"), 70},
                                  {QStringLiteral("vendeu"), QStringLiteral("VENDEU"), 65},
                                  {QStringLiteral("devolveu"), QStringLiteral("DEVOLVEU"), 65},
                                  {QStringLiteral("qnt"), QStringLiteral("QTDE"), 60}});
    // Section 1 is DESCRIÇÃO, counting from 0. It takes the width the others leave, so reordering
    // the columns means changing this index.
    DBGrid2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(6, 6, 6, 6);
    area->setSpacing(4);
    // The header comes back without a parent; adding it to this layout makes Panel2 its owner.
    area->addWidget(montaCabecalho());
    area->addSpacing(4);
    area->addWidget(paineis::faixa(QStringLiteral("SITUAÇÃO")));
    area->addWidget(DBGrid1, 2);
    area->addWidget(paineis::faixa(QStringLiteral("ITENS PEDIDO")));
    area->addWidget(DBGrid2, 3);

    FormCreate();
    // Last, once all that shows the rows is bound. Nothing else calls abre(), so another sheet
    // needs a new window.
    ui::guarded([this] { abre(); });
}

QWidget* TfrmPedidoItens::montaCabecalho()
{
    auto* cabecalho = new QWidget;
    auto* g = new QGridLayout(cabecalho);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // `campo` must be a column or alias that abre() selects into qryCliente, such as vendedor,
    // which stands for usuarios.nome.
    const auto valor = [&](const char* nome, const char* campo) {
        auto* t = nomeado(new ui::DBText, nome);
        t->setDataField(qryCliente, QLatin1String(campo));
        paineis::destaque(t);
        t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return t;
    };
    lblNome = valor("lblNome", "nome");
    lblCpf = valor("lblCpf", "cpf");
    lblPedido = valor("lblPedido", "id");
    lblFicha = valor("lblFicha", "ficha");
    lblVendedor = valor("lblVendedor", "vendedor");
    g->addWidget(legenda(QStringLiteral("NOME:")), 0, 0);
    // Spans columns 1 to 3, above the PEDIDO value and the FICHA pair of the next row, so that CPF
    // and VENDEDOR line up in column 4.
    g->addWidget(lblNome, 0, 1, 1, 3);
    g->addWidget(legenda(QStringLiteral("CPF:")), 0, 4);
    g->addWidget(lblCpf, 0, 5);
    g->addWidget(legenda(QStringLiteral("PEDIDO:")), 1, 0);
    g->addWidget(lblPedido, 1, 1);
    g->addWidget(legenda(QStringLiteral("FICHA:")), 1, 2);
    g->addWidget(lblFicha, 1, 3);
    g->addWidget(legenda(QStringLiteral("VENDEDOR")), 1, 4);
    g->addWidget(lblVendedor, 1, 5);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    return cabecalho;
}

// The sheet id goes in bound, as the number it is.
void TfrmPedidoItens::abre()
{
    // Text that is not a whole number becomes 0 here without an error, and the queries then look
    // for sheet 0.
    const qint64 id = uPedidoItens::numped.toLongLong();
    const auto abreCom = [id](db::Query* q, const QStringList& linhas) {
        q->close();
        q->sql = linhas;
        q->param(QStringLiteral("numped")) = id;
        q->open();
    };
    // The inner join cancels the left join before it: an entry with no pedidocliente row has a
    // null idCliente, matches no customer and drops out.
    abreCom(qryPedido, {"select prestacaoconta.*, clientes.nome, clientes.cpf from prestacaoconta",
                        "left join pedidocliente on pedidocliente.id = prestacaoconta.idPedido",
                        "inner join clientes on clientes.id = pedidocliente.idCliente",
                        "where prestacaoconta.idpedido = :numped"});
    // Left joins keep an item whose product or collection row is missing, with nulls in those
    // columns. Collection rows are matched by the item row's own id, so a product listed twice on
    // the sheet keeps separate figures.
    abreCom(qryItens, {"select estoqueficha.id, estoqueficha.idPedido, estoqueficha.idProduto,",
                       "produtos.nome, estoqueficha.preco, estoqueficha.qnt,",
                       "recolhimentomercadoria.vendeu, recolhimentomercadoria.devolveu", "from estoqueficha",
                       "left join recolhimentomercadoria on estoqueficha.id = recolhimentomercadoria.idProduto",
                       "left join produtos on produtos.id = estoqueficha.idProduto",
                       "where estoqueficha.idpedido = :numped"});
    // Inner joins here mean that a sheet whose customer or seller row is missing returns nothing,
    // leaving the whole header without data, even though its items may still be listed below.
    abreCom(qryCliente, {"select pedidocliente.*, clientes.nome, clientes.cpf, usuarios.nome vendedor from pedidocliente",
                         "inner join clientes on clientes.id = pedidocliente.idCliente",
                         "inner join usuarios on usuarios.id = pedidocliente.idRef",
                         "where pedidocliente.id = :numped"});
}
