// Times the orders browser's search of one route over a whole year, as "Pesquisar" runs it in the
// window (statement built, rows read, formats set, count shown), against the time the server
// itself spent on the same statement, read from its slow log (long_query_time 0, into the table
// mysql.slow_log; the log settings are put back at the end).
//
//   bench_pedidos DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db (its env and app-password are read).
// The route defaults to the newest one, which bench/gen_large.sql makes the large route.
#include "Bancada.h"
#include "orders/uPedidos.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Prompt.h"
#include "shell/uDados.h"

#include <QApplication>
#include <QDateEdit>
#include <QTextStream>
#include <cstdlib>

namespace {

using bancada::median;
using bancada::millisecondsOf;

QVariant scalar(const QString& sql)
{
    db::Query q;
    q.sql << sql;
    q.open();
    return q.value(q.fieldDef(0).name);
}

void exec(const QString& sql)
{
    db::Query q;
    q.sql << sql;
    q.execSql();
}

// The server's time of each search this connection ran since the log was last emptied, in ms.
QVector<double> serverTimes()
{
    db::Query q;
    q.sql << "select time_to_sec(query_time) * 1000 as ms from mysql.slow_log"
          << "where thread_id = connection_id() and sql_text like 'select estoqueficha.idPedido, pedidocliente.*%'"
          << "order by start_time";
    q.open();
    QVector<double> out;
    for (q.first(); !q.eof(); q.next())
        out.append(q.asDouble(QStringLiteral("ms")));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 30);
    QTextStream out(stdout);
    // the window shows a failure in a message box: here it ends the run
    ui::Prompt::setHandler([](const ui::Message& m) -> ui::Answer {
        QTextStream(stderr) << "bench_pedidos: " << m.text << Qt::endl;
        std::exit(2);
    });
    try {
        DataModule1 = new TDataModule1(bancada::serverSettings(o.dbdir, o.database));
        TfrmPedidos w;
        if (!o.route.isEmpty())
            w.DBLookupComboBox1->setKeyValue(o.route.toLongLong());
        const qint64 rota = w.DBLookupComboBox1->keyValue().toLongLong();
        const int ano = scalar(QStringLiteral("select year(max(dataCadastro)) from pedidocliente where rota = %1").arg(rota))
                            .toInt();
        w.dt1->setDate(QDate(ano, 1, 1));
        w.dt2->setDate(QDate(ano, 12, 31));

        const QVariant log = scalar(QStringLiteral("select @@global.slow_query_log"));
        const QVariant saida = scalar(QStringLiteral("select @@global.log_output"));
        exec(QStringLiteral("set global log_output = 'TABLE', global slow_query_log = 1,"
                            " session slow_query_log = 1, session long_query_time = 0"));
        for (int i = 0; i < 3; ++i) // warm the server's caches and the driver
            w.btnPesquisarClick();
        exec(QStringLiteral("truncate table mysql.slow_log"));
        QVector<double> layer;
        for (int i = 0; i < o.rounds; ++i)
            layer.append(millisecondsOf([&] { w.btnPesquisarClick(); }));
        const QVector<double> server = serverTimes();
        exec(QStringLiteral("set global slow_query_log = %1, global log_output = '%2'")
                 .arg(log.toInt())
                 .arg(saida.toString()));
        if (server.size() != layer.size())
            throw db::DbError(QStringLiteral("the slow log holds %1 searches, not %2").arg(server.size()).arg(layer.size()));

        const double l = median(layer), s = median(server);
        out << "route " << rota << ", " << ano << ": " << uPedidos::registros << " sheets listed" << Qt::endl
            << QString::asprintf("orders search:  %.2f ms (median of %d)\n", l, o.rounds)
            << QString::asprintf("server's own:   %.2f ms (slow log, median of %d)\n", s, int(server.size()))
            << QString::asprintf("ratio:          %.2f (target 1.50)\n", l / s);
        delete DataModule1;
        return l / s <= 1.5 ? 0 : 1;
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "bench_pedidos: " << e.message() << Qt::endl;
        return 2;
    }
}
