/*
 * Runs a route's settlement as a sequence of steps over datasets the object owns. The public entry
 * points go through exclusivo, which lets one run at a time; a full search then goes through
 * etapas, which can read the statements ahead before the steps open them. Each step works on the
 * current row of qryLista, so that list must be open with a route on it. When a step fails,
 * esvazia clears its results and those of the later steps before the error goes on to the caller.
 */
#include "settlement/Settlement.h"

#include "orders/uPedidos.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/MemTable.h"
#include "platform/db/ReadAhead.h"
#include "platform/db/Query.h"
#include "settlement/ControlesSuspensos.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <functional>
#include <optional>

namespace {

// The owner deletes the query, and the object name lets it be found among the owner's children.
db::Query* query(QObject* owner, const char* name, const QString& connection)
{
    auto* q = new db::Query(owner, connection);
    q->setObjectName(QLatin1String(name));
    return q;
}

} // namespace

Settlement::Settlement(QObject* parent, const QString& connection)
    : QObject(parent), qryLista(query(this, "qryLista", connection)), qryPedidos(query(this, "qryPedidos", connection)),
      qryAvista(query(this, "qryAvista", connection)), qryCobrancas(query(this, "qryCobrancas", connection)),
      qryRepasses(query(this, "qryRepasses", connection)), qryNaoCobradas(query(this, "qryNaoCobradas", connection)),
      memCobranca(new db::MemTable(this)), qryRotaIn(query(this, "qryRotaIn", connection)), qryRotaFn(query(this, "qryRotaFn", connection)),
      qryDevolvidos(query(this, "qryDevolvidos", connection)), qryCliDev(query(this, "qryCliDev", connection)),
      qItensDev(query(this, "qItensDev", connection)), memEstoque(new db::MemTable(this)), memVendas(new db::MemTable(this)),
      memDevolucoes(new db::MemTable(this)), qryDespesas(query(this, "qryDespesas", connection)),
      memDespesas(new db::MemTable(this)), qryPed(query(this, "qryPed", connection)), qryCobDia(query(this, "qryCobDia", connection)),
      qryRepDia(query(this, "qryRepDia", connection)), qryValorDevolucoes(query(this, "qryValorDevolucoes", connection)),
      m_vendido(query(this, "vendido", connection)), m_rotaDaVenda(query(this, "rotaDaVenda", connection)), m_dias(query(this, "dias", connection))
{
    setObjectName(QStringLiteral("Settlement"));
    // The inner join leaves out a route whose idRef matches no user. The text is only set here;
    // AbreLista runs it.
    qryLista->sql << "select  rotas.id AS cod, CONCAT(rotas.rota,' - ', usuarios.nome) as vendedor,rotas.idRef"
                  << ",usuarios.nome "
                  << "from rotas, usuarios "
                  << "where rotas.idRef = usuarios.id"
                  << "group by rotas.id"
                  << "order by cod desc";
    memCobranca->setObjectName(QStringLiteral("memCobranca"));
    memCobranca->addField(QStringLiteral("CODFORMA"), db::FieldKind::Integer);
    memCobranca->addField(QStringLiteral("DESCRICAO"), db::FieldKind::Text);
    memCobranca->addField(QStringLiteral("VALOR"), db::FieldKind::Float);
    memCobranca->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("##,##0.00"));
    defineEstoque();
    defineCobranca();
    defineDespesas();
    defineDiario();
}

void Settlement::AbreLista()
{
    qryLista->open();
}

bool Settlement::temRota() const
{
    return qryLista->active() && !qryLista->isEmpty();
}

// Reads the current row of the list, so check temRota first.
qint64 Settlement::rota() const
{
    return qryLista->asInt(QStringLiteral("cod"));
}

qint64 Settlement::vendedor() const
{
    return qryLista->asInt(QStringLiteral("idRef"));
}

// A request that arrives during a run returns at once without running its own step; it only sets
// m_pendente. Whatever was asked for, the run in progress answers it with a full search.
template <class Step> void Settlement::exclusivo(Step step)
{
    if (m_ocupado) {
        m_pendente = true;
        return;
    }
    // Declared before the rollback, so it is destroyed after it: m_ocupado is already false when
    // livre is emitted, on an error as well, and a listener can start a new search.
    const auto fim = qScopeGuard([this] { Q_EMIT livre(); });
    QScopedValueRollback<bool> ocupado(m_ocupado, true);
    m_pendente = false;
    if (temRota())
        step();
    // The flag is cleared before the search, so a request made during that search causes one more
    // round. Several requests within one round count as one.
    while (m_pendente && temRota()) {
        m_pendente = false;
        etapas();
    }
}

void Settlement::Pesquisar()
{
    exclusivo([this] { etapas(); });
}

// The steps of the route search, in their order. When one fails, it and the steps after it show
// nothing rather than what an earlier search left there, which may be another route's.
void Settlement::etapas()
{
    // the statements need one another's rows only within a step: all are read at once, on as many
    // connections as the pool has, and each step waits for its own
    std::optional<db::ReadAhead> adiante;
    if (db::BackgroundReads::wanted(QString())) {
        adiante.emplace();
        leAntes(*adiante);
    }
    const std::function<void()> passos[] = {[this] { Vendas(); },   [this] { estoqueDevolucoes(); },
                                           [this] { cobranca(); }, [this] { despesas(); },
                                           [this] { diario(); },   [this] { resultado(); }};
    // Counts the finished steps, which is also the index of the failing one. If cobranca throws,
    // feitos is 2: sales and stock keep their results, while collections and everything after them
    // are emptied.
    int feitos = 0;
    try {
        for (const auto& passo : passos) {
            passo();
            ++feitos;
        }
    } catch (...) {
        esvazia(feitos);
        // Emitted before the error is passed on, so that listeners show the emptied state.
        Q_EMIT etapaConcluida();
        throw;
    }
}

