// The stock and returns step: the stock loaded, sold, taken back and left per product, and the
// sheets whose goods came back on the route, with their items.
#include "platform/db/BackgroundRead.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "settlement/ControlesSuspensos.h"
#include "settlement/Settlement.h"

namespace {

const QString id = QStringLiteral("id");
const QString idProduto = QStringLiteral("idProduto");
const QString nome = QStringLiteral("nome");
const QString preco = QStringLiteral("preco");
const QString qnt = QStringLiteral("qnt");
const QString qtvendida = QStringLiteral("qtvendida");
const QString qtDevolvida = QStringLiteral("qtDevolvida");

// Quantities are whole units on these tables.
qint64 unidades(const db::Dataset* ds, const QString& field)
{
    // Rounds to the nearest unit instead of cutting off, so a sum read as 2.9999 counts as 3 and
    // not 2.
    return qRound64(ds->asDouble(field));
}

// A product's own line: its id, name and quantity.
void defineProdutos(db::MemTable* mem, const char* name)
{
    // memVendas and memDevolucoes share this layout. estoqueDevolucoes() appends its values in
    // this same order, so a field added here must be added there too.
    mem->setObjectName(QLatin1String(name));
    mem->addField(idProduto, db::FieldKind::Integer);
    mem->addField(nome, db::FieldKind::Text);
    mem->addField(qnt, db::FieldKind::Integer);
}

// The statements whose route id is written into their text.
QStringList sqlEstoqueInicial(const QString& rota)
{
    return {
        "select estoquerota.idProduto, produtos.nome, estoquerota.qnt, estoquerota.preco,",
        "(estoquerota.qnt * estoquerota.preco) total",
        "from estoquerota",
        "inner join produtos on produtos.id = estoquerota.idProduto",
        "where idRota = " + rota,
        "order by produtos.nome, estoquerota.id",
    };
}

// Joins two groups of loaded products: those on no sheet of the route, with 0 sold, and those sold
// on its sheets. In the second, the join repeats the stock line for each item sold, so the loaded
// quantity is taken with max and only the sold one with sum: 20 loaded and items of 3 and 5 give
// 20 loaded, 8 sold and 12 left. The halves must keep the same column order, as a union matches
// columns by position.
QStringList sqlHistorico(const QString& rota)
{
    return {
        "select  produtos.id, produtos.nome nome, estoquerota.preco,",
        "cast(estoquerota.qnt AS UNSIGNED) qnt,0 qtvendida, cast( estoquerota.qnt AS UNSIGNED) qtDevolvida",
        "from produtos, estoquerota",
        "where estoquerota.idRota=" + rota,
        "and  estoquerota.idProduto= produtos.id",
        "and produtos.id not in (",
        "select estoqueficha.idProduto",
        "from estoqueficha,pedidocliente",
        "where estoqueficha.idPedido=pedidocliente.id",
        "and  pedidocliente.rota = " + rota,
        "group by estoqueficha.idProduto",
        ")",
        "union",
        "SELECT produtos.id,",
        "produtos.nome nome,",
        "max(estoqueficha.preco) preco,",
        "cast(max(estoquerota.qnt)AS UNSIGNED) qnt",
        ",cast(sum(estoqueficha.qnt) AS UNSIGNED) qtvendida",
        ",cast(max(estoquerota.qnt)-ifnull(sum(estoqueficha.qnt),0) AS UNSIGNED) qtDevolvida",
        "FROM  estoquerota,produtos,rotas,pedidocliente,estoqueficha",
        "where (1=1)",
        "and  estoqueficha.idPedido= pedidocliente.id",
        "and  estoqueficha.idPedido=pedidocliente.id",
        "and  estoquerota.idProduto= produtos.id",
        "and  estoqueficha.idProduto= produtos.id",
        "and  rotas.id = " + rota,
        "and  estoquerota.idRota=rotas.id",
        "and  pedidocliente.rota=rotas.id",
        "group by produtos.id",
        "order by nome, id",
    };
}

} // namespace

// Units sold per product on the sheets of `rota`. The left join keeps items whose product is no
// longer in produtos, with a null name. It starts from the sheets and not from the stock, so it
// also lists products that were sold without being loaded.
QStringList Settlement::sqlVendidoPorProduto(qint64 rota)
{
    return {
        "select estoqueficha.idProduto,",
        "produtos.nome, sum(estoqueficha.qnt) qnt",
        "from estoqueficha",
        "left join produtos on produtos.id = estoqueficha.idProduto",
        "where estoqueficha.idPedido in (select id from pedidocliente where rota = " + QString::number(rota) + ")",
        "group by estoqueficha.idProduto",
        "order by produtos.nome, estoqueficha.idProduto",
    };
}

