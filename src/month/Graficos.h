#pragma once
#include "month/Mes.h"

#include <QImage>

class QChart;

// The month's charts, from the rows the month's window settled.
namespace mes {

// Each seller's sales in each of twelve months: a route counts in the month its trip starts.
struct VendasDoAno {
    QDate primeiroMes; // the first day of the first of the twelve months
    QStringList vendedores;
    QList<std::array<Money, 12>> vendas; // a seller's, in the order of `vendedores`
};
// The routes to settle for the twelve months that end with the month of `ultimoDia`.
std::pair<QDate, QDate> dozeMeses(const QDate& ultimoDia);
VendasDoAno vendasDoAno(const QList<Linha>& linhas, const QDate& ultimoDia);

// Sales against collections, a pair of bars a route. The caller owns the chart.
QChart* graficoVendasECobrancas(const QList<Linha>& linhas);
// A line a seller over the twelve months.
QChart* graficoVendasDoAno(const VendasDoAno& v);
// The chart drawn on an image of `tamanho` pixels, for the printed report; the chart is the caller's.
QImage imagem(QChart* grafico, const QSize& tamanho);

} // namespace mes
