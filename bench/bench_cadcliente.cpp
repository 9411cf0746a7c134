// Times the customer search of the customer registry (every customer, ordered by name, as the
// window runs it when it opens) through our layer and the list grid's model, against the server's
// own time for what it sent, every connection included (performance_schema: start the server with
// --performance-schema=ON); beside it, the same statement run straight with QSqlQuery (every row
// fetched and every value read) against the server's time for that; and
// the opening of the window itself: how soon its list is in, how soon it shows, and the longest
// stall of the event loop meanwhile.
//
//   bench_cadcliente DBDIR [--database NAME] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db (its env and app-password are read).
#include "Bancada.h"
#include "Pausas.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "registries/uCadCliente.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextStream>

using bancada::median;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 10);
    QTextStream out(stdout);
    return bancada::run("bench_cadcliente", [&] {
        bancada::openDataModule(o);
        // the window reads its list as it is made, the event loop turning meanwhile, then shows
        bancada::Pausas pausas;
        QVector<double> lida, mostrada, pausa;
        for (int i = 0; i < 3; ++i) {
            pausas.start();
            QElapsedTimer t;
            t.start();
            TfrmCadCliente w;
            lida.append(double(t.nsecsElapsed()) / 1e6);
            w.show();
            if (!QTest::qWaitForWindowExposed(&w))
                throw db::DbError(QStringLiteral("the window did not show"));
            mostrada.append(double(t.nsecsElapsed()) / 1e6);
            pausa.append(pausas.stop());
        }

        TfrmCadCliente w;
        const QString statement = w.qryLista->sql.join(QLatin1Char('\n'));
        out << w.qryLista->recordCount() << " customers listed (" << w.Label10->text() << "), "
            << w.DBGrid1->model()->rowCount() << " grid rows" << Qt::endl;
        for (int i = 0; i < 2; ++i) { // warm the server's caches and the driver
            w.btnPesquisarClick();
            bancada::readRaw(statement);
        }
        bancada::ServerClock clock;
        QVector<double> layer, layerRatio, raw, rawRatio, server;
        for (int i = 0; i < o.rounds; ++i) { // interleaved, so drift of the machine hits both alike
            const bancada::ServerClock::Round l = clock.time([&] { w.btnPesquisarClick(); });
            const bancada::ServerClock::Round r = clock.time([&] { bancada::readRaw(statement); });
            layer.append(l.ms);
            server.append(l.serverMs);
            layerRatio.append(l.ms / l.serverMs);
            raw.append(r.ms);
            rawRatio.append(r.ms / r.serverMs);
        }
        const double ratio = median(layerRatio);
        out << QString::asprintf("customer search:  %.2f ms, server's own %.2f ms: %.2f (target 1.50)\n", median(layer),
                                 median(server), ratio)
            << QString::asprintf("raw QSqlQuery:    %.2f ms: %.2f\n", median(raw), median(rawRatio))
            << QString::asprintf("medians of %d rounds; a ratio is the median of the rounds' own ratios\n", o.rounds)
            << QString::asprintf("opening the window: list read at %.2f ms, shown at %.2f ms, longest stall %.2f ms"
                                 " (medians of 3)\n",
                                 median(lida), median(mostrada), median(pausa));
        delete DataModule1;
        return ratio <= 1.5 ? 0 : 1;
    });
}
