#pragma once
#include "shell/UModelo.h"

class QLabel;

namespace db {
class Query;
}
namespace ui {
class DBGrid;
class DBText;
class GlowButton;
} // namespace ui

namespace uPedidoItens {
// The sheet (pedidocliente.id, as digits) the window shows; set by the opener before creating it.
inline QString numped;
} // namespace uPedidoItens

// One sheet whole, read-only: its customer and seller, the settlement entries recorded against
// it and its items with what was kept and given back of each.
class TfrmPedidoItens : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPedidoItens(QWidget* parent = nullptr);

    db::Query* qryPedido;
    db::Query* qryItens;
    db::Query* qryCliente;

    ui::GlowButton* btnSair;
    ui::DBText* lblNome;
    ui::DBText* lblCpf;
    ui::DBText* lblPedido;
    ui::DBText* lblFicha;
    ui::DBText* lblVendedor;
    ui::DBGrid* DBGrid1;
    ui::DBGrid* DBGrid2;

private:
    QWidget* montaCabecalho();
    void abre();
};

inline TfrmPedidoItens* frmPedidoItens = nullptr;
