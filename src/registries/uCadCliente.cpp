/*
 * Lists, edits and deletes customers on top of TfrmCadastro, supplying the queries, the controls
 * and overrides of its hooks. The constructor ties qryCliente to the clientes table, builds both
 * tabs, calls iniciaCadastro and then fills the list. The cities offered follow the state:
 * leCidades narrows qryCidades when a record with a state is shown and when another state is
 * picked. Enter in the CPF control runs the CPF check before the base form gets the key, while
 * podeSalvar checks the required fields and tidies the optional ones. Deleting works from the
 * list's selected row, not from the record on the details tab.
 */
#include "registries/uCadCliente.h"

#include "platform/db/BackgroundRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/format/Relogio.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace uCadCliente {

bool CpfValido(const QString& cpf)
{
    QString d = cpf;
    d.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    // The length is settled first because the code below reads positions 0 to 10. The digits are
    // compared with '0' to '9' instead of using isDigit, which also accepts digits of other
    // scripts that the subtraction of '0' below would turn into wrong values.
    if (d.size() != 11 || !std::all_of(d.cbegin(), d.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // Repeated digits need their own refusal because they satisfy the arithmetic: for
    // 111.111.111-11 the sums are 54 and 65, both leave 10, and both check digits come out as 1.
    if (d.count(d.at(0)) == 11)
        return false;
    // Weights run from n + 1 down to 2. For 111.444.777-35 the first nine digits add up to 162,
    // which leaves 8 and gives 11 - 8 = 3; the first ten, now including that 3, add up to 204,
    // which leaves 6 and gives 5.
    const auto digito = [&d](int n) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += (d.at(i).unicode() - u'0') * (n + 1 - i);
        const int resto = soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become
        // 0.
        return resto < 2 ? 0 : 11 - resto;
    };
    return digito(9) == d.at(9).unicode() - u'0' && digito(10) == d.at(10).unicode() - u'0';
}

} // namespace uCadCliente

