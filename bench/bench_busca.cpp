// Times the settlement window's own search, from a click on "Pesquisar" to its grids filled,
// against the server's serial time: its own time for the same search run right after it one
// statement after another on the shared connection (statements that run at once wait for the
// cores, which would swell the server's time of the click itself; that is printed beside it, every
// statement of every connection the click used). On a route of about 100 sheets and on the large
// one; beside it, the CPU time of the window's own thread, and that of the server (on this machine)
// and of this program per click: the cores they share bound the click's time from below. The
// window shows offscreen unless a display is given.
//
//   bench_busca DBDIR [--database NAME] [--route ID] [--rounds N]
//
// Exits with 1 when the search takes more than 0.8 times the serial server time on a route.
#include "Bancada.h"
#include "platform/ui/GlowButton.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QApplication>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <ctime>

namespace {

// The calling thread's own CPU time: the window's work, apart from what it waits for.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 15);
    QTextStream out(stdout);
    return bancada::run("bench_busca", [&] {
        bancada::openDataModule(o);
        bancada::ServerClock clock;
        bool met = true;
        for (const qint64 route : bancada::routesOf(o)) {
            auto* w = new TfrmPrestacaoDeContas(nullptr);
            w->show();
            if (!QTest::qWaitForWindowExposed(w))
                throw db::DbError(QStringLiteral("the window did not show"));
            if (!w->settlement->qryLista->locate(QStringLiteral("cod"), route))
                throw db::DbError(QStringLiteral("no route %1").arg(route));
            const auto click = [w] {
                QTest::mouseClick(w->btnPesquisar, Qt::LeftButton);
                QCoreApplication::processEvents();
            };
            for (int i = 0; i < 3; ++i) // warm the server's caches, the driver and the connections
                click();
            QVector<double> ms, server, serial, ratio, gui, cpuServidor, cpuNosso, cpuServidorSerie;
            int statements = 0, connections = 0;
            for (int i = 0; i < o.rounds; ++i) {
                const double servidor = bancada::serverCpuMs(o.dbdir), nosso = bancada::ownCpuMs();
                const double cpu = threadCpuMs();
                const bancada::ServerClock::Round r = clock.time(click);
                gui.append(threadCpuMs() - cpu);
                cpuNosso.append(bancada::ownCpuMs() - nosso);
                cpuServidor.append(bancada::serverCpuMs(o.dbdir) - servidor);
                // outside the window's scope of background reads the search reads on the shared connection
                const double servidorSerie = bancada::serverCpuMs(o.dbdir);
                const bancada::ServerClock::Round s = clock.time([w] { w->settlement->Pesquisar(); });
                cpuServidorSerie.append(bancada::serverCpuMs(o.dbdir) - servidorSerie);
                ms.append(r.ms);
                server.append(r.serverMs);
                serial.append(s.serverMs);
                ratio.append(r.ms / s.serverMs);
                statements = r.statements;
                connections = r.connections;
            }
            const double m = bancada::median(ratio);
            met = met && m <= 0.8;
            out << "route " << route << ": " << w->settlement->qryPedidos->recordCount() << " sheets listed, "
                << w->settlement->qryCobrancas->recordCount() << " collections" << Qt::endl
                << QString::asprintf("window's search: %7.2f ms (%d statements on %d connections; the server's own"
                                     " %.2f ms)\n",
                                     bancada::median(ms), statements, connections, bancada::median(server))
                << QString::asprintf("window's thread: %7.2f ms of its own CPU\n", bancada::median(gui))
                << QString::asprintf("CPU per click:   the server's %.2f ms, ours %.2f ms (on %d cores: %.2f ms at the"
                                     " least); the server's in the serial search %.2f ms\n",
                                     bancada::median(cpuServidor), bancada::median(cpuNosso), QThread::idealThreadCount(),
                                     (bancada::median(cpuServidor) + bancada::median(cpuNosso)) / QThread::idealThreadCount(),
                                     bancada::median(cpuServidorSerie))
                << QString::asprintf("serial server:   %7.2f ms; ratio %.2f, spread %.2f-%.2f (target 0.80)\n",
                                     bancada::median(serial), m, *std::min_element(ratio.cbegin(), ratio.cend()),
                                     *std::max_element(ratio.cbegin(), ratio.cend()));
            delete w;
        }
        out << QString::asprintf("medians of %d rounds; a ratio is the median of the rounds' own ratios\n", o.rounds);
        delete DataModule1;
        return met ? 0 : 1;
    });
}
