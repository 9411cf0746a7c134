#pragma once
#include "settlement/reports/ModeloPagina.h"

class QWidget;

namespace db {
class Dataset;
}

// The printed receivables, 96 columns at 12 cpi.
namespace receber {

class ContasReceber;

// "Contas a Receber": a line per open sheet of `contas` as searched, the sheets whose `resta`
// disagrees marked with "*", then the totals per age band and overall. Without sheets it says so
// and prints nothing.
bool RelacaoContas(ContasReceber& contas, const relatorios::Cabecalho& c, QWidget* pai);

// "Roteiro de Cobrança": the open sheets of `abertas` (searched in street order) grouped by city
// and neighbourhood, each with what is owed and the last payment, a total per neighbourhood, per
// city and overall; 96 columns at 12 cpi. Without sheets it says so and prints nothing.
bool Roteiro(db::Dataset& abertas, const relatorios::Cabecalho& c, QWidget* pai);

} // namespace receber
