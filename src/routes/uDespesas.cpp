/*
 * Lists the routes with their seller's name, narrowed by a piece of text matched against the id,
 * the seller or the route name. The constructor builds the screen and ends by running the search
 * once, so the window starts with an unfiltered list. The id of the checked filter button doubles
 * as the index of the SQL condition, which ties the order of the buttons to the order of the
 * conditions. A double click passes the row's id to the details window through uDetRota::rota.
 */
#include "routes/uDespesas.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "platform/ui/Screens.h"
#include "routes/uDetRota.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmDespesas::TfrmDespesas(QWidget* parent) : TfrmModelo(parent)
{
    setObjectName(QStringLiteral("frmDespesas"));
    setWindowTitle(QStringLiteral("frmDespesas"));
    tamanhoInicial(700, 480);

    qryLista = new db::Query(this);
    qryLista->setObjectName(QStringLiteral("qryLista"));

    btnSair = paineis::barraDeSair(Panel1, ImagensHot.at(6));

    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ui::upperCaseWhileTyping(Edit1);
    btnPesquisar = paineis::botao(QStringLiteral("btnPesquisar"), QStringLiteral("PESQUISAR"), ImagensHot.at(5));
    RadioGroup1 = new QGroupBox(QStringLiteral("FILTROS:"));
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    filtros = new QButtonGroup(RadioGroup1);
    auto* escolhas = new QHBoxLayout(RadioGroup1);
    escolhas->setContentsMargins(6, 2, 6, 2);
    for (const QString& texto : {QStringLiteral("ID"), QStringLiteral("VENDEDOR"), QStringLiteral("ROTA")}) {
        auto* b = new QRadioButton(texto);
        // The id is the number of buttons already in the group, so the three get 0, 1 and 2.
        // btnPesquisarClick picks its condition by this id; a new choice needs its condition at
        // the same position.
        filtros->addButton(b, filtros->buttons().size());
        escolhas->addWidget(b);
    }
    filtros->button(0)->setChecked(true);
    auto* pesquisa = new QGridLayout;
    pesquisa->setVerticalSpacing(1);
    pesquisa->addWidget(paineis::legenda(QStringLiteral("PESQUISA:")), 0, 0);
    pesquisa->addWidget(Edit1, 1, 0);
    pesquisa->addWidget(btnPesquisar, 1, 1);
    pesquisa->addWidget(RadioGroup1, 0, 2, 2, 1);
    pesquisa->setColumnStretch(0, 1);

    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), qryLista,
                             {{"id", "ID", 55},
                              {"rota", "ROTA", 230},
                              {"mes", "MÊS", 110},
                              {"nome", "VENDEDOR", 190},
                              {"ativo", "ATIVO", 45}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* rotas = new QVBoxLayout;
    rotas->addLayout(pesquisa);
    rotas->addWidget(paineis::faixa(QStringLiteral("ROTAS")));
    rotas->addWidget(DBGrid1, 1);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(paineis::aba(rotas), QStringLiteral("ROTAS"));
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(4, 4, 4, 4);
    area->addWidget(PageControl1);

    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::close);
    connect(btnPesquisar, &QAbstractButton::clicked, this, ui::guard([this] { btnPesquisarClick(); }));
    connect(DBGrid1, &ui::DBGrid::activated, this, ui::guard([this] { DBGrid1DblClick(); }));
    FormCreate();
    // Comes after the widgets, as the search reads Edit1 and filtros. Edit1 is still empty here,
    // so no condition is added.
    ui::guarded([this] { btnPesquisarClick(); });
}

void TfrmDespesas::btnPesquisarClick()
{
    static const QString condicoes[] = {QStringLiteral("where rotas.id like :paramEdit"),
                                        QStringLiteral("where usuarios.nome like :paramEdit"),
                                        QStringLiteral("where rotas.rota like :paramEdit")};
    qryLista->close();
    // An unfiltered search has no :paramEdit, so the value left by an earlier filtered one is
    // dropped before the SQL is rebuilt.
    qryLista->clearParams();
    qryLista->sql = QStringList{QStringLiteral("select rotas.*, usuarios.nome from rotas"),
                                QStringLiteral("inner join usuarios on usuarios.id = rotas.idRef")};
    if (!Edit1->text().isEmpty()) {
        // checkedId() is -1 when no button is checked; max turns that into 0, the ID condition.
        qryLista->sql << condicoes[std::max(0, filtros->checkedId())];
        // Matches any part of the field: with ID chosen, typing 1 finds routes 1, 10 and 21.
        qryLista->param(QStringLiteral("paramEdit")) = QLatin1Char('%') + Edit1->text() + QLatin1Char('%');
    }
    qryLista->open();
}

void TfrmDespesas::DBGrid1DblClick()
{
    if (qryLista->recNo() < 0)
        return;
    // Set before openScreen, because the details window reads it in its constructor.
    uDetRota::rota = qryLista->displayText(QStringLiteral("id"));
    ui::openScreen(this, frmDetRota);
}
