// The route's expenses: the list, the sum per type, saving and deleting one.
#include "data/Codigos.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "settlement/ControlesSuspensos.h"
#include "settlement/Settlement.h"
#include "shell/UModelo.h"

namespace {

// Serves as the column of qryDespesas, the field of memDespesas and the parameter of the insert,
// so the three must keep the same name.
const QString valor = QStringLiteral("valor");

} // namespace

// Sets the list's statement and the layout of the per-type table. The order of the fields is the
// order of the values atualizaDespesas() passes to appendRecord.
void Settlement::defineDespesas()
{
    qryDespesas->sql = QStringList{
        "select id,dtPagamento,valor,Detalhes, tipoLanc, idRef,",
        "case tipoLanc ",
        "when 0 then 'ALIMENTAÇÃO'",
        "when 1 then 'COMBUTÍVEL'",
        "when 2 then 'DEPÓSITO'",
        "when 3 then 'DEPÓSITO DE CLIENTES'",
        "when 4 then 'DINHEIRO'",
        "when 5 then 'HOSPEDAGEM'",
        "when 6 then 'VALE DO VENDEDOR'",
        "when 7 then 'VALE DO AJUDANTE'",
        "when 8 then 'OUTROS'",
        "END Detalha",
        "",
        "from despesas",
        "",
        " where idRota=:idRota",
        "order by dtPagamento, id;",
    };
    memDespesas->setObjectName(QStringLiteral("memDespesas"));
    memDespesas->addField(QStringLiteral("codDespesa"), db::FieldKind::Integer);
    memDespesas->addField(QStringLiteral("despesa"), db::FieldKind::Text);
    memDespesas->addField(valor, db::FieldKind::Float);
    memDespesas->setDisplayFormat(valor, QStringLiteral("##,##0.00"));
}

// Step 11 of the search: the chosen route's expenses and their totals.
void Settlement::despesas()
{
    // Closed and reopened, so that the list is read with the new idRota and not with that of the
    // route before.
    qryDespesas->close();
    qryDespesas->param(QStringLiteral("idRota")) = rota();
    qryDespesas->open();
    atualizaDespesas();
}

// Rebuilds the per-type sums and VlDespesas from zero out of a fresh read of the list, instead of
// adjusting them by the expense that changed. With 30.00 of type 0 and 20.00 without a type, the
// ALIMENTAÇÃO row shows 30.00 and VlDespesas is 50.00.
void Settlement::atualizaDespesas()
{
    memDespesas->open();
    ControlesSuspensos tipos(memDespesas);
    memDespesas->emptyTable();
    const QStringList nomes = codigos::tiposDespesa();
    for (int cod = 0; cod < nomes.size(); ++cod)
        memDespesas->appendRecord({cod, nomes.at(cod), 0.0});
    VlDespesas = Money();
    // A list already open is read again with the same idRota; a closed one is opened with the
    // idRota last bound.
    if (qryDespesas->active())
        qryDespesas->refresh();
    else
        qryDespesas->open();
    {
        ControlesSuspensos suspenso(qryDespesas);
        for (qryDespesas->first(); !qryDespesas->eof(); qryDespesas->next()) {
            const double v = qryDespesas->asDouble(valor);
            const QVariant tipo = qryDespesas->value(QStringLiteral("tipoLanc"));
            // an expense of an unknown type counts in the total only
            if (!tipo.isNull() && memDespesas->locate(QStringLiteral("codDespesa"), tipo.toInt())) {
                memDespesas->edit();
                memDespesas->setValue(valor, memDespesas->asDouble(valor) + v);
                memDespesas->post();
            }
            VlDespesas += v;
        }
        // The loop ends past the last row, so the list is put back on its first expense.
        qryDespesas->first();
    }
    memDespesas->first();
    Q_EMIT etapaConcluida();
}

// Does nothing without a chosen route, as the row needs an idRota. The sums are not touched here:
// the new expense reaches them through the reread that follows the insert.
void Settlement::SalvaDespesa(const QString& valorDigitado, int tipoLanc, const QDate& dtPagamento,
                              const QString& Detalhes)
{
    if (!temRota())
        return;
    db::Query insere;
    insere.sql << "insert into despesas set "
               << "valor=:valor"
               << ",tipoLanc=:tipoLanc"
               << ",dtPagamento=:dtPagamento"
               << ",Detalhes=:Detalhes"
               << ",idRota=:idRota";
    // The amount arrives as typed and goes through TrocaVirgula before it is bound.
    insere.param(valor) = TfrmModelo::TrocaVirgula(valorDigitado);
    insere.param(QStringLiteral("tipoLanc")) = tipoLanc;
    insere.param(QStringLiteral("dtPagamento")) = dtPagamento;
    insere.param(QStringLiteral("Detalhes")) = Detalhes;
    insere.param(QStringLiteral("idRota")) = rota();
    insere.execSql();
    AtualizaDespesas();
}

// Deletes the expense under the list's cursor, so the caller must have the wanted row current. A
// closed or empty list has no such row and nothing happens.
void Settlement::ExcluiDespesa()
{
    if (!qryDespesas->active() || qryDespesas->isEmpty())
        return;
    db::Query apaga;
    apaga.sql << "delete from despesas where id=" + QString::number(qryDespesas->asInt(QStringLiteral("id")));
    // The update is handed over as a callback, not called on the next line, so that execDelete
    // decides when it runs.
    apaga.execDelete([this] { AtualizaDespesas(); });
}
