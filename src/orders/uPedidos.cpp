/*
 * Searches sheets by customer name, period and route, and lists them with their value. The
 * window's controls feed Pesquisa(), which has montaPesquisa() write the statement into
 * qryPedidos, opens it and publishes the row count in uPedidos::registros and on Label4. A double
 * click passes the row's id through uPedidoItens::numped to the window that shows that sheet.
 * Pesquisa() does not guard itself, so its callers wrap it in ui::guarded.
 */
#include "orders/uPedidos.h"

#include "orders/uPedidoItens.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/format/Relogio.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Screens.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using paineis::nomeado;

// Ends before any WHERE, and the caller must add the GROUP BY: without it, sum() folds all the
// sheets into one row. Items of 2 at 10.00 and 3 at 5.00 give a valor1 of 35.00. Starting from
// estoqueficha leaves out sheets without items. Grouping by sheet alone while selecting other
// columns relies on prepareSession() having removed ONLY_FULL_GROUP_BY from the session.
QStringList uPedidos::sqlFichasComValor()
{
    return {"select estoqueficha.idPedido, pedidocliente.*, clientes.nome, usuarios.nome as vendedor",
            ",sum(estoqueficha.preco*estoqueficha.qnt) valor1",
            "from estoqueficha",
            "left join produtos on estoqueficha.idproduto=produtos.id",
            "left join pedidocliente on estoqueficha.idPedido = pedidocliente.id",
            "inner join clientes on clientes.id = pedidocliente.idCliente",
            "inner join usuarios on usuarios.id = pedidocliente.idRef",
            "inner join rotas on rotas.id = pedidocliente.rota"};
}

void uPedidos::montaPesquisa(db::Query& q, const QString& texto, const QDate& de, const QDate& ate, qint64 rota)
{
    // The same query serves search after search, so the last one's parameters go first: a
    // paramPedido left from a name search would have no place in a statement without that
    // condition.
    q.close();
    q.clearParams();
    // A condition that is always true, so each optional one below can start with "and" whichever
    // of them are present.
    q.sql = sqlFichasComValor() << QStringLiteral("WHERE (1=1)");
    if (!texto.isEmpty()) {
        q.sql << QStringLiteral("AND clientes.nome like :paramPedido");
        q.param(QStringLiteral("paramPedido")) = QStringLiteral("%") + texto + QStringLiteral("%");
    }
    // up to midnight starting the day after `ate`, not including it: that sheet is of the next day
    const QString dia = QStringLiteral("yyyyMMdd");
    // Dates go in as bare digits, which MySQL compares as dates. For 1 to 31 March 2024 this gives
    // >= 20240301 and < 20240401, so a sheet stamped 31 March 23:59 is in and one stamped 1 April
    // 00:00 is out. Both dates must be valid, since an invalid QDate formats as empty text.
    q.sql << QStringLiteral("and pedidocliente.dataCadastro >= ") + de.toString(dia)
                 + QStringLiteral(" and pedidocliente.dataCadastro < ") + ate.addDays(1).toString(dia);
    if (rota > 0)
        q.sql << QStringLiteral("and pedidocliente.rota=") + QString::number(rota);
    // The limit applies after the ascending order, so the lowest ids are kept: of 620 matching
    // sheets, the 120 with the highest ids are not listed.
    q.sql << QStringLiteral("group by estoqueficha.idPedido") << QStringLiteral("order by estoqueficha.idPedido")
          << QStringLiteral("LIMIT 500");
}

