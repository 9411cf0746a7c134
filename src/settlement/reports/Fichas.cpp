/*
 * Prints sale sheets with their items, either the whole list or only the sheet under the cursor.
 * Both reports go through blocoDaFicha, which prints one sheet from the global counter
 * UModelo::linha and leaves the counter below it. They differ in how the items arrive: the list
 * reads the items of its sheets in one statement and looks them up by sheet id, while the single
 * sheet runs its own query. The two statements must keep the same field names and order within a
 * sheet, since item() reads rows from both.
 */
#include "settlement/reports/Fichas.h"

#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/ui/Prompt.h"
#include "settlement/ControlesSuspensos.h"
#include "shell/UModelo.h"

#include <QHash>
#include <QVector>

namespace relatorios {
namespace {

const int colunas = 136;
const int primeiraLinha = 5;

// One printed product line, copied out of the query so that it outlives it. The quantity is a
// whole number because both statements cast it; the sub-total is not kept but worked out when
// printing.
struct Item {
    QString codigo;
    QString nome;
    double preco;
    qint64 qtvendida;
};
using Itens = QVector<Item>;

// Fields are read by name, so a statement that feeds this must return id, nome, preco and
// qtvendida under exactly those names; `id` is the product's, not the sheet's.
Item item(const db::Dataset& q)
{
    return {q.asString(QStringLiteral("id")), q.asString(QStringLiteral("nome")), q.asDouble(QStringLiteral("preco")),
            q.asInt(QStringLiteral("qtvendida"))};
}

// The item lines of one sheet, :idPedido, by product name.
const QStringList sqlItens = {
    "SELECT produtos.id,produtos.nome nome,",
    "estoqueficha.preco,cast(estoqueficha.qnt AS UNSIGNED) qtvendida",
    "FROM rotas, pedidocliente,estoqueficha,produtos",
    "where (1=1)",
    "and  estoqueficha.idPedido= pedidocliente.id",
    "and  estoqueficha.idPedido=pedidocliente.id",
    "and  estoqueficha.idProduto= produtos.id",
    "and  pedidocliente.id = :idPedido",
    "and  pedidocliente.rota=rotas.id",
    "group by estoqueficha.id",
    "order by nome, estoqueficha.id",
};

// The sheet id is bound as a parameter. A sheet without items gives an empty vector, and
// blocoDaFicha then prints just the headings and the total.
Itens itensDaFicha(qint64 idPedido)
{
    db::Query q;
    q.sql = sqlItens;
    q.param(QStringLiteral("idPedido")) = idPedido;
    q.open();
    Itens itens;
    for (q.first(); !q.eof(); q.next())
        itens.append(item(q));
    return itens;
}

// The item lines of every sheet of the list in one statement instead of one per sheet: the same
// rows as sqlItens gives each sheet, in the same order (lines of one product name in the order
// they were recorded).
QHash<qint64, Itens> itensDasFichas(const db::Query& qryPedidos)
{
    // The index is looked up once and the ids are read by row number, which leaves the cursor of
    // the const query alone.
    const int id = qryPedidos.fieldIndex(QStringLiteral("id"));
    QStringList ids;
    for (int row = 0; row < qryPedidos.recordCount(); ++row)
        ids.append(QString::number(qryPedidos.value(row, id).toLongLong()));
    db::Query q;
    // The ids go into the text of the statement: sheets 7 and 9 give "in (7,9)". Converting them
    // to integers first means only numbers can enter it. The list must not be empty, as "in ()" is
    // not valid SQL; RelacaoDeFichas returns before calling this when there are no sheets.
    q.sql = QStringList{
        "SELECT estoqueficha.idPedido,produtos.id,produtos.nome nome,",
        "estoqueficha.preco,cast(estoqueficha.qnt AS UNSIGNED) qtvendida",
        "FROM rotas, pedidocliente,estoqueficha,produtos",
        "where estoqueficha.idPedido=pedidocliente.id",
        "and  estoqueficha.idProduto= produtos.id",
        "and  pedidocliente.id in (" + ids.join(QLatin1Char(',')) + ")",
        "and  pedidocliente.rota=rotas.id",
        "group by estoqueficha.id",
        "order by estoqueficha.idPedido, nome, estoqueficha.id",
    };
    q.open();
    QHash<qint64, Itens> itens;
    // Operator [] creates a sheet's vector at its first row, and append keeps the order of the
    // statement. A sheet without items gets no entry, so look it up with value(), which then
    // returns an empty vector.
    for (q.first(); !q.eof(); q.next())
        itens[q.asInt(QStringLiteral("idPedido"))].append(item(q));
    return itens;
}

// At least two digits; a number that is not a whole number prints as it is stored.
QString numeroDaFicha(const QString& ficha)
{
    // Spaces around the number are ignored when parsing: " 7" prints as "07" and "123" stays
    // "123". Text such as "12A", or an empty field, fails to parse and is returned untouched,
    // spaces included.
    bool inteiro = false;
    const qlonglong n = ficha.trimmed().toLongLong(&inteiro);
    return inteiro ? fmt::formatFloat(QStringLiteral("00"), double(n)) : ficha;
}

// The current row of `pedido` and its items, from line UModelo::linha on.
void blocoDaFicha(report::Report& r, const db::Dataset& pedido, const Itens& itens)
{
    using UModelo::linha;
    // The page check runs after each step, not once per sheet, because a sheet can hold more items
    // than a page has lines. A long sheet therefore runs on to the next page.
    const auto proxima = [&r](int linhas) { avanca(r, linhas, primeiraLinha); };
    r.printLeft(linha, 1, QStringLiteral("REGISTRO: ") + pedido.asString(QStringLiteral("id")), cpi17);
    proxima(1);
    r.printLeft(linha, 1, QStringLiteral("FICHA...: ") + numeroDaFicha(pedido.asString(QStringLiteral("ficha"))),
                cpi17);
    proxima(1);
    r.printLeft(linha, 1,
                QStringLiteral("DATA....: ") +
                    fmt::formatDateTime(pedido.value(QStringLiteral("dataCadastro")).toDateTime()),
                cpi17);
    proxima(1);
    r.printLeft(linha, 1, QStringLiteral("CLIENTE.: ") + pedido.asString(QStringLiteral("nome")), cpi17);
    proxima(2);
    r.printLeft(linha, 1, QStringLiteral("CÓDIGO"), cpi17);
    r.printLeft(linha, 20, QStringLiteral("PRODUTO"), cpi17);
    r.printRight(linha, 96, QStringLiteral("PREÇO"), cpi17);
    r.printRight(linha, 116, QStringLiteral("QTDE."), cpi17);
    r.printRight(linha, 136, QStringLiteral("SUB-TOTAL"), cpi17);
    proxima(1);
    for (const Item& i : itens) {
        r.printLeft(linha, 1, i.codigo, cpi17);
        r.printLeft(linha, 20, i.nome, cpi17);
        r.printRight(linha, 96, fmt::formatFloat(dinheiro, i.preco), cpi17);
        r.printRight(linha, 116, fmt::formatFloat(QStringLiteral("00"), double(i.qtvendida)), cpi17);
        // Worked out here from the two columns beside it: a price of 2.5 and a quantity of 4 give
        // 10.
        r.printRight(linha, 136, fmt::formatFloat(dinheiro, i.preco * double(i.qtvendida)), cpi17);
        proxima(1);
    }
    // The total comes from the sheet's own `valor1`, not from adding up the sub-totals printed
    // above it.
    r.printRight(linha, 136,
                 QStringLiteral("TOTAL: ") + fmt::formatFloat(dinheiro, pedido.asDouble(QStringLiteral("valor1"))),
                 negrito17);
    proxima(1);
}

// RDprint1 and RDprint3: one sheet report, its header titled `titulo` on every page; `qual` names
// the one sheet in the file name it is saved under.
report::Report relatorioDeFichas(const QString& nome, const QString& titulo, const Cabecalho& c,
                                 const QString& qual = {})
{
    // `qual` reaches only the settings, where it becomes part of the file name; the printed title
    // stays the same for each sheet.
    return report::Report(definicao(nome, colunas, 20, c, qual),
                          [titulo, c](report::Report& r, int pagina) { cabecalho(r, pagina, titulo, c); });
}

} // namespace

bool RelacaoDeFichas(db::Query& qryPedidos, const Cabecalho& c, const Progresso& progresso, QWidget* pai)
{
    // An open list is read again so that the report shows the current rows. The emptiness test
    // must come after this, since the refresh can change the number of rows.
    if (qryPedidos.active())
        qryPedidos.refresh();
    else if (!qryPedidos.sql.isEmpty()) // no route chosen yet: no sheets
        qryPedidos.open();
    if (qryPedidos.isEmpty()) {
        ui::Prompt::warning(QStringLiteral("Não há fichas a serem impressas"));
        return false;
    }
    const int total = qryPedidos.recordCount();
    // The callback is optional, and calling an empty std::function throws, hence the test here and
    // in the loop. For three sheets it receives 0, 1, 2 and 3 of 3.
    if (progresso)
        progresso(0, total);
    {
        // Lives until the closing brace, so it is destroyed before the list returns to its first
        // row.
        ControlesSuspensos soltaDaGrade(&qryPedidos);
        const QHash<qint64, Itens> itens = itensDasFichas(qryPedidos);
        report::Report RDprint1 =
            relatorioDeFichas(QStringLiteral("Relação de Fichas"), QStringLiteral("RELAÇÃO DE PRODUTOS"), c);
        // The loop starts at the current row, so without this rewind the sheets before the cursor
        // would be left out.
        qryPedidos.first();
        UModelo::linha = primeiraLinha;
        RDprint1.open();
        for (int feitas = 1; !qryPedidos.eof(); qryPedidos.next(), ++feitas) {
            // The hash is keyed by the sheet's id, so each sheet takes its own items whatever
            // order the list is sorted in.
            blocoDaFicha(RDprint1, qryPedidos, itens.value(qryPedidos.asInt(QStringLiteral("id"))));
            if (progresso)
                progresso(feitas, total);
        }
        RDprint1.rule(UModelo::linha, 0, colunas);
        RDprint1.close(pai);
    }
    qryPedidos.first();
    return true;
}

void Ficha(const db::Query& qryPedidos, const Cabecalho& c, QWidget* pai)
{
    if (!qryPedidos.active() || qryPedidos.isEmpty())
        return;
    // The sheet number goes into the file name as it is printed: number 7 is proposed as "Ficha
    // 07", then the route and the date.
    report::Report RDprint3 =
        relatorioDeFichas(QStringLiteral("Ficha"), QStringLiteral("IMPRESSÃO DE FICHA DE VENDA"), c,
                          numeroDaFicha(qryPedidos.asString(QStringLiteral("ficha"))));
    RDprint3.setAccents(report::Accents::Strip);
    RDprint3.open();
    UModelo::linha = primeiraLinha;
    // The const query is read only at its current row, so the cursor in the grid does not move.
    blocoDaFicha(RDprint3, qryPedidos, itensDaFicha(qryPedidos.asInt(QStringLiteral("id"))));
    RDprint3.close(pai);
}

} // namespace relatorios
