/*
 * Prints a seller's balance, one route after another, each starting on a new page. For each route
 * it writes a cash account and a commission account, line by line with amounts, and closes each
 * with a balance, who owes it and the formula. A route whose search failed gets its error message
 * instead of the accounts. The functions share the current line in UModelo::linha: each prints
 * there and moves on through avanca, so they must run in the order of the page.
 */
#include "settlement/reports/Acerto.h"

#include "shell/UModelo.h"

#include <memory>

namespace relatorios {
namespace {

// The line where each route's text starts, also passed to every avanca call.
const int primeiraLinha = 5;

// A line of an account: its name from column 1 and the amount, padded, ending at column 40.
void parcela(report::Report& r, const QString& nome, Money valor, report::Style estilo = cpi15)
{
    r.printLeft(UModelo::linha, 1, nome, estilo);
    r.printRight(UModelo::linha, 40, preenchido(valor.format(dinheiro)), estilo);
    avanca(r, 1, primeiraLinha);
}

// The balance of an account, who owes it and how much, and its formula below.
void saldo(report::Report& r, Money valor, const QString& quemDeve, const char* formula)
{
    using UModelo::linha;
    // The amount ends at column 40 as in the lines above, so the figures align; who owes it starts
    // at column 42.
    r.printLeft(linha, 1, QStringLiteral("SALDO...:"), negrito15);
    r.printRight(linha, 40, preenchido(valor.format(dinheiro)), negrito15);
    r.printLeft(linha, 42, quemDeve, negrito15);
    avanca(r, 1, primeiraLinha);
    // the formula in lines that fit the page also as plain text, one character a column
    QString parte;
    // Breaks the formula at spaces into lines of up to 90 characters. With 85 already there, a
    // word of 4 still fits (85 + 1 + 4 = 90), while one of 6 starts a new line, indented by three
    // spaces.
    for (const QString& palavra : QString::fromUtf8(formula).split(QLatin1Char(' '))) {
        if (!parte.isEmpty() && parte.size() + 1 + palavra.size() > 90) {
            r.printLeft(linha, 1, parte, cpi17);
            avanca(r, 1, primeiraLinha);
            parte = QStringLiteral("   ");
        }
        parte += (parte.trimmed().isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    // The loop prints a line only when the next word overflows it, so the last piece is still
    // pending here.
    r.printLeft(linha, 1, parte, cpi17);
    avanca(r, 2, primeiraLinha);
}

// The two accounts of one route, from the current line.
void contas(report::Report& r, const Acerto& a)
{
    using UModelo::linha;
    r.printLeft(linha, 1, QStringLiteral("DINHEIRO:"), negrito12);
    avanca(r, 1, primeiraLinha);
    parcela(r, QStringLiteral("(+) COBRANÇAS EM DINHEIRO"), a.cobrancasDinheiro);
    parcela(r, QStringLiteral("(+) VENDAS A VISTA EM DINHEIRO"), a.aVistaDinheiro);
    parcela(r, QStringLiteral("(-) DESPESAS DA VIAGEM"), a.custos);
    parcela(r, QStringLiteral("(-) ENTREGUE À EMPRESA"), a.entregue);
    parcela(r, QStringLiteral("(-) VALES"), a.vales);
    saldo(r, a.saldoDinheiro(), quemDeveDinheiro(a.saldoDinheiro()), formulaDinheiro);

    r.printLeft(linha, 1, QStringLiteral("COMISSÃO:"), negrito12);
    avanca(r, 1, primeiraLinha);
    parcela(r, QStringLiteral("(+) COMISSÃO DAS FICHAS"), a.comissaoFichas);
    parcela(r, QStringLiteral("(+) COMISSÃO DAS VENDAS A VISTA"), a.comissaoAVista);
    parcela(r, QStringLiteral("(-) VALES"), a.vales);
    saldo(r, a.saldoComissao(), quemDeveComissao(a.saldoComissao()), formulaComissao);
}

} // namespace

void AcertoDoVendedor(const QList<AcertoDaRota>& rotas, const Cabecalho& c, QWidget* pai)
{
    using UModelo::linha;
    // Shared with the header callback, which reads it as each page is drawn. A copy held by the
    // callback would name the first route on every page.
    auto atual = std::make_shared<Cabecalho>(c);
    atual->rota = rotas.isEmpty() ? QString() : rotas.first().rota;
    report::Report r(definicao(QStringLiteral("Acerto do Vendedor"), 96, 12, *atual), [atual](report::Report& rel, int pagina) {
        cabecalho(rel, pagina, QStringLiteral("ACERTO DO VENDEDOR"), *atual);
    });
    r.open();
    for (qsizetype i = 0; i < rotas.size(); ++i) {
        if (i > 0) {
            // Set before newPage, so the header of the new page already names this route.
            atual->rota = rotas.at(i).rota;
            r.newPage();
        }
        linha = primeiraLinha;
        if (rotas.at(i).falha.isEmpty())
            contas(r, rotas.at(i).acerto);
        else
            r.printLeft(linha, 1, QStringLiteral("FALHOU: ") + rotas.at(i).falha.simplified(), negrito15);
    }
    r.close(pai);
}

} // namespace relatorios
