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

void abreDoDia(db::Query* q, qint64 rota, const QDate& dia)
{
    q->close();
    q->param(QStringLiteral("iData")) = dia;
    q->param(QStringLiteral("id")) = rota;
    q->open();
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
}

void Settlement::diario()
{
    qryPed->close();
    qryPed->sql = sqlFichas(rota(), {"and pedidocliente.emissao=" + DataDiario.toString(QStringLiteral("yyyyMMdd"))});
    qryPed->open();
    abreDoDia(qryCobDia, rota(), DataDiario);
    abreDoDia(qryRepDia, rota(), DataDiario);
    Q_EMIT etapaConcluida();
}

// Step 14 of the search: the expenses as the search found them, and what the goods taken back on
// the route are worth, each item at the price it was sold for.
void Settlement::resultado()
{
    DespesasResultado = VlDespesas;
    ValorDevolucoes = Money();
    qryValorDevolucoes->close();
    qryValorDevolucoes->param(QStringLiteral("id")) = rota();
    qryValorDevolucoes->open();
    soma(qryValorDevolucoes, QStringLiteral("valor"), ValorDevolucoes);
    Q_EMIT etapaConcluida();
}
