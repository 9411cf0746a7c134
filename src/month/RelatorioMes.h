#pragma once
#include "month/Mes.h"
#include "settlement/reports/ModeloPagina.h"

#include <QImage>

class QWidget;

namespace relatorios {

// "Fechamento do Mês": each seller's routes, two lines a route, the seller's subtotal, the
// period's total and its collections by payment form; 136 columns at 20 cpi. `c.rota` holds the
// period as it is printed under the title. `graficos` go after the totals, each across the page,
// drawn at tamanhoDoGrafico().
void FechamentoDoMes(const QList<mes::Linha>& linhas, const Cabecalho& c, QWidget* pai, const QList<QImage>& graficos = {});
QSize tamanhoDoGrafico();

} // namespace relatorios
