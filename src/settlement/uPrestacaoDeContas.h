#pragma once
#include "shell/UModelo.h"

#include <QDate>
#include <functional>
#include <optional>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTabWidget;
class Settlement;

namespace relatorios {
struct Cabecalho;
}

namespace ui {
class DateEdit;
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

    // The reports, each previewed before printing: "Relação de Fichas", "Ficha", "Cobranças",
    // "Despesas" and "Prestaçao de Contas". One asked for during a search prints when the search
    // has ended, so it shows the finished search of the route it names.
    void btnImprimirClick();
    void Imprimir1Click();
    void AdvGlowButton1Click();
    void AdvGlowButton3Click();
    void AdvGlowButton4Click();
    void btnImprimirAcertoClick(); // "Acerto do Vendedor"

    // The sales grid's sheet commands: a new sheet, correcting the selected one (menu, double
    // click, Enter), and removing duplicate item lines of one sheet or of every listed sheet.
    void AdvGlowButton6Click();
    void Editar1Click();
    void ResolverDuplicidade1Click();
    void ResolverDuplicidade2Click();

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

    // "ESTOQUE"
    QTabWidget* PageControl2;
    ui::DBGrid* DBGrid2;  // ESTOQUE INICIAL
    ui::DBGrid* DBGrid3;  // ESTOQUE FINAL
    ui::DBGrid* DBGrid10; // DEVOLUÇÕES
    ui::DBGrid* DBGrid11; // VENDAS
    ui::GlowButton* btnAtualizar;
    ui::DBGrid* DBGrid19; // customers with returns
    ui::DBGrid* DBGrid20; // their items taken back
    QMenu* PopupMenu3;

    // "DESPESAS"
    QComboBox* ComboBox1;
    ui::DateEdit* dt1;
    QLineEdit* edtObs;
    QLineEdit* edtVelor;
    ui::GlowButton* btnSalvar;
    ui::DBGrid* DBGrid4;
    QMenu* PopupMenu1;
    ui::DBGrid* DBGrid15;
    QLabel* lblDespesas;
    ui::GlowButton* AdvGlowButton3;

    // "RESULTADO DA ROTA"
    QLabel* Label27; // VENDAS
    QLabel* Label28; // DESPESAS
    QLabel* Label29; // COBRANÇAS
    QLabel* Label30; // DEVOLUÇÕES
    ui::GlowButton* AdvGlowButton4;
    ui::DBGrid* DBGrid13; // ITENS VENDIDOS
    ui::DBGrid* DBGrid12; // ITENS DEVOLVIDOS
    ui::DBGrid* DBGrid14; // ESTOQUE FINAL
    // the seller's balance, beside the four figures: the cash account, the commission account
    QLabel* lblRecebido;
    QLabel* lblCustos;
    QLabel* lblEntregue;
    QLabel* lblVales;
    QLabel* lblSaldoDinheiro;
    QLabel* lblQuemDeveDinheiro;
    QLabel* lblComissaoAcerto;
    QLabel* lblValesComissao;
    QLabel* lblSaldoComissao;
    QLabel* lblQuemDeveComissao;
    ui::GlowButton* btnImprimirAcerto;

    // "DIÁRIO"
    QCalendarWidget* CalendarView1; // the days with activity in bold
    QLabel* lblResumoDia;           // "RESUMO DO DIA" and the day shown
    QLabel* Label22; // FICHAS
    QLabel* Label23; // COBRANÇAS
    QLabel* Label24; // REPASSES
    QTabWidget* PageControl3;
    ui::DBGrid* DBGrid5;
    ui::DBGrid* DBGrid8;
    ui::DBGrid* DBGrid9;

    // The route search; also run by the windows that change the route's sheets.
    void btnPesquisarClick();
    void btnAtualizarClick();
    void ExcluirDevolucao1Click();
    void btnSalvarClick();
    void Excluir1Click();
    void CalendarView1Change();

    // Closing in the middle of a search would pull its queries from under it: it closes when the search ends.
    void done(int r) override;

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    // An expense as saved: route, type, value and date.
    struct DespesaLancada {
        qint64 rota = 0;
        int tipo = -1;
        double valor = 0;
        QDate data;
        bool operator==(const DespesaLancada&) const = default;
    };
    std::optional<DespesaLancada> m_ultimaDespesa;
    std::optional<int> m_fechaAoTerminar;
    std::function<void()> m_relatorioPendente; // the last report asked for during the running search
    void imprimeQuandoLivre(std::function<void()> relatorio);
    QWidget* montaVendas();
    QWidget* montaAVista();
    QWidget* montaCobrancas();
    QWidget* montaNaoCobradas();
    QWidget* montaRepasses();
    QWidget* montaEstoque();
    QWidget* montaDespesas();
    QWidget* montaResultado();
    QWidget* montaAcerto();
    void mostraAcerto();
    QWidget* montaDiario();
    void FormCreate();
    void mostraTotais();
    void mostraDiario();
    void ligaRelatorios();
    void ligaVendas();
    void ligaExportacao();
    relatorios::Cabecalho cabecalho() const; // the chosen route, the user and the time, for a page header
};

inline TfrmPrestacaoDeContas* frmPrestacaoDeContas = nullptr;

namespace uPrestacaoDeContas {
// The route the next window opens on; 0 (or a route not listed) opens on the newest. The window
// takes it and sets it back to 0.
inline qint64 RotaInicial = 0;
} // namespace uPrestacaoDeContas
