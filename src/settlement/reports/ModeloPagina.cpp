/*
 * Holds the page rules the reports share: their settings, the headers and the step that moves the
 * global line counter. Headers print on fixed lines and leave the counter alone; only avanca
 * changes it.
 */
#include "settlement/reports/ModeloPagina.h"

#include "shell/UModelo.h"

namespace relatorios {

report::Settings definicao(const QString& titulo, int colunas, int cpi, const Cabecalho& c, const QString& qual)
{
    // `qual` changes the file name only; the title in the settings stays `titulo`.
    const QString oQue = qual.isEmpty() ? titulo : titulo + QLatin1Char(' ') + qual;
    const QString arquivo = QStringList{oQue, c.rota, c.em.toString(QStringLiteral("yyyy-MM-dd"))}.join(QStringLiteral(" - "));
    return {.title = titulo, .fileName = arquivo, .columns = colunas, .pitch = cpi, .progress = true};
}

void carimbo(report::Report& r, int pagina, const Cabecalho& c)
{
    const int fim = r.settings().columns;
    r.printRight(1, fim, QStringLiteral("PÁGINA %1 de &page&").arg(pagina), cpi20);
    r.printRight(2, fim, QStringLiteral("IMPRESSO EM: ") + c.em.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), cpi20);
    r.printRight(3, fim, QStringLiteral("IMPRESSO POR: ") + c.usuario, cpi20);
}

void cabecalho(report::Report& r, int pagina, const QString& titulo, const Cabecalho& c)
{
    const int colunas = r.settings().columns;
    r.printCentred(1, colunas / 2, titulo, negrito12);
    r.printCentred(2, colunas / 2, c.rota, cpi15);
    carimbo(r, pagina, c);
    r.rule(4, 0, colunas); // on the 96-column reports, `traco`
}

void avanca(report::Report& r, int linhas, int primeiraLinha)
{
    UModelo::linha += linhas;
    // The last line itself is still usable: with 88 lines, 88 stays on the page and 89 turns it.
    // The overshoot is dropped, not carried over.
    if (UModelo::linha > r.settings().linesPerPage) {
        UModelo::linha = primeiraLinha;
        r.newPage();
    }
}

QString preenchido(const QString& valor)
{
    // Five characters get eleven spaces in front; text longer than 16 is returned whole, not cut.
    return valor.rightJustified(16, QLatin1Char(' '));
}

} // namespace relatorios
