/*
 * Prints three settlement reports from rows the caller has already loaded. Each function builds a
 * report, opens it, prints downward from UModelo::linha and ends with close(pai). That counter is
 * global and the print calls take it as an argument, so the code must move it on after what it
 * prints, mostly through avanca, which also turns the page. Because the reports share it, two of
 * them cannot be produced interleaved. Totals are added up while the rows are printed, so they
 * need no second pass over the data.
 */
#include "settlement/reports/Contas.h"

#include "platform/db/MemTable.h"
#include "platform/format/Format.h"
#include "platform/format/Money.h"
#include "platform/ui/Prompt.h"
#include "settlement/ControlesSuspensos.h"
#include "shell/UModelo.h"

namespace relatorios {
namespace {

const int colunas = 96;

QString valor(double v)
{
    return fmt::formatFloat(dinheiro, v);
}

// A report of 96 columns at 12 cpi whose pages start with the usual header titled `titulo`.
report::Report relatorio(const QString& nome, const QString& titulo, const Cabecalho& c)
{
    // The header callback is kept by the returned report and runs after this function has ended,
    // so it holds copies of the title and of `c`; references to the parameters could dangle by
    // then.
    return report::Report(definicao(nome, colunas, 12, c),
                          [titulo, c](report::Report& r, int pagina) { cabecalho(r, pagina, titulo, c); });
}

// One line per row of `ds` from its first: the name from column 1 and the amount, padded, ending at
// column 40. Returns the sum of the amounts.
Money resumo(report::Report& r, db::Dataset& ds, const QString& nome, const QString& quanto, int primeiraLinha)
{
    using UModelo::linha;
    Money total;
    // The rows are rewound first, so the cursor position on entry does not matter; on return the
    // dataset stands past its last row. With no rows nothing is printed, the counter stays where
    // it was and the sum is the initial Money.
    for (ds.first(); !ds.eof(); ds.next()) {
        r.printLeft(linha, 1, ds.asString(nome), cpi15);
        r.printRight(linha, 40, preenchido(valor(ds.asDouble(quanto))), cpi15);
        total += ds.asDouble(quanto);
        // The page check follows the print, so the counter left for the next row, or for the total
        // after the last one, already lies within a page.
        avanca(r, 1, primeiraLinha);
    }
    return total;
}

// "TOTAL...:" and the total of a summary, padded, ending at column 40.
void totalDoResumo(report::Report& r, Money total)
{
    // Both prints go on the current line and the counter is not moved; the caller advances past
    // the total.
    r.printLeft(UModelo::linha, 1, QStringLiteral("TOTAL...:"), negrito15);
    r.printRight(UModelo::linha, 40, preenchido(total.format(dinheiro)), negrito15);
}

// Six lines: the collection, its customer and where to find them, and a rule.
void blocoDaCobranca(report::Report& r, const db::Dataset& q)
{
    // The whole block is placed relative to this copy of the counter, on lines L to L + 5. Nothing
    // here advances it, so the caller must step six lines afterwards; a line added to the block
    // means changing that step too.
    const int L = UModelo::linha;
    const auto texto = [&q](const char* campo) { return q.asString(QLatin1String(campo)); };
    r.printLeft(L, 1, QStringLiteral("FICHA...: ") + texto("ficha"), negrito17);
    r.printLeft(L, 30, QStringLiteral("FORMA...: ") + texto("FORMA"), cpi17);
    r.printLeft(L, 60,
                QStringLiteral("DATA....: ") + fmt::formatDateTime(q.value(QStringLiteral("dataCadastro")).toDateTime()),
                cpi17);
    r.printRight(L, 96, QStringLiteral("VALOR...: ") + valor(q.asDouble(QStringLiteral("prestouconta"))), negrito17);
    r.printLeft(L + 1, 1, QStringLiteral("CLIENTE.: ") + texto("nome"), negrito17);
    r.printLeft(L + 2, 1, QStringLiteral("ENDEREÇO: ") + texto("endereco"), cpi17);
    r.printLeft(L + 2, 60, QStringLiteral("BAIRRO..: ") + texto("bairro"), cpi17);
    r.printLeft(L + 3, 1, QStringLiteral("COMPL...: ") + texto("complemento"), cpi17);
    r.printLeft(L + 3, 60, QStringLiteral("CIDADE..: ") + texto("cidade"), cpi17);
    r.printLeft(L + 4, 1, QStringLiteral("TELEFONE: ") + texto("contato1") + QLatin1Char(' ') + texto("contato2"), cpi17);
    r.print(L + 5, 1, UModelo::traco);
}

} // namespace

void Cobrancas(db::Dataset& qryCobrancas, db::MemTable& memCobranca, const Cabecalho& c, QWidget* pai)
{
    using UModelo::linha;
    const int primeiraLinha = 5;
    linha = primeiraLinha;
    report::Report RDprint5 = relatorio(QStringLiteral("Cobranças"), QStringLiteral("COBRANÇAS"), c);
    RDprint5.setAccents(report::Accents::Strip);
    RDprint5.open();
    // a block is never split: the check runs once per block
    for (; !qryCobrancas.eof(); qryCobrancas.next()) {
        blocoDaCobranca(RDprint5, qryCobrancas);
        avanca(RDprint5, 6, primeiraLinha);
    }

    RDprint5.printLeft(linha, 1, QStringLiteral("RESUMO"), negrito15);
    avanca(RDprint5, 1, primeiraLinha);
    Money total;
    for (memCobranca.first(); !memCobranca.eof(); memCobranca.next()) {
        RDprint5.printLeft(linha, 1, memCobranca.asString(QStringLiteral("DESCRICAO")), cpi15);
        // This summary has its own loop instead of using resumo: its amounts go through printValue
        // at column 30, not as padded text ending at column 40.
        RDprint5.printValue(linha, 30, memCobranca.asDouble(QStringLiteral("VALOR")), dinheiro, cpi15);
        total += memCobranca.asDouble(QStringLiteral("VALOR"));
        avanca(RDprint5, 1, primeiraLinha);
    }
    RDprint5.printLeft(linha, 1, QStringLiteral("TOTAL...:"), negrito17);
    RDprint5.printValue(linha, 30, total.toDouble(), dinheiro, negrito15);
    RDprint5.close(pai);
}

bool Despesas(db::Dataset& qryDespesas, db::MemTable& memDespesas, const Cabecalho& c, QWidget* pai)
{
    using UModelo::linha;
    const int primeiraLinha = 6;
    linha = primeiraLinha;
    Money total;
    // Checked before a report is created, so an empty list gives only the warning and no preview.
    if (qryDespesas.isEmpty()) {
        ui::Prompt::warning(QStringLiteral("Não há despesas lançadas"));
        return false;
    }
    {
        // The inner braces bound the life of these two objects: both are destroyed, after the
        // report, before the datasets are put back on their first rows below.
        ControlesSuspensos despesasSoltas(&qryDespesas);
        ControlesSuspensos resumoSolto(&memDespesas);
        qryDespesas.first();
        memDespesas.first();
        report::Report RDprint2(definicao(QStringLiteral("Despesas"), colunas, 12, c), [c](report::Report& r, int pagina) {
            r.printCentred(1, colunas / 2, QStringLiteral("RELAÇÃO DE DESPESAS"), negrito12);
            carimbo(r, pagina, c);
            r.printLeft(4, 1, QStringLiteral("DATA"), negrito17);
            r.printLeft(4, 10, QStringLiteral("DESPESA"), negrito17);
            r.printLeft(4, 20, QStringLiteral("DETALHE"), negrito17);
            r.printRight(4, colunas, QStringLiteral("VALOR"), negrito17);
            r.print(5, 1, UModelo::traco);
        });
        RDprint2.open();
        for (; !qryDespesas.eof(); qryDespesas.next()) {
            RDprint2.printLeft(linha, 1, fmt::formatDate(qryDespesas.value(QStringLiteral("dtPagamento")).toDate()),
                               cpi17);
            RDprint2.printLeft(linha, 10, qryDespesas.asString(QStringLiteral("Detalha")), cpi17);
            RDprint2.printLeft(linha, 20, qryDespesas.asString(QStringLiteral("Detalhes")), cpi17);
            RDprint2.printRight(linha, colunas, preenchido(valor(qryDespesas.asDouble(QStringLiteral("valor")))), cpi17);
            total += qryDespesas.asDouble(QStringLiteral("valor"));
            avanca(RDprint2, 1, primeiraLinha);
        }
        RDprint2.print(linha, 1, UModelo::traco);
        avanca(RDprint2, 1, primeiraLinha);
        // The word TOTAL is part of the format, so preenchido pads the word and the amount
        // together as one string.
        RDprint2.printRight(linha, colunas, preenchido(total.format(QStringLiteral("TOTAL ##,##0.00"))), negrito17);
        // Two lines leave a blank one before the summary, unless the step turns the page, in which
        // case the summary starts at the top of the body.
        avanca(RDprint2, 2, primeiraLinha);

        RDprint2.printLeft(linha, 1, QStringLiteral("RESUMO"), negrito15);
        avanca(RDprint2, 1, primeiraLinha);
        // The sum it returns is dropped on purpose; the call is made for the printed rows and for
        // the counter, which it leaves on the line where the total goes.
        resumo(RDprint2, memDespesas, QStringLiteral("despesa"), QStringLiteral("valor"), primeiraLinha);
        // the total of the listed expenses, not of the summary rows
        totalDoResumo(RDprint2, total);
        avanca(RDprint2, 1, primeiraLinha);
        RDprint2.print(linha, 1, UModelo::traco);
        RDprint2.close(pai);
    }
    qryDespesas.first();
    memDespesas.first();
    return true;
}

void PrestacaoDeContas(db::MemTable& memDespesas, db::MemTable& memCobranca, const Cabecalho& c, QWidget* pai)
{
    using UModelo::linha;
    const int primeiraLinha = 5;
    report::Report RDprint4 =
        relatorio(QStringLiteral("Prestaçao de Contas"), QStringLiteral("PRESTAÇÃO DE CONTAS"), c);
    RDprint4.setAccents(report::Accents::Strip);
    RDprint4.open();
    // The counter can be set after open() because the header prints on fixed lines and does not
    // read it; it only has to be right before the first body line.
    linha = primeiraLinha;

    RDprint4.printLeft(linha, 1, QStringLiteral("DESPESAS:"), negrito12);
    linha += 1;
    // The inner call runs first, as an argument: it prints the rows and moves the counter, and
    // only then does totalDoResumo print the returned sum on the line reached. The same nesting
    // serves the collections below.
    totalDoResumo(RDprint4, resumo(RDprint4, memDespesas, QStringLiteral("despesa"), QStringLiteral("valor"), primeiraLinha));
    avanca(RDprint4, 2, primeiraLinha);

    RDprint4.printLeft(linha, 1, QStringLiteral("COBRANÇAS:"), negrito12);
    linha += 1;
    totalDoResumo(RDprint4,
                  resumo(RDprint4, memCobranca, QStringLiteral("DESCRICAO"), QStringLiteral("VALOR"), primeiraLinha));
    linha += 1;
    RDprint4.close(pai);
}

} // namespace relatorios
