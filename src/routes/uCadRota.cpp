/*
 * Registers sales routes in table rotas: period, seller, vehicle and odometer readings on the
 * first tab, a list filtered by text and seller on the second. The base class runs the entry,
 * while this code supplies the bound controls, the starting values and the checks before saving.
 * Editar first makes sure the record loaded is the one marked in the list. The list's menu opens
 * the stock and detail windows, which get their route through namespace variables set just before
 * they open. The window will not close while an entry is under way.
 */
#include "routes/uCadRota.h"

#include "platform/db/Query.h"
#include "platform/format/Numero.h"
#include "platform/format/Relogio.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Screens.h"
#include "routes/uDetRota.h"
#include "routes/uEstoqueRota.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The route registry's own form of a Salvar check.
bool exigeRota(bool preenchido, QWidget* controle, const QString& campo)
{
    // Shows nothing when the field is filled, so the checks can be chained with && and only the
    // first gap is reported.
    if (preenchido)
        return true;
    ui::Prompt::show({QStringLiteral("ATENÇÃO!"),
                      QStringLiteral("PREENCHA O CAMPO \"%1\" ANTES DE SALVAR!").arg(campo), ui::Icon::Question,
                      ui::Buttons::Ok});
    controle->setFocus();
    return false;
}

// An odometer reading: whole kilometres or with one decimal. Its FLOAT column gives back six
// significant digits, so larger readings would be stored as another number.
const fmt::RegraNumero kKm{1, 999999, false, true};
constexpr double kKmComDecimal = 100000;

QDateTimeEdit* seletorDeData(const char* nome)
{
    auto* d = new QDateTimeEdit;
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    d->setCalendarPopup(true);
    // Sets Brazilian Portuguese for the picker whatever language the system uses.
    d->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return d;
}

} // namespace

// The queries are made before montaRegistro and montaLista, which use them as sources for their
// boxes. The date pickers and the seller filter exist only after those calls, so they get their
// first values at the end, before the first search.
TfrmCadRota::TfrmCadRota(QWidget* parent)
    : TfrmCadastro(parent, QStringLiteral("CADASTRO DE ROTAS"), QStringLiteral("CADASTRO"), QStringLiteral("LISTAGEM"))
{
    setObjectName(QStringLiteral("frmCadRota"));
    setFixedSize(700, 460);
    const auto consulta = [this](const char* nome, const QStringList& linhas) {
        auto* q = new db::Query(this);
        q->setObjectName(QLatin1String(nome));
        q->sql = linhas;
        return q;
    };
    qryRota = consulta("qryRota", {});
    defineRegistro(qryRota, QStringLiteral("rotas"));
    qryFuncionario = consulta("qryFuncionario", {QStringLiteral("select * from usuarios")});
    // Only active vehicles can be chosen, and podeSalvar asks for a chosen one, whereas the list
    // of sellers has no such condition.
    qryVeiculo = consulta("qryVeiculo", {QStringLiteral("select * from lojas"), QStringLiteral("where ativo = 1")});
    // The union adds a made-up row with id 0 to the users, giving the filter an entry for
    // everybody. btnPesquisarClick takes 0 to mean no seller condition.
    qryVendedores = consulta("qryVendedores", {QStringLiteral("select 0 id, '<TODOS>' nome"), QStringLiteral("union"),
                                               QStringLiteral("select id, nome from usuarios")});

    // routes are never deleted here
    btnExcluir->hide();
    // Esc does nothing in this window
    escSai(false);
    montaRegistro();
    montaLista();
    iniciaCadastro();

    PageControl1->setCurrentIndex(1);
    ui::guarded([this] {
        qryVendedores->open();
        // Puts the filter on the first row read, so that the search below already has a key to
        // work with.
        DBLookupComboBox1->setKeyValue(qryVendedores->value(QStringLiteral("id")));
        const QDateTime agora = relogio::agora();
        // The pickers start with the 30 days up to now. They belong to the record and not to the
        // list, whose search has no date condition.
        dtI->setDateTime(agora.addDays(-30));
        dtF->setDateTime(agora);
        btnPesquisarClick();
    });
}

