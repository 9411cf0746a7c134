#pragma once
#include "shell/UModelo.h"

namespace db {
class Query;
}
namespace ui {
class DBGrid;
class GlowButton;
} // namespace ui

namespace uProdRota {
// Set by the opener before the window is created: the route's id and the product's id.
inline QString numrota;
inline QString produto;
} // namespace uProdRota

// Every sheet item of one product on one route, with what was sold and returned of it.
class TfrmProdRota : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmProdRota(QWidget* parent = nullptr);

    db::Query* qryHistorico;
    ui::DBGrid* DBGrid1;
    ui::GlowButton* btnSair;
};

inline TfrmProdRota* frmProdRota = nullptr;
