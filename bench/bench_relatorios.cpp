// Times "Relação de Fichas" on one route: building its pages (the sheets read again, the items of
// every sheet in one statement, the layout) against the time the server itself spent on those
// statements and the time of writing the same pages as plain text; then rendering them as PDF;
// beside it, the same sheets printed one by one as "Ficha", with one item statement per sheet,
// which is what a round trip per sheet costs.
//
//   bench_relatorios DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db with --performance-schema=ON. The route
// defaults to the newest one, which bench/gen_large.sql makes the large route.
#include "Bancada.h"
#include "platform/db/Query.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/TextRenderer.h"
#include "settlement/Settlement.h"
#include "settlement/reports/Fichas.h"
#include "shell/uDados.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTextStream>

#include <optional>

using bancada::median;
using bancada::millisecondsOf;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 10);
    QTextStream out(stdout);
    return bancada::run("bench_relatorios", [&] {
        Settlement s;
        bancada::searchRoute(s, o);

        std::optional<report::Report> impresso;
        report::Preview::setHandler([&](const report::Report& r) { impresso = r; });
        const relatorios::Cabecalho c{s.qryLista->asString(QStringLiteral("vendedor")), QStringLiteral("BENCH"),
                                      QDateTime::currentDateTime()};
        const auto relacao = [&] { relatorios::RelacaoDeFichas(*s.qryPedidos, c, {}, nullptr); };
        const auto fichaAFicha = [&] {
            for (s.qryPedidos->first(); !s.qryPedidos->eof(); s.qryPedidos->next())
                relatorios::Ficha(*s.qryPedidos, c, nullptr);
        };
        QByteArray pdf;
        const auto rendePdf = [&] {
            QBuffer b(&pdf);
            b.open(QIODevice::WriteOnly);
            report::savePdf(*impresso, b);
        };
        const auto rendeTexto = [&] { report::pageTexts(*impresso); };

        relacao();
        int linhas = 0;
        for (const report::Page& p : impresso->pages())
            linhas += int(p.size());
        out << "route " << s.rota() << (o.route.isEmpty() ? " (the newest)" : " (--route)") << ": " << s.qryPedidos->recordCount() << " sheets, " << impresso->pages().size()
            << " pages, " << linhas << " texts placed" << Qt::endl;

        const int rounds = o.rounds;
        for (int i = 0; i < 2; ++i) { // warm the server's caches, the driver and the fonts
            relacao();
            rendePdf();
            fichaAFicha();
        }
        bancada::ServerClock clock;
        QVector<double> paginas, servidor, pdfs, textos, porFicha;
        int enviados = 0;
        for (int i = 0; i < rounds; ++i) {
            const bancada::ServerClock::Round r = clock.time(relacao);
            paginas.append(r.ms);
            servidor.append(r.serverMs);
            enviados = r.statements;
            pdfs.append(millisecondsOf(rendePdf));
            textos.append(millisecondsOf(rendeTexto));
            porFicha.append(millisecondsOf(fichaAFicha));
        }
        const double p = median(paginas), sv = median(servidor), t = median(textos);
        out << QString::asprintf("pages, one item statement:     %7.2f ms (median of %d)\n", p, rounds)
            << QString::asprintf("  server's own, %d statements:  %7.2f ms\n", enviados, sv)
            << QString::asprintf("  pages written as text:       %7.2f ms\n", t)
            << QString::asprintf("  pages / (server + text):     %7.2f\n", p / (sv + t))
            << QString::asprintf("PDF (%4lld KB):                 %7.2f ms\n", qlonglong(pdf.size() / 1024),
                                 median(pdfs))
            << QString::asprintf("sheet by sheet, %3d statements: %7.2f ms\n", s.qryPedidos->recordCount(),
                                 median(porFicha));
        delete DataModule1;
        return 0;
    });
}
