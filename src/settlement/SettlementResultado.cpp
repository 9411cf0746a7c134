// The route's result figures and the daily view.
#include "data/Codigos.h"
#include "platform/db/Query.h"
#include "settlement/ControlesSuspensos.h"
#include "settlement/Settlement.h"

namespace {

// Entries of one kind recorded on the route (:id) on the day (:iData).
QStringList sqlEntradasDoDia(char repasse)
{
    return {"and prestacaoconta.data=:iData", QStringLiteral("and prestacaoconta.repasse='%1'").arg(QLatin1Char(repasse))};
}

} // namespace

void Settlement::defineDiario()
{
    qryCobDia->sql = sqlEntradasPorCliente(false, sqlEntradasDoDia(codigos::repasseCobranca));
    qryRepDia->sql = sqlEntradasPorCliente(false, sqlEntradasDoDia(codigos::repasseTransferencia));
    qryValorDevolucoes->sql = QStringList{
        "select recolhimentomercadoria.devolveu*estoqueficha.preco valor",
        "from recolhimentomercadoria, estoqueficha",
        "where recolhimentomercadoria.idRotaCobranca=:id",
        "and estoqueficha.id=recolhimentomercadoria.idProduto",
    };
    // the days of the month that the three daily lists would show something for, by the same joins
    m_dias->sql << "select pedidocliente.emissao dia"
                << "from estoqueficha"
                << "inner join pedidocliente on estoqueficha.idPedido = pedidocliente.id"
                << "inner join clientes on clientes.id = pedidocliente.idCliente"
                << "inner join usuarios on usuarios.id = pedidocliente.idRef"
                << "inner join rotas on rotas.id = pedidocliente.rota"
                << "where pedidocliente.rota=:id"
                << "and pedidocliente.emissao between :de and :ate"
                << "union"
                << "select prestacaoconta.data"
                << "from pedidocliente, prestacaoconta, clientes"
                << "where pedidocliente.id = prestacaoconta.idPedido"
                << "and pedidocliente.idCliente = clientes.id"
                << "and prestacaoconta.idRotaCobranca=:id"
                << QStringLiteral("and prestacaoconta.repasse in ('%1','%2')")
                       .arg(QChar::fromLatin1(codigos::repasseCobranca), QChar::fromLatin1(codigos::repasseTransferencia))
                << "and prestacaoconta.data between :de and :ate";
}

void Settlement::preparaDiario()
{
    qryPed->sql = sqlFichas(rota(), {"and pedidocliente.emissao=" + DataDiario.toString(QStringLiteral("yyyyMMdd"))});
    for (db::Query* q : {qryCobDia, qryRepDia}) {
        q->param(QStringLiteral("iData")) = DataDiario;
        q->param(QStringLiteral("id")) = rota();
    }
    const QDate de(DataDiario.year(), DataDiario.month(), 1);
    m_dias->param(QStringLiteral("id")) = rota();
    m_dias->param(QStringLiteral("de")) = de;
    m_dias->param(QStringLiteral("ate")) = de.addMonths(1).addDays(-1);
}

void Settlement::diario()
{
    preparaDiario();
    for (db::Query* q : {qryPed, qryCobDia, qryRepDia}) {
        q->close();
        q->open();
    }
    diasComMovimento();
    Q_EMIT etapaConcluida();
}

// The days of the month that the three daily lists would show something for, by the same joins.
void Settlement::diasComMovimento()
{
    DiasComMovimento.clear();
    m_dias->open();
    for (m_dias->first(); !m_dias->eof(); m_dias->next())
        DiasComMovimento.insert(m_dias->value(QStringLiteral("dia")).toDate());
    m_dias->close();
}

// Step 14 of the search: the expenses as the search found them, and what the goods taken back on
// the route are worth, each item at the price it was sold for.
void Settlement::preparaResultado()
{
    qryValorDevolucoes->param(QStringLiteral("id")) = rota();
}

void Settlement::resultado()
{
    DespesasResultado = VlDespesas;
    ValorDevolucoes = Money();
    preparaResultado();
    qryValorDevolucoes->close();
    qryValorDevolucoes->open();
    soma(qryValorDevolucoes, QStringLiteral("valor"), ValorDevolucoes);
    Q_EMIT etapaConcluida();
}