namespace {

const QString kAtencao = QStringLiteral("Atenção!");

// Creates a named query that the form owns and only sets its text. Each one is opened where its
// rows are first needed.
db::Query* consulta(QObject* owner, const char* nome, const QStringList& linhas)
{
    auto* q = new db::Query(owner);
    q->setObjectName(QLatin1String(nome));
    q->sql = linhas;
    return q;
}

// Tells a typed CPF from a blank one. The input mask leaves its punctuation in the text even when
// nothing was typed, so a test for an empty string would not do.
bool temDigito(const QString& texto)
{
    return std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

TfrmCadCliente::TfrmCadCliente(QWidget* parent)
    : TfrmCadastro(parent, QStringLiteral("CADASTRO DE CLIENTES"), QStringLiteral("DETALHES"), QStringLiteral("LISTAGEM"))
{
    setFixedSize(780, 480);
    qryCliente = consulta(this, "qryCliente", {});
    defineRegistro(qryCliente, QStringLiteral("clientes"));
    // The seller filter of the list. The added row 0 stands for no filter, since pesquisa narrows
    // the search only for ids above 0. Inactive sellers are included, so their customers can still
    // be looked up.
    qryVendedor = consulta(this, "qryVendedor",
                           {"select 0 id,'<< TODOS >>'nome", "union", "select id,nome from usuarios", "", "order by nome, id"});
    // The sellers offered on a record: only active ones, plus row 0 for a customer with none.
    qryVendedores = consulta(this, "qryVendedores",
                             {"select 0 id, '<<NENHUM>>' nome ", "union", "select id, nome from usuarios", "where ativo = 1"});
    // Grouping gives each state once, however many cities it has.
    qryMunicipios = consulta(this, "qryMunicipios", {"select uf from municipios", "group by uf"});
    qryCidades = consulta(this, "qryCidades", {"select * from municipios", "order by uf, id"});
    qryVerifica = consulta(this, "qryVerifica", {"select * from clientes", "where cpf = :cpf"});

    btnExcluir->hide(); // customers are deleted from the list's menu only
    montaDetalhes();
    montaPesquisa();
    iniciaCadastro();

    ui::guarded([this] {
        db::BackgroundReads leitura;
        // The seller list has to be open and standing on row 0 before pesquisa, which takes the
        // filter from that query's current row. pesquisa is called directly because the background
        // read declared here already covers it and the seller list as well.
        qryVendedor->open();
        qryVendedor->locate(QStringLiteral("id"), 0);
        DBLookupComboBox1->setKeyValue(0);
        pesquisa();
    });
    // The form opens on the list, which is the second tab.
    PageControl1->setCurrentIndex(1);
}

void TfrmCadCliente::montaDetalhes()
{
    codigoEAtivo();
    // Builds a text control bound to a field of qryCliente. A control with a mask takes its shape
    // from the mask; the others turn what is typed into capitals.
    const auto edit = [this](const char* nome, const char* campo, int tamanho, const char* mascara = nullptr) {
        auto* e = new ui::DBEdit(abaRegistro);
        e->setObjectName(QLatin1String(nome));
        if (mascara)
            e->setInputMask(QLatin1String(mascara));
        else
            e->setUpperCase(true);
        e->setMaxLength(tamanho);
        e->setDataField(qryCliente, QLatin1String(campo));
        return e;
    };
    // Builds a choice bound to qryCliente, where chave is the column stored and mostra the one
    // displayed. Sellers are stored by id, while state and city are stored by the same text that
    // is shown.
    const auto escolha = [this](const char* nome, const char* campo, db::Query* lista, const char* chave,
                                const char* mostra) {
        auto* c = new ui::DBLookupComboBox(abaRegistro);
        c->setObjectName(QLatin1String(nome));
        c->setListSource(lista, QLatin1String(chave), QLatin1String(mostra));
        c->setDataField(qryCliente, QLatin1String(campo));
        return c;
    };
    edtNome = edit("edtNome", "nome", 100);
    edtCPF = edit("edtCPF", "cpf", 30, "000.000.000-00");
    edtContato1 = edit("edtContato1", "contato1", 25, "(00)00000-0000");
    edtContato2 = edit("edtContato2", "contato2", 25, "(00)00000-0000");
    edtObs = edit("edtObs", "obs", 251);
    dblVendedores = escolha("dblVendedores", "idRef", qryVendedores, "id", "nome");
    dblUF = escolha("dblUF", "estado", qryMunicipios, "uf", "uf");
    dblCidade = escolha("dblCidade", "cidade", qryCidades, "nome", "nome");
    edtBairro = edit("edtBairro", "bairro", 100);
    edtNumero = edit("edtNumero", "numero", 10);
    edtRua = edit("edtRua", "rua", 100);
    edtComplemento = edit("edtComplemento", "complemento", 100);

    QGridLayout* g = gradeRegistro();
    campo(QStringLiteral("NOME"), edtNome, 2, 0, 2);
    campo(QStringLiteral("CPF"), edtCPF, 4, 0);
    campo(QStringLiteral("CONTATO"), edtContato1, 6, 0);
    campo(QStringLiteral("CONTATO"), edtContato2, 8, 0);
    campo(QStringLiteral("OBS"), edtObs, 10, 0, 2);
    campo(QStringLiteral("VENDEDOR"), dblVendedores, 0, 3, 2);
    campo(QStringLiteral("UF"), dblUF, 2, 3);
    campo(QStringLiteral("CIDADE"), dblCidade, 4, 3, 2);
    campo(QStringLiteral("BAIRRO"), edtBairro, 6, 3);
    campo(QStringLiteral("NUMERO"), edtNumero, 6, 4);
    campo(QStringLiteral("RUA"), edtRua, 8, 3, 2);
    campo(QStringLiteral("COMPLEMENTO"), edtComplemento, 10, 3, 2);
    g->setColumnMinimumWidth(2, 16);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(4, 1);
    g->setRowStretch(12, 1);
    for (QWidget* w : {static_cast<QWidget*>(edtCPF), static_cast<QWidget*>(edtContato1),
                       static_cast<QWidget*>(edtContato2), static_cast<QWidget*>(dblUF)})
        w->setMaximumWidth(130);
    controlesDeEntrada = {edtNome, edtCPF, edtContato1, edtContato2, edtObs, dblVendedores,
                          dblUF, dblCidade, edtBairro, edtNumero, edtRua, edtComplemento};
    // Picking a state has to reload the cities, otherwise the city control would go on offering
    // those of the state before.
    connect(dblUF, &ui::DBLookupComboBox::closeUp, this, ui::guard([this] { dblUFCloseUp(); }));
}

void TfrmCadCliente::montaPesquisa()
{
    auto* filtro = new QVBoxLayout;
    filtro->setSpacing(1);
    filtro->addWidget(rotulo(QStringLiteral("VENDEDOR"), abaLista));
    DBLookupComboBox1 = new ui::DBLookupComboBox(abaLista);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(qryVendedor, QStringLiteral("id"), QStringLiteral("nome"));
    DBLookupComboBox1->setMinimumWidth(220);
    filtro->addWidget(DBLookupComboBox1);
    faixaPesquisa()->insertLayout(1, filtro);
    // Picking a seller searches at once, without the search button.
    connect(DBLookupComboBox1, &ui::DBLookupComboBox::closeUp, this, ui::guard([this] { btnPesquisarClick(); }));

    Label10 = new QLabel(QStringLiteral("00"), abaLista);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label10->setMinimumWidth(60);
    QFont f = Label10->font();
    f.setBold(true);
    f.setPointSize(12);
    Label10->setFont(f);
    Label10->setStyleSheet(QStringLiteral("color: navy;"));
    faixaPesquisa()->addWidget(Label10, 0, Qt::AlignBottom);

    DBGrid1->setColumns({{QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60},
                         {QStringLiteral("nome"), QStringLiteral("NOME"), 300},
                         {QStringLiteral("cpf"), QStringLiteral("CPF"), 110},
                         {QStringLiteral("estado"), QStringLiteral("ESTADO"), 60},
                         {QStringLiteral("contato1"), QStringLiteral("TELEFONE"), 110}});
    // Index 1 is the NOME column of the list above and takes the spare width; the index has to
    // follow if the columns are reordered.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(DBGrid1);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Excluir1 = PopupMenu2->addAction(ImagensHot.value(4), QStringLiteral("Excluir"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
    connect(Excluir1, &QAction::triggered, this, ui::guard([this] { Excluir1Click(); }));
    // The grid is a scroll area, so the point arrives in its viewport's coordinates and has to be
    // mapped from there for the menu to open under the pointer.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

// A search may list every customer, many: the rows come in the background and the windows stay
// painted, the one opening over its opener included.
void TfrmCadCliente::btnPesquisarClick()
{
    db::BackgroundReads leitura;
    pesquisa();
}

// Rebuilds the list's statement from the two filters on every search, clearing the old parameters
// so that none is left over from a search by name. It starts no background read of its own; both
// callers declare one first.
void TfrmCadCliente::pesquisa()
{
    qryLista->close();
    qryLista->clearParams();
    // The condition that is true for every row lets each filter below add its own "and" without
    // knowing whether another came before.
    qryLista->sql = QStringList{QStringLiteral("select * from clientes"), QStringLiteral("where (1=1)")};
    if (qryVendedor->active() && qryVendedor->asInt(QStringLiteral("id")) > 0)
        qryLista->sql << QStringLiteral("AND idRef= ") + QString::number(qryVendedor->asInt(QStringLiteral("id")));
    if (!MaskEdit1->text().isEmpty()) {
        qryLista->sql << QStringLiteral("and nome like :paramEdit");
        qryLista->param(QStringLiteral("paramEdit")) = contem(MaskEdit1->text());
    }
    // The id settles the order of customers with the same name, so they do not change places
    // between searches.
    qryLista->sql << QStringLiteral("order by nome, id");
    qryLista->open();
    // At least two digits are shown, so 7 customers appear as 07.
    Label10->setText(fmt::formatFloat(QStringLiteral("00"), qryLista->recordCount()));
}

// Replaces the text of qryCidades, so the list of all cities set in the constructor serves only
// until the first state is read. From then on the query holds the cities of the last state asked
// for.
void TfrmCadCliente::leCidades(const QString& uf)
{
    qryCidades->close();
    qryCidades->sql = QStringList{QStringLiteral("select * from municipios"), QStringLiteral("where uf = :uf")};
    qryCidades->param(QStringLiteral("uf")) = uf;
    qryCidades->open();
}

// The lists are read when first needed; the cities are those of the record's state, so the city
// of a shown or edited customer is always among them.
void TfrmCadCliente::abreEscolhas()
{
    for (db::Query* q : {qryMunicipios, qryVendedores})
        if (!q->active())
            q->open();
    // A record query that is not open counts as having no state. In that case the cities are
    // opened only if they are closed, and an open list stays as it is.
    const QString uf = qryCliente->active() ? qryCliente->asString(QStringLiteral("estado")) : QString();
    if (!uf.isEmpty())
        leCidades(uf);
    else if (!qryCidades->active())
        qryCidades->open();
}

// A new customer starts active and stamped with both date and time, set before the user types
// anything.
void TfrmCadCliente::valoresIniciais()
{
    qryCliente->setValue(QStringLiteral("dataCadastro"), relogio::agora());
    qryCliente->setValue(QStringLiteral("ativo"), 1);
}

void TfrmCadCliente::dblUFCloseUp()
{
    leCidades(dblUF->currentText());
    // The city chosen before belongs to the previous state. With the selection cleared, podeSalvar
    // refuses the record until a city is picked from the new list.
    dblCidade->setCurrentIndex(-1);
}

// Checks the required fields one at a time and stops at the first refusal, so the user gets one
// message per attempt. It also rewrites optional fields on the way, and a save refused further
// down has already changed them in the record.
bool TfrmCadCliente::podeSalvar()
{
    const QString preencha = QStringLiteral("Preencha %1 do Cliente antes de Salvar!");
    if (!exige(preenchido(QStringLiteral("nome")), edtNome, preencha.arg(QStringLiteral("o NOME")))
        || !exige(preenchido(QStringLiteral("contato1")), edtContato1, preencha.arg(QStringLiteral("o CONTATO"))))
        return false;
    // A complete number under the mask (00)00000-0000 has 14 characters. The second contact is
    // optional, so a partial one, such as 13 characters with a digit missing, is emptied without a
    // message.
    if (qryCliente->asString(QStringLiteral("contato2")).trimmed().size() != 14)
        qryCliente->setValue(QStringLiteral("contato2"), QStringLiteral(""));
    // State and city are judged by the row selected in the control, whereas the text fields are
    // judged by the value in the record.
    if (!exige(dblUF->currentIndex() >= 0, dblUF, preencha.arg(QStringLiteral("o ESTADO")))
        || !exige(dblCidade->currentIndex() >= 0, dblCidade, preencha.arg(QStringLiteral("a CIDADE")))
        || !exige(preenchido(QStringLiteral("bairro")), edtBairro, preencha.arg(QStringLiteral("o BAIRRO")))
        || !exige(preenchido(QStringLiteral("rua")), edtRua, preencha.arg(QStringLiteral("a RUA"))))
        return false;
    // These three may be left blank and are then stored as the text 0.
    for (const char* campo : {"numero", "complemento", "obs"})
        if (!preenchido(QLatin1String(campo)))
            qryCliente->setValue(QLatin1String(campo), QStringLiteral("0"));
    // Row 0, for no seller, is a selected row and passes; only a control with nothing selected is
    // refused.
    if (!exige(dblVendedores->currentIndex() >= 0, dblVendedores, preencha.arg(QStringLiteral("o VENDEDOR"))))
        return false;
    // a CPF control left with its punctuation only holds no CPF
    if (!temDigito(qryCliente->asString(QStringLiteral("cpf"))))
        qryCliente->setValue(QStringLiteral("cpf"), QVariant());
    return true;
}

void TfrmCadCliente::depoisDeSalvar()
{
    qryLista->refresh();
    qryEu->close();
    // The statement has no condition on the id, so it reaches every customer holding this text,
    // not just the one saved. Null is also what podeSalvar stores when no CPF was typed.
    qryEu->sql = QStringList{QStringLiteral("update clientes set cpf=null"), QStringLiteral("where cpf='000.000.000-00'")};
    qryEu->execSql();
}

// A blank CPF is accepted, as the field is optional. Otherwise the check digits are tested first
// and then, for a new record, whether another customer has the same CPF. A CPF with wrong digits
// still goes on to the look-up, so both messages can appear.
bool TfrmCadCliente::edtCPFKeyDown()
{
    const QString cpf = edtCPF->text();
    if (!temDigito(cpf))
        return true;
    bool aceito = true;
    if (!uCadCliente::CpfValido(cpf)) {
        ui::Prompt::show({kAtencao, QStringLiteral("O CPF não é valido! Adicionar CPF válido!"), ui::Icon::None,
                          ui::Buttons::Ok});
        edtCPF->setFocus();
        aceito = false;
    }
    // The look-up is only for new records, because a saved customer would find their own row and
    // be refused.
    if (!novo)
        return aceito;
    qryVerifica->close();
    // The CPF is compared as the control gives it, punctuation included.
    qryVerifica->param(QStringLiteral("cpf")) = cpf;
    try {
        qryVerifica->open();
    } catch (const std::exception&) {
        return aceito; // a failed look-up counts as not found
    }
    if (qryVerifica->isEmpty())
        return aceito;
    ui::Prompt::show({kAtencao, QStringLiteral("O CPF já está cadastrado! Verifique!"), ui::Icon::Question, ui::Buttons::Ok});
    // The repeated CPF is taken off the record only while the record is open for editing.
    if (qryCliente->editing())
        qryCliente->setValue(QStringLiteral("cpf"), QVariant());
    edtCPF->setFocus();
    return false;
}

// Holds back Enter, on the main keys or the keypad, while the CPF control has the focus and its
// check refuses the value. Any other key, and an accepted CPF, goes on to the base form.
bool TfrmCadCliente::FormKeyDown(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && QApplication::focusWidget() == edtCPF) {
        // Starts as accepted, so only a check that ran to its end and returned false keeps the key
        // from the base form.
        bool aceito = true;
        ui::guarded([&] { aceito = edtCPFKeyDown(); });
        if (!aceito)
            return true; // the focus stays on the CPF
    }
    return TfrmCadastro::FormKeyDown(e);
}

void TfrmCadCliente::Excluir1Click()
{
    const QString id = idDaLista();
    if (id.isEmpty() || !ui::Prompt::ask(QStringLiteral("Excluir este cadastro de cliente?")))
        return;
    // the look for sheets locks where a sheet of this customer would go, so none comes in before the
    // delete (the field application's insert waits for the commit)
    db::Transaction transacao;
    qryEu->close();
    // One row is enough to know that the customer has sheets, so the search stops at the first.
    qryEu->sql = QStringList{QStringLiteral("select id from pedidocliente where idCliente=") + id, QStringLiteral("limit 1"),
                             QStringLiteral("for update")};
    qryEu->open();
    if (!qryEu->isEmpty()) {
        ui::Prompt::warning(QStringLiteral("Não é possível excluir este cliente. Ele tem fichas cadastradas"));
        return;
    }
    qryEu->close();
    qryEu->sql = QStringList{QStringLiteral("delete from clientes where id=") + id};
    // The commit comes before the list is read again, so the locks are not held during a search
    // that may be long. The callback uses the transaction by reference and therefore has to run
    // before this method returns.
    qryEu->execDelete([&] {
        transacao.commit();
        btnPesquisarClick();
    });
}
