/*
 * Keeps the vehicles, stored in table lojas, with the whole table open in qryVeiculo and the form
 * bound to its current row. A search fills the separate list qryLista; a double click there
 * enables Editar, which finds the same id in qryVeiculo and starts the edit. New, edit, cancel,
 * save and delete each finish by calling botoes, since the automatic button rule is switched off.
 * Changes still pending in the form are dropped before another vehicle is taken or a new one
 * begun.
 */
#include "registries/uCadVeiculo.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/format/Relogio.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTabWidget>

TfrmCadVeiculo::TfrmCadVeiculo(QWidget* parent)
    : TfrmCadastro(parent, QStringLiteral("frmCadVeiculo"), QStringLiteral("CADASTRO"), QStringLiteral("LISTAGEM")),
      qryVeiculo(new db::Query(this)), qryVerifica(new db::Query(this))
{
    setObjectName(QStringLiteral("frmCadVeiculo"));
    qryVeiculo->setObjectName(QStringLiteral("qryVeiculo"));
    // The query set here has no condition: the vehicle to edit is reached by locate within all the
    // rows, not by a statement for one id.
    defineRegistro(qryVeiculo, QStringLiteral("lojas"));
    qryVeiculo->sql = QStringList{QStringLiteral("select * from lojas")};
    qryVerifica->setObjectName(QStringLiteral("qryVerifica"));
    // The parameter is called placa but is compared with endereco, the column that holds the
    // plate.
    qryVerifica->sql = QStringList{QStringLiteral("select * from lojas"), QStringLiteral("where endereco = :placa")};

    montaRegistro();
    montaLista();
    // With the rule off, botoes is what sets the buttons. It is turned off before iniciaCadastro
    // puts the window in its first state.
    regraAutomatica(false);
    enterCarrega(false);
    iniciaCadastro();
    ui::guarded([this] { btnPesquisarClick(); });
    PageControl1->setCurrentIndex(1);
}

void TfrmCadVeiculo::montaRegistro()
{
    codigoEAtivo(QStringLiteral("ID:"));
    lblCodigo->setMaximumWidth(90);
    // Binds an edit to a column of qryVeiculo and limits its length; the column is named apart
    // from the widget because they often differ, as with edtPlaca and endereco.
    const auto edit = [this](const char* nome, const QString& campo, int tamanho) {
        auto* e = new ui::DBEdit(abaRegistro);
        e->setObjectName(QLatin1String(nome));
        e->setUpperCase(true);
        e->setMaxLength(tamanho);
        e->setDataField(qryVeiculo, campo);
        return e;
    };
    const auto data = [this](const char* nome, const QString& campo) {
        auto* d = new ui::DBDateEdit(abaRegistro);
        d->setObjectName(QLatin1String(nome));
        d->setDataField(qryVeiculo, campo);
        return d;
    };
    edtNome = edit("edtNome", QStringLiteral("nome"), 100);
    edtPlaca = edit("edtPlaca", QStringLiteral("endereco"), 20);
    edtTipo = edit("edtTipo", QStringLiteral("tipo"), 50);
    dbModelo = edit("dbModelo", QStringLiteral("modelo"), 20);
    AdvDBDateTimePicker2 = data("AdvDBDateTimePicker2", QStringLiteral("dtemplacamento"));
    AdvDBDateTimePicker1 = data("AdvDBDateTimePicker1", QStringLiteral("dttrocaoleo"));
    dbTroca = edit("dbTroca", QStringLiteral("oleolocal"), 45);

    QGridLayout* g = gradeRegistro();
    g->setRowMinimumHeight(2, 8);
    campo(QStringLiteral("DESCRIÇÃO:"), edtNome, 3, 0);
    campo(QStringLiteral("MODELO:"), dbModelo, 3, 1, 2);
    campo(QStringLiteral("PLACA:"), edtPlaca, 5, 0);
    campo(QStringLiteral("DT. EMPLACAMENTO:"), AdvDBDateTimePicker2, 5, 1);
    campo(QStringLiteral("TIPO:"), edtTipo, 7, 0);
    campo(QStringLiteral("DT. TROCA OLEO:"), AdvDBDateTimePicker1, 7, 1);
    campo(QStringLiteral("LOCAL TROCA:"), dbTroca, 7, 2);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(2, 2);
    g->setRowStretch(9, 1);
    // The two date pickers are not in this list. They are bound to the current row all the same,
    // so a date changed outside an entry puts changes in qryVeiculo that descartaAlteracoes has to
    // drop.
    controlesDeEntrada = {edtNome, edtPlaca, edtTipo, dbModelo, dbTroca};
    aoSair(edtPlaca, [this] { edtPlacaExit(); });
}

