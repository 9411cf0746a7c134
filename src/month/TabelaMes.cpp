/*
 * Turns settlement rows into table records, grid columns and CSV text, all led by the `campos`
 * table. defineCampos() creates the fields in its order, preenche() appends the values by position
 * in that order, and colunas() picks the fields the grid shows. The payment-form fields are not in
 * `campos`: each of the three functions inserts them after "cobrancas", so a change of order must
 * be made in all of them together. The CSV functions fill a temporary table and let a grid's
 * columns decide what is written.
 */
#include "month/TabelaMes.h"

#include "data/Codigos.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Csv.h"
#include "platform/ui/DBGrid.h"

#include <algorithm>

namespace mes {
namespace {

const QString dinheiro = QStringLiteral("##,##0.00");

// An amount as shown, to the cent, so that the grid and a sort by it agree with the route's window.
double centavos(Money m)
{
    return m.format(QStringLiteral("0.00")).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// One field for each entry of Linha::porForma, in the same order. colunas() also indexes it by the
// position in codigos::formasPagamento(), so that list must not outgrow these five.
const char* const camposDeForma[] = {"formaDinheiro", "formaCartao", "formaPix", "formaTransferencia", "formaDeposito"};

struct Campo {
    const char* nome;
    const char* titulo;
    int largura;
    db::FieldKind tipo;
    bool naGrade = true; // false: only in the sellers' balances
};

// Every field in grid order; the payment forms go after "cobrancas".
const Campo campos[] = {
    {"rota", "ROTA", 44, db::FieldKind::Integer},
    {"nome", "NOME DA ROTA", 170, db::FieldKind::Text},
    {"vendedor", "VENDEDOR", 150, db::FieldKind::Text},
    {"situacao", "SITUAÇÃO", 70, db::FieldKind::Text},
    {"fichas", "FICHAS", 50, db::FieldKind::Integer},
    {"vendas", "VENDAS", 84, db::FieldKind::Float},
    {"comissao", "COMISSÃO", 80, db::FieldKind::Float},
    {"aVista", "A VISTA", 76, db::FieldKind::Float},
    {"cobrancas", "COBRANÇAS", 84, db::FieldKind::Float},
    {"repasses", "REPASSES", 76, db::FieldKind::Float},
    {"naoCobradas", "NÃO COBR.", 66, db::FieldKind::Integer},
    {"valorNaoCobrado", "VL. NÃO COBR.", 92, db::FieldKind::Float},
    {"devolucoes", "DEVOLUÇÕES", 84, db::FieldKind::Float},
    {"despesas", "DESPESAS", 80, db::FieldKind::Float},
    {"saldoDinheiro", "SALDO DINHEIRO", 104, db::FieldKind::Float},
    {"saldoComissao", "SALDO COMISSÃO", 110, db::FieldKind::Float},
    {"falha", "MENSAGEM", 300, db::FieldKind::Text},
    // the balance's lines, in the order of its formulas
    {"cobrancasDinheiro", "COBRANÇAS EM DINHEIRO", 0, db::FieldKind::Float, false},
    {"aVistaDinheiro", "VENDAS A VISTA EM DINHEIRO", 0, db::FieldKind::Float, false},
    {"custos", "DESPESAS DA VIAGEM", 0, db::FieldKind::Float, false},
    {"entregue", "ENTREGUE À EMPRESA", 0, db::FieldKind::Float, false},
    {"vales", "VALES", 0, db::FieldKind::Float, false},
    {"quemDeveDinheiro", "DINHEIRO: QUEM DEVE", 0, db::FieldKind::Text, false},
    {"comissaoFichas", "COMISSÃO DAS FICHAS", 0, db::FieldKind::Float, false},
    {"comissaoAVista", "COMISSÃO DAS VENDAS A VISTA", 0, db::FieldKind::Float, false},
    {"quemDeveComissao", "COMISSÃO: QUEM DEVE", 0, db::FieldKind::Text, false},
};

// The columns of the sellers' balances: the route, then each account's lines and its balance.
const char* const colunasDoAcerto[] = {"rota", "nome", "vendedor", "situacao", "cobrancasDinheiro", "aVistaDinheiro",
                                       "custos", "entregue", "vales", "saldoDinheiro", "quemDeveDinheiro",
                                       "comissaoFichas", "comissaoAVista", "saldoComissao", "quemDeveComissao", "falha"};

// `nome` must be listed in `campos`, which leaves out the payment-form fields: the search result
// is dereferenced as it is.
const Campo& campo(const char* nome)
{
    return *std::find_if(std::begin(campos), std::end(campos), [nome](const Campo& c) { return qstrcmp(c.nome, nome) == 0; });
}

// The sheet's text of `linhas`, each seller's subtotal and the period's total, in `colunas`.
QString planilha(const QList<Linha>& linhas, const QVector<db::Column>& colunas)
{
    // Declared before the grid that points to it, so that it is destroyed after the grid.
    db::MemTable t;
    defineCampos(t);
    // The sums go onto a copy, so the caller's list keeps only its routes.
    preenche(t, QList<Linha>(linhas) << subtotais(linhas) << total(linhas));
    ui::DBGrid grade;
    grade.setDataset(&t);
    grade.setColumns(colunas);
    return ui::csv(grade);
}

} // namespace

void defineCampos(db::MemTable& t)
{
    const QStringList formas = codigos::formasPagamento();
    for (const Campo& c : campos) {
        t.addField(QLatin1String(c.nome), c.tipo);
        if (c.tipo == db::FieldKind::Float)
            t.setDisplayFormat(QLatin1String(c.nome), dinheiro);
        // The place matters: preenche() adds the amounts by form right after the value of
        // "cobrancas".
        if (QLatin1String(c.nome) == QLatin1String("cobrancas"))
            for (const char* f : camposDeForma) {
                t.addField(QLatin1String(f), db::FieldKind::Float);
                t.setDisplayFormat(QLatin1String(f), dinheiro);
            }
    }
}

QString situacao(const Linha& l)
{
    // Tested first, so that a failed route reads FALHOU whether it is open or closed; a row with
    // id 0, which is no single route, gets an empty text.
    if (!l.falha.isEmpty())
        return QStringLiteral("FALHOU");
    if (l.rota.id == 0)
        return QString();
    return l.rota.aberta ? QStringLiteral("ABERTA") : QStringLiteral("FECHADA");
}

void preenche(db::MemTable& t, const QList<Linha>& linhas)
{
    // Off while the rows are replaced, so that a grid on this table does not follow each record;
    // on again once the cursor is back on the first row.
    t.disableControls();
    t.open();
    t.emptyTable();
    for (const Linha& l : linhas) {
        // The values match the fields by position alone. A null instead of 0 leaves the route
        // number blank on rows that have none.
        QVariantList v{l.rota.id ? QVariant(l.rota.id) : QVariant(),
                       l.rota.nome,
                       l.rota.vendedor,
                       situacao(l),
                       l.fichas,
                       centavos(l.vendas),
                       centavos(l.comissao),
                       centavos(l.aVista),
                       centavos(l.cobrancas)};
        for (Money f : l.porForma)
            v << centavos(f);
        v << centavos(l.repasses) << l.naoCobradas << centavos(l.valorNaoCobrado) << centavos(l.devolucoes)
          << centavos(l.despesas) << centavos(l.acerto.saldoDinheiro()) << centavos(l.acerto.saldoComissao())
          << l.falha;
        const Acerto& a = l.acerto;
        // a route's or a seller's; the period's total is of no one
        const bool temSaldo = l.falha.isEmpty() && !l.rota.vendedor.isEmpty();
        // The texts saying who owes stay empty on a failed row and on the period's total, but the
        // amounts are still added, so that each record has a value for every field.
        v << centavos(a.cobrancasDinheiro) << centavos(a.aVistaDinheiro) << centavos(a.custos) << centavos(a.entregue)
          << centavos(a.vales) << (temSaldo ? quemDeveDinheiro(a.saldoDinheiro()) : QString())
          << centavos(a.comissaoFichas) << centavos(a.comissaoAVista)
          << (temSaldo ? quemDeveComissao(a.saldoComissao()) : QString());
        t.appendRecord(v);
    }
    t.first();
    t.enableControls();
}

// The table holds the amounts by form in either case, so a change of `porForma` needs new columns
// only, not a new filling.
QVector<db::Column> colunas(bool porForma)
{
    QVector<db::Column> out;
    const QStringList formas = codigos::formasPagamento();
    for (const Campo& c : campos) {
        if (!c.naGrade)
            continue;
        out.append({QLatin1String(c.nome), QString::fromUtf8(c.titulo), c.largura});
        if (porForma && QLatin1String(c.nome) == QLatin1String("cobrancas"))
            for (int f = 0; f < formas.size(); ++f)
                out.append({QLatin1String(camposDeForma[f]), formas.at(f), 84});
    }
    return out;
}

QString csv(const QList<Linha>& linhas)
{
    return planilha(linhas, colunas(true));
}

QString csvAcerto(const QList<Linha>& linhas)
{
    // Follows the order of colunasDoAcerto rather than that of `campos`, so that each balance
    // comes right after the lines it is made of; the titles are still taken from `campos`.
    QVector<db::Column> out;
    for (const char* nome : colunasDoAcerto)
        out.append({QLatin1String(nome), QString::fromUtf8(campo(nome).titulo), 100});
    return planilha(linhas, out);
}

QString nomeDoArquivo(const QDate& de, const QDate& ate)
{
    // A whole month runs from day 1 to the day before the next month's first: 2026-02-01 plus a
    // month less a day is 2026-02-28. A period from 2026-01-01 to 2026-02-28 fails the test and is
    // named by both dates.
    const bool mesInteiro = de.day() == 1 && ate == de.addMonths(1).addDays(-1);
    return mesInteiro ? QStringLiteral("Fechamento - ") + de.toString(QStringLiteral("yyyy-MM"))
                      : QStringLiteral("Fechamento - %1 a %2")
                            .arg(de.toString(QStringLiteral("yyyy-MM-dd")), ate.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace mes
