/*
 * Loads one customer's account once, in the constructor; nothing here reloads it later. The opener
 * must therefore set uContasReceberCliente::idCliente before constructing the window, since a
 * later change leaves the grids as they are. One receber::ContasReceber object, created with the
 * window as its parent, runs the searches and holds the queries behind both grids and the total
 * shown at the top.
 */
#include "receivables/uContasReceberCliente.h"

#include "platform/db/BackgroundRead.h"
#include "platform/db/Query.h"
#include "platform/format/Relogio.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/Csv.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"
#include "receivables/ContasReceber.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using paineis::nomeado;

TfrmContasReceberCliente::TfrmContasReceberCliente(QWidget* parent)
    : TfrmModelo(parent), contas(new receber::ContasReceber(this))
{
    setObjectName(QStringLiteral("frmContasReceberCliente"));
    setWindowTitle(QStringLiteral("CONTAS A RECEBER - CLIENTE"));
    setFixedSize(1100, 600);

    Panel1->setFixedHeight(52);
    lblCliente = nomeado(paineis::legenda(QString()), "lblCliente");
    QFont grande = lblCliente->font();
    grande.setPointSize(grande.pointSize() + 3);
    lblCliente->setFont(grande);
    btnSair = paineis::botaoSair(ImagensHot.value(6));
    auto* barra = new QGridLayout(Panel1);
    barra->setContentsMargins(8, 2, 6, 4);
    barra->addWidget(lblCliente, 0, 0, 2, 1);
    barra->setColumnStretch(0, 1);
    barra->addWidget(paineis::legenda(QStringLiteral("A RECEBER")), 0, 1, Qt::AlignRight);
    lblTotal = paineis::valor(QStringLiteral("lblTotal"));
    barra->addWidget(lblTotal, 1, 1);
    barra->addWidget(btnSair, 0, 2, 2, 1, Qt::AlignVCenter);

    // mid(4) drops the first four entries of the column list for open sheets, so inserting or
    // moving a column near the start of that list changes this grid too.
    DBGrid1 = paineis::grade(QStringLiteral("DBGrid1"), contas->qryAbertas, receber::colunasAbertas().mid(4));
    // The first text of an entry is the field read and the second its heading, and they can
    // differ: DESCONTO shows comissao, PAGOU shows prestouconta.
    DBGrid2 = paineis::grade(QStringLiteral("DBGrid2"), contas->qryHistorico,
                             {{QStringLiteral("data"), QStringLiteral("DATA"), 75},
                              {QStringLiteral("ficha"), QStringLiteral("FICHA"), 45},
                              {QStringLiteral("idPedido"), QStringLiteral("PEDIDO"), 55},
                              {QStringLiteral("nomeRota"), QStringLiteral("ROTA DA COBRANÇA"), 120},
                              {QStringLiteral("tipo"), QStringLiteral("TIPO"), 80},
                              {QStringLiteral("forma"), QStringLiteral("FORMA"), 100},
                              {QStringLiteral("prestouconta"), QStringLiteral("PAGOU"), 75},
                              {QStringLiteral("comissao"), QStringLiteral("DESCONTO"), 70},
                              {QStringLiteral("resta"), QStringLiteral("RESTA"), 75}});
    auto* area = new QVBoxLayout(Panel2);
    area->setContentsMargins(4, 4, 4, 4);
    area->setSpacing(2);
    area->addWidget(paineis::faixa(QStringLiteral("FICHAS EM ABERTO")));
    area->addWidget(DBGrid1, 1);
    area->addWidget(paineis::faixa(QStringLiteral("PAGAMENTOS")));
    area->addWidget(DBGrid2, 1);
    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::reject);

    FormCreate();
    ui::guarded([this] {
        db::BackgroundReads leituras;
        contas->hoje = relogio::hoje();
        // Only the customer is set in the filter; its other fields keep their defaults.
        contas->Pesquisar({.cliente = uContasReceberCliente::idCliente});
        contas->Historico(uContasReceberCliente::idCliente);
        db::Query nome;
        nome.sql << "select nome from clientes where id=" + QString::number(uContasReceberCliente::idCliente);
        nome.open();
        lblCliente->setText(nome.asString(QStringLiteral("nome")));
    });
    lblTotal->setText(contas->Total.format(QStringLiteral("##,##0.00")));
    // Naming std::pair in the first entry fixes the element type, a grid pointer and a const
    // char*, which the plain braces of the second need.
    for (auto [grade, nome] : {std::pair{DBGrid1, "Fichas em Aberto"}, {DBGrid2, "Pagamentos"}})
        ui::ofereceCsv(grade, [this, lista = QString::fromUtf8(nome)] {
            // The label and the date are read each time the lambda is called; lista is its own
            // copy, because the loop's variables end with each turn.
            return ui::nomeDeArquivo({lblCliente->text(), lista,
                                      relogio::hoje().toString(QStringLiteral("yyyy-MM-dd"))});
        });
}

bool TfrmContasReceberCliente::FormKeyDown(QKeyEvent* e)
{
    // Escape presses the exit button, so key and mouse close by the same path.
    if (e->key() == Qt::Key_Escape) {
        btnSair->click();
        return true;
    }
    return TfrmModelo::FormKeyDown(e);
}
