// The "ESTOQUE" tab: stock loaded, stock history, returns and sales per product, and the
// customers whose goods came back with their items.
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "settlement/Paineis.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes a tab page of a header band directly over a grid; zero spacing joins the two, and the grid
// takes the extra height.
QWidget* listaComFaixa(const QString& header, ui::DBGrid* grid)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(0);
    box->addWidget(paineis::faixa(header));
    box->addWidget(grid, 1);
    return paineis::aba(box);
}

// The columns of a product list: code, name, quantity.
QVector<db::Column> colunasProduto()
{
    // Used as it stands for returns and sales, and as the first three columns of the loaded stock.
    return {{"idProduto", "CÓDIGO", 68}, {"nome", "DESCRIÇÃO", 264}, {"qnt", "QTDE"}};
}

} // namespace

// Creates the grids first, then arranges them as five inner tabs. Three of the datasets,
// memEstoque, memDevolucoes and memVendas, also feed the lists in montaResultado, so a change to
// their fields has to suit both tabs.
QWidget* TfrmPrestacaoDeContas::montaEstoque()
{
    const Settlement& s = *settlement;
    // Appends price and total to a list of its own, giving five columns here while the other
    // product lists keep three.
    DBGrid2 = paineis::grade(QStringLiteral("DBGrid2"), s.qryRotaIn,
                             QVector<db::Column>(colunasProduto()) << db::Column{"preco", "PREÇO"}
                                                                   << db::Column{"total", "TOTAL"});
    // This dataset calls the product code "id", not "idProduto", and has sold, returned and
    // balance fields, so the shared columns do not fit.
    DBGrid3 = paineis::grade(QStringLiteral("DBGrid3"), s.memEstoque,
                             {{"id", "CÓDIGO"},
                              {"nome", "DESCRIÇÃO", 272},
                              {"preco", "PREÇO", 75},
                              {"qnt", "QTDE.", 68},
                              {"qtvendida", "VENDIDO", 74},
                              {"qtDevolvida", "DEVOLVIDA", 68},
                              {"SaldoFinal", "SALDO", 69}});
    DBGrid10 = paineis::grade(QStringLiteral("DBGrid10"), s.memDevolucoes, colunasProduto());
    DBGrid11 = paineis::grade(QStringLiteral("DBGrid11"), s.memVendas, colunasProduto());

    btnAtualizar = paineis::botao(QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"), ImagensHot.at(8));
    DBGrid19 = paineis::grade(QStringLiteral("DBGrid19"), s.qryCliDev,
                              {{"ficha", "FICHA", 51},
                               {"idCliente", "CÓDCLI", 60},
                               {"nome", "CLIENTE", 182},
                               {"cidade", "CIDADE", 133},
                               {"estado", "UF", 77}});
    DBGrid20 = paineis::grade(QStringLiteral("DBGrid20"), s.qItensDev,
                              {{"id", "ID", 63}, {"data", "DATA", 70}, {"nome", "DESCRIÇÃO", 175}, {"devolveu", "QTDE", 50}});
    // The columns add up to 358; with a 1 px frame the grid gets 358 + 2 + 18 = 378 px. The widths
    // repeat those of the column list, so both must change together.
    DBGrid20->setFixedWidth(63 + 70 + 175 + 50 + 2 * DBGrid20->frameWidth() + 18);
    PopupMenu3 = paineis::menuDaGrade(DBGrid20, QStringLiteral("PopupMenu3"), QStringLiteral("ExcluirDevolucao1"),
                                      QStringLiteral("EXCLUIR DEVOLUÇÃO"));
    // The delete entry is reached by position: it has to stay the first action of the menu.
    connect(PopupMenu3->actions().first(), &QAction::triggered, this, [this] { ExcluirDevolucao1Click(); });
    connect(btnAtualizar, &QToolButton::clicked, this, [this] { btnAtualizarClick(); });

    auto* strip = new QHBoxLayout;
    strip->addWidget(btnAtualizar);
    strip->addStretch(1);
    // Put together by hand instead of with listaComFaixa, because this list is a layout placed
    // beside the customers' grid, not a tab page of its own.
    auto* itens = new QVBoxLayout;
    itens->setSpacing(0);
    itens->addWidget(paineis::faixa(QStringLiteral("ITENS DEVOLVIDOS")));
    itens->addWidget(DBGrid20, 1);
    auto* grids = new QHBoxLayout;
    // The customers take the spare width; the items grid next to them is fixed.
    grids->addWidget(DBGrid19, 1);
    grids->addLayout(itens);
    auto* box = new QVBoxLayout;
    box->addLayout(strip);
    box->addLayout(grids, 1);

    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // These titles are more than captions: abas() reads them, with those of the outer tabs, into
    // the suggested name of an exported spreadsheet. Renaming a tab renames the files.
    PageControl2->addTab(listaComFaixa(QStringLiteral("ESTOQUE INICIAL"), DBGrid2), QStringLiteral("ESTOQUE"));
    PageControl2->addTab(listaComFaixa(QStringLiteral("ESTOQUE FINAL"), DBGrid3), QStringLiteral("HISTORICO"));
    PageControl2->addTab(listaComFaixa(QStringLiteral("DEVOLUÇÕES"), DBGrid10), QStringLiteral("DEVOLUÇÕES"));
    PageControl2->addTab(listaComFaixa(QStringLiteral("VENDAS"), DBGrid11), QStringLiteral("VENDAS"));
    PageControl2->addTab(paineis::aba(box), QStringLiteral("DEVOLUÇÕES X CLIENTES"));

    auto* outer = new QVBoxLayout;
    outer->addWidget(PageControl2);
    return paineis::aba(outer);
}

// The click only starts Settlement::EstoqueDevolucoes; ui::guarded stands around it as around the
// other calls that work on the data.
void TfrmPrestacaoDeContas::btnAtualizarClick()
{
    ui::guarded([this] { settlement->EstoqueDevolucoes(); });
}

// Nothing happens unless the user confirms. No item is passed on, so Settlement itself determines
// which return is deleted.
void TfrmPrestacaoDeContas::ExcluirDevolucao1Click()
{
    if (!ui::Prompt::ask(QStringLiteral("Deseja excluir esta devolução")))
        return;
    ui::guarded([this] { settlement->ExcluiDevolucao(); });
}
