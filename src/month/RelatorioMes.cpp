/*
 * Prints the month's settlement rows as a paged report: each seller's routes and subtotal, then
 * the period's total, its collections by payment form and the charts. The print position is the
 * shared UModelo::linha, which each block moves on by the lines it used. cabe() compares it with
 * the page length before a block is printed, and a page turn puts it back just below the column
 * titles.
 */
#include "month/RelatorioMes.h"

#include "data/Codigos.h"
#include "month/TabelaMes.h"
#include "shell/UModelo.h"

namespace relatorios {
namespace {

const int colunas = 136;
const int primeiraLinha = 8;
const int linhasDoGrafico = 38;
// where the figures end: a count, then five amounts
const int fim[] = {52, 68, 84, 100, 116, 132};

QString v(Money m)
{
    return m.format(dinheiro);
}

// Turns the page when the next `linhas` lines would not fit on it.
void cabe(report::Report& r, int linhas)
{
    if (UModelo::linha + linhas - 1 > r.settings().linesPerPage) {
        UModelo::linha = primeiraLinha;
        r.newPage();
    }
}

// Prints each text against the right edge of the same position in `fim`, so `textos` may hold six
// at most.
void figuras(report::Report& r, int linha, const QStringList& textos, bool negrito)
{
    for (int i = 0; i < textos.size(); ++i)
        r.printRight(linha, fim[i], textos.at(i), {.bold = negrito});
}

// Two lines: the route (or what the sum is of) and its figures.
void bloco(report::Report& r, const mes::Linha& l, bool soma)
{
    using UModelo::linha;
    // Both lines are claimed together so that a route is not split between two pages.
    cabe(r, 2);
    if (l.rota.id)
        r.printRight(linha, 6, QString::number(l.rota.id), {.bold = soma});
    r.printLeft(linha, 8, l.rota.nome.left(29), {.bold = soma});
    r.printLeft(linha, 38, mes::situacao(l), {.bold = soma});
    if (!l.falha.isEmpty()) {
        // The message starts at column 8, after 8 characters of prefix; cut at 120 it ends at
        // column 136, the sheet's width.
        r.printLeft(linha + 1, 8, QStringLiteral("FALHOU: ") + l.falha.simplified().left(120), {.bold = true});
        UModelo::linha += 2;
        return;
    }
    // Only the position ties a figure to its heading: both lists must keep the order of the two
    // title rows in titulos().
    figuras(r, linha, {QString::number(l.fichas), v(l.vendas), v(l.comissao), v(l.aVista), v(l.cobrancas), v(l.repasses)},
            soma);
    figuras(r, linha + 1,
            {QString::number(l.naoCobradas), v(l.valorNaoCobrado), v(l.devolucoes), v(l.despesas),
             v(l.acerto.saldoDinheiro()), v(l.acerto.saldoComissao())},
            soma);
    UModelo::linha += 2;
}

void titulos(report::Report& r)
{
    const report::Style n{.bold = true};
    r.printRight(5, 6, QStringLiteral("ROTA"), n);
    r.printLeft(5, 8, QStringLiteral("NOME DA ROTA"), n);
    r.printLeft(5, 38, QStringLiteral("SITUAÇÃO"), n);
    figuras(r, 5, {"FICHAS", "VENDAS", "COMISSÃO", "A VISTA", "COBRANÇAS", "REPASSES"}, true);
    figuras(r, 6, {"N.COBR.", "NÃO COBRADO", "DEVOLUÇÕES", "DESPESAS", "SALDO DINHEIRO", "SALDO COMISSÃO"}, true);
    r.rule(7, 0, colunas);
}

} // namespace

void FechamentoDoMes(const QList<mes::Linha>& linhas, const Cabecalho& c, QWidget* pai, const QList<QImage>& graficos)
{
    using UModelo::linha;
    report::Report r(definicao(QStringLiteral("Fechamento do Mês"), colunas, 20, c), [c](report::Report& rel, int pagina) {
        cabecalho(rel, pagina, QStringLiteral("FECHAMENTO DO MÊS"), c);
        titulos(rel);
    });
    r.open();
    linha = primeiraLinha;
    const QList<mes::Linha> porVendedor = mes::subtotais(linhas);
    for (const mes::Linha& sub : porVendedor) {
        // Three lines keep the seller's name on the same page as the first route's two.
        cabe(r, 3);
        r.printLeft(linha, 1, sub.rota.vendedor, {.bold = true});
        ++linha;
        for (const mes::Linha& l : linhas)
            if (l.rota.vendedor == sub.rota.vendedor)
                bloco(r, l, false);
        bloco(r, sub, true);
        ++linha;
    }
    cabe(r, 3);
    r.rule(linha, 0, colunas);
    ++linha;
    const mes::Linha t = mes::total(linhas);
    bloco(r, t, true);
    ++linha;

    const QStringList formas = codigos::formasPagamento();
    cabe(r, int(formas.size()) + 1);
    r.printLeft(linha, 1, QStringLiteral("COBRANÇAS POR FORMA DE PAGAMENTO"), {.bold = true});
    ++linha;
    for (int f = 0; f < formas.size(); ++f) {
        r.printLeft(linha, 1, formas.at(f));
        // The form's place in the list is its index in porForma, so the names must come in that
        // same order and be five at most.
        r.printRight(linha, 40, v(t.porForma[std::size_t(f)]));
        ++linha;
    }
    // each chart across the page, a page of its own when it does not fit below
    for (const QImage& g : graficos) {
        ++linha;
        cabe(r, linhasDoGrafico);
        r.picture(linha, 1, linhasDoGrafico, colunas, g);
        linha += linhasDoGrafico;
    }
    r.close(pai);
}

// In pixels: 136 * 200 / 20 = 1360 wide and 38 * 200 / 8 = 950 high.
QSize tamanhoDoGrafico()
{
    // 200 dots an inch on paper: 136 columns at 20 cpi, the lines at 8 an inch
    return {colunas * 200 / 20, linhasDoGrafico * 200 / 8};
}

} // namespace relatorios
