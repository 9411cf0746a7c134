#pragma once
#include "month/Mes.h"
#include "shell/UModelo.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QTimer;
class QTabWidget;
class QChartView;

namespace db {
class MemTable;
}
namespace mes {
class Liquidacao;
}
namespace ui {
class DBGrid;
class GlowButton;
} // namespace ui

// "FECHAMENTO DO MÊS": every route whose trip overlaps the period, each with its settlement
// figures and the seller's balance, by seller, with each seller's subtotal and the period's total.
// It only reads.
class TfrmFechamentoMes : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmFechamentoMes(QWidget* parent);

    QComboBox* cbMes; // a month: its first and last days go to the period
    QDateEdit* dtInicio;
    QDateEdit* dtFim;
    ui::GlowButton* btnPesquisar;
    ui::GlowButton* btnCancelar;
    QProgressBar* pbAndamento;
    QCheckBox* chkPorForma; // the collections by payment form in their own columns
    ui::GlowButton* btnImprimir;
    ui::GlowButton* btnCsv;
    ui::GlowButton* btnSair;
    ui::DBGrid* grdRotas;  // a route a row; sorted by a click on a title
    ui::DBGrid* grdTotais; // each seller's subtotal, then the total
    QLabel* lblSituacao;
    QTabWidget* tabVisao; // the routes' grids, or the charts
    QChartView* chtRotas;      // sales against collections, a route a pair of bars
    QChartView* chtVendedores; // each seller's sales over the twelve months that end with the period
    ui::GlowButton* btnDozeMeses; // settles the twelve months for chtVendedores
    db::MemTable* memRotas;
    db::MemTable* memTotais;

    void btnPesquisarClick();
    void btnDozeMesesClick();
    void btnImprimirClick();
    void btnCsvClick();
    // Opens the settlement window on the route of the current row.
    void grdRotasDblClick();

    // Closing while the routes are read stops the reading first.
    void done(int r) override;

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    QList<mes::Linha> m_linhas;
    QDate m_de, m_ate; // the period of m_linhas
    QList<mes::Linha> m_ano; // the routes of the twelve months of chtVendedores
    QDate m_anoAte;          // the last day of those months; invalid until they are read
    mes::Liquidacao* m_liquidacao = nullptr; // while the routes are read
    bool m_lendoAno = false;                 // those are the twelve months' routes
    QTimer* m_aMostrar;                      // the rows done so far go to the grids when it fires
    std::optional<int> m_fechaAoTerminar;
    void mostra();
    void montaBarra();
    void terminou();
    // Reads `rotas` on the worker connections; terminou() takes the rows.
    void le(const QList<mes::Rota>& rotas, bool ano);
};

inline TfrmFechamentoMes* frmFechamentoMes = nullptr;
