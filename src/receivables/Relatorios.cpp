/*
 * Prints two receivables reports from a list already searched: one line per sheet with totals by
 * age band, and a collection list grouped by city and neighbourhood. Both stop at an empty list,
 * disable the dataset's controls while walking it, and print at the shared row UModelo::linha,
 * which the printing code advances itself. A block's height is asked of reserva before the block
 * is printed, since that call is what turns the page. The collection list adds up its own totals,
 * while the listing takes its band totals from the ContasReceber it is given.
 */
#include "receivables/Relatorios.h"

#include "receivables/ContasReceber.h"

#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/format/Money.h"
#include "platform/ui/Prompt.h"
#include "shell/UModelo.h"

#include <QScopeGuard>

namespace receber {
namespace {

using relatorios::cpi15;
using relatorios::cpi17;
using relatorios::dinheiro;
using relatorios::negrito12;
using relatorios::negrito15;
using relatorios::negrito17;

const int colunas = 96;
// First row under the page header. RelacaoContas starts one lower, at 7, because its column titles
// and rule take rows 5 and 6.
const int primeiraLinha = 6;

// Says there is nothing to print when `ds` has no rows.
bool temFichas(const db::Dataset& ds)
{
    if (ds.active() && !ds.isEmpty())
        return true;
    ui::Prompt::warning(QStringLiteral("Não há fichas a receber."));
    return false;
}

// Turns the page when the next `linhas` lines do not fit on this one: a block is never split.
void reserva(report::Report& r, int linhas, int inicio = primeiraLinha)
{
    // The block's last row is linha + linhas - 1. On a page of 60 lines, five lines still fit from
    // row 56 but not from row 57.
    if (UModelo::linha + linhas - 1 > r.settings().linesPerPage) {
        UModelo::linha = inicio;
        r.newPage();
    }
}

// Takes two rows, the text and a blank one below it; the reservation and the advance must both
// change if that height does.
void total(report::Report& r, const QString& rotulo, Money valor, int fichas)
{
    reserva(r, 2);
    r.printRight(UModelo::linha, colunas,
                 QStringLiteral("%1 (%2 FICHAS): %3").arg(rotulo).arg(fichas).arg(valor.format(dinheiro)), negrito15);
    UModelo::linha += 2;
}

// Five lines: the sheet and what it owes, where the customer lives, how late it is, the last payment.
void blocoDaFicha(report::Report& r, const db::Dataset& q)
{
    // All rows are offsets from L, and the block ends with a rule at L + 4. The five rows are also
    // what Roteiro reserves before calling this, so a sixth line must be added there too.
    const int L = UModelo::linha;
    const auto texto = [&q](const char* campo) { return q.asString(QLatin1String(campo)); };
    r.printLeft(L, 1, QStringLiteral("FICHA...: ") + texto("ficha"), negrito17);
    r.printLeft(L, 20, QStringLiteral("CLIENTE.: ") + texto("nome"), negrito17);
    r.printRight(L, colunas, QStringLiteral("A RECEBER: ") + q.displayText(QStringLiteral("saldo")), negrito17);
    r.printLeft(L + 1, 1, QStringLiteral("ENDEREÇO: ") + texto("endereco"), cpi17);
    r.printLeft(L + 1, 60, QStringLiteral("TELEFONE: ") + texto("contato1"), cpi17);
    r.printLeft(L + 2, 1,
                QStringLiteral("VENCIMENTO: %1  ATRASO: %2 DIAS")
                    .arg(fmt::formatDate(q.value(QStringLiteral("vencimento")).toDate()), texto("atraso")),
                cpi17);
    r.printLeft(L + 2, 60, QStringLiteral("ROTA....: ") + texto("nomeRota"), cpi17);
    QString pagamento = QStringLiteral("NENHUM");
    // No last payment means the sheet has no entries yet, and NENHUM is printed instead of a date
    // and amount.
    if (!q.isNull(QStringLiteral("ultimoPagamento")))
        pagamento = fmt::formatDate(q.value(QStringLiteral("ultimoPagamento")).toDate()) + QStringLiteral("  ")
                    + q.displayText(QStringLiteral("ultimoValor"));
    r.printLeft(L + 3, 1, QStringLiteral("ÚLTIMO PAGAMENTO: ") + pagamento, cpi17);
    r.print(L + 4, 1, UModelo::traco);
    UModelo::linha += 5;
}

} // namespace

bool Roteiro(db::Dataset& abertas, const relatorios::Cabecalho& c, QWidget* pai)
{
    using UModelo::linha;
    if (!temFichas(abertas))
        return false;
    abertas.disableControls();
    // Enables the controls again on any way out, an exception included.
    const auto solta = qScopeGuard([&abertas] { abertas.enableControls(); });
    report::Report r(relatorios::definicao(QStringLiteral("Roteiro de Cobrança"), colunas, 12, c),
                     [c](report::Report& rr, int pagina) {
                         relatorios::cabecalho(rr, pagina, QStringLiteral("ROTEIRO DE COBRANÇA"), c);
                     });
    r.open();
    // The row is shared between reports and may hold the value the last one left, so it is set
    // before the first line.
    linha = primeiraLinha;
    Money geral, daCidade, doBairro;
    int fichasGeral = 0, fichasCidade = 0, fichasBairro = 0;
    QString cidade, bairro;
    for (abertas.first(); !abertas.eof(); abertas.next()) {
        const QString estaCidade = abertas.asString(QStringLiteral("cidade"));
        const QString esteBairro = abertas.asString(QStringLiteral("bairro"));
        // The first sheet must open both headings even when its city is blank, which would
        // otherwise equal the initial empty cidade.
        const bool outraCidade = fichasGeral == 0 || estaCidade != cidade;
        // The sums still belong to the group just ended, so they are printed before being reset
        // below. A change of city also closes the neighbourhood: CENTRO in one city is not joined
        // to CENTRO in the next.
        if (fichasGeral > 0 && (outraCidade || esteBairro != bairro))
            total(r, QStringLiteral("TOTAL DO BAIRRO"), doBairro, fichasBairro);
        if (fichasGeral > 0 && outraCidade)
            total(r, QStringLiteral("TOTAL DA CIDADE"), daCidade, fichasCidade);
        if (outraCidade) {
            // City line, neighbourhood line and first sheet take seven rows, and eight are asked.
            // After the city line, the seven asked below still fit, so a heading is not left alone
            // at the foot of a page.
            reserva(r, 8);
            r.printLeft(linha, 1,
                        QStringLiteral("CIDADE: ") + estaCidade + QStringLiteral(" - ") + abertas.asString(QStringLiteral("estado")),
                        negrito12);
            linha += 1;
            daCidade = Money();
            fichasCidade = 0;
        }
        if (outraCidade || esteBairro != bairro) {
            reserva(r, 7);
            r.printLeft(linha, 1, QStringLiteral("BAIRRO: ") + esteBairro, negrito15);
            linha += 1;
            doBairro = Money();
            fichasBairro = 0;
        }
        cidade = estaCidade;
        bairro = esteBairro;
        reserva(r, 5);
        blocoDaFicha(r, abertas);
        const double saldo = abertas.asDouble(QStringLiteral("saldo"));
        for (Money* m : {&geral, &daCidade, &doBairro})
            *m += saldo;
        ++fichasGeral;
        ++fichasCidade;
        ++fichasBairro;
    }
    // The loop prints totals when a group changes, so the last group is closed here. temFichas has
    // made sure there is at least one sheet.
    total(r, QStringLiteral("TOTAL DO BAIRRO"), doBairro, fichasBairro);
    total(r, QStringLiteral("TOTAL DA CIDADE"), daCidade, fichasCidade);
    total(r, QStringLiteral("TOTAL A RECEBER"), geral, fichasGeral);
    abertas.first();
    r.close(pai);
    return true;
}

bool RelacaoContas(ContasReceber& contas, const relatorios::Cabecalho& c, QWidget* pai)
{
    using UModelo::linha;
    db::Dataset& q = *contas.qryAbertas;
    if (!temFichas(q))
        return false;
    q.disableControls();
    // Goes back to the first row before the controls are enabled, so the grid does not come back
    // at the end of the list.
    const auto solta = qScopeGuard([&q] {
        q.first();
        q.enableControls();
    });
    // Runs for each page. The columns given here must match those of the detail lines in the loop
    // below.
    report::Report r(relatorios::definicao(QStringLiteral("Contas a Receber"), colunas, 12, c),
                     [c](report::Report& rr, int pagina) {
                         relatorios::cabecalho(rr, pagina, QStringLiteral("CONTAS A RECEBER"), c);
                         rr.printLeft(5, 1, QStringLiteral("CLIENTE"), negrito17);
                         rr.printLeft(5, 30, QStringLiteral("CIDADE"), negrito17);
                         rr.printLeft(5, 47, QStringLiteral("FICHA"), negrito17);
                         rr.printLeft(5, 53, QStringLiteral("VENCIMENTO"), negrito17);
                         rr.printRight(5, 66, QStringLiteral("DIAS"), negrito17);
                         rr.printRight(5, 77, QStringLiteral("VALOR"), negrito17);
                         rr.printRight(5, 94, QStringLiteral("A RECEBER"), negrito17);
                         rr.rule(6, 0, colunas);
                     });
    const int inicio = 7;
    r.open();
    linha = inicio;
    for (q.first(); !q.eof(); q.next()) {
        reserva(r, 1, inicio);
        // Name and city are cut to keep them clear of the columns starting at 30 and 47.
        r.printLeft(linha, 1, q.asString(QStringLiteral("nome")).left(38), cpi17);
        r.printLeft(linha, 30, q.asString(QStringLiteral("cidade")).left(22), cpi17);
        r.printLeft(linha, 47, q.asString(QStringLiteral("ficha")), cpi17);
        r.printLeft(linha, 53, fmt::formatDate(q.value(QStringLiteral("vencimento")).toDate()), cpi17);
        r.printRight(linha, 66, q.asString(QStringLiteral("atraso")), cpi17);
        r.printRight(linha, 77, q.displayText(QStringLiteral("valor")), cpi17);
        r.printRight(linha, 94, q.displayText(QStringLiteral("saldo")), cpi17);
        // diverge is empty unless the sheet is marked; the asterisk is explained by the note at
        // the end of the report.
        if (!q.asString(QStringLiteral("diverge")).isEmpty())
            r.printLeft(linha, 96, QStringLiteral("*"), negrito17);
        linha += 1;
    }
    // Rule, five bands, total, blank row and note take nine rows; ten are reserved, so the summary
    // stays on one page.
    reserva(r, quantasFaixas + 5, inicio);
    r.rule(linha, 0, colunas);
    linha += 1;
    // The band number indexes the names, counts and sums alike, so all three must keep the same
    // order.
    for (int f = 0; f < quantasFaixas; ++f) {
        r.printLeft(linha, 40, nomeDaFaixa(f), cpi15);
        r.printRight(linha, 66, QString::number(contas.QtFaixa.at(f)), cpi15);
        r.printRight(linha, 94, contas.TotalFaixa.at(f).format(dinheiro), cpi15);
        linha += 1;
    }
    r.printLeft(linha, 40, QStringLiteral("TOTAL A RECEBER"), negrito15);
    r.printRight(linha, 66, QString::number(q.recordCount()), negrito15);
    r.printRight(linha, 94, contas.Total.format(dinheiro), negrito15);
    linha += 2;
    if (contas.Divergentes > 0)
        r.printLeft(linha, 1,
                    QStringLiteral("* %1 FICHA(S) EM QUE O RESTA DA ÚLTIMA PRESTAÇÃO DIFERE DO CALCULADO EM MAIS DE UM CENTAVO")
                        .arg(contas.Divergentes),
                    cpi17);
    r.close(pai);
    return true;
}

} // namespace receber
