#pragma once
#include "shell/UCadastro.h"

class QGroupBox;
class QRadioButton;

namespace ui {
class DBDateEdit;
class DBEdit;
} // namespace ui

// The vehicles the sellers travel in (table lojas: the description is `nome`, the plate
// `endereco`). The registry layout, but each operation sets the buttons itself; a vehicle is
// taken from the list by Editar, after a double click on its row.
class TfrmCadVeiculo : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadVeiculo(QWidget* parent = nullptr);

    db::Query* qryVeiculo; // every vehicle; the one shown and edited is its current row
    db::Query* qryVerifica;

    ui::GlowButton* AdvGlowButton1; // PESQUISAR
    QGroupBox* RadioGroup1;
    QRadioButton* rbDescricao;
    QRadioButton* rbPlaca;

    ui::DBEdit* edtNome;
    ui::DBEdit* edtPlaca;
    ui::DBEdit* edtTipo;
    ui::DBEdit* dbModelo;
    ui::DBDateEdit* AdvDBDateTimePicker2; // plate registration
    ui::DBDateEdit* AdvDBDateTimePicker1; // oil change
    ui::DBEdit* dbTroca;

    void btnPesquisarClick() override; // AdvGlowButton1Click
    void DBGrid1DblClick() override;
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    // Whether the plate typed for a new vehicle is free; a taken one is refused and cleared.
    bool edtPlacaExit();

protected:
    void valoresIniciais() override;
    bool podeSalvar() override;
    bool dataValida(ui::DBDateEdit* data, const QString& nome);
    void depoisDeSalvar() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void montaRegistro();
    void montaLista();
    // Buttons and the three always-switched edits, as each operation leaves them.
    void botoes(bool novo_, bool editar, bool salvar, bool excluir);
    // Changes made to the shown vehicle outside an entry (its dates, ATIVO) are never saved.
    void descartaAlteracoes();
};

inline TfrmCadVeiculo* frmCadVeiculo = nullptr;
