#pragma once
#include "shell/UModelo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <tuple>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace db {
class Query;
}
namespace ui {
class DBCheckBox;
class DBGrid;
class DBText;
class GlowButton;
} // namespace ui

// A registry's toolbar on `bar` (a window's Panel1), with the window's `imagens`: Novo, Editar,
// Salvar, Cancelar and Excluir, then "Sair [ESC]" (hint "SAIR [ESC]") at the right; named btnNovo,
// btnAlterar, btnSalvar, btnCancelar, btnExcluir and btnSair, and returned in that order.
std::tuple<ui::GlowButton*, ui::GlowButton*, ui::GlowButton*, ui::GlowButton*, ui::GlowButton*, ui::GlowButton*>
barraDeCadastro(QWidget* bar, const QVector<QIcon>& imagens);

// The registry window: a toolbar (Novo, Editar, Salvar, Cancelar, Excluir, Sair [ESC]), a record
// tab (index 0) and a list tab (index 1) with a search strip over the list grid. A record is loaded
// from the list by id into the record query; Novo, Editar, Salvar and Cancelar work on it, and the
// buttons and entry controls follow its state:
//
//   no record (closed)        Novo, Sair
//   record shown (browse)     Novo, Editar, Excluir, Sair
//   entry under way           Salvar, Cancelar and the entry controls
//
// A registry builds its controls in its constructor, names its record query with defineRegistro(),
// lists its entry controls in controlesDeEntrada, then calls iniciaCadastro(). It states only what
// differs, by overriding the hooks below or whole operations. A window that sets its buttons itself
// turns the automatic rule off with regraAutomatica(false).
class TfrmCadastro : public TfrmModelo {
    Q_OBJECT
public:
    ui::GlowButton* btnNovo;
    ui::GlowButton* btnAlterar;
    ui::GlowButton* btnSalvar;
    ui::GlowButton* btnCancelar;
    ui::GlowButton* btnExcluir;
    ui::GlowButton* btnSair;

    QTabWidget* PageControl1;
    QWidget* abaRegistro; // index 0
    QWidget* abaLista;    // index 1

    ui::GlowButton* btnPesquisar;
    QLabel* lblPesquisa; // the search box's caption
    QLineEdit* MaskEdit1; // upper case
    ui::DBGrid* DBGrid1;
    db::Query* qryLista;

    // The record's code and its "ATIVO" check box, made by codigoEAtivo(). The check box is no
    // entry control: it stays enabled, and ticking it on a shown record starts editing it.
    ui::DBText* lblCodigo = nullptr;
    ui::DBCheckBox* chkAtivo = nullptr;

    // True while the entry under way is a new record.
    bool novo = false;

    db::Query* registro() const { return m_registro; }
    QList<QWidget*> controlesDeEntrada;

    virtual void btnPesquisarClick() = 0;
    virtual void DBGrid1DblClick();
    virtual void btnNovoClick();
    virtual void btnAlterarClick();
    virtual void btnSalvarClick();
    virtual void btnCancelarClick();
    virtual void btnExcluirClick() {}
    virtual void btnSairClick();

    // The state rule, run on every data change of the record query.
    void AtualizaBotoes();

protected:
    TfrmCadastro(QWidget* parent, const QString& titulo, const QString& abaDoRegistro, const QString& abaDaLista);

    // The record query and its table: it edits that table and, before any record is loaded, reads
    // no row, so a first Novo inserts into an empty set.
    void defineRegistro(db::Query* registro, const QString& tabela);
    // Wires the buttons, keys and the list, sets the opening states and runs the base set-up.
    void iniciaCadastro();
    void regraAutomatica(bool ligada);
    // Esc acts as Sair (when Sair is on); a window without its own Esc turns it off.
    void escSai(bool ligado) { m_escSai = ligado; }
    // Enter on the list loads its row, as a double click does; off where only the double click does.
    void enterCarrega(bool ligado) { m_enterCarrega = ligado; }

    // Where each registry puts its controls.
    QGridLayout* gradeRegistro() const { return m_gradeRegistro; }
    QHBoxLayout* faixaPesquisa() const { return m_faixaPesquisa; }
    // The code (read-only, under `titulo`) and the "ATIVO" check box, on the first two rows of
    // the record tab.
    void codigoEAtivo(const QString& titulo = QStringLiteral("CÓDIGO"));
    // A control on the record tab under its caption: caption on row `linha`, control below it.
    void campo(const QString& titulo, QWidget* controle, int linha, int coluna, int largura = 1);
    // A bold caption for a control, in the window's style.
    QLabel* rotulo(const QString& texto, QWidget* parent = nullptr) const;

    // The search parameter that finds `texto` anywhere in a column with "like": its '%', '_' and '\'
    // are matched as themselves.
    static QString contem(const QString& texto);
    // Whether a field of the record holds more than blanks.
    bool preenchido(const QString& campo) const;

    // The record statement for a list row's id (digits): "select * from <table>", "where id=<id>".
    virtual QStringList sqlDoRegistro(const QString& id) const;
    // Choice lists of the entry controls, opened by loading, Novo and Editar.
    virtual void abreEscolhas() {}
    // Values of a new row (ativo, dataCadastro, ...), set right after the insert.
    virtual void valoresIniciais() {}
    // Salvar's checks in order; false stops the save, nothing written.
    virtual bool podeSalvar() { return true; }
    // After the row is written and the record query closed.
    virtual void depoisDeSalvar() {}

    // `verifica` runs each time the focus leaves `campo` for another control of the window (by Tab,
    // Enter or a click), once that move is over: a message it shows and the focus it puts back are
    // then the last word, whatever the key or click that left the field goes on to do.
    void aoSair(QWidget* campo, std::function<void()> verifica);
    // A Salvar check: when `preenchido` is false, shows `mensagem` (title "Atenção", question icon,
    // OK), puts the focus on `controle` and returns false.
    bool exige(bool preenchido, QWidget* controle, const QString& mensagem);
    // The list row's id as digits; empty when the list has no current row.
    QString idDaLista() const;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void montaBarra();
    void montaAbas(const QString& abaDoRegistro, const QString& abaDaLista);
    void habilita(bool novo_, bool editar, bool salvar, bool excluir);
    void vaiAoPrimeiroCampo();

    db::Query* m_registro = nullptr;
    QString m_tabela;
    QGridLayout* m_gradeRegistro;
    QHBoxLayout* m_faixaPesquisa;
    bool m_regraAutomatica = true;
    bool m_escSai = true;
    bool m_enterCarrega = true;
};
