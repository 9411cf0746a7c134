#pragma once
#include "settlement/reports/ModeloPagina.h"

#include "settlement/Acerto.h"

#include <QList>

class QWidget;

namespace relatorios {

// One route's balance: the route as its page header names it, and its balance, or the server's
// message when its search failed.
struct AcertoDaRota {
    QString rota;
    Acerto acerto;
    QString falha;
};

// "Acerto do Vendedor": for each route, on pages of its own, the cash account and the commission
// account, each line with its sign, the two balances with who owes them, and the formulas;
// 96 columns at 12 cpi. The header names each page's route (`c.rota` is not used).
void AcertoDoVendedor(const QList<AcertoDaRota>& rotas, const Cabecalho& c, QWidget* pai);

} // namespace relatorios
