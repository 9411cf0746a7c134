// The collections step: cash sales, collections by payment form, transfers and the sheets of the
// sale route that got nothing on this route.
#include "data/Codigos.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "settlement/ControlesSuspensos.h"
#include "settlement/Settlement.h"

namespace {

// The entry's sheet and customer columns, common to the entry statements.
const QStringList sqlColunasEntrada = {
    ",prestacaoconta.idPedido",
    ",prestacaoconta.dataCadastro,prestacaoconta.prestouconta",
    ",prestacaoconta.repasse",
    ",prestacaoconta.idRotaCobranca",
    ", clientes.nome, concat(clientes.rua,', ', clientes.numero) endereco",
    ",clientes.bairro",
    ",concat(clientes.cidade,', ', clientes.estado) cidade",
    ",clientes.complemento",
    ",clientes.contato1",
    ",clientes.contato2",
};

const QStringList sqlOrigemEntrada = {
    "from pedidocliente,prestacaoconta, clientes ",
    "",
    "WHERE (1=1)",
    "and pedidocliente.id = prestacaoconta.idPedido",
    "and pedidocliente.idCliente= clientes.id",
    "and prestacaoconta.idRotaCobranca=:id",
};

// Collections ('N', with their payment form) or transfers ('S'), in sheet-number order.
QStringList sqlPorFicha(char repasse)
{
    // Only collections select codForma itself, but the sheet number stays the second column in
    // both forms, because "order by 2" sorts on that position. A column inserted before it would
    // silently change the order. The cast makes sheet 9 come before sheet 10, which a text sort
    // would reverse.
    const bool cobranca = repasse == codigos::repasseCobranca;
    QStringList sql{"select prestacaoconta.id", ",cast(pedidocliente.ficha AS UNSIGNED) ficha"};
    if (cobranca)
        sql << ",prestacaoconta.codForma";
    sql << sqlColunasEntrada
        << ""
        << ",  CASE "
        << "codForma "
        << "WHEN 0 THEN 'DINHEIRO' "
        << "WHEN 1 THEN 'CARTÃO' "
        << "WHEN 2 THEN 'PIX' "
        << "WHEN 3 THEN 'TRANFERÊNCIA' "
        << "WHEN 4 THEN 'DEPÓSITO' "
        << ""
        << "ELSE '' END FORMA"
        << sqlOrigemEntrada
        << QStringLiteral("and prestacaoconta.repasse='%1'").arg(QLatin1Char(repasse))
        << "group by prestacaoconta.id"
        << (cobranca ? "order by  2, prestacaoconta.id;" : "order by 2, prestacaoconta.id;");
    return sql;
}

const QStringList sqlNaoCobradas = {
    "select ",
    "pedidocliente.id",
    ",cast(pedidocliente.ficha AS UNSIGNED) ficha",
    ",sum( estoqueficha.qnt* estoqueficha.preco)*0.7 valor",
    ",clientes.nome, concat(clientes.rua,', ', clientes.numero) endereco",
    ",clientes.bairro",
    ",concat(clientes.cidade,', ', clientes.estado) cidade",
    ",clientes.complemento",
    ",clientes.contato1",
    ",clientes.contato2",
    "from pedidocliente, clientes,estoqueficha",
    "",
    "where pedidocliente.rota=:RotaCobanca",
    "and estoqueficha.idPedido= pedidocliente.id",
    "and pedidocliente.idCliente= clientes.id",
    "and pedidocliente.id not in (select  distinct(idPedido) FROM prestacaoconta",
    "where  prestacaoconta.idRotaCobranca=:idRotaCobranca)",
    "group by pedidocliente.id",
    "order by 2, pedidocliente.id",
    "",
};

} // namespace

// Builds the entry list in customer-name order, for the cash sales here and for the daily view.
// Each line of `filtro` must start with "and", since it lands right after the WHERE conditions of
// sqlOrigemEntrada. The result still needs :id bound to the route, plus whatever parameters
// `filtro` brings. Unlike sqlPorFicha, it returns the sheet number uncast.
QStringList Settlement::sqlEntradasPorCliente(bool comForma, const QStringList& filtro)
{
    QStringList sql{"select prestacaoconta.id", ",pedidocliente.ficha"};
    if (comForma)
        sql << ",prestacaoconta.codForma";
    return sql << sqlColunasEntrada << sqlOrigemEntrada << filtro << "order by clientes.nome, prestacaoconta.id;";
}

// Sets the texts that do not change from route to route. The route statement is appended with <<,
// so a second call would double it.
void Settlement::defineCobranca()
{
    // Newest first and cut at two rows, which is what rotaDaVendaDe relies on. "id<:id" keeps the
    // current route out.
    m_rotaDaVenda->sql << "select id from rotas where  idRef=:idRef"
                       << "and id<:id"
                       << "order by id desc limit 2";
    qryNaoCobradas->sql = sqlNaoCobradas;
}

