// The tabs of the collections step: cash sales, collections, uncollected sheets, transfers.
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "settlement/Paineis.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The columns of the collections and transfers grids; they differ in the width of "FICHA".
QVector<db::Column> colunasEntradas(int larguraFicha)
{
    // Each entry gives the dataset field, the title and, where set, a width. Collections pass 39
    // for FICHA and transfers 60; a change to any other column reaches both grids.
    return {{"ficha", "FICHA", larguraFicha},
            {"prestouconta", "VALOR"},
            {"FORMA", "FORMA", 99},
            {"idPedido", "PEDIDO"},
            {"dataCadastro", "DATA", 115},
            {"nome", "CLIENTE", 167},
            {"cidade", "CIDADE", 197},
            {"endereco", "ENDEREÇO", 164},
            {"bairro", "BAIRRO", 126},
            {"contato1", "CONTATO 1", 98},
            {"contato2", "CONTATO 2", 90}};
}

// Stacks a strip over a body in a new tab page. Only the body has a stretch factor, so extra
// height goes to it, and the layout makes both widgets children of the page.
QWidget* abaComTotal(QWidget* strip, QWidget* body)
{
    auto* tab = new QWidget;
    auto* box = new QVBoxLayout(tab);
    box->setContentsMargins(4, 4, 4, 4);
    box->addWidget(strip);
    box->addWidget(body, 1);
    return tab;
}

} // namespace

// Builds the cash sales page with the grid on top and the totals below it, the reverse of
// abaComTotal, which is why the page is put together by hand.
QWidget* TfrmPrestacaoDeContas::montaAVista()
{
    DBGrid17 = paineis::grade(QStringLiteral("DBGrid17"), settlement->qryAvista,
                              {{"id", "PEDIDO", 76},
                               {"ficha", "FICHA", 49},
                               {"dataCadastro", "DATA", 67},
                               {"prestouconta", "VALOR", 90},
                               {"nome", "CLIENTE", 241}});
    // The object names and the label members are two parallel lists: the first name belongs to
    // lblTotalAv, the last to lblQtAv. Reordering one without the other would give labels the
    // wrong names.
    QGridLayout* totals = paineis::totaisDeVenda(
        {QStringLiteral("lblTotalAv"), QStringLiteral("lblComissaoAv"), QStringLiteral("lblLiquidoAv"),
         QStringLiteral("lblQtAv")},
        lblTotalAv, lblComissaoAv, lblLiquidoAv, lblQtAv);

    auto* tab = new QWidget;
    auto* box = new QVBoxLayout(tab);
    box->setContentsMargins(4, 4, 4, 4);
    box->addWidget(DBGrid17, 1);
    box->addLayout(totals);
    return tab;
}

// Builds the collections page: total and print button in the strip, the entries and the short
// summary list side by side below. AdvGlowButton1 gets its click handler in ligaRelatorios, which
// therefore has to run after this method.
QWidget* TfrmPrestacaoDeContas::montaCobrancas()
{
    auto* strip = new QWidget;
    auto* top = new QHBoxLayout(strip);
    top->setContentsMargins(0, 0, 0, 0);
    // The returned widget goes into the strip, while the label for the amount itself comes back
    // through the second argument.
    top->addWidget(paineis::totalAcima(QStringLiteral("Label32"), Label32));
    // The stretch pushes the print button to the right edge.
    top->addStretch(1);
    AdvGlowButton1 = new ui::GlowButton(QStringLiteral("Imprimir"));
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton1->setIcon(ImagensHot.at(7));
    top->addWidget(AdvGlowButton1);

    DBGrid6 = paineis::grade(QStringLiteral("DBGrid6"), settlement->qryCobrancas, colunasEntradas(39));
    DBGrid6->setSortOnTitleClick(true);
    DBGrid16 = paineis::grade(QStringLiteral("DBGrid16"), settlement->memCobranca,
                              {{"DESCRICAO", "DESCRIÇÃO", 203}, {"VALOR", "VALOR", 69}});
    // Sums the two column widths, the frame on both sides and 2 px more: with a 1 px frame, 203 +
    // 69 + 2 + 2 = 276. The widths repeat those in the column list above, so change both together.
    DBGrid16->setFixedWidth(203 + 69 + 2 * DBGrid16->frameWidth() + 2);
    auto* body = new QWidget;
    auto* grids = new QHBoxLayout(body);
    grids->setContentsMargins(0, 0, 0, 0);
    // DBGrid6 takes all the remaining width because DBGrid16 is fixed.
    grids->addWidget(DBGrid6, 1);
    grids->addWidget(DBGrid16);
    return abaComTotal(strip, body);
}

// Writes out its own column list because this query names its fields differently: the amount is
// "valor" and the order "id", where colunasEntradas expects "prestouconta" and "idPedido". The
// strip is the total alone.
QWidget* TfrmPrestacaoDeContas::montaNaoCobradas()
{
    DBGrid18 = paineis::grade(QStringLiteral("DBGrid18"), settlement->qryNaoCobradas,
                              {{"ficha", "FICHA", 69},
                               {"valor", "VALOR", 75},
                               {"id", "PEDIDO", 66},
                               {"nome", "CLIENTE", 247},
                               {"endereco", "ENDEREÇO", 214},
                               {"bairro", "BAIRRO", 139},
                               {"cidade", "CIDADE", 129},
                               {"complemento", "COMPLEMENTO", 235},
                               {"contato1", "TEL1", 106},
                               {"contato2", "TEL2", 102}});
    return abaComTotal(paineis::totalAcima(QStringLiteral("lblNaoCobrada"), lblNaoCobrada), DBGrid18);
}

// Same columns and title sorting as the collections grid, with a wider FICHA column and no summary
// list beside it.
QWidget* TfrmPrestacaoDeContas::montaRepasses()
{
    DBGrid7 = paineis::grade(QStringLiteral("DBGrid7"), settlement->qryRepasses, colunasEntradas(60));
    DBGrid7->setSortOnTitleClick(true);
    return abaComTotal(paineis::totalAcima(QStringLiteral("Label33"), Label33), DBGrid7);
}
