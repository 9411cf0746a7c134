// Times the orders browser's search of one route over a whole year, as "Pesquisar" runs it in the
// window (statement built, rows read, formats set, count shown), against the time the server
// itself spent on the statements the search sent (its statement events).
//
//   bench_pedidos DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db with --performance-schema=ON (its env and
// app-password are read).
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

        for (int i = 0; i < 3; ++i) // warm the server's caches and the driver
            w.btnPesquisarClick();
        bancada::ServerClock clock;
        QVector<double> layer, server;
        int sent = 0;
        for (int i = 0; i < o.rounds; ++i) {
            const bancada::ServerClock::Round r = clock.time([&] { w.btnPesquisarClick(); });
            layer.append(r.ms);
            server.append(r.serverMs);
            sent = r.statements;
        }

        const double l = median(layer), s = median(server);
        out << "route " << rota << ", " << ano << ": " << uPedidos::registros << " sheets listed" << Qt::endl
            << QString::asprintf("orders search:  %.2f ms (median of %d)\n", l, o.rounds)
            << QString::asprintf("server's own:   %.2f ms (%d statements, median of %d)\n", s, sent, o.rounds)
            << QString::asprintf("ratio:          %.2f (target 1.50)\n", l / s);
        delete DataModule1;
        return l / s <= 1.5 ? 0 : 1;
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "bench_pedidos: " << e.message() << Qt::endl;
        return 2;
    }
}