void TfrmCadRota::montaRegistro()
{
    codigoEAtivo();
    edtRota = new ui::DBEdit;
    edtRota->setObjectName(QStringLiteral("edtRota"));
    edtRota->setDataField(qryRota, QStringLiteral("rota"));
    edtRota->setUpperCase(true);
    edtRota->setMaxLength(100); // rotas.rota
    dtI = seletorDeData("dtI");
    dtF = seletorDeData("dtF");
    dblVendedor = new ui::DBLookupComboBox;
    dblVendedor->setObjectName(QStringLiteral("dblVendedor"));
    // The box shows the user's name and stores the id in idRef, the same column the list's join
    // and the seller filter go by.
    dblVendedor->setListSource(qryFuncionario, QStringLiteral("id"), QStringLiteral("nome"));
    dblVendedor->setDropDownFields({QStringLiteral("id"), QStringLiteral("nome")});
    dblVendedor->setDataField(qryRota, QStringLiteral("idRef"));
    dblVeiculo = new ui::DBLookupComboBox;
    dblVeiculo->setObjectName(QStringLiteral("dblVeiculo"));
    dblVeiculo->setListSource(qryVeiculo, QStringLiteral("id"), QStringLiteral("nome"));
    dblVeiculo->setDataField(qryRota, QStringLiteral("veiculo"));
    edtKmInicial = new ui::DBEdit;
    edtKmInicial->setObjectName(QStringLiteral("edtKmInicial"));
    edtKmInicial->setDataField(qryRota, QStringLiteral("kminicial"));
    edtKmFinal = new ui::DBEdit;
    edtKmFinal->setObjectName(QStringLiteral("edtKmFinal"));
    edtKmFinal->setDataField(qryRota, QStringLiteral("kmfinal"));
    // Both readings share one rule, the same kKm that kmValido applies again on saving, so typing
    // and saving agree on what a valid number is.
    for (ui::DBEdit* km : {edtKmInicial, edtKmFinal}) {
        km->setAlignment(Qt::AlignRight);
        km->setMaxLength(12);
        km->setRegraNumero(kKm);
    }

    QGridLayout* g = gradeRegistro();
    campo(QStringLiteral("ROTA"), edtRota, 2, 0, 2);
    campo(QStringLiteral("INICIO"), dtI, 4, 0);
    campo(QStringLiteral("FIM"), dtF, 4, 1);
    campo(QStringLiteral("VENDEDOR"), dblVendedor, 6, 0);
    campo(QStringLiteral("VEICULO"), dblVeiculo, 6, 1);
    campo(QStringLiteral("KM INICIAL"), edtKmInicial, 8, 0);
    campo(QStringLiteral("KM FINAL"), edtKmFinal, 8, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(10, 1);
    controlesDeEntrada = {edtRota, dtI, dtF, dblVendedor, dblVeiculo, edtKmInicial, edtKmFinal};
}

void TfrmCadRota::montaLista()
{
    DBLookupComboBox1 = new ui::DBLookupComboBox;
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // This box has no data field: choosing a seller here changes the filter and never the route
    // being edited.
    DBLookupComboBox1->setListSource(qryVendedores, QStringLiteral("id"), QStringLiteral("nome"));
    DBLookupComboBox1->setMinimumWidth(240);
    auto* filtro = new QVBoxLayout;
    filtro->setSpacing(1);
    filtro->addWidget(rotulo(QStringLiteral("VENDEDOR"), abaLista));
    filtro->addWidget(DBLookupComboBox1);
    faixaPesquisa()->addLayout(filtro);

    DBGrid1->setColumns({{QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60},
                         {QStringLiteral("rota"), QStringLiteral("ROTA"), 250},
                         {QStringLiteral("mes"), QStringLiteral("MÊS"), 110},
                         {QStringLiteral("nome"), QStringLiteral("VENDEDOR"), 180},
                         {QStringLiteral("ativo"), QStringLiteral("ATIVO"), 45}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    PopupMenu1 = paineis::menuDaGrade(DBGrid1, QStringLiteral("PopupMenu1"), QStringLiteral("EditarEstoque1"),
                                      QStringLiteral("Editar Estoque da Rota"));
    // The menu arrives with its first action already made from the names passed above, so it is
    // picked up here and not created. It has to be taken from the front, as the second action is
    // added next.
    EditarEstoque1 = PopupMenu1->actions().constFirst();
    DetalhesRota1 = PopupMenu1->addAction(QStringLiteral("Detalhes da Rota"));
    DetalhesRota1->setObjectName(QStringLiteral("DetalhesRota1"));

    // Searches as soon as the drop-down closes, so a newly chosen seller takes effect without a
    // press of the search button.
    connect(DBLookupComboBox1, &ui::DBLookupComboBox::closeUp, this, ui::guard([this] { btnPesquisarClick(); }));
    // a click on a route offers Editar for it, unless an entry is under way
    connect(DBGrid1, &QAbstractItemView::clicked, this,
            [this] { btnAlterar->setEnabled(btnNovo->isEnabled() && !idDaLista().isEmpty()); });
    connect(EditarEstoque1, &QAction::triggered, this, ui::guard([this] { EditarEstoque1Click(); }));
    connect(DetalhesRota1, &QAction::triggered, this, ui::guard([this] { DetalhesRota1Click(); }));
}

void TfrmCadRota::btnPesquisarClick()
{
    qryLista->close();
    qryLista->clearParams();
    // The inner join brings the seller's name and leaves out a route whose idRef matches no user.
    // The condition that is true for every row lets each filter below begin with "and", whether or
    // not another came before it.
    qryLista->sql = QStringList{QStringLiteral("select rotas.*, usuarios.nome from rotas"),
                                QStringLiteral("inner join usuarios on usuarios.id = rotas.idRef"),
                                QStringLiteral("where (1=1)")};
    if (!MaskEdit1->text().isEmpty()) {
        qryLista->sql << QStringLiteral("and rota like :paramEdit");
        qryLista->param(QStringLiteral("paramEdit")) = contem(MaskEdit1->text());
    }
    const qint64 vendedor = DBLookupComboBox1->keyValue().toLongLong();
    if (vendedor > 0)
        qryLista->sql << QStringLiteral("and rotas.idRef=") + QString::number(vendedor);
    // The highest id comes first, which puts the routes registered last at the top.
    qryLista->sql << QStringLiteral("ORDER BY rotas.id desc");
    qryLista->open();
}

// Editar works on the list's current route: the one loaded, or that route loaded now when the
// record holds none or another one.
void TfrmCadRota::btnAlterarClick()
{
    const QString id = idDaLista();
    if (id.isEmpty())
        return;
    // If route 12 is loaded and the list stands on 15, the ids differ and 15 is loaded first. If
    // 15 is already loaded, it is edited as it is. The test for an open query with a current row
    // comes first, as the id cannot be read without one.
    if (!qryRota->active() || qryRota->recNo() < 0 || QString::number(qryRota->asInt(QStringLiteral("id"))) != id)
        DBGrid1DblClick();
    TfrmCadastro::btnAlterarClick();
}

void TfrmCadRota::abreEscolhas()
{
    // Sources of the seller and vehicle boxes of the record; until they are open those boxes have
    // no rows to choose from or to find a name in.
    qryFuncionario->open();
    qryVeiculo->open();
}

void TfrmCadRota::valoresIniciais()
{
    qryRota->setValue(QStringLiteral("ativo"), 1);
    qryRota->setValue(QStringLiteral("mes"), QStringLiteral("0"));
    // The pickers are not bound to a field, so their values are copied into the new record by
    // hand.
    qryRota->setValue(QStringLiteral("inicio"), dtI->dateTime());
    qryRota->setValue(QStringLiteral("fim"), dtF->dateTime());
}

// A kilometre reading left empty is stored as 0 (the columns take no null); one the column cannot
// keep as typed is refused, saying how to type it.
bool TfrmCadRota::kmValido(ui::DBEdit* edit, const QString& campo, const QString& nome)
{
    const QVariant km = qryRota->value(campo);
    if (km.isNull()) {
        // Written to the record itself, so the check also completes the data: an empty reading is
        // already 0 when the save goes on.
        qryRota->setValue(campo, 0.0);
        return true;
    }
    // The field may hold text or a number. Text is parsed under the rule and a number is compared
    // with it; either way an empty error means it was accepted.
    QString erro = km.typeId() == QMetaType::QString ? fmt::leNumero(km.toString(), kKm).erro
                                                      : fmt::confereNumero(km.toDouble(), kKm);
    // Checked apart because the rule has no way to say that the decimal is allowed only up to a
    // certain size. The numbers 99999.5 and 150000 pass, while 150000.5 is refused.
    if (erro.isEmpty() && km.toDouble() >= kKmComDecimal && km.toDouble() != std::floor(km.toDouble()))
        erro = QStringLiteral("com casa decimal, o maior valor aceito é 99.999,9");
    if (erro.isEmpty())
        return true;
    ui::Prompt::show({QStringLiteral("ATENÇÃO!"), fmt::avisoDeNumero(nome, erro), ui::Icon::Warning, ui::Buttons::Ok});
    edit->setFocus();
    // The whole reading is selected so that typing replaces it at once.
    edit->selectAll();
    return false;
}

// For seller and vehicle the test is whether the box stands on a row of its list, not whether the
// field has a value, so an id missing from the list does not pass. The readings come last, since
// kmValido may write to the record.
bool TfrmCadRota::podeSalvar()
{
    return exigeRota(preenchido(QStringLiteral("rota")), edtRota, QStringLiteral("ROTA"))
           && exigeRota(dblVendedor->currentIndex() >= 0, dblVendedor, QStringLiteral("VENDEDOR"))
           && exigeRota(dblVeiculo->currentIndex() >= 0, dblVeiculo, QStringLiteral("VEICULO"))
           && kmValido(edtKmInicial, QStringLiteral("kminicial"), QStringLiteral("KM INICIAL"))
           && kmValido(edtKmFinal, QStringLiteral("kmfinal"), QStringLiteral("KM FINAL"));
}

// However the window is asked to close, an entry under way keeps it open.
void TfrmCadRota::closeEvent(QCloseEvent* e)
{
    // Cancelar is enabled only during an entry, so the button itself tells whether one is under
    // way. Ignoring the event is what makes Qt keep the window open.
    if (btnCancelar->isEnabled()) {
        ui::Prompt::show({QStringLiteral("Atenção"), QStringLiteral("Termine a operação antes de Sair"),
                          ui::Icon::Warning, ui::Buttons::Ok});
        e->ignore();
        return;
    }
    TfrmCadastro::closeEvent(e);
}

void TfrmCadRota::EditarEstoque1Click()
{
    if (idDaLista().isEmpty())
        return;
    // The route and its seller are set before the window is opened, so they are in place from its
    // first moment. Both come from the list's current row, which is why an empty list returns
    // above.
    uEstoqueRota::numrota = int(qryLista->asInt(QStringLiteral("id")));
    uEstoqueRota::CodVendedor = int(qryLista->asInt(QStringLiteral("idRef")));
    const QString vendedor = qryLista->asString(QStringLiteral("nome"));
    // The seller's name goes in through the function given to openScreen, as the label exists only
    // once the window has been made.
    ui::openScreen(this, frmEstoque, [&](TfrmEstoque& f) { f.lblVendedor->setText(vendedor); });
}

void TfrmCadRota::DetalhesRota1Click()
{
    const QString id = idDaLista();
    if (id.isEmpty())
        return;
    // Passed on as the text of the id and, as with the stock window, set before the opening.
    uDetRota::rota = id;
    ui::openScreen(this, frmDetRota);
}
