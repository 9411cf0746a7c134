#pragma once
#include "shell/UModelo.h"

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBText;
class GlowButton;
} // namespace ui

namespace uNovaVenda {
// The sheet (pedidocliente.id) the window works on; set by "Novo" or by the opener that loads a
// sheet for editing, and kept after the window closes.
inline int NumID = 0;
} // namespace uNovaVenda

// Typing a sale sheet in the office, or correcting one, for the route being settled. The sheet
// row is stored as soon as it is started and its items one by one as they are inserted.
class TfrmNovaVenda : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmNovaVenda(QWidget* parent = nullptr);

    // The route (param id) and its seller's customers (param idRef), bound and opened by the opener.
    db::Query* qryRota;
    db::Query* qryClientes;
    db::Query* qryProduto;
    db::Query* tblPedido;
    db::Query* qryLista;
    db::Query* qryTotal;
    db::Query* qryPedidoItens;

    ui::GlowButton* btnNovo;
    ui::GlowButton* btnAlterar;
    ui::GlowButton* btnSalvar;
    ui::GlowButton* btnCancelar;
    ui::GlowButton* btnExcluir;
    ui::GlowButton* btnSair;

    ui::DBText* lblRota;
    ui::DBText* lblVendedor;
    QTimer* Timer1;

    ui::DBEdit* DBEdit1; // ficha
    ui::DBEdit* DBEdit2; // vencimento
    ui::DBLookupComboBox* DBLookupComboBox2;
    QToolButton* btnAtualizar;
    ui::GlowButton* AdvGlowButton1;
    QWidget* pnlCliente;
    ui::DBText* lblApelido;
    ui::DBText* lblEndereco;
    ui::DBText* lblCidade;
    ui::DBText* lblContato1;
    ui::DBText* lblContato2;

    ui::DBLookupComboBox* DBLookupComboBox1;
    ui::DBEdit* DBEdit4; // preço do produto
    QLineEdit* edtQt;
    QLabel* lblSubTotal;
    ui::GlowButton* btnInserir;

    ui::DBGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Excluir1;
    QLabel* lblItens;
    ui::DBText* lblTotal;

    // Run after a sheet is saved or cancelled; the opener sets it (the settlement re-runs its search).
    std::function<void()> aposSalvar;

    // Loads the sheet NumID in editing, storing ativo 0 for it at once, and opens its items.
    void AbreFicha();

    void btnNovoClick();
    void btnInserirClick();
    void Excluir1Click();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnAtualizarClick();

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void montaBotoes();
    void montaCabecalho(QWidget* area);
    void montaItens(QWidget* area);
    void ligaEventos();
    void AbreItens();
    void AtualizaTotais();
    void edtQtChange();
    void DBLookupComboBox2Change();
    void dscPedidoDataChange();
    void Timer1Timer();
    void avisaAbridor();
    bool temFicha() const;
    qint64 proximaLivre(qint64 numero);
    enum class Apagamento { Feito, JaApagada, Alterada };
    Apagamento apagaFicha();
    bool travaFicha();
    bool itensComoLidos();
};

inline TfrmNovaVenda* frmNovaVenda = nullptr;

namespace uNovaVenda {
// What the settlement window prepares before showing the window: the route and its seller's
// customers, for a new sheet...
void prepararNovaVenda(TfrmNovaVenda& f, qint64 rota);
// ...or, for a listed sheet, also that sheet loaded in editing with its customer chosen.
void prepararEdicao(TfrmNovaVenda& f, qint64 idPedido, qint64 rota);
} // namespace uNovaVenda
