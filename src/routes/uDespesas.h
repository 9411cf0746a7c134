#pragma once
#include "shell/UModelo.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QTabWidget;

namespace db {
class Query;
}
namespace ui {
class DBGrid;
class GlowButton;
} // namespace ui

// The route browser: routes found by id, seller or name; a double click shows a route's details.
class TfrmDespesas : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmDespesas(QWidget* parent = nullptr);

    db::Query* qryLista;

    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    ui::GlowButton* btnPesquisar;
    QGroupBox* RadioGroup1;
    QButtonGroup* filtros; // the choices of RadioGroup1: 0 "ID", 1 "VENDEDOR", 2 "ROTA"
    ui::DBGrid* DBGrid1;
    ui::GlowButton* btnSair;

    void btnPesquisarClick();
    void DBGrid1DblClick();
};

inline TfrmDespesas* frmDespesas = nullptr;
