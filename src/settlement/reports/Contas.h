#pragma once
#include "settlement/reports/ModeloPagina.h"

class QWidget;

namespace db {
class Dataset;
class MemTable;
} // namespace db

// The expense, collection and settlement reports, 96 columns at 12 cpi.
namespace relatorios {

// "Cobranças": a block per collection of `qryCobrancas` from its current row on, then the summary by
// payment form of `memCobranca` and its total. The caller runs the collections step first.
void Cobrancas(db::Dataset& qryCobrancas, db::MemTable& memCobranca, const Cabecalho& c, QWidget* pai);

// "Despesas": every expense of `qryDespesas` and its total, then the summary by type of
// `memDespesas`; both are left on their first rows. Without expenses it shows
// "Não há despesas lançadas" and returns false.
bool Despesas(db::Dataset& qryDespesas, db::MemTable& memDespesas, const Cabecalho& c, QWidget* pai);

// "Prestaçao de Contas": the expense and collection summaries with their totals.
void PrestacaoDeContas(db::MemTable& memDespesas, db::MemTable& memCobranca, const Cabecalho& c, QWidget* pai);

} // namespace relatorios
