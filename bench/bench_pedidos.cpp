// Times the orders browser's search of a route over a whole year, as "Pesquisar" runs it in the
// window (statement built, rows read, formats set, count shown), against the time the server
// itself spent on the statements the search sent (its statement events, every connection), on a
// route of about 100 sheets and on the large one. It first checks that the statement it lists is
// what the search sends (exit 3 otherwise); exit 1 when a route's ratio is above 1.3.
//
//   bench_pedidos DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db with --performance-schema=ON (its env and
// app-password are read).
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
    return bancada::run("bench_pedidos", [&] {
        bancada::openDataModule(o);
        TfrmPedidos w;
        const QList<qint64> rotas = bancada::routesOf(o);
        bancada::ServerClock clock;
        bool met = true;
        for (const qint64 rota : rotas) {
            w.DBLookupComboBox1->setKeyValue(rota);
            const int ano = scalar(QStringLiteral("select year(max(dataCadastro)) from pedidocliente where rota = %1")
                                       .arg(rota))
                                .toInt();
            w.dt1->setDate(QDate(ano, 1, 1));
            w.dt2->setDate(QDate(ano, 12, 31));
            for (int i = 0; i < 3; ++i) // warm the server's caches and the driver
                w.btnPesquisarClick();
            if (!bancada::sameAsSent(clock, [&] { w.btnPesquisarClick(); }, {w.qryPedidos->sent()}, out))
                return 3;
            QVector<double> layer, server, ratio;
            int sent = 0;
            for (int i = 0; i < o.rounds; ++i) {
                const bancada::ServerClock::Round r = clock.time([&] { w.btnPesquisarClick(); });
                layer.append(r.ms);
                server.append(r.serverMs);
                ratio.append(r.ms / r.serverMs);
                sent = r.statements;
            }
            const double q = median(ratio);
            met = met && q <= 1.3;
            out << "route " << rota << ", " << ano << ": " << uPedidos::registros << " sheets listed" << Qt::endl
                << QString::asprintf("orders search:  %.2f ms, server's own %.2f ms (%d statements): %.2f (target 1.30)\n",
                                     median(layer), median(server), sent, q);
        }
        out << "medians of " << o.rounds << " rounds; a ratio is the median of the rounds' own ratios" << Qt::endl;
        delete DataModule1;
        return met ? 0 : 1;
    });
}
