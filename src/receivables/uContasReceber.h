#pragma once
#include "receivables/ContasReceber.h"
#include "shell/UModelo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace db {
class Query;
}
namespace ui {
class DBGrid;
class DBLookupComboBox;
class GlowButton;
} // namespace ui
namespace receber {
class ControleFichas;
}

// "CONTAS A RECEBER": every sheet still owed across routes, filtered by seller, route, city, age
// band and customer name, with totals per band; a double click shows the customer's sheets and
// payments; the collection list of a seller or a route; and the sheet-number control of a route.
// It only reads.
class TfrmContasReceber : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmContasReceber(QWidget* parent = nullptr);

    receber::ContasReceber* contas;
    receber::ControleFichas* fichas;
    db::Query* qryVendedores; // 0 "TODOS", then the sellers of some route by name
    db::Query* qryRotas;      // 0 "TODAS", then every route newest first
    db::Query* qryRotasFichas; // every route newest first

    ui::GlowButton* btnPesquisar;
    ui::DBLookupComboBox* dblVendedor;
    ui::DBLookupComboBox* dblRota;
    QComboBox* cboCidade;
    QComboBox* cboFaixa;
    QLineEdit* edtCliente;
    ui::GlowButton* btnImprimir; // the list as searched
    ui::GlowButton* btnRoteiro;
    ui::GlowButton* btnSair;

    QTabWidget* PageControl1;
    ui::DBGrid* DBGrid1;
    QList<QLabel*> lblFaixa; // one per age band: its total and how many sheets
    QLabel* lblTotal;
    QLabel* lblQtFichas;
    QLabel* lblDivergentes;

    ui::DBLookupComboBox* dblRotaFichas;
    QLabel* lblIntervalo;
    QLabel* lblFaltando;
    QLabel* lblRepetidas;
    QLabel* lblNaoNumericas;
    ui::DBGrid* DBGrid2; // missing numbers
    ui::DBGrid* DBGrid3; // repeated and not numbers

    void btnPesquisarClick();
    void btnImprimirClick();
    void btnRoteiroClick();
    void DBGrid1DblClick();
    void dblRotaFichasCloseUp();

    // The search's filters as chosen on the bar.
    receber::Filtro filtro() const;

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void montaBarra();
    QWidget* abaContas();
    QWidget* abaFichas();
    void Pesquisa();
    QString quem() const;
    void mostraTotais();
    void mostraFichas();
};

inline TfrmContasReceber* frmContasReceber = nullptr;
