#pragma once
#include "shell/UCadastro.h"

namespace ui {
class DBEdit;
class DBLookupComboBox;
} // namespace ui

// "CADASTRO DE PRODUTOS": the goods loaded onto routes and sold, with their cost and sale prices
// and their supplier. Products are deactivated, never deleted.
class TfrmCadProduto : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadProduto(QWidget* parent = nullptr);

    db::Query* qryProduto;
    db::Query* qryFornecedor;

    ui::DBEdit* edtNome;
    ui::DBEdit* edtPrecoC;
    ui::DBEdit* edtPrecoV;
    ui::DBLookupComboBox* dblFornecedor;

    void btnPesquisarClick() override;

protected:
    QStringList sqlDoRegistro(const QString& id) const override;
    void abreEscolhas() override;
    void valoresIniciais() override;
    bool podeSalvar() override;
};

inline TfrmCadProduto* frmCadProduto = nullptr;