TfrmPedidos::TfrmPedidos(QWidget* parent) : TfrmModelo(parent)
{
    setObjectName(QStringLiteral("frmPedidos"));
    setWindowTitle(QStringLiteral("PEDIDOS"));
    tamanhoInicial(980, 560);

    qryLista = nomeado(new db::Query(this), "qryLista");
    // Only the text is set here; the query opens at the end of the constructor. The descending
    // order puts the route with the highest id first.
    qryLista->sql = QStringList{"select  rotas.id AS cod, CONCAT(rotas.rota,' - ', usuarios.nome) as vendedor from rotas, usuarios ",
                                "where rotas.idRef = usuarios.id", "group by rotas.id", "order by cod desc"};
    qryPedidos = nomeado(new db::Query(this), "qryPedidos");

    // Needs qryLista to exist, as the route box takes it as its list source.
    montaBarra();

    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), qryPedidos,
                                 {{QStringLiteral("id"), QStringLiteral("PEDIDO"), 60},
                                  {QStringLiteral("ficha"), QStringLiteral("FICHA"), 45},
                                  {QStringLiteral("dataCadastro"), QStringLiteral("DATA"), 122},
                                  {QStringLiteral("valor1"), QStringLiteral("VALOR"), 80},
                                  {QStringLiteral("idCliente"), QStringLiteral("CODIGO"), 55},
                                  {QStringLiteral("nome"), QStringLiteral("CLIENTE"), 260},
                                  {QStringLiteral("vendedor"), QStringLiteral("VENDEDOR"), 200}});
    // Section 5 is CLIENTE, counting from 0; the index must follow if the columns above change.
    DBGrid1->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(4, 4, 4, 4);
    area->addWidget(DBGrid1);

    connect(btnPesquisar, &QAbstractButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(DBLookupComboBox1, &ui::DBLookupComboBox::closeUp, this, [this] { btnPesquisarClick(); });
    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    FormCreate();
    Edit1->setFocus();
    // Both dates are set before the first search below reads them. With today at 31 March the
    // period starts on 1 March, 31 days counting both ends.
    dt1->setDate(relogio::hoje().addDays(-30));
    dt2->setDate(relogio::hoje());
    ui::guarded([this] {
        qryLista->open();
        // Preselects a route from the list just opened, so the first search covers that route
        // instead of all of them.
        DBLookupComboBox1->setKeyValue(qryLista->value(QStringLiteral("cod")));
        Pesquisa();
    });
}

void TfrmPedidos::montaBarra()
{
    Panel1->setFixedHeight(52);
    btnPesquisar = paineis::botao(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"), ImagensHot.value(5));
    Edit1 = nomeado(new QLineEdit, "Edit1");
    ui::upperCaseWhileTyping(Edit1);
    Edit1->setFixedWidth(190);
    Label4 = nomeado(new QLabel(QStringLiteral("PESQUISA")), "Label4");
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the bar from shifting when Pesquisa() replaces this caption with the row
    // count.
    Label4->setFixedWidth(60);
    paineis::destaque(Label4);
    dt1 = paineis::data(QStringLiteral("dt1"));
    dt2 = paineis::data(QStringLiteral("dt2"));
    DBLookupComboBox1 = nomeado(new ui::DBLookupComboBox, "DBLookupComboBox1");
    DBLookupComboBox1->setListSource(qryLista, QStringLiteral("cod"), QStringLiteral("vendedor"));
    DBLookupComboBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnSair = paineis::botaoSair(ImagensHot.value(6));

    QGridLayout* g = paineis::barraDePesquisa(Panel1, btnPesquisar);
    g->addWidget(paineis::legenda(QStringLiteral("PESQUISA")), 0, 1);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(Label4, 0, 2, 2, 1);
    g->addWidget(paineis::legenda(QStringLiteral("PERIODO")), 0, 3, 1, 2);
    g->addWidget(dt1, 1, 3);
    g->addWidget(dt2, 1, 4);
    g->addWidget(paineis::legenda(QStringLiteral("ROTA")), 0, 5);
    g->addWidget(DBLookupComboBox1, 1, 5);
    g->addWidget(btnSair, 0, 6, 2, 1, Qt::AlignVCenter);
}

void TfrmPedidos::btnPesquisarClick()
{
    ui::guarded([this] { Pesquisa(); });
}

void TfrmPedidos::Pesquisa()
{
    // A route key that does not convert to a number becomes 0, which montaPesquisa() takes as no
    // route filter.
    uPedidos::montaPesquisa(*qryPedidos, Edit1->text(), dt1->date(), dt2->date(),
                            DBLookupComboBox1->keyValue().toLongLong());
    qryPedidos->open();
    FormataNumeroQuery();
    // Counts the rows returned, so it stays at 500 when more sheets match.
    uPedidos::registros = qryPedidos->recordCount();
    Label4->setText(fmt::formatFloat(QStringLiteral("00"), uPedidos::registros));
}

void TfrmPedidos::DBGrid1DblClick()
{
    // Without an open result or a current row there is no id to hand over.
    if (!qryPedidos->active() || qryPedidos->recNo() < 0)
        return;
    // Set before openScreen(), because the sheet window reads it while being constructed.
    uPedidoItens::numped = qryPedidos->displayText(QStringLiteral("id"));
    ui::guarded([this] { ui::openScreen(this, frmPedidoItens); });
}

// Returns true for keys used up here; the rest go to the base class. Escape clicks the exit
// button, so both ways of leaving share one path. Enter and Down are special only while the name
// field has the focus, which leaves them free for the grid.
bool TfrmPedidos::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        btnSair->click();
        return true;
    }
    if (focusWidget() == Edit1) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btnPesquisarClick();
            return true;
        }
        if (e->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return TfrmModelo::FormKeyDown(e);
}