// In recolhimentomercadoria, idProduto holds the id of the sheet's item (estoqueficha.id), not of
// a product. That is why the statements on returned goods go through estoqueficha to reach
// produtos; joining produtos directly would give the wrong names.
void Settlement::defineEstoque()
{
    qryDevolvidos->sql = QStringList{
        "select produtos.id, produtos.nome, sum( recolhimentomercadoria.devolveu) qnt",
        "from recolhimentomercadoria, estoqueficha, produtos",
        "where recolhimentomercadoria.idRotaCobranca=:id",
        "and produtos.id = estoqueficha.idProduto",
        "and estoqueficha.id=recolhimentomercadoria.idProduto",
        " group by produtos.id",
        " order by produtos.nome, produtos.id",
    };
    qryCliDev->sql = QStringList{
        "select  pedidocliente.idCliente, pedidocliente.ficha, clientes.nome, ",
        "       clientes.cidade , clientes.estado,pedidocliente.id",
        "       from clientes, pedidocliente, recolhimentomercadoria",
        "       where clientes.id = pedidocliente.idCliente",
        "       and recolhimentomercadoria.idPedido= pedidocliente.id",
        "       and pedidocliente.rota>0",
        "       and recolhimentomercadoria.idRotaCobranca=:ID",
        "       group by pedidocliente.id",
        "       order by  cast(pedidocliente.ficha as binary), pedidocliente.id",
    };
    // Filters by sheet and by route, because goods of one sheet can come back on more than one
    // route and only those of the chosen route belong here.
    qItensDev->sql = QStringList{
        "select recolhimentomercadoria.devolveu, produtos.nome, recolhimentomercadoria.data,",
        "        recolhimentomercadoria.id",
        "         from recolhimentomercadoria, estoqueficha, produtos, pedidocliente",
        "         where recolhimentomercadoria.idRotaCobranca>0",
        "         and estoqueficha.idPedido=pedidocliente.id",
        "         and produtos.id = estoqueficha.idProduto",
        "         and recolhimentomercadoria.idPedido=pedidocliente.id",
        "         and estoqueficha.id=recolhimentomercadoria.idProduto",
        "AND pedidocliente.id=:ID",
        " and recolhimentomercadoria.idRotaCobranca=:idCobranca",
        "         group by recolhimentomercadoria.id",
        "         order by recolhimentomercadoria.id",
    };
    // the items follow the chosen sheet, whoever moves it: the grid, a search, a sort
    connect(qryCliDev, &db::Dataset::changed, this, [this] { itensDevolvidos(); });

    memEstoque->setObjectName(QStringLiteral("memEstoque"));
    memEstoque->addField(id, db::FieldKind::Integer);
    memEstoque->addField(nome, db::FieldKind::Text);
    memEstoque->addField(preco, db::FieldKind::Float);
    memEstoque->addField(qnt, db::FieldKind::Integer);
    memEstoque->addField(qtvendida, db::FieldKind::Integer);
    memEstoque->addField(qtDevolvida, db::FieldKind::Integer);
    // What should be left at the end: 20 loaded, 8 sold and 2 taken back give 14. A null
    // qtDevolvida, as in a product without returns, counts as 0. The field comes after the six
    // stored ones and is computed, so appendRecord gets no value for it.
    memEstoque->addCalculatedField(QStringLiteral("SaldoFinal"), db::FieldKind::Integer,
                                   [](const db::MemTable& m, int row) -> QVariant {
                                       const auto n = [&](const QString& f) {
                                           return m.value(row, m.fieldIndex(f)).toLongLong();
                                       };
                                       return n(qnt) - n(qtvendida) + n(qtDevolvida);
                                   });
    defineProdutos(memVendas, "memVendas");
    defineProdutos(memDevolucoes, "memDevolucoes");
    memDevolucoes->setDisplayFormat(qnt, QStringLiteral("00"));
}

// The first three statements carry the route id in their text and are rebuilt for each route; the
// other two keep their text and only take a new parameter. qItensDev is absent because it also
// depends on the current sheet and is bound in itensDevolvidos().
void Settlement::preparaEstoque()
{
    const QString cod = QString::number(rota());
    qryRotaIn->sql = sqlEstoqueInicial(cod);
    m_vendido->sql = sqlVendidoPorProduto(rota());
    qryRotaFn->sql = sqlHistorico(cod);
    qryDevolvidos->param(id) = rota();
    qryCliDev->param(QStringLiteral("ID")) = rota();
}