// The tests cascade: with desde at 3, the expenses, the daily view and the result are cleared. The
// result has no test because it is the last step and is cleared in every case. The numbers follow
// the order of passos in etapas, so both must change together.
void Settlement::esvazia(int desde)
{
    const auto fecha = [](std::initializer_list<db::Query*> consultas, std::initializer_list<db::MemTable*> tabelas) {
        for (db::Query* q : consultas)
            q->close();
        for (db::MemTable* t : tabelas)
            t->close();
    };
    if (desde <= 0) {
        fecha({qryPedidos}, {});
        ValorVendas = ValorComissao = Money();
    }
    if (desde <= 1)
        fecha({qryRotaIn, qryRotaFn, qryDevolvidos, qryCliDev, qItensDev}, {memEstoque, memVendas, memDevolucoes});
    if (desde <= 2) {
        fecha({qryAvista, qryCobrancas, qryRepasses, qryNaoCobradas}, {memCobranca});
        TotalAv = ComissaoAv = LiquidoAv = TotalCobrancas = TotalRepasses = TotalNaoCobrado = Money();
        RotaDaVenda = 0;
    }
    if (desde <= 3) {
        fecha({qryDespesas}, {memDespesas});
        VlDespesas = Money();
    }
    if (desde <= 4) {
        fecha({qryPed, qryCobDia, qryRepDia}, {});
        DiasComMovimento.clear();
    }
    fecha({qryValorDevolucoes}, {});
    DespesasResultado = ValorDevolucoes = Money();
}

void Settlement::Cobranca()
{
    exclusivo([this] { cobranca(); });
}

void Settlement::EstoqueDevolucoes()
{
    exclusivo([this] { estoqueDevolucoes(); });
}

void Settlement::AtualizaDespesas()
{
    exclusivo([this] { atualizaDespesas(); });
}

void Settlement::Diario()
{
    exclusivo([this] { diario(); });
}

// `filtro` goes before the "group by", so its lines must be further "and ..." conditions. The cast
// sorts sheet numbers by value: 9 comes before 10, which a text comparison would reverse. The id
// settles the order of equal numbers.
QStringList Settlement::sqlFichas(qint64 rota, const QStringList& filtro)
{
    QStringList sql = uPedidos::sqlFichasComValor() << "and pedidocliente.rota=" + QString::number(rota);
    return sql << filtro << "group by estoqueficha.idPedido" << "order by cast(pedidocliente.ficha as UNSIGNED), pedidocliente.id"
               << "LIMIT 500";
}

void Settlement::leAntes(db::ReadAhead& adiante)
{
    // The statements must be complete, with the chosen route in them, before they are handed over
    // to be read.
    preparaVendas();
    preparaEstoque();
    preparaCobranca();
    preparaDespesas();
    preparaDiario();
    preparaResultado();
    const qint64 cod = rota();
    for (db::Query* q : {qryPedidos, qryRotaIn, m_vendido, qryRotaFn, qryDevolvidos})
        adiante.read(*q);
    // The items depend on a sheet id known only once the sheets are read, so this follow-up takes
    // the first sheet's. It captures copies of the text and the route rather than this object, and
    // builds its own query.
    adiante.read(*qryCliDev, [sql = qItensDev->sql, cod](const db::Query& fichas) -> QList<std::shared_ptr<db::Query>> {
        if (fichas.isEmpty())
            return {};
        auto itens = std::make_shared<db::Query>();
        itens->sql = sql;
        itensDaFicha(*itens, fichas.value(0, fichas.fieldIndex(QStringLiteral("id"))).toLongLong(), cod);
        return {itens};
    });
    adiante.read(*m_rotaDaVenda, [sql = qryNaoCobradas->sql, cod](const db::Query& rotas) -> QList<std::shared_ptr<db::Query>> {
        const qint64 venda = rotaDaVendaDe(rotas);
        // Zero means no sale route, so there are no uncollected sheets to read.
        if (venda == 0)
            return {};
        auto naoCobradas = std::make_shared<db::Query>();
        naoCobradas->sql = sql;
        naoCobradasDe(*naoCobradas, cod, venda);
        return {naoCobradas};
    });
    for (db::Query* q : {qryAvista, qryCobrancas, qryRepasses, qryDespesas, qryPed, qryCobDia, qryRepDia, m_dias,
                         qryValorDevolucoes})
        adiante.read(*q);
}

void Settlement::preparaVendas()
{
    qryPedidos->sql = sqlFichas(rota());
}

void Settlement::Vendas()
{
    ValorVendas = Money();
    ValorComissao = Money();
    // Prepared here as well, since the step can run without a read-ahead.
    preparaVendas();
    {
        // The block ends the suspension before etapaConcluida is emitted, so the displays are live
        // again by then.
        ControlesSuspensos suspenso(qryPedidos);
        qryPedidos->close();
        qryPedidos->open();
        for (qryPedidos->first(); !qryPedidos->eof(); qryPedidos->next())
            ValorVendas += qryPedidos->asDouble(QStringLiteral("valor1"));
        qryPedidos->first();
    }
    // Sales of 1,000.00 give a commission of 300.00; a zero or negative total leaves it at zero.
    if (ValorVendas.isPositive())
        ValorComissao = ValorVendas.times(0.3);
    Q_EMIT etapaConcluida();
}
