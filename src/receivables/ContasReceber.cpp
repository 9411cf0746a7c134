/*
 * Finds the sheets with money still to receive, one row each, and adds them up by how late they
 * are. Pesquisar() builds the SQL with sqlAbertas(), binds its parameters, opens qryAbertas and
 * has soma() walk the rows into the totals. The SQL and faixaDoAtraso() share one table of limits,
 * and the SQL and soma() one list of band names, so these must stay in step. hoje is read at
 * search time, so changing it shows only after the next search. Historico() fills a separate query
 * with one customer's payments and leaves the totals alone.
 */
#include "receivables/ContasReceber.h"

#include "data/Codigos.h"
#include "platform/db/Query.h"

namespace receber {
namespace {

// The last day of each band but the oldest, in days past due.
constexpr std::array<int, quantasFaixas - 1> ateDias = {0, 30, 60, 90};

// The band's name of `expressao` (days past due), as the server works it out.
QStringList sqlFaixa(const QString& expressao)
{
    // The first "when" that holds wins, so the limits must ascend: 45 days fails 0 and 30, passes
    // 60 and gives "31 A 60 DIAS". The names go in as quoted literals, so they must hold no
    // apostrophe.
    QStringList sql{"case"};
    for (int f = 0; f < quantasFaixas - 1; ++f)
        sql << QStringLiteral("when %1 <= %2 then '%3'").arg(expressao).arg(ateDias.at(f)).arg(nomeDaFaixa(f));
    return sql << QStringLiteral("else '%1' end faixa").arg(nomeDaFaixa(quantasFaixas - 1));
}

// The payment form's name of prestacaoconta.codForma.
QStringList sqlForma()
{
    // The position in formasPagamento() is the stored code, so reordering that list would rename
    // old payments. A code outside it shows as empty text.
    QStringList sql{"case prestacaoconta.codForma"};
    const QStringList formas = codigos::formasPagamento();
    for (int cod = 0; cod < formas.size(); ++cod)
        sql << QStringLiteral("when %1 then '%2'").arg(cod).arg(formas.at(cod));
    return sql << "else '' end forma";
}

void emDinheiro(db::Query* q, std::initializer_list<const char*> campos)
{
    for (const char* campo : campos)
        q->setDisplayFormat(QLatin1String(campo), QStringLiteral("##,##0.00"));
}

} // namespace

QString nomeDaFaixa(int faixa)
{
    // value() gives an empty string for an index outside the list instead of failing.
    return nomesDasFaixas().value(faixa);
}

QStringList nomesDasFaixas()
{
    // The order is the band index, matching ateDias, with the open-ended band last. These texts
    // also travel through the SQL and come back in soma(), so they must differ from one another.
    return {QStringLiteral("A VENCER"), QStringLiteral("1 A 30 DIAS"), QStringLiteral("31 A 60 DIAS"),
            QStringLiteral("61 A 90 DIAS"), QStringLiteral("MAIS DE 90 DIAS")};
}

QVector<db::Column> colunasAbertas()
{
    // The first text of each entry is a column name or alias selected by sqlAbertas(); renaming
    // one there means renaming it here.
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
    // Same rule as sqlFaixa(): 0 or fewer days is band 0, 30 is band 1, 31 is band 2, and anything
    // above 90 falls through to the last.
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
    // A sheet without payments has no row in the left-joined sums, so its nulls must become 0 or
    // the whole balance would be null.
    const QString pago = QStringLiteral("coalesce(e.pago,0)");
    const QString desconto = QStringLiteral("coalesce(e.desconto,0)");
    // For goods worth 100 with 30 paid and 5 of commission, which counts as discount here, the
    // balance is 65.
    const QString saldo = QStringLiteral("(v.valor - %1 - %2)").arg(pago, desconto);
    // A sheet not yet due would give negative days; greatest() holds them at 0, which is the "A
    // VENCER" band.
    const QString atraso = QStringLiteral("greatest(datediff(:hoje, pedidocliente.vencimento), 0)");
    // The joins decide which sheets appear: one with no goods drops out, one with no payments
    // stays. restaRota comes from the payment with the highest id, not the latest date. It is
    // compared with the computed balance: 70 against 65 marks the row "SIM", while a one-cent
    // difference, or no payment at all, leaves diverge empty.
    QStringList sql{"select pedidocliente.id, pedidocliente.ficha, pedidocliente.emissao, pedidocliente.vencimento",
                    ",pedidocliente.idCliente, clientes.nome, usuarios.nome vendedor, pedidocliente.idRef, pedidocliente.rota",
                    ",rotas.rota nomeRota, clientes.cidade, clientes.estado, clientes.bairro",
                    ",concat(clientes.rua,', ', clientes.numero) endereco, clientes.contato1",
                    ",v.valor, " + pago + " pago, " + desconto + " desconto",
                    ",round(" + saldo + ", 2) saldo",
                    ",u.resta restaRota, u.data ultimoPagamento, u.prestouconta ultimoValor",
                    "," + atraso + " atraso",
                    ","};
    // Each sheet's value and payments are summed apart, only for the sheets chosen: grouping the
    // sheets whole with their customers' columns took minutes on a company's 300,000 sheets.
    sql << sqlFaixa(atraso)
        << ",case when abs(round(u.resta - " + saldo + ", 2)) > 0.01 then 'SIM' else '' end diverge"
        << "from pedidocliente"
        << "inner join clientes on clientes.id = pedidocliente.idCliente"
        << "inner join usuarios on usuarios.id = pedidocliente.idRef"
        << "inner join rotas on rotas.id = pedidocliente.rota"
        << "inner join (select idPedido, sum(estoqueficha.preco*estoqueficha.qnt) valor from estoqueficha"
        << "  group by idPedido) v on v.idPedido = pedidocliente.id"
        << "left join (select idPedido, sum(prestouconta) pago, sum(comissao) desconto, max(id) ultimo"
        << "  from prestacaoconta group by idPedido) e on e.idPedido = pedidocliente.id"
        << "left join prestacaoconta u on u.id = e.ultimo"
        << "where (1=1)";
    // Ids of 0 or less mean no filter. They are numbers and go straight into the text, while the
    // typed filters below become named parameters.
    if (filtro.vendedor > 0)
        sql << "and pedidocliente.idRef=" + QString::number(filtro.vendedor);
    if (filtro.rota > 0)
        sql << "and pedidocliente.rota=" + QString::number(filtro.rota);
    if (filtro.cliente > 0)
        sql << "and pedidocliente.idCliente=" + QString::number(filtro.cliente);
    if (!filtro.cidade.isEmpty())
        sql << "and clientes.cidade=:cidade";
    if (!filtro.nome.isEmpty())
        sql << "and clientes.nome like :nome";
    // half a cent either way is no debt
    sql << "having (saldo > 0 or round(restaRota, 2) > 0)";
    // The band is a computed alias, so it is tested in the "having" begun above, not in the
    // "where". The parentheses there keep this "and" applied to both sides of the "or".
    if (filtro.faixa >= 0)
        sql << "and faixa=:faixa";
    // House numbers are text: the cast puts 9 before 10, and the plain number after it then
    // separates 12 from 12A. In the order by name, idCliente keeps the sheets of two customers
    // with the same name from mixing.
    if (ordem == Ordem::PorRua)
        sql << "order by clientes.cidade, clientes.bairro, clientes.rua, cast(clientes.numero as UNSIGNED),"
               " clientes.numero, clientes.nome, pedidocliente.vencimento, pedidocliente.id";
    else
        sql << "order by clientes.nome, pedidocliente.idCliente, pedidocliente.vencimento, pedidocliente.id";
    return sql;
}

void ContasReceber::Pesquisar(const Filtro& filtro, Ordem ordem)
{
    qryAbertas->close();
    // The set of parameters changes with the filter, so those of the previous search must go
    // first.
    qryAbertas->clearParams();
    qryAbertas->sql = sqlAbertas(filtro, ordem);
    qryAbertas->param(QStringLiteral("hoje")) = hoje;
    // These three conditions must mirror the ones in sqlAbertas(), so that each placeholder in the
    // text gets a value and no value lacks its placeholder.
    if (!filtro.cidade.isEmpty())
        qryAbertas->param(QStringLiteral("cidade")) = filtro.cidade;
    if (!filtro.nome.isEmpty())
        qryAbertas->param(QStringLiteral("nome")) = QStringLiteral("%") + filtro.nome + QStringLiteral("%");
    if (filtro.faixa >= 0)
        qryAbertas->param(QStringLiteral("faixa")) = nomeDaFaixa(filtro.faixa);
    try {
        qryAbertas->open();
        emDinheiro(qryAbertas, {"valor", "pago", "desconto", "saldo", "restaRota", "ultimoValor"});
        soma();
    } catch (...) {
        // If opening or summing fails, the query is closed first so that soma() finds it inactive
        // and only zeroes the totals. The screen is then left with no figures from a half-done or
        // earlier search, and the caller still gets the error.
        qryAbertas->close();
        soma();
        throw;
    }
}

void ContasReceber::soma()
{
    // The zeroing comes before the check for an open query, because Pesquisar() relies on it after
    // a failure.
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
        // A sheet listed only because restaRota is positive may have a zero or negative balance;
        // it still counts in its band, and a negative one lowers the sum.
        TotalFaixa.at(f) += saldo;
        ++QtFaixa.at(f);
        Total += saldo;
        if (!qryAbertas->asString(QStringLiteral("diverge")).isEmpty())
            ++Divergentes;
    }
    // The walk leaves the query past its last row, so it goes back to the first for whatever
    // displays it.
    qryAbertas->first();
}

void ContasReceber::Historico(qint64 cliente)
{
    qryHistorico->close();
    // A repasse that matches neither code, null included, reads "À VISTA". The left join on rotas
    // keeps payments that have no collection route, and the descending id puts the last one
    // recorded on top.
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
    emDinheiro(qryHistorico, {"prestouconta", "comissao", "resta"});
}

} // namespace receber
