// Times the month's closing window settling a period of about 250 routes of the large data set,
// from a click on "Pesquisar" to its last row shown, against the server's serial time: its own
// time for the same routes settled right after one statement after another on the shared
// connection (mes::liquida, as the command line does). Also the longest the window's event loop
// stood still meanwhile, and the CPU time the server (on this machine) and this program used: the
// cores shared by both bound the window's time from below. The window shows offscreen unless a
// display is given.
//
//   bench_mes DBDIR [--database NAME] [--rounds N]
//
// No month of the data set has 250 routes (a seller makes a trip every 60 days: about 70 trips
// fall in a month), so the period is five months, 01/12/2025 to 30/04/2026: 264 routes.
// Exits with 1 when the settle takes more than 0.7 times the serial server time or the event loop
// stood still longer than 250 ms.
#include "Bancada.h"
#include "Pausas.h"
#include "month/Mes.h"
#include "month/uFechamentoMes.h"
#include "platform/db/MemTable.h"
#include "platform/ui/GlowButton.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <QThread>

namespace {

QString carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 3);
    QTextStream out(stdout);
    return bancada::run("bench_mes", [&] {
        bancada::openDataModule(o);
        const QDate de(2025, 12, 1);
        const QDate ate(2026, 4, 30);
        bancada::ServerClock clock;
        auto* w = new TfrmFechamentoMes(nullptr);
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            throw db::DbError(QStringLiteral("the window did not show"));
        w->dtInicio->setDate(de);
        w->dtFim->setDate(ate);
        bancada::Pausas pausas;
        double parada = 0;
        const auto janela = [w, &pausas, &parada] {
            pausas.start();
            QTest::mouseClick(w->btnPesquisar, Qt::LeftButton);
            while (w->btnCancelar->isEnabled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents();
            parada = pausas.stop();
        };
        const auto serie = [de, ate] {
            // outside a scope of background reads every statement goes to the shared connection
            Settlement s;
            mes::liquida(s, mes::rotasDoPeriodo(de, ate), {});
        };
        janela(); // warm the server's caches, the driver and the worker connections
        const int rotas = w->memRotas->recordCount();
        // the same statements both ways, but the route list, which each worker reads once
        const QString lista = QStringLiteral("select  rotas.id AS cod");
        const auto semLista = [&lista](QStringList l) {
            const qsizetype n = l.removeIf([&lista](const QString& s) { return s.startsWith(lista); });
            return std::make_pair(l, n);
        };
        const auto [daJanela, listasJanela] = semLista(clock.sent(janela));
        const auto [emSerie, listasSerie] = semLista(clock.sent(serie));
        if (daJanela != emSerie)
            throw db::DbError(QStringLiteral("the window sent other statements than the serial settle (%1 against %2)")
                                  .arg(daJanela.size())
                                  .arg(emSerie.size()));
        out << "period " << de.toString(Qt::ISODate) << " to " << ate.toString(Qt::ISODate) << ": " << rotas
            << " routes, " << daJanela.size() << " statements (and the route list " << listasJanela << " times in the"
            << " window, " << listasSerie << " in the serial settle)" << Qt::endl
            << "load average at start: " << carga() << Qt::endl;
        QVector<double> ms, server, serial, ratio, paradas, cpuServidor, cpuNosso, cpuServidorSerie;
        int connections = 0;
        for (int i = 0; i < o.rounds; ++i) {
            const double servidor0 = bancada::serverCpuMs(o.dbdir), nosso0 = bancada::ownCpuMs();
            const bancada::ServerClock::Round r = clock.time(janela);
            const double servidor1 = bancada::serverCpuMs(o.dbdir), nosso1 = bancada::ownCpuMs();
            const bancada::ServerClock::Round s = clock.time(serie);
            cpuServidor.append(servidor1 - servidor0);
            cpuNosso.append(nosso1 - nosso0);
            cpuServidorSerie.append(bancada::serverCpuMs(o.dbdir) - servidor1);
            ms.append(r.ms);
            server.append(r.serverMs);
            serial.append(s.serverMs);
            ratio.append(r.ms / s.serverMs);
            paradas.append(parada);
            connections = r.connections;
            out << QString::asprintf("round %d: window %.0f ms, serial server %.0f ms, ratio %.2f, longest stall %.0f ms;"
                                     " CPU in the window's settle: the server's %.0f ms, ours %.0f ms; in the serial"
                                     " one the server's %.0f ms\n",
                                     i + 1, r.ms, s.serverMs, r.ms / s.serverMs, parada, cpuServidor.last(),
                                     cpuNosso.last(), cpuServidorSerie.last());
        }
        const double m = bancada::median(ratio);
        const double p = bancada::median(paradas);
        out << QString::asprintf("window's settle: %8.0f ms on %d connections (the server's own %.0f ms)\n",
                                 bancada::median(ms), connections, bancada::median(server))
            << QString::asprintf("serial server:   %8.0f ms; ratio %.2f (target 0.70), spread %.2f-%.2f\n",
                                 bancada::median(serial), m, *std::min_element(ratio.cbegin(), ratio.cend()),
                                 *std::max_element(ratio.cbegin(), ratio.cend()))
            << QString::asprintf("CPU in the window's settle: the server's %.0f ms, ours %.0f ms (on %d cores:"
                                 " %.0f ms at the least); in the serial settle the server's %.0f ms\n",
                                 bancada::median(cpuServidor), bancada::median(cpuNosso), QThread::idealThreadCount(),
                                 (bancada::median(cpuServidor) + bancada::median(cpuNosso)) / QThread::idealThreadCount(),
                                 bancada::median(cpuServidorSerie))
            << QString::asprintf("longest event-loop stall: %.0f ms (target 250), spread %.0f-%.0f\n", p,
                                 *std::min_element(paradas.cbegin(), paradas.cend()),
                                 *std::max_element(paradas.cbegin(), paradas.cend()))
            << QString::asprintf("medians of %d rounds; load average at end: ", o.rounds) << carga() << Qt::endl;
        delete w;
        delete DataModule1;
        return m <= 0.7 && p <= 250 ? 0 : 1;
    });
}
