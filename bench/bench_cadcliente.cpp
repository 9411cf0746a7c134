// Times the customer search of the customer registry (every customer, ordered by name, as the
// window runs it when it opens) through our layer and the list grid's model, against the same
// statement run straight on the server (QSqlQuery, every row fetched and every value read); and
// the opening of the window itself.
//
//   bench_cadcliente DBDIR [--database NAME] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db (its env and app-password are read).
#include "Bancada.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "registries/uCadCliente.h"

#include <QApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

namespace {

using bancada::median;
using bancada::millisecondsOf;

qint64 runRaw(const QString& statement)
{
    QSqlQuery q(db::connection());
    q.setForwardOnly(true);
    if (!q.exec(statement))
        throw db::DbError(q.lastError());
    qint64 cells = 0;
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            cells += q.value(c).isValid();
    return cells;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 10);
    QTextStream out(stdout);
    try {
        DataModule1 = new TDataModule1(bancada::serverSettings(o.dbdir, o.database));
        QVector<double> abertura;
        for (int i = 0; i < 3; ++i)
            abertura.append(millisecondsOf([] { TfrmCadCliente w; }));

        TfrmCadCliente w;
        const QString statement = w.qryLista->sql.join(QLatin1Char('\n'));
        out << w.qryLista->recordCount() << " customers listed (" << w.Label10->text() << "), "
            << w.DBGrid1->model()->rowCount() << " grid rows" << Qt::endl;
        for (int i = 0; i < 2; ++i) { // warm the server's caches and the driver
            w.btnPesquisarClick();
            runRaw(statement);
        }
        QVector<double> layer, raw;
        for (int i = 0; i < o.rounds; ++i) { // interleaved, so drift of the machine hits both alike
            layer.append(millisecondsOf([&] { w.btnPesquisarClick(); }));
            raw.append(millisecondsOf([&] { runRaw(statement); }));
        }
        const double l = median(layer), r = median(raw);
        out << QString::asprintf("customer search:  %.2f ms (median of %d)\n", l, o.rounds)
            << QString::asprintf("server, raw:      %.2f ms (median of %d)\n", r, o.rounds)
            << QString::asprintf("ratio:            %.2f (target 1.50)\n", l / r)
            << QString::asprintf("opening the window: %.2f ms (median of 3)\n", median(abertura));
        delete DataModule1;
        return l / r <= 1.5 ? 0 : 1;
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "bench_cadcliente: " << e.message() << Qt::endl;
        return 2;
    }
}
