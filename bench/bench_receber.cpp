// Times the receivables search (receber::ContasReceber::Pesquisar: statement, rows read, totals
// per band) for the seller of the chosen route and for the whole company, against the time the
// server itself spent on the statements it sent (its statement events).
//
//   bench_receber DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db with --performance-schema=ON (its env and
// app-password are read). The route (default: the newest) only names the seller.
#include "Bancada.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "receivables/ContasReceber.h"
#include "shell/uDados.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

using bancada::median;

struct Medida {
    double ms = 0;
    double serverMs = 0;
    int linhas = 0;
};

Medida mede(bancada::ServerClock& clock, receber::ContasReceber& c, const receber::Filtro& f, int rodadas)
{
    for (int i = 0; i < 3; ++i) // warm the server's caches and the driver
        c.Pesquisar(f);
    QVector<double> nosso, servidor;
    for (int i = 0; i < rodadas; ++i) {
        const bancada::ServerClock::Round r = clock.time([&] { c.Pesquisar(f); });
        nosso.append(r.ms);
        servidor.append(r.serverMs);
    }
    return {median(nosso), median(servidor), c.qryAbertas->recordCount()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 5);
    QTextStream out(stdout);
    return bancada::run("bench_receber", [&] {
        bancada::openDataModule(o);
        db::Query rota;
        rota.sql << (o.route.isEmpty() ? QStringLiteral("select id, idRef from rotas order by id desc limit 1")
                                       : QStringLiteral("select id, idRef from rotas where id = %1").arg(o.route.toLongLong()));
        rota.open();
        if (rota.isEmpty())
            throw db::DbError(QStringLiteral("no route"));
        receber::ContasReceber c;
        bancada::ServerClock clock;
        bool dentro = true;
        for (const auto& [nome, filtro] : {std::pair{QStringLiteral("seller %1").arg(rota.asInt("idRef")),
                                                     receber::Filtro{.vendedor = rota.asInt("idRef")}},
                                           std::pair{QStringLiteral("whole company"), receber::Filtro{}}}) {
            const Medida m = mede(clock, c, filtro, o.rounds);
            out << QString::asprintf("%-16s %6d open sheets  %9.1f ms  server %9.1f ms  ratio %.2f (target 1.30)\n",
                                     qPrintable(nome), m.linhas, m.ms, m.serverMs, m.ms / m.serverMs);
            dentro = dentro && m.ms / m.serverMs <= 1.3;
        }
        delete DataModule1;
        return dentro ? 0 : 1;
    });
}