void TfrmCadVeiculo::montaLista()
{
    // A second name for the base class's search button, not another button: both pointers lead to
    // the same widget, so the text set here shows on it.
    AdvGlowButton1 = btnPesquisar;
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton1->setText(QStringLiteral("PESQUISAR"));
    lblPesquisa->setText(QStringLiteral("PESQUISA:"));
    RadioGroup1 = new QGroupBox(QStringLiteral("FILTROS: "), abaLista);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* filtros = new QHBoxLayout(RadioGroup1);
    filtros->setContentsMargins(6, 2, 6, 2);
    rbDescricao = new QRadioButton(QStringLiteral("DESCRIÇÃO"), RadioGroup1);
    rbDescricao->setObjectName(QStringLiteral("rbDescricao"));
    // The two radio buttons share a parent, so Qt keeps exactly one of them checked.
    // btnPesquisarClick therefore needs to test rbPlaca alone, and starts out searching by
    // description.
    rbDescricao->setChecked(true);
    rbPlaca = new QRadioButton(QStringLiteral("PLACA"), RadioGroup1);
    rbPlaca->setObjectName(QStringLiteral("rbPlaca"));
    filtros->addWidget(rbDescricao);
    filtros->addWidget(rbPlaca);
    faixaPesquisa()->addWidget(RadioGroup1);

    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setColumns({{QStringLiteral("id"), QStringLiteral("ID"), 40},
                         {QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 190},
                         {QStringLiteral("endereco"), QStringLiteral("PLACA"), 80},
                         {QStringLiteral("tipo"), QStringLiteral("TIPO"), 90},
                         {QStringLiteral("dataCadastro"), QStringLiteral("CADASTRADO EM"), 100},
                         {QStringLiteral("ativo"), QStringLiteral("ATIVO"), 45}});
}

// Cancelar has no argument of its own and follows salvar, as do the three edits. An edit calls
// botoes(false, false, true, true): Novo and Editar go off, Salvar, Cancelar and Excluir go on and
// the edits open. dbModelo and dbTroca are not switched here, so btnNovoClick enables them itself.
void TfrmCadVeiculo::botoes(bool novo_, bool editar, bool salvar, bool excluir)
{
    btnNovo->setEnabled(novo_);
    btnAlterar->setEnabled(editar);
    btnSalvar->setEnabled(salvar);
    btnCancelar->setEnabled(salvar);
    btnExcluir->setEnabled(excluir);
    for (QWidget* w : {static_cast<QWidget*>(edtNome), static_cast<QWidget*>(edtPlaca), static_cast<QWidget*>(edtTipo)})
        w->setEnabled(salvar);
}

void TfrmCadVeiculo::descartaAlteracoes()
{
    if (qryVeiculo->editing())
        qryVeiculo->cancel();
}

// One text box serves both filters: the checked radio button decides whether the typed text is
// looked for in endereco or in nome. Left empty, it lists every vehicle, deactivated ones
// included.
void TfrmCadVeiculo::btnPesquisarClick()
{
    qryLista->close();
    qryLista->clearParams();
    qryLista->sql = QStringList{QStringLiteral("select * from lojas")};
    if (!MaskEdit1->text().isEmpty()) {
        qryLista->sql << (rbPlaca->isChecked() ? QStringLiteral("where endereco like :paramEdit")
                                               : QStringLiteral("where nome like :paramEdit"));
        qryLista->param(QStringLiteral("paramEdit")) = contem(MaskEdit1->text());
    }
    qryLista->open();
}

void TfrmCadVeiculo::DBGrid1DblClick()
{
    // a row picked during an entry waits: Editar would leave the entry half done
    if (!btnSalvar->isEnabled())
        btnAlterar->setEnabled(true);
}

// Moves from the list's row to the same vehicle in qryVeiculo by its id, as the two queries have
// separate current rows.
void TfrmCadVeiculo::btnAlterarClick()
{
    const QString id = idDaLista();
    if (id.isEmpty())
        return;
    descartaAlteracoes();
    // read again, so a vehicle registered since the last reading is there too, and its values are today's
    qryVeiculo->open();
    // The list may be older than the table, for instance after a delete, which does not search
    // again. In that case the buttons stay as they were and no edit begins.
    if (!qryVeiculo->locate(QStringLiteral("id"), id.toLongLong())) {
        ui::Prompt::warning(QStringLiteral("Veículo não encontrado! Ele pode ter sido excluído. Pesquise novamente."));
        return;
    }
    // edtPlacaExit and btnExcluirClick both read this flag: false keeps the vehicle's own plate
    // from being reported as taken and lets Excluir work.
    novo = false;
    PageControl1->setCurrentIndex(0);
    qryVeiculo->edit();
    botoes(false, false, true, true);
}

void TfrmCadVeiculo::btnNovoClick()
{
    // Has to come before the insert, so that pending changes to the vehicle shown are cancelled
    // and not carried into the table.
    descartaAlteracoes();
    TfrmCadastro::btnNovoClick();
    // Called after the base class has begun the entry, so that these button states are the ones
    // that stand. Excluir stays off, as the row is not in the table yet.
    botoes(false, false, true, false);
    dbModelo->setEnabled(true);
    dbTroca->setEnabled(true);
}

