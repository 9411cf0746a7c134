#include "receivables/ContasReceber.h"

#include "data/Codigos.h"
#include "orders/uPedidos.h"
#include "platform/db/Query.h"

namespace receber {
namespace {

// The last day of each band but the oldest, in days past due.
constexpr std::array<int, quantasFaixas - 1> ateDias = {0, 30, 60, 90};

// The band's name of `expressao` (days past due), as the server works it out.
QStringList sqlFaixa(const QString& expressao)
{
    QStringList sql{"case"};
    for (int f = 0; f < quantasFaixas - 1; ++f)
        sql << QStringLiteral("when %1 <= %2 then '%3'").arg(expressao).arg(ateDias.at(f)).arg(nomeDaFaixa(f));
    return sql << QStringLiteral("else '%1' end faixa").arg(nomeDaFaixa(quantasFaixas - 1));
}

// The payment form's name of prestacaoconta.codForma.
QStringList sqlForma()
{
    QStringList sql{"case prestacaoconta.codForma"};
    const QStringList formas = codigos::formasPagamento();
    for (int cod = 0; cod < formas.size(); ++cod)
        sql << QStringLiteral("when %1 then '%2'").arg(cod).arg(formas.at(cod));
    return sql << "else '' end forma";
}

} // namespace

QString nomeDaFaixa(int faixa)
{
    return nomesDasFaixas().value(faixa);
}

QStringList nomesDasFaixas()
{
    return {QStringLiteral("A VENCER"), QStringLiteral("1 A 30 DIAS"), QStringLiteral("31 A 60 DIAS"),
            QStringLiteral("61 A 90 DIAS"), QStringLiteral("MAIS DE 90 DIAS")};
}

QVector<db::Column> colunasAbertas()
{
    return {{QStringLiteral("nome"), QStringLiteral("CLIENTE"), 190},
            {QStringLiteral("cidade"), QStringLiteral("CIDADE"), 100},
            {QStringLiteral("bairro"), QStringLiteral("BAIRRO"), 90},
            {QStringLiteral("contato1"), QStringLiteral("TELEFONE"), 95},
            {QStringLiteral("vendedor"), QStringLiteral("VENDEDOR"), 120},
            {QStringLiteral("nomeRota"), QStringLiteral("ROTA"), 80},
            {QStringLiteral("ficha"), QStringLiteral("FICHA"), 45},
            {QStringLiteral("emissao"), QStringLiteral("EMISSÃO"), 72},
            {QStringLiteral("vencimento"), QStringLiteral("VENCIMENTO"), 72},
            {QStringLiteral("valor"), QStringLiteral("VALOR"), 70},
            {QStringLiteral("pago"), QStringLiteral("PAGO"), 70},
            {QStringLiteral("desconto"), QStringLiteral("DESCONTO"), 60},
            {QStringLiteral("saldo"), QStringLiteral("A RECEBER"), 75},
            {QStringLiteral("atraso"), QStringLiteral("DIAS"), 40},
            {QStringLiteral("faixa"), QStringLiteral("FAIXA"), 95},
            {QStringLiteral("restaRota"), QStringLiteral("RESTA NA ROTA"), 75},
            {QStringLiteral("diverge"), QStringLiteral("DIVERGE"), 55}};
}

int faixaDoAtraso(int dias)
{
    for (int f = 0; f < quantasFaixas - 1; ++f)
        if (dias <= ateDias.at(f))
            return f;
    return quantasFaixas - 1;
}

ContasReceber::ContasReceber(QObject* parent)
    : QObject(parent), qryAbertas(new db::Query(this)), qryHistorico(new db::Query(this))
{
    setObjectName(QStringLiteral("ContasReceber"));
    qryAbertas->setObjectName(QStringLiteral("qryAbertas"));
    qryHistorico->setObjectName(QStringLiteral("qryHistorico"));
}

QStringList ContasReceber::sqlAbertas(const Filtro& filtro, Ordem ordem)
{
    // the sheets with their values, narrowed before they are summed
    QStringList fichas = uPedidos::sqlFichasComValor() << "WHERE (1=1)";
    if (filtro.vendedor > 0)
        fichas << "and pedidocliente.idRef=" + QString::number(filtro.vendedor);
    if (filtro.rota > 0)
        fichas << "and pedidocliente.rota=" + QString::number(filtro.rota);
    if (filtro.cliente > 0)
        fichas << "and pedidocliente.idCliente=" + QString::number(filtro.cliente);
    if (!filtro.cidade.isEmpty())
        fichas << "and clientes.cidade=:cidade";
    if (!filtro.nome.isEmpty())
        fichas << "and clientes.nome like :nome";
    fichas << "group by estoqueficha.idPedido";

    const QString pago = QStringLiteral("coalesce(e.pago,0)");
    const QString desconto = QStringLiteral("coalesce(e.desconto,0)");
    const QString saldo = QStringLiteral("(f.valor1 - %1 - %2)").arg(pago, desconto);
    const QString atraso = QStringLiteral("greatest(datediff(:hoje, f.vencimento), 0)");
    QStringList sql{"select f.id, f.ficha, f.emissao, f.vencimento, f.idCliente, f.nome, f.vendedor, f.idRef, f.rota",
                    ",rotas.rota nomeRota, clientes.cidade, clientes.estado, clientes.bairro",
                    ",concat(clientes.rua,', ', clientes.numero) endereco, clientes.contato1",
                    ",f.valor1 valor, " + pago + " pago, " + desconto + " desconto",
                    ",round(" + saldo + ", 2) saldo",
                    ",u.resta restaRota, u.data ultimoPagamento, u.prestouconta ultimoValor",
                    "," + atraso + " atraso",
                    ","};
    sql << sqlFaixa(atraso)
        << ",case when abs(round(u.resta - " + saldo + ", 2)) > 0.01 then 'SIM' else '' end diverge"
        << "from (" << fichas << ") f"
        << "inner join clientes on clientes.id = f.idCliente"
        << "inner join rotas on rotas.id = f.rota"
        << "left join (select idPedido, sum(prestouconta) pago, sum(comissao) desconto, max(id) ultimo"
        << "  from prestacaoconta group by idPedido) e on e.idPedido = f.id"
        << "left join prestacaoconta u on u.id = e.ultimo"
        // half a cent either way is no debt
        << "having (saldo > 0 or round(restaRota, 2) > 0)";
    if (filtro.faixa >= 0)
        sql << "and faixa=:faixa";
    if (ordem == Ordem::PorRua)
        sql << "order by clientes.cidade, clientes.bairro, clientes.rua, cast(clientes.numero as UNSIGNED),"
               " clientes.numero, f.nome, f.vencimento, f.id";
    else
        sql << "order by f.nome, f.idCliente, f.vencimento, f.id";
    return sql;
}

void ContasReceber::Pesquisar(const Filtro& filtro, Ordem ordem)
{
    qryAbertas->close();
    qryAbertas->clearParams();
    qryAbertas->sql = sqlAbertas(filtro, ordem);
    qryAbertas->param(QStringLiteral("hoje")) = hoje;
    if (!filtro.cidade.isEmpty())
        qryAbertas->param(QStringLiteral("cidade")) = filtro.cidade;
    if (!filtro.nome.isEmpty())
        qryAbertas->param(QStringLiteral("nome")) = QStringLiteral("%") + filtro.nome + QStringLiteral("%");
    if (filtro.faixa >= 0)
        qryAbertas->param(QStringLiteral("faixa")) = nomeDaFaixa(filtro.faixa);
    try {
        qryAbertas->open();
        qryAbertas->setDisplayFormat(QStringLiteral("valor"), QStringLiteral("##,##0.00"));
        for (const char* campo : {"pago", "desconto", "saldo", "restaRota", "ultimoValor"})
            qryAbertas->setDisplayFormat(QLatin1String(campo), QStringLiteral("##,##0.00"));
        soma();
    } catch (...) {
        qryAbertas->close();
        soma();
        throw;
    }
}

void ContasReceber::soma()
{
    TotalFaixa.fill(Money());
    QtFaixa.fill(0);
    Total = Money();
    Divergentes = 0;
    if (!qryAbertas->active())
        return;
    const QStringList nomes = nomesDasFaixas();
    for (qryAbertas->first(); !qryAbertas->eof(); qryAbertas->next()) {
        const int f = nomes.indexOf(qryAbertas->asString(QStringLiteral("faixa")));
        const double saldo = qryAbertas->asDouble(QStringLiteral("saldo"));
        TotalFaixa.at(f) += saldo;
        ++QtFaixa.at(f);
        Total += saldo;
        if (!qryAbertas->asString(QStringLiteral("diverge")).isEmpty())
            ++Divergentes;
    }
    qryAbertas->first();
}

void ContasReceber::Historico(qint64 cliente)
{
    qryHistorico->close();
    qryHistorico->sql = QStringList{"select prestacaoconta.id, prestacaoconta.data, pedidocliente.ficha, prestacaoconta.idPedido",
                                    ",rotas.rota nomeRota",
                                    QStringLiteral(",case prestacaoconta.repasse when '%1' then 'COBRANÇA' when '%2' then 'REPASSE'"
                                                   " else 'À VISTA' end tipo")
                                        .arg(QChar::fromLatin1(codigos::repasseCobranca), QChar::fromLatin1(codigos::repasseTransferencia)),
                                    ","}
                        << sqlForma()
                        << ",prestacaoconta.prestouconta, prestacaoconta.comissao, prestacaoconta.resta"
                        << "from prestacaoconta"
                        << "inner join pedidocliente on pedidocliente.id = prestacaoconta.idPedido"
                        << "left join rotas on rotas.id = prestacaoconta.idRotaCobranca"
                        << "where pedidocliente.idCliente=" + QString::number(cliente)
                        << "order by prestacaoconta.id desc";
    qryHistorico->open();
    for (const char* campo : {"prestouconta", "comissao", "resta"})
        qryHistorico->setDisplayFormat(QLatin1String(campo), QStringLiteral("##,##0.00"));
}

} // namespace receber
