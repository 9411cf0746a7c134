// Times the route search through the settlement layer (Settlement::Pesquisar, every step, on the
// shared connection) against the time the server itself spent on the statements the search sent,
// and, as a second line, the very same statements run straight with QSqlQuery (every row fetched
// and every value read) against the server's time for those; on a route of about 100 sheets and
// on the large one.
//
//   bench_settlement DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db with --performance-schema=ON (its env and
// app-password are read). Before timing, it checks that the statements it runs raw are those the
// search sends. Exits with 1 when the layer takes more than 1.2 times the server's time.
#include "Bancada.h"
#include "platform/db/MemTable.h"

#include <QCoreApplication>
#include <algorithm>
#include <QTextStream>

namespace {

using bancada::median;

// What the search sends, in its order: the statements of its datasets as it left them (the sale
// route's and the days' look-ups, and the quantity sold per product, are read and closed again).
QVector<db::Query::Sent> statementsOf(Settlement& s)
{
    const auto q = [&s](const char* name) { return s.findChild<db::Query*>(QLatin1String(name)); };
    QVector<db::Query::Sent> out;
    for (db::Query* d : {s.qryPedidos, s.qryRotaIn, q("vendido"), s.qryRotaFn, s.qryDevolvidos, s.qryCliDev})
        out.append(d->sent());
    if (s.qItensDev->active())
        out.append(s.qItensDev->sent());
    for (db::Query* d : {q("rotaDaVenda"), s.qryAvista, s.qryCobrancas, s.qryRepasses})
        out.append(d->sent());
    if (s.qryNaoCobradas->active())
        out.append(s.qryNaoCobradas->sent());
    for (db::Query* d : {s.qryDespesas, s.qryPed, s.qryCobDia, s.qryRepDia, q("dias"), s.qryValorDevolucoes})
        out.append(d->sent());
    return out;
}

qint64 runRaw(const QVector<db::Query::Sent>& statements)
{
    qint64 cells = 0;
    for (const db::Query::Sent& st : statements)
        cells += bancada::readRaw(st.text, st.values);
    return cells;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 30);
    QTextStream out(stdout);
    return bancada::run("bench_settlement", [&] {
        bancada::openDataModule(o);
        bancada::ServerClock clock;
        bool met = true;
        for (const qint64 route : bancada::routesOf(o)) {
            Settlement s;
            s.AbreLista();
            if (!s.qryLista->locate(QStringLiteral("cod"), route))
                throw db::DbError(QStringLiteral("no route %1").arg(route));
            s.Pesquisar();
            // the daily view on the day of the first sheet, so that it has something to read
            s.DataDiario = s.qryPedidos->value(QStringLiteral("emissao")).toDate();
            s.Pesquisar();
            const QVector<db::Query::Sent> statements = statementsOf(s);
            out << "route " << route << ": " << s.qryPedidos->recordCount() << " sheets, "
                << s.qryCobrancas->recordCount() << " collections, " << s.qryAvista->recordCount() << " cash sales, "
                << s.qryRepasses->recordCount() << " transfers, "
                << (s.qryNaoCobradas->active() ? s.qryNaoCobradas->recordCount() : 0) << " uncollected, "
                << s.memEstoque->recordCount() << " stock lines, " << s.qryValorDevolucoes->recordCount()
                << " items taken back, " << s.qryDespesas->recordCount() << " expenses, " << s.qryPed->recordCount()
                << " sheets on " << s.DataDiario.toString(Qt::ISODate) << "; " << statements.size() << " statements"
                << Qt::endl;
            if (!bancada::sameAsSent(clock, [&] { s.Pesquisar(); }, statements, out))
                return 3;

            for (int i = 0; i < 3; ++i) { // warm the server's caches and the driver
                s.Pesquisar();
                runRaw(statements);
            }
            QVector<double> layer, layerServer, layerRatio, raw, rawServer, rawRatio;
            int sent = 0, sentRaw = 0;
            for (int i = 0; i < o.rounds; ++i) { // interleaved, so drift of the machine hits both alike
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
            // each round against the server's time of that same round, so that load that comes and
            // goes on the machine weighs on both sides of a ratio
            const double ratio = median(layerRatio);
            met = met && ratio <= 1.2;
            out << QString::asprintf("settlement layer: %7.2f ms, server's own %7.2f ms (%d statements): %.2f (target 1.20)\n",
                                     median(layer), median(layerServer), sent, ratio)
                << QString::asprintf("raw QSqlQuery:    %7.2f ms, server's own %7.2f ms (%d statements): %.2f\n",
                                     median(raw), median(rawServer), sentRaw, median(rawRatio));
        }
        out << QString::asprintf("medians of %d rounds; a ratio is the median of the rounds' own ratios\n", o.rounds);
        delete DataModule1;
        return met ? 0 : 1;
    });
}
