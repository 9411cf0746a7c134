#pragma once
#include "month/Mes.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"

#include <QVector>

namespace db {
class MemTable;
}

// The month's rows as a table, for its grids, its spreadsheet and its report.
namespace mes {

// The fields of a month table; amounts are kept to the cent, as they are shown.
void defineCampos(db::MemTable& t);
// Replaces the rows of `t` by `linhas`, on its first row.
void preenche(db::MemTable& t, const QList<Linha>& linhas);
// The grid's columns; the collections by payment form only when `porForma`.
QVector<db::Column> colunas(bool porForma);
// The text after a route's situation: "ABERTA", "FECHADA", or "FALHOU" when its search failed.
QString situacao(const Linha& l);

// The period as spreadsheet programs in Brazil read it (the house CSV): a line per route, then a
// line per seller's subtotal and the period's total, every column with the forms of payment.
QString csv(const QList<Linha>& linhas);
// The sellers' balances of the period, so: a line per route, per seller and the total, each with
// the lines of both accounts, their balances and who owes them.
QString csvAcerto(const QList<Linha>& linhas);
// The name proposed for the period's files: "Fechamento - 2026-11" or "Fechamento - de a ate".
QString nomeDoArquivo(const QDate& de, const QDate& ate);

} // namespace mes
