#pragma once
#include "shell/UModelo.h"

class QLabel;
class QTabWidget;

namespace db {
class Query;
}
namespace ui {
class DBEdit;
class DBGrid;
class GlowButton;
} // namespace ui

namespace uDetRota {
// Set by the opener before the window is created: the route's id, as the opener's list shows it.
inline QString rota;
} // namespace uDetRota

// One route, read-only, as it was when the window opened: its header, the stock loaded onto it
// and, per product, what its sheets sold and what came back.
class TfrmDetRota : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmDetRota(QWidget* parent = nullptr);

    db::Query* qryInfo;
    db::Query* qryRotaFn;
    db::Query* qryRotaIn;
    db::Query* qryTotal;

    ui::DBEdit* edtId;
    ui::DBEdit* edtRota;
    ui::DBEdit* edtVendedor;
    ui::DBEdit* edtVeiculo;
    ui::DBEdit* edtInicio;
    ui::DBEdit* edtFim;
    ui::GlowButton* btnSair;
    QTabWidget* PageControl1;
    ui::DBGrid* DBGrid1;
    ui::DBGrid* DBGrid2;
    QLabel* Label7;
    QLabel* Label10;
    QLabel* Label12;

    void DBGrid2DblClick();

private:
    void abreConsultas();
};

inline TfrmDetRota* frmDetRota = nullptr;
