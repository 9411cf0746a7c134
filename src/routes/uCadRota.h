#pragma once
#include "shell/UCadastro.h"

class QAction;
class QDateTimeEdit;
class QMenu;

namespace ui {
class DBEdit;
class DBLookupComboBox;
} // namespace ui

// The route registry: routes are opened here before the seller leaves and closed when the seller
// is back (ATIVO off, KM FINAL typed); never deleted. From the list, a route's stock and details.
class TfrmCadRota : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadRota(QWidget* parent = nullptr);

    db::Query* qryRota;
    db::Query* qryFuncionario;
    db::Query* qryVeiculo;
    db::Query* qryVendedores;

    ui::DBEdit* edtRota;
    QDateTimeEdit* dtI;
    QDateTimeEdit* dtF;
    ui::DBLookupComboBox* dblVendedor;
    ui::DBLookupComboBox* dblVeiculo;
    ui::DBEdit* edtKmInicial;
    ui::DBEdit* edtKmFinal;
    ui::DBLookupComboBox* DBLookupComboBox1; // the seller filter of the list
    QMenu* PopupMenu1;
    QAction* EditarEstoque1;
    QAction* DetalhesRota1;

    void btnPesquisarClick() override;
    void btnAlterarClick() override;
    void EditarEstoque1Click();
    void DetalhesRota1Click();

protected:
    void abreEscolhas() override;
    void valoresIniciais() override;
    bool podeSalvar() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montaRegistro();
    void montaLista();
    bool kmValido(ui::DBEdit* edit, const QString& campo, const QString& nome);
};

inline TfrmCadRota* frmCadRota = nullptr;
