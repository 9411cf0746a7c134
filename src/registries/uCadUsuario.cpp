/*
 * Keeps the rows of table usuarios: one record at a time is edited on the first tab, while the
 * second holds a searchable list whose cells are written to directly. The base class drives the
 * entry and calls back here for the record's SQL, the starting values, the checks before saving
 * and the work after it. A new login is looked up through a separate query, both when its field is
 * left and again on saving. Deleted ids are remembered in m_excluidos, because the list still
 * shows those rows and must refuse typing in them.
 */
#include "registries/uCadUsuario.h"

#include "data/Codigos.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

// The queries and the filled memNiveis have to be ready before montaCadastro, which binds the
// edits and the level box to them. The first search comes last, when the grid, its columns and its
// row lock are in place.
TfrmCadUsuario::TfrmCadUsuario(QWidget* parent)
    : TfrmCadastro(parent, QStringLiteral("CADASTRO DE USUÁRIO"), QStringLiteral("CADASTRO"), QStringLiteral("LISTAGEM")),
      qryUsuario(new db::Query(this)), qryVerifica(new db::Query(this)), memNiveis(new db::MemTable(this))
{
    qryUsuario->setObjectName(QStringLiteral("qryUsuario"));
    defineRegistro(qryUsuario, QStringLiteral("usuarios"));
    qryVerifica->setObjectName(QStringLiteral("qryVerifica"));
    qryVerifica->sql = QStringList{QStringLiteral("select * from usuarios"), QStringLiteral("where login = :login")};
    memNiveis->setObjectName(QStringLiteral("memNiveis"));
    memNiveis->addField(QStringLiteral("nivel"), db::FieldKind::Integer);
    memNiveis->addField(QStringLiteral("nome"), db::FieldKind::Text);
    memNiveis->open();
    for (const auto& [codigo, texto] : codigos::niveis())
        memNiveis->appendRecord({codigo, texto});

    montaCadastro();
    // the list's cells are typed into: only the table's own columns, by id
    qryLista->setUpdateTable(QStringLiteral("usuarios"));
    // ativo_1 is the text worked out by the CASE in btnPesquisarClick, not a column of usuarios,
    // so it is flagged like the key id and unlike the three columns that can be typed into.
    DBGrid1->setColumns({{QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60, Qt::AlignRight | Qt::AlignVCenter, false, true},
                         {QStringLiteral("nome"), QStringLiteral("NOME"), 240},
                         {QStringLiteral("loja"), QStringLiteral("LOJA"), 100},
                         {QStringLiteral("login"), QStringLiteral("LOGIN"), 100},
                         {QStringLiteral("ativo_1"), QStringLiteral("ATIVO"), 80, Qt::AlignLeft | Qt::AlignVCenter, false, true}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->setEditable(true, true);
    // a user deleted here stays listed until the next search, and is no longer typed into
    DBGrid1->setRowLock([this](int linha) {
        // An empty answer leaves the row open to typing; a text locks it and gives the reason. The
        // id is read from the row asked about, not from the current one.
        return m_excluidos.contains(qryLista->value(linha, qryLista->fieldIndex(QStringLiteral("id"))).toLongLong())
                   ? QStringLiteral("Este usuário foi excluído. Pesquise novamente para atualizar a lista.")
                   : QString();
    });
    enterCarrega(false);
    iniciaCadastro();

    PageControl1->setCurrentIndex(1);
    ui::guarded([this] { btnPesquisarClick(); });
}

void TfrmCadUsuario::montaCadastro()
{
    codigoEAtivo();
    // Each edit made here is bound to qryUsuario and limited in length, so a text too long for the
    // limit is stopped while typing and not at the write.
    const auto edit = [this](const char* nome, const char* campo, int tamanho) {
        auto* e = new ui::DBEdit(abaRegistro);
        e->setObjectName(QLatin1String(nome));
        e->setUpperCase(true);
        e->setMaxLength(tamanho);
        e->setDataField(qryUsuario, QLatin1String(campo));
        return e;
    };
    edtNome = edit("edtNome", "nome", 250);
    edtLogin = edit("edtLogin", "login", 50);
    edtSenha = edit("edtSenha", "senha", 100);
    edtSenha->setEchoMode(QLineEdit::Password);
    cdNivel = new ui::DBLookupComboBox(abaRegistro);
    cdNivel->setObjectName(QStringLiteral("cdNivel"));
    // The box shows nome but stores nivel, so the record keeps the code and not the text.
    cdNivel->setListSource(memNiveis, QStringLiteral("nivel"), QStringLiteral("nome"));
    cdNivel->setDataField(qryUsuario, QStringLiteral("nivel"));
    edtLoja = edit("edtLoja", "loja", 50);

    QGridLayout* g = gradeRegistro();
    campo(QStringLiteral("NOME"), edtNome, 2, 0, 3);
    campo(QStringLiteral("LOGIN"), edtLogin, 4, 0);
    campo(QStringLiteral("SENHA"), edtSenha, 4, 1);
    campo(QStringLiteral("NIVEL"), cdNivel, 6, 0);
    campo(QStringLiteral("LOJA"), edtLoja, 6, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(8, 1);
    for (QWidget* w : {static_cast<QWidget*>(edtLogin), static_cast<QWidget*>(edtSenha),
                       static_cast<QWidget*>(cdNivel), static_cast<QWidget*>(edtLoja)})
        w->setMinimumWidth(170);
    controlesDeEntrada = {edtNome, edtLogin, edtSenha, edtLoja, cdNivel};

    // a right click on the record tab gives the login a CPF's mask until the record is closed
    abaRegistro->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(abaRegistro, &QWidget::customContextMenuRequested, this, [this] { CADASTROContextPopup(); });
    PageControl1->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tab bar is a widget of its own and does not pass its clicks to the page. Index 0 is the
    // record tab; a right click on the list's tab does nothing.
    connect(PageControl1->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (PageControl1->tabBar()->tabAt(p) == 0)
            CADASTROContextPopup();
    });
    aoSair(edtLogin, [this] { edtLoginExit(); });
    // The signal also comes for changes that leave the record open, hence the test for a closed
    // query. Without this reset the next record's login would still be forced into the mask.
    connect(qryUsuario, &db::Dataset::changed, this, [this] {
        if (!qryUsuario->active() && !edtLogin->inputMask().isEmpty())
            edtLogin->setInputMask(QString());
    });
}

QStringList TfrmCadUsuario::sqlDoRegistro(const QString& id) const
{
    return {QStringLiteral("select * from usuarios"), QStringLiteral(" where id=") + id};
}

// Rebuilds the statement from nothing on each search, so a filter from the previous one cannot
// linger. With the search box empty no parameter is set and every user is listed.
void TfrmCadUsuario::btnPesquisarClick()
{
    qryLista->close();
    qryLista->clearParams();
    // The star already brings a column ativo and the CASE adds a second of that name, which the
    // grid reads as ativo_1. An ativo of 1 gives ATIVADO, 0 gives DESATIVO and anything else null.
    qryLista->sql = QStringList{QStringLiteral("select * ,"), QStringLiteral("case"),
                                QStringLiteral("  when ativo = 1 then 'ATIVADO'"),
                                QStringLiteral("  when ativo = 0 then 'DESATIVO'"), QStringLiteral("end as ativo"),
                                QStringLiteral("from usuarios")};
    if (!MaskEdit1->text().isEmpty()) {
        qryLista->sql << QStringLiteral("where nome like :paramEdit");
        qryLista->param(QStringLiteral("paramEdit")) = contem(MaskEdit1->text());
    }
    // The id settles the order of users with the same name, so they do not change places between
    // searches.
    qryLista->sql << QStringLiteral("ORDER BY nome, id");
    qryLista->open();
}

void TfrmCadUsuario::valoresIniciais()
{
    qryUsuario->setValue(QStringLiteral("ativo"), 1);
    qryUsuario->setValue(QStringLiteral("nivel"), codigos::nivelVendedor);
}

// The checks stop at the first that fails, so one message is shown at a time, such as "Preencha o
// NOME do VENDEDOR antes de Salvar!". The blank login is tested before edtLoginExit, which lets a
// blank one through.
bool TfrmCadUsuario::podeSalvar()
{
    const QString preencha = QStringLiteral("Preencha %1 do VENDEDOR antes de Salvar!");
    return exige(preenchido(QStringLiteral("nome")), edtNome, preencha.arg(QStringLiteral("o NOME")))
           && exige(preenchido(QStringLiteral("login")), edtLogin, preencha.arg(QStringLiteral("o LOGIN")))
           && edtLoginExit()
           && exige(preenchido(QStringLiteral("senha")), edtSenha, preencha.arg(QStringLiteral("a SENHA")))
           && exige(preenchido(QStringLiteral("loja")), edtLoja, preencha.arg(QStringLiteral("a LOJA")));
}

void TfrmCadUsuario::depoisDeSalvar()
{
    qryLista->refresh();
}

void TfrmCadUsuario::btnExcluirClick()
{
    if (!qryUsuario->active() || qryUsuario->recNo() < 0
        || !ui::Prompt::ask(QStringLiteral("Tem certeza que deseja excluir esse USUARIO?")))
        return;
    // The id is taken before the delete, while its row is still the current one. It joins
    // m_excluidos only afterwards, so a delete that throws leaves the row in the list open to
    // typing.
    const qint64 id = qryUsuario->asInt(QStringLiteral("id"));
    qryUsuario->deleteRecord();
    m_excluidos.insert(id);
    qryUsuario->refresh();
    qryUsuario->close();
    PageControl1->setCurrentIndex(1);
}

bool TfrmCadUsuario::edtLoginExit()
{
    const QString login = edtLogin->text();
    // The look-up is made only for a new record being entered with some login typed; otherwise
    // there is nothing to refuse and the answer is true.
    if (!novo || !qryUsuario->editing() || login.trimmed().isEmpty())
        return true;
    // Closed first so that open runs again with the new login instead of keeping the rows of the
    // last check.
    qryVerifica->close();
    qryVerifica->param(QStringLiteral("login")) = login;
    try {
        qryVerifica->open();
    } catch (const std::exception&) {
        return true; // a failed look-up counts as not found
    }
    if (qryVerifica->isEmpty())
        return true;
    // emptied before the box, so a check of the same login while the box is up finds nothing to say
    qryUsuario->setValue(QStringLiteral("login"), QString());
    ui::Prompt::show({QStringLiteral("Atenção!"), QStringLiteral("O LOGIN já está cadastrado! Verifique!"),
                      ui::Icon::Question, ui::Buttons::Ok});
    edtLogin->setFocus();
    return false;
}

void TfrmCadUsuario::CADASTROContextPopup()
{
    // In the mask 0 is an optional digit, so a number still being typed is accepted.
    if (qryUsuario->active())
        edtLogin->setInputMask(QStringLiteral("000.000.000-00"));
}
