#pragma once
#include "shell/UCadastro.h"

#include <QSet>

namespace db {
class MemTable;
}
namespace ui {
class DBEdit;
class DBLookupComboBox;
} // namespace ui

// "CADASTRO DE USUÁRIO": the office's users and the sellers, with the login and password the
// field application reads too. The list's cells are edited in place.
class TfrmCadUsuario : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadUsuario(QWidget* parent = nullptr);

    db::Query* qryUsuario;
    db::Query* qryVerifica;
    db::MemTable* memNiveis; // the choices of cdNivel

    ui::DBEdit* edtNome;
    ui::DBEdit* edtLogin;
    ui::DBEdit* edtSenha;
    ui::DBLookupComboBox* cdNivel;
    ui::DBEdit* edtLoja;

    void btnPesquisarClick() override;
    void btnExcluirClick() override;
    // Whether the login typed for a new user is free; a taken one is refused and cleared.
    bool edtLoginExit();
    void CADASTROContextPopup();

protected:
    QStringList sqlDoRegistro(const QString& id) const override;
    void valoresIniciais() override;
    bool podeSalvar() override;
    void depoisDeSalvar() override;

private:
    void montaCadastro();
    QSet<qint64> m_excluidos; // deleted here, still listed until the next search
};

inline TfrmCadUsuario* frmCadUsuario = nullptr;
