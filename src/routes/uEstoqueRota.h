#pragma once
#include "platform/format/Money.h"
#include "shell/UModelo.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace db {
class Query;
}
namespace ui {
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class GlowButton;
} // namespace ui

namespace uEstoqueRota {
// Set by the opener before the window is shown: the route (rotas.id) and its seller (rotas.idRef).
inline int numrota = 0;
inline int CodVendedor = 0;
// The loaded stock's value and units, worked out by AtualizaValor.
inline Money Valor;
inline Money qt;
} // namespace uEstoqueRota

// The goods loaded onto a route before its seller leaves: one row per product, at the product's
// price of that moment. Every insert and delete is stored at once.
class TfrmEstoque : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmEstoque(QWidget* parent = nullptr);

    db::Query* qryProd;
    db::Query* qryLista;
    db::Query* qryItens;

    QLabel* Label7;
    QLabel* lblVendedor;
    ui::GlowButton* btnSair;
    ui::DBLookupComboBox* dblProduto;
    ui::DBEdit* edtPreco;
    QLineEdit* edtQtde;
    ui::GlowButton* btnInserir;
    ui::DBGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Excluir1;
    QLabel* lblQt;
    QLabel* lblValor;

    void AtualizaValor();
    void btnInserirClick();
    void Excluir1Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void FormShow();
    bool mostrado = false;
};

inline TfrmEstoque* frmEstoque = nullptr;
