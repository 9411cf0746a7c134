// The longest stall of the event loop while the settlement window opens on a route (its first
// search included) and while it searches that route again with a click on "Pesquisar", and how
// long each took. The route is the window's first, the newest: bench/rota_5000.sql makes it one
// of 5,000 sheets. Medians over the rounds; exits with 1 when a stall passes 250 ms.
//
//   bench_pausas DBDIR [--database NAME] [--rounds N]
#include "Bancada.h"
#include "Pausas.h"
#include "platform/ui/GlowButton.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QApplication>
#include <QTest>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 5);
    QTextStream out(stdout);
    return bancada::run("bench_pausas", [&] {
        bancada::openDataModule(o);
        bancada::Pausas pausas;
        QVector<double> abre, abrePausa, busca, buscaPausa;
        for (int i = 0; i < o.rounds + 1; ++i) { // the first round warms the server's caches
            pausas.start();
            QElapsedTimer t;
            t.start();
            auto* w = new TfrmPrestacaoDeContas(nullptr);
            w->show();
            if (!QTest::qWaitForWindowExposed(w))
                throw db::DbError(QStringLiteral("the window did not show"));
            const double aberta = double(t.nsecsElapsed()) / 1e6;
            const double pausaAberta = pausas.stop();
            if (i == 0)
                out << "route " << w->settlement->rota() << ": " << w->settlement->qryPedidos->recordCount()
                    << " sheets listed, " << w->settlement->qryCobrancas->recordCount() << " collections"
                    << Qt::endl;
            pausas.start();
            t.start();
            QTest::mouseClick(w->btnPesquisar, Qt::LeftButton);
            const double buscou = double(t.nsecsElapsed()) / 1e6;
            const double pausaBusca = pausas.stop();
            delete w;
            if (i == 0)
                continue;
            abre.append(aberta);
            abrePausa.append(pausaAberta);
            busca.append(buscou);
            buscaPausa.append(pausaBusca);
        }
        const double maior = std::max(*std::max_element(abrePausa.cbegin(), abrePausa.cend()),
                                      *std::max_element(buscaPausa.cbegin(), buscaPausa.cend()));
        out << QString::asprintf("opening:   %8.2f ms, longest stall %6.2f ms (medians of %d)\n",
                                 bancada::median(abre), bancada::median(abrePausa), o.rounds)
            << QString::asprintf("searching: %8.2f ms, longest stall %6.2f ms\n", bancada::median(busca),
                                 bancada::median(buscaPausa))
            << QString::asprintf("longest stall of all rounds: %.2f ms (limit 250)\n", maior);
        delete DataModule1;
        return maior <= 250 ? 0 : 1;
    });
}