void TfrmCadVeiculo::valoresIniciais()
{
    qryVeiculo->setValue(QStringLiteral("ativo"), 1);
    qryVeiculo->setValue(QStringLiteral("dataCadastro"), relogio::hoje());
    // The form has no control for descricao or ano, so nobody can fill them in and they get a
    // fixed text here.
    qryVeiculo->setValue(QStringLiteral("descricao"), QStringLiteral("0"));
    qryVeiculo->setValue(QStringLiteral("ano"), QStringLiteral("0"));
    qryVeiculo->setValue(QStringLiteral("modelo"), QStringLiteral("")); // the column takes no null; the model is optional
}

void TfrmCadVeiculo::btnCancelarClick()
{
    TfrmCadastro::btnCancelarClick();
    botoes(true, false, false, false);
}

// Runs from the first field to the last and stops at the first failure. A blank plate is refused
// before edtPlacaExit, which takes blank as nothing to check; that call then empties a taken plate
// and blocks the save.
bool TfrmCadVeiculo::podeSalvar()
{
    return exige(preenchido(QStringLiteral("nome")), edtNome,
                 QStringLiteral("Preencha a DESCRIÇÃO do Veículo antes de Salvar!"))
           && exige(preenchido(QStringLiteral("endereco")), edtPlaca,
                    QStringLiteral("Preencha a PLACA do Veículo antes de Salvar!"))
           && edtPlacaExit()
           && exige(preenchido(QStringLiteral("tipo")), edtTipo,
                    QStringLiteral("Preencha o TIPO do Veículo antes de Salvar!"))
           && dataValida(AdvDBDateTimePicker2, QStringLiteral("DT. EMPLACAMENTO"))
           && dataValida(AdvDBDateTimePicker1, QStringLiteral("DT. TROCA OLEO"));
}

// A date not whole or not real is refused, never stored as another one.
bool TfrmCadVeiculo::dataValida(ui::DBDateEdit* data, const QString& nome)
{
    if (data->dataValida())
        return true;
    ui::Prompt::warning(QStringLiteral("Data inválida: confira o dia, o mês e o ano em %1.").arg(nome));
    data->setFocus();
    return false;
}

// The buttons change only once the row is written: a refused write leaves the entry open.
void TfrmCadVeiculo::depoisDeSalvar()
{
    botoes(true, false, false, false);
}

void TfrmCadVeiculo::btnExcluirClick()
{
    // Deleting is possible only while an existing vehicle is being edited, the one state in which
    // Excluir is enabled.
    if (!qryVeiculo->editing() || novo)
        return;
    if (!ui::Prompt::ask(QStringLiteral("Tem certeza que deseja excluir esse VEICULO?")))
        return;
    // Ends the edit first, so the delete acts on the row as stored and not on one with changes
    // half made.
    qryVeiculo->cancel();
    try {
        qryVeiculo->deleteRecord();
    } catch (const db::DbError&) {
        qryVeiculo->edit(); // still the entry it was, without the changes
        // Passed on so that the caller learns of the failure; the close, the tab change and the
        // buttons below are skipped and the entry goes on.
        throw;
    }
    // The next Editar opens the query again. The list is not searched anew, so the deleted vehicle
    // can still be seen there.
    qryVeiculo->close();
    PageControl1->setCurrentIndex(1);
    botoes(true, false, false, false);
}

bool TfrmCadVeiculo::edtPlacaExit()
{
    if (!novo || qryVeiculo->state() != db::Dataset::State::Insert || edtPlaca->text().trimmed().isEmpty())
        return true;
    bool cadastrada = false;
    try {
        qryVerifica->close();
        qryVerifica->param(QStringLiteral("placa")) = edtPlaca->text();
        qryVerifica->open();
        // Any row found means the plate is in use. An exception before this point leaves the flag
        // false and the plate is accepted.
        cadastrada = !qryVerifica->isEmpty();
    } catch (const db::DbError&) {
        // a failed look-up counts as not found
    }
    if (!cadastrada)
        return true;
    // emptied before the box, so a check of the same plate while the box is up finds nothing to say
    qryVeiculo->setValue(QStringLiteral("endereco"), QStringLiteral(""));
    ui::Prompt::show({QStringLiteral("Atenção!"), QStringLiteral("A PLACA já está cadastrada! Verifique!"),
                      ui::Icon::Question, ui::Buttons::Ok});
    edtPlaca->setFocus();
    return false;
}

// No keys of its own: Enter moves on as in every window, Esc does nothing.
bool TfrmCadVeiculo::FormKeyDown(QKeyEvent* e)
{
    // Names TfrmModelo and not TfrmCadastro, so any key handling of the class between them is
    // passed over.
    return TfrmModelo::FormKeyDown(e);
}
