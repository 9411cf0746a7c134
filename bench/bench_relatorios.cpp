// Times "Relação de Fichas" on one route: building its pages (the sheets read again, the items of
// every sheet in one statement, the layout) and rendering them as PDF and as text; beside it, the
// same sheets printed one by one as "Ficha", with one item statement per sheet, which is what a
// round trip per sheet costs.
//
//   bench_relatorios DBDIR [--database NAME] [--route ID] [--rounds N]
//
// DBDIR is the folder of a server started by scripts/db. The route defaults to the newest one,
// which bench/gen_large.sql makes the large route. Exits with 1 when building the pages and
// rendering the PDF take a second or more.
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
    try {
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
        out << "route " << s.rota() << ": " << s.qryPedidos->recordCount() << " sheets, " << impresso->pages().size()
            << " pages, " << linhas << " texts placed" << Qt::endl;

        const int rounds = o.rounds;
        for (int i = 0; i < 2; ++i) { // warm the server's caches, the driver and the fonts
            relacao();
            rendePdf();
            fichaAFicha();
        }
        QVector<double> paginas, pdfs, textos, porFicha;
        for (int i = 0; i < rounds; ++i) {
            paginas.append(millisecondsOf(relacao));
            pdfs.append(millisecondsOf(rendePdf));
            textos.append(millisecondsOf(rendeTexto));
            porFicha.append(millisecondsOf(fichaAFicha));
        }
        const double p = median(paginas), d = median(pdfs);
        out << QString::asprintf("pages, one item statement:     %7.2f ms (median of %d)\n", p, rounds)
            << QString::asprintf("PDF (%4lld KB):                 %7.2f ms\n", qlonglong(pdf.size() / 1024), d)
            << QString::asprintf("plain text:                    %7.2f ms\n", median(textos))
            << QString::asprintf("sheet by sheet, %3d statements: %7.2f ms\n", s.qryPedidos->recordCount(),
                                 median(porFicha))
            << QString::asprintf("pages and PDF:                 %7.2f ms (limit 1000)\n", p + d);
        delete DataModule1;
        return p + d < 1000 ? 0 : 1;
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "bench_relatorios: " << e.message() << Qt::endl;
        return 2;
    }
}
