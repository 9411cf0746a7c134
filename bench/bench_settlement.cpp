// Times the route search of one route through the settlement layer against the same statements
// run straight on the server (QSqlQuery, every row fetched and every value read), in one run.
//
//   bench_settlement DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db (its env and app-password are read).
// The route defaults to the newest one, which bench/gen_large.sql makes the large route.
#include "Bancada.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParams.h"
#include "settlement/Settlement.h"
#include "shell/uDados.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

using bancada::median;
using bancada::millisecondsOf;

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
    for (const Statement& st : statements) {
        QSqlQuery q(db::connection());
        q.setForwardOnly(true);
        bool ok;
        if (st.values.isEmpty()) {
            ok = q.exec(st.text);
        } else {
            ok = q.prepare(st.text);
            for (const QVariant& v : st.values)
                q.addBindValue(v);
            ok = ok && q.exec();
        }
        if (!ok)
            throw db::DbError(q.lastError());
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                cells += q.value(c).isValid();
    }
    return cells;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addPositionalArgument(QStringLiteral("DBDIR"), QStringLiteral("folder of a server started by scripts/db"));
    args.addOption({QStringLiteral("database"), QStringLiteral("database name"), QStringLiteral("NAME"),
                    QStringLiteral("retaguarda")});
    args.addOption({QStringLiteral("route"), QStringLiteral("route id (default: the newest)"), QStringLiteral("ID")});
    args.addOption({QStringLiteral("rounds"), QStringLiteral("timed rounds"), QStringLiteral("N"), QStringLiteral("30")});
    args.addHelpOption();
    args.process(app);
    if (args.positionalArguments().size() != 1)
        args.showHelp(2);
    QTextStream out(stdout);
    try {
        DataModule1 = new TDataModule1(bancada::serverSettings(args.positionalArguments().at(0), args.value("database")));
        Settlement s;
        s.AbreLista();
        if (args.isSet("route") && !s.qryLista->locate(QStringLiteral("cod"), args.value("route").toLongLong()))
            throw db::DbError(QStringLiteral("no route %1").arg(args.value("route")));
        if (!s.temRota())
            throw db::DbError(QStringLiteral("the database has no route"));
        s.Pesquisar();
        // the daily view on the day of the first sheet, so that it has something to read
        s.DataDiario = s.qryPedidos->value(QStringLiteral("emissao")).toDate();
        s.Pesquisar();
        const QVector<Statement> statements = statementsOf(s);
        out << "route " << s.rota() << ": " << s.qryPedidos->recordCount() << " sheets, "
            << s.qryCobrancas->recordCount() << " collections, " << s.qryAvista->recordCount() << " cash sales, "
            << s.qryRepasses->recordCount() << " transfers, "
            << (s.qryNaoCobradas->active() ? s.qryNaoCobradas->recordCount() : 0) << " uncollected, "
            << s.memEstoque->recordCount() << " stock lines, " << s.qryValorDevolucoes->recordCount()
            << " items taken back, " << s.qryDespesas->recordCount() << " expenses, " << s.qryPed->recordCount()
            << " sheets on " << s.DataDiario.toString(Qt::ISODate) << "; " << statements.size() << " statements"
            << Qt::endl;

        const int rounds = std::max(1, args.value("rounds").toInt());
        for (int i = 0; i < 3; ++i) { // warm the server's caches and the driver
            s.Pesquisar();
            runRaw(statements);
        }
        QVector<double> layer, raw;
        for (int i = 0; i < rounds; ++i) { // interleaved, so drift of the machine hits both alike
            layer.append(millisecondsOf([&] { s.Pesquisar(); }));
            raw.append(millisecondsOf([&] { runRaw(statements); }));
        }
        const double l = median(layer), r = median(raw);
        out << QString::asprintf("settlement layer: %.2f ms (median of %d)\n", l, rounds)
            << QString::asprintf("server, raw:      %.2f ms (median of %d)\n", r, rounds)
            << QString::asprintf("ratio:            %.2f (target 1.20, limit 1.50)\n", l / r);
        delete DataModule1;
        return l / r <= 1.5 ? 0 : 1;
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "bench_settlement: " << e.message() << Qt::endl;
        return 2;
    }
}
