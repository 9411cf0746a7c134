/*
 * Turns the settlement of single routes into the rows and totals of a period. rotasDoPeriodo()
 * picks the routes, liquidaRota() runs the search for one on a Settlement and linhaDe() copies the
 * figures out of it; subtotais() and total() then add rows up with operator+=. The Settlement is
 * reused from route to route, so its figures must be copied before the next search. A database
 * error or an overflow becomes the row's `falha` text, and the other routes still get settled.
 */
#include "month/Mes.h"

#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "settlement/Settlement.h"

#include <stdexcept>

namespace mes {

// Adds the figures only: `rota` and `falha` stay as they are, so a total row keeps its own label.
Linha& Linha::operator+=(const Linha& o)
{
    fichas += o.fichas;
    vendas += o.vendas;
    comissao += o.comissao;
    aVista += o.aVista;
    cobrancas += o.cobrancas;
    for (std::size_t f = 0; f < porForma.size(); ++f)
        porForma[f] += o.porForma[f];
    repasses += o.repasses;
    naoCobradas += o.naoCobradas;
    valorNaoCobrado += o.valorNaoCobrado;
    devolucoes += o.devolucoes;
    despesas += o.despesas;
    acerto.cobrancasDinheiro += o.acerto.cobrancasDinheiro;
    acerto.aVistaDinheiro += o.acerto.aVistaDinheiro;
    acerto.custos += o.acerto.custos;
    acerto.entregue += o.acerto.entregue;
    acerto.vales += o.acerto.vales;
    acerto.comissaoFichas += o.acerto.comissaoFichas;
    acerto.comissaoAVista += o.acerto.comissaoAVista;
    return *this;
}

QList<Rota> rotasDoPeriodo(const QDate& de, const QDate& ate)
{
    db::Query q;
    // Picks the routes whose trip overlaps the period, not just those starting in it. A trip from
    // 28 January to 3 February counts in both months; one without an end date counts by its start
    // alone.
    q.sql << "select rotas.id, rotas.rota, usuarios.nome, rotas.ativo, rotas.inicio"
          << "from rotas inner join usuarios on usuarios.id = rotas.idRef"
          << "where rotas.inicio < :depois"
          << "and coalesce(rotas.fim, rotas.inicio) >= :de"
          << "order by usuarios.nome, rotas.id";
    q.param(QStringLiteral("de")) = de;
    // The upper bound is the day after, exclusive, so a start at 15:00 on the last day is still
    // included.
    q.param(QStringLiteral("depois")) = ate.addDays(1);
    q.open();
    QList<Rota> rotas;
    for (q.first(); !q.eof(); q.next())
        rotas.append({q.asInt(QStringLiteral("id")), q.asString(QStringLiteral("rota")), q.asString(QStringLiteral("nome")),
                      q.asInt(QStringLiteral("ativo")) == 1, q.value(QStringLiteral("inicio")).toDate()});
    return rotas;
}

Linha linhaDe(const Settlement& s, const Rota& r)
{
    Linha l;
    l.rota = r;
    l.fichas = s.qryPedidos->recordCount();
    l.vendas = s.ValorVendas;
    l.comissao = s.ValorComissao;
    l.aVista = s.TotalAv;
    l.cobrancas = s.TotalCobrancas;
    const db::MemTable* formas = s.memCobranca;
    const int codigo = formas->fieldIndex(QStringLiteral("CODFORMA"));
    const int valor = formas->fieldIndex(QStringLiteral("VALOR"));
    for (int row = 0; row < formas->recordCount(); ++row) {
        const qint64 f = formas->value(row, codigo).toLongLong();
        // A code with no slot in `porForma` is skipped here; `cobrancas` is taken from the
        // settlement's own total, not from this sum.
        if (f >= 0 && f < qint64(l.porForma.size()))
            l.porForma[f] += formas->value(row, valor).toDouble();
    }
    l.repasses = s.TotalRepasses;
    l.naoCobradas = s.qryNaoCobradas->active() ? s.qryNaoCobradas->recordCount() : 0;
    l.valorNaoCobrado = s.TotalNaoCobrado;
    l.devolucoes = s.ValorDevolucoes;
    l.despesas = s.VlDespesas;
    l.acerto = Acerto::de(s);
    return l;
}

// The list must already be open (AbreLista), since the route is chosen by moving its cursor;
// Pesquisar() takes no route. Exceptions other than the two caught here reach the caller.
Linha liquidaRota(Settlement& s, const Rota& r)
{
    Linha l;
    l.rota = r;
    if (!s.qryLista->locate(QStringLiteral("cod"), r.id)) {
        l.falha = QStringLiteral("Rota não encontrada.");
        return l;
    }
    try {
        s.Pesquisar();
        return linhaDe(s, r);
    } catch (const db::DbError&) {
        l.falha = falhaDe(std::current_exception());
    } catch (const std::overflow_error&) {
        l.falha = falhaDe(std::current_exception());
    }
    return l;
}

// Rethrowing is how the stored exception's type is recovered. `falha` must not be null.
QString falhaDe(const std::exception_ptr& falha)
{
    try {
        std::rethrow_exception(falha);
    } catch (const db::DbError& e) {
        // one line in the grid: our sentence, then what the server said
        return e.detail().isEmpty() ? e.message() : e.message() + QLatin1Char(' ') + e.detail();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QList<Linha> liquida(Settlement& s, const QList<Rota>& rotas, const Andamento& andamento)
{
    QList<Linha> linhas;
    if (rotas.isEmpty())
        return linhas;
    s.AbreLista();
    for (const Rota& r : rotas) {
        linhas.append(liquidaRota(s, r));
        // The callback runs after the row is added, so returning false at the second of five
        // routes yields two rows.
        if (andamento && !andamento(int(linhas.size()), int(rotas.size())))
            break;
    }
    return linhas;
}

QList<Linha> subtotais(const QList<Linha>& linhas)
{
    QList<Linha> porVendedor;
    for (const Linha& l : linhas) {
        // Searches all the subtotals so far, so a seller's rows need not be adjacent; subtotals
        // come out in order of first appearance.
        auto it = std::find_if(porVendedor.begin(), porVendedor.end(),
                               [&l](const Linha& s) { return s.rota.vendedor == l.rota.vendedor; });
        if (it == porVendedor.end()) {
            Linha nova;
            nova.rota.vendedor = l.rota.vendedor;
            nova.rota.nome = QStringLiteral("SUBTOTAL");
            it = porVendedor.insert(porVendedor.end(), nova);
        }
        *it += l;
    }
    return porVendedor;
}

Linha total(const QList<Linha>& linhas)
{
    Linha t;
    t.rota.nome = QStringLiteral("TOTAL DO PERÍODO");
    for (const Linha& l : linhas)
        t += l;
    return t;
}

// "2024-02" gives 1 to 29 February 2024: the first of the next month less one day. Text that is
// not a month in this form gives two null dates.
std::pair<QDate, QDate> mesInteiro(const QString& mes)
{
    const QDate primeiro = QDate::fromString(mes + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!primeiro.isValid() || mes.size() != 7)
        return {};
    return {primeiro, primeiro.addMonths(1).addDays(-1)};
}

} // namespace mes