// Runs the step in a fixed order: the statements are prepared first, and memEstoque must be filled
// before the returns are added to its rows. The queries are closed before each open, so that they
// read the new route.
void Settlement::estoqueDevolucoes()
{
    preparaEstoque();
    qryRotaIn->close();
    qryRotaIn->open();

    m_vendido->open();
    memVendas->open();
    {
        ControlesSuspensos suspenso(memVendas);
        memVendas->emptyTable();
        for (m_vendido->first(); !m_vendido->eof(); m_vendido->next()) {
            memVendas->appendRecord({m_vendido->asInt(idProduto), m_vendido->asString(nome), unidades(m_vendido, qnt)});
            db::BackgroundReads::letEventsIn();
        }
    }
    // Its rows are now in memVendas, so this query is not kept open.
    m_vendido->close();

    qryRotaFn->close();
    qryRotaFn->open();

    qryDevolvidos->close();
    qryDevolvidos->open();

    // The items are not opened here: itensDevolvidos() is connected to this list's changed signal
    // and follows its current sheet.
    qryCliDev->close();
    qryCliDev->open();

    memEstoque->open();
    {
        ControlesSuspensos suspenso(memEstoque);
        memEstoque->emptyTable();
        for (qryRotaFn->first(); !qryRotaFn->eof(); qryRotaFn->next()) {
            // qtDevolvida starts null and is filled below with what was really taken back. The
            // column of that name in qryRotaFn is the loaded quantity less the sold one, a
            // different figure, and copying it would distort SaldoFinal.
            memEstoque->appendRecord({qryRotaFn->asInt(id), qryRotaFn->asString(nome), qryRotaFn->asDouble(preco),
                                      unidades(qryRotaFn, qnt), unidades(qryRotaFn, qtvendida), QVariant()});
            db::BackgroundReads::letEventsIn();
        }
    }

    memDevolucoes->open();
    {
        ControlesSuspensos suspenso(memDevolucoes);
        // memEstoque is held as well, since the loop moves its cursor and edits its rows.
        ControlesSuspensos estoque(memEstoque);
        memDevolucoes->emptyTable();
        for (qryDevolvidos->first(); !qryDevolvidos->eof(); qryDevolvidos->next()) {
            const qint64 produto = qryDevolvidos->asInt(id);
            const qint64 devolvido = unidades(qryDevolvidos, qnt);
            memDevolucoes->appendRecord({produto, qryDevolvidos->asString(nome), devolvido});
            // a product taken back that was not loaded has no stock line to go back to
            if (memEstoque->locate(id, produto)) {
                memEstoque->edit();
                // qryDevolvidos is grouped by product, so its returns arrive as one sum: 2 units
                // taken back turn the empty qtDevolvida into 2 and raise SaldoFinal by 2.
                memEstoque->setValue(qtDevolvida, memEstoque->asInt(qtDevolvida) + devolvido);
                memEstoque->post();
            }
            db::BackgroundReads::letEventsIn();
        }
        // locate() left the stock cursor on the last product found.
        memEstoque->first();
        memDevolucoes->first();
    }
    memVendas->first();
    Q_EMIT etapaConcluida();
}

// qItensDev holds the items of qryCliDev's current sheet, taken back on the chosen route.
void Settlement::itensDevolvidos()
{
    // The load and the row together identify the current sheet. The changed signal can come
    // without either having moved, and the check then avoids reading the same items again. The row
    // alone would not do, since after a new search row 1 may be another sheet.
    const quint64 carga = qryCliDev->generation();
    const int linha = qryCliDev->recNo();
    if (carga == m_cliDevCarga && linha == m_cliDevLinha)
        return;
    m_cliDevCarga = carga;
    m_cliDevLinha = linha;
    // Closed before the test for an empty list, so the items of the previous sheet disappear when
    // there is no sheet to show.
    qItensDev->close();
    if (!qryCliDev->active() || qryCliDev->isEmpty())
        return;
    itensDaFicha(*qItensDev, qryCliDev->asInt(id), rota());
    qItensDev->open();
}

// `pedido` is the sheet's pedidocliente.id and `rota` the route that took the goods back. Both are
// qint64, so swapped arguments would go unnoticed by the compiler.
void Settlement::itensDaFicha(db::Query& q, qint64 pedido, qint64 rota)
{
    q.param(QStringLiteral("ID")) = pedido;
    q.param(QStringLiteral("idCobranca")) = rota;
}

// Deletes the returned item under the cursor of qItensDev, by its recolhimentomercadoria id;
// without a current item it does nothing. The item list is reread in the callback given to
// execDelete.
void Settlement::ExcluiDevolucao()
{
    if (!qItensDev->active() || qItensDev->isEmpty())
        return;
    db::Query apaga;
    apaga.sql << "delete from recolhimentomercadoria"
              << " where id=" + QString::number(qItensDev->asInt(id));
    apaga.execDelete([this] { qItensDev->refresh(); });
}
