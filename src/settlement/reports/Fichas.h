#pragma once
#include "settlement/reports/ModeloPagina.h"

class QWidget;

namespace db {
class Query;
}

// The two reports of the sales tab, both listing sale sheets with their items, 136 columns at 20 cpi.
namespace relatorios {

// "Relação de Fichas": every sheet of `qryPedidos`, read again first, with its items, and a closing
// rule; the preview opens on `pai`. `qryPedidos` is left on its first row. Without sheets it shows
// "Não há fichas a serem impressas" and returns false.
bool RelacaoDeFichas(db::Query& qryPedidos, const Cabecalho& c, const Progresso& progresso, QWidget* pai);

// "Ficha": the sheet under the cursor of `qryPedidos`, which stays where it is; nothing when the
// list is closed or empty.
void Ficha(const db::Query& qryPedidos, const Cabecalho& c, QWidget* pai);

} // namespace relatorios
