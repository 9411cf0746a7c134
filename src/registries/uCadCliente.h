#pragma once
#include "shell/UCadastro.h"

class QAction;
class QMenu;

namespace ui {
class DBEdit;
class DBLookupComboBox;
} // namespace ui

namespace uCadCliente {
// The standard CPF rule: without '.', '/' and '-', eleven digits, not all the same, the last two
// equal to the two modulus-11 check digits of the first nine and then the first ten.
bool CpfValido(const QString& cpf);
} // namespace uCadCliente

// "CADASTRO DE CLIENTES": the customers the sellers sell to, filtered by seller and name.
class TfrmCadCliente : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadCliente(QWidget* parent = nullptr);

    db::Query* qryCliente;
    db::Query* qryVendedor;
    db::Query* qryVendedores;
    db::Query* qryMunicipios;
    db::Query* qryCidades;
    db::Query* qryVerifica;

    ui::DBLookupComboBox* DBLookupComboBox1; // seller filter
    QLabel* Label10;                         // customers found
    QMenu* PopupMenu2;
    QAction* Excluir1;

    ui::DBEdit* edtNome;
    ui::DBEdit* edtCPF;
    ui::DBEdit* edtContato1;
    ui::DBEdit* edtContato2;
    ui::DBEdit* edtObs;
    ui::DBLookupComboBox* dblVendedores;
    ui::DBLookupComboBox* dblUF;
    ui::DBLookupComboBox* dblCidade;
    ui::DBEdit* edtBairro;
    ui::DBEdit* edtNumero;
    ui::DBEdit* edtRua;
    ui::DBEdit* edtComplemento;

    void btnPesquisarClick() override;
    void Excluir1Click();
    void dblUFCloseUp();
    // The CPF check run by Enter in the CPF control; false when the CPF was refused.
    bool edtCPFKeyDown();

protected:
    void abreEscolhas() override;
    void valoresIniciais() override;
    bool podeSalvar() override;
    void depoisDeSalvar() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void montaDetalhes();
    void montaPesquisa();
    void pesquisa();
    void leCidades(const QString& uf);
};

inline TfrmCadCliente* frmCadCliente = nullptr;
