// Times the route search of one route through the settlement layer against the time the server
// itself spent on the statements the search sent (its statement events), and, as a second line,
// the same statements run straight with QSqlQuery (every row fetched and every value read)
// against the server's time for those, in one run.
//
//   bench_settlement DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db with --performance-schema=ON (its env and
// app-password are read). The route defaults to the newest one, which bench/gen_large.sql makes
// the large route. Exits with 1 when the layer takes more than 1.2 times the server's time.
#include "Bancada.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParams.h"
#include "settlement/Settlement.h"
#include "shell/uDados.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

using bancada::median;

struct Statement {
    QString text;
    QVariantList values;
};

Statement statementOf(const QStringList& sql, const std::function<QVariant(const QString&)>& param)
{
    const db::PositionalSql p = db::toPositional(sql.join(QLatin1Char('\n')));
    Statement st{p.text, {}};
    for (const QString& name : p.names)
        st.values.append(param(name));
    return st;
}

// What the search sent to the server for the chosen route, in its order: the statements of its
// datasets as the search left them, the sale-route look-up, which runs on a temporary query, and
// the quantity sold per product, which the stock step runs on qryRotaFn before the stock history.
// The expenses are read twice: opened by the search, re-read by the expense totals step.
QVector<Statement> statementsOf(Settlement& s)
{
    QVector<Statement> out;
    const auto add = [&out](db::Query* q) {
        if (q->active())
            out.append(statementOf(q->sql, [q](const QString& name) { return q->param(name); }));
    };
    add(s.qryPedidos);
    add(s.qryRotaIn);
    out.append(statementOf(Settlement::sqlVendidoPorProduto(s.rota()), [](const QString&) { return QVariant(); }));
    for (db::Query* q : {s.qryRotaFn, s.qryDevolvidos, s.qryCliDev, s.qItensDev})
        add(q);
    out.append(statementOf({"select id from rotas where  idRef=:idRef", "and id<:id", "order by id desc limit 2"},
                           [&](const QString& name) -> QVariant {
                               return name.toLower() == QLatin1String("idref") ? s.vendedor() : s.rota();
                           }));
    for (db::Query* q : {s.qryAvista, s.qryCobrancas, s.qryRepasses, s.qryNaoCobradas, s.qryDespesas, s.qryDespesas,
                         s.qryPed, s.qryCobDia, s.qryRepDia, s.qryValorDevolucoes})
        add(q);
    return out;
}

qint64 runRaw(const QVector<Statement>& statements)
{
    qint64 cells = 0;
    for (const Statement& st : statements)
        cells += bancada::readRaw(st.text, st.values);
    return cells;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 30);
    QTextStream out(stdout);
    try {
        Settlement s;
        bancada::searchRoute(s, o);
        // the daily view on the day of the first sheet, so that it has something to read
        s.DataDiario = s.qryPedidos->value(QStringLiteral("emissao")).toDate();
        s.Pesquisar();
        const QVector<Statement> statements = statementsOf(s);
        out << "route " << s.rota() << (o.route.isEmpty() ? " (the newest)" : " (--route)") << ": " << s.qryPedidos->recordCount() << " sheets, "
            << s.qryCobrancas->recordCount() << " collections, " << s.qryAvista->recordCount() << " cash sales, "
            << s.qryRepasses->recordCount() << " transfers, "
            << (s.qryNaoCobradas->active() ? s.qryNaoCobradas->recordCount() : 0) << " uncollected, "
            << s.memEstoque->recordCount() << " stock lines, " << s.qryValorDevolucoes->recordCount()
            << " items taken back, " << s.qryDespesas->recordCount() << " expenses, " << s.qryPed->recordCount()
            << " sheets on " << s.DataDiario.toString(Qt::ISODate) << "; " << statements.size() << " statements"
            << Qt::endl;

        const int rounds = o.rounds;
        for (int i = 0; i < 3; ++i) { // warm the server's caches and the driver
            s.Pesquisar();
            runRaw(statements);
        }
        bancada::ServerClock clock;
        QVector<double> layer, layerServer, layerRatio, raw, rawServer, rawRatio;
        int sent = 0, sentRaw = 0;
        for (int i = 0; i < rounds; ++i) { // interleaved, so drift of the machine hits both alike
            const bancada::ServerClock::Round l = clock.time([&] { s.Pesquisar(); });
            const bancada::ServerClock::Round r = clock.time([&] { runRaw(statements); });
            layer.append(l.ms);
            layerServer.append(l.serverMs);
            layerRatio.append(l.ms / l.serverMs);
            raw.append(r.ms);
            rawServer.append(r.serverMs);
            rawRatio.append(r.ms / r.serverMs);
            sent = l.statements;
            sentRaw = r.statements;
        }
        // each round against the server's time of that same round, so that load that comes and goes
        // on the machine weighs on both sides of a ratio
        const double ratio = median(layerRatio);
        out << QString::asprintf("settlement layer: %7.2f ms, server's own %7.2f ms (%d statements): %.2f (target 1.20)\n",
                                 median(layer), median(layerServer), sent, ratio)
            << QString::asprintf("raw QSqlQuery:    %7.2f ms, server's own %7.2f ms (%d statements): %.2f\n",
                                 median(raw), median(rawServer), sentRaw, median(rawRatio))
            << QString::asprintf("medians of %d rounds; a ratio is the median of the rounds' own ratios\n", rounds);
        delete DataModule1;
        return ratio <= 1.2 ? 0 : 1;
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "bench_settlement: " << e.message() << Qt::endl;
        return 2;
    }
}
