#pragma once
#include "shell/UModelo.h"

class QLabel;

namespace ui {
class DBGrid;
class GlowButton;
} // namespace ui
namespace receber {
class ContasReceber;
}

namespace uContasReceberCliente {
inline qint64 idCliente = 0; // the customer shown, set by the opener
}

// One customer's open sheets and the history of the payments on all their sheets. It only reads.
class TfrmContasReceberCliente : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmContasReceberCliente(QWidget* parent = nullptr);

    receber::ContasReceber* contas;
    QLabel* lblCliente;
    QLabel* lblTotal;
    ui::GlowButton* btnSair;
    ui::DBGrid* DBGrid1; // open sheets
    ui::DBGrid* DBGrid2; // payments

protected:
    bool FormKeyDown(QKeyEvent* e) override;
};

inline TfrmContasReceberCliente* frmContasReceberCliente = nullptr;