// Binds what depends only on the chosen route and its seller. qryNaoCobradas is left to
// naoCobradas(), because its second parameter is RotaDaVenda, which achaRotaDaVenda() finds later.
void Settlement::preparaCobranca()
{
    m_rotaDaVenda->param(QStringLiteral("idRef")) = vendedor();
    m_rotaDaVenda->param(QStringLiteral("id")) = rota();
    qryAvista->sql = sqlEntradasPorCliente(true, {"and prestacaoconta.repasse='A'"});
    qryCobrancas->sql = sqlPorFicha(codigos::repasseCobranca);
    qryRepasses->sql = sqlPorFicha(codigos::repasseTransferencia);
    for (db::Query* q : {qryAvista, qryCobrancas, qryRepasses})
        q->param(QStringLiteral("id")) = rota();
}

// Runs the whole step. The order matters: the sale route must be known before naoCobradas(), and
// memCobranca must have its rows before cobrancas() looks them up. The last four calls each emit
// etapaConcluida once, even when there is nothing to list.
void Settlement::cobranca()
{
    preparaCobranca();
    achaRotaDaVenda();
    // One row per payment form, starting at zero, so forms without collections still show. The
    // form's position in the list is its CODFORMA.
    memCobranca->open();
    memCobranca->emptyTable();
    const QStringList formas = codigos::formasPagamento();
    for (int cod = 0; cod < formas.size(); ++cod)
        memCobranca->appendRecord({cod, formas.at(cod), 0.0});
    memCobranca->first();
    vendasAVista();
    cobrancas();
    repasses();
    naoCobradas();
}

// The sale route is the seller's second most recent route before this one.
void Settlement::achaRotaDaVenda()
{
    // Cleared before the query, so the sale route of an earlier search cannot linger if the open
    // does not complete.
    RotaDaVenda = 0;
    m_rotaDaVenda->open();
    RotaDaVenda = rotaDaVendaDe(*m_rotaDaVenda);
    m_rotaDaVenda->close();
}

// Needs both rows: for route 40 with earlier routes 37 and 35, the rows are 37 and 35 and the
// result is 35. With fewer than two earlier routes it returns 0, which naoCobradas() takes as "no
// sale route".
qint64 Settlement::rotaDaVendaDe(const db::Query& rotas)
{
    return rotas.recordCount() == 2 ? rotas.value(1, rotas.fieldIndex(QStringLiteral("id"))).toLongLong() : 0;
}

void Settlement::vendasAVista()
{
    TotalAv = LiquidoAv = ComissaoAv = Money();
    qryAvista->open();
    {
        ControlesSuspensos suspenso(qryAvista);
        for (qryAvista->first(); !qryAvista->eof(); qryAvista->next()) {
            const double valor = qryAvista->asDouble(QStringLiteral("prestouconta"));
            TotalAv += valor;
            // The commission on cash sales is 30% of each entry: a sale of 200.00 adds 60.00.
            ComissaoAv += valor * 0.3;
            db::BackgroundReads::letEventsIn();
        }
        LiquidoAv = TotalAv + ComissaoAv;
        qryAvista->first();
    }
    Q_EMIT etapaConcluida();
}

// Sums the collections twice in one pass: per form into memCobranca and overall into
// TotalCobrancas. With 50.00 in cash and 30.00 without a form, the DINHEIRO row gets 50.00 and the
// total 80.00, so the rows need not add up to the total.
void Settlement::cobrancas()
{
    qryCobrancas->open();
    TotalCobrancas = Money();
    {
        ControlesSuspensos suspenso(qryCobrancas);
        ControlesSuspensos formas(memCobranca);
        for (qryCobrancas->first(); !qryCobrancas->eof(); qryCobrancas->next()) {
            const double valor = qryCobrancas->asDouble(QStringLiteral("prestouconta"));
            const QVariant forma = qryCobrancas->value(QStringLiteral("codForma"));
            // an entry without a known form counts in the total only
            if (!forma.isNull() && memCobranca->locate(QStringLiteral("CODFORMA"), forma.toInt())) {
                memCobranca->edit();
                memCobranca->setValue(QStringLiteral("VALOR"), memCobranca->asDouble(QStringLiteral("VALOR")) + valor);
                memCobranca->post();
            }
            TotalCobrancas += valor;
        }
        // locate() left the cursor on the last form matched; both tables go back to their first
        // row before the controls resume.
        memCobranca->first();
        qryCobrancas->first();
    }
    Q_EMIT etapaConcluida();
}

void Settlement::repasses()
{
    qryRepasses->open();
    TotalRepasses = Money();
    soma(qryRepasses, QStringLiteral("prestouconta"), TotalRepasses);
    Q_EMIT etapaConcluida();
}

void Settlement::naoCobradas()
{
    // The total is cleared and the list closed before the test, so a route without a sale route
    // does not keep showing the sheets of the previous one.
    TotalNaoCobrado = Money();
    qryNaoCobradas->close();
    if (RotaDaVenda != 0) {
        naoCobradasDe(*qryNaoCobradas, rota(), RotaDaVenda);
        qryNaoCobradas->open();
        soma(qryNaoCobradas, QStringLiteral("valor"), TotalNaoCobrado);
    }
    Q_EMIT etapaConcluida();
}

// Both ids have the same type, so swapping them would compile and list the wrong sheets: `rota` is
// the route collecting now, `venda` the one where the sheets were sold.
void Settlement::naoCobradasDe(db::Query& q, qint64 rota, qint64 venda)
{
    q.param(QStringLiteral("idRotaCobranca")) = rota;
    q.param(QStringLiteral("RotaCobanca")) = venda;
}
