#pragma once
#include "shell/UModelo.h"

class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class Settlement;

namespace ui {
class DBGrid;
class DBLookupComboBox;
class DBText;
class GlowButton;
} // namespace ui

// "PRESTAÇÃO DE CONTAS": one route's sheets, cash sales, collections, uncollected sheets and
// transfers, loaded by the route search of its Settlement and shown on the tabs of PageControl1.
class TfrmPrestacaoDeContas : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPrestacaoDeContas(QWidget* parent);

    Settlement* settlement;

    // top panel
    ui::GlowButton* btnPesquisar;
    QLabel* Label1;
    ui::DBText* DBText1;
    ui::DBLookupComboBox* DBLookupComboBox1;
    ui::GlowButton* btnSair;

    QTabWidget* PageControl1;

    // "VENDAS"
    ui::GlowButton* AdvGlowButton6;
    QProgressBar* Gauge1;
    ui::GlowButton* btnImprimir;
    ui::DBGrid* DBGrid1;
    QMenu* PopupMenu2;
    QLabel* lblTotal;
    QLabel* lblComissao;
    QLabel* lblLiquido;
    QLabel* lblQtFichas;

    // "VENDA A VISTA"
    ui::DBGrid* DBGrid17;
    QLabel* lblTotalAv;
    QLabel* lblComissaoAv;
    QLabel* lblLiquidoAv;
    QLabel* lblQtAv;

    // "COBRANÇAS"
    QLabel* Label32;
    ui::GlowButton* AdvGlowButton1;
    ui::DBGrid* DBGrid6;
    ui::DBGrid* DBGrid16;

    // "NÃO COBRADAS"
    QLabel* lblNaoCobrada;
    ui::DBGrid* DBGrid18;

    // "REPASSES"
    QLabel* Label33;
    ui::DBGrid* DBGrid7;

    // "RESULTADO DA ROTA"
    QLabel* Label27; // VENDAS
    QLabel* Label29; // COBRANÇAS

    // The route search; also run by the windows that change the route's sheets.
    void btnPesquisarClick();

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    QWidget* montaVendas();
    QWidget* montaAVista();
    QWidget* montaCobrancas();
    QWidget* montaNaoCobradas();
    QWidget* montaRepasses();
    QWidget* montaResultado();
    void FormCreate();
    void mostraTotais();
};

inline TfrmPrestacaoDeContas* frmPrestacaoDeContas = nullptr;
