#include "Centavos.h"
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "Trava.h"
#include "platform/db/Connection.h"
#include "orders/uNovaVenda.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// Route 4 of seller 2 is settled. Seller 2 travelled routes 1 and 2 before it, so its sale route
// (the second most recent earlier one) is route 1. Route 5, of seller 3, is the newest listed and
// has no sheets; route 6 belongs to a seller who no longer exists and is not listed.
static const char* const fixture = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values
 (1, 'ADMINISTRADOR', 'ADMIN', 'x', 1, 1), (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1), (3, 'MARIA VENDEDORA', 'MARIA', 'x', 5, 1);
insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs, idRef, dataCadastro, ativo) values
 (1, 'ANA SOUZA', 'RUA DAS FLORES', '10', 'CENTRO', 'ITABUNA', 'BA', 'CASA', '(73)99999-0001', '', '0', 2, '2024-01-02', 1),
 (2, 'BRUNO LIMA', 'RUA B', '20', 'CENTRO', 'ITABUNA', 'BA', '0', '(73)99999-0002', '', '0', 2, '2024-01-02', 1),
 (3, 'CARLOS DIAS', 'RUA C', '30', 'CENTRO', 'ILHÉUS', 'BA', '0', '(73)99999-0003', '', '0', 2, '2024-01-02', 1),
 (4, 'DANIELA PRADO', 'RUA D', '40', 'SÃO CAETANO', 'ILHÉUS', 'BA', '0', '(73)99999-0004', '', '0', 2, '2024-01-02', 1),
 (5, 'EDUARDO NUNES', 'RUA E', '50', 'CENTRO', 'UBAITABA', 'BA', '0', '(73)99999-0005', '', '0', 2, '2024-01-02', 1),
 (6, 'FERNANDA COSTA', 'RUA F', '60', 'CENTRO', 'UBAITABA', 'BA', 'FUNDOS', '(73)99999-0006', '(73)98888-0006', '0', 2, '2024-01-02', 1),
 (7, 'GABRIELA ROCHA', 'RUA G', '70', 'CENTRO', 'ITAJUÍPE', 'BA', '0', '(73)99999-0007', '', '0', 2, '2024-01-02', 1),
 (8, 'HÉLIO MATOS', 'RUA H', '80', 'CENTRO', 'ITAJUÍPE', 'BA', '0', '(73)99999-0008', '', '0', 2, '2024-01-02', 1);
insert into produtos (id, nome, preco, ativo) values
 (1, 'TOALHA', 25.50, 1), (2, 'PANELA', 49.90, 1), (3, 'COBERTOR', 105.75, 1), (4, 'COPOS', 33.33, 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values
 (1, 'ROTA SUL', 'JAN', 2, 0, 1, 0, 0), (2, 'ROTA NORTE', 'MAR', 2, 0, 1, 0, 0), (3, 'ROTA LESTE', 'MAR', 3, 0, 1, 0, 0),
 (4, 'ROTA OESTE', 'MAI', 2, 1, 1, 0, 0), (5, 'ROTA CENTRO', 'MAI', 3, 1, 1, 0, 0), (6, 'ROTA VELHA', 'MAI', 99, 1, 1, 0, 0);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (10, 1, '10', '2024-09-01', '2024-05-03', 0, 0, 0, 2, 4, '2024-05-03 10:00:00', 1),
 (11, 2, '9', '2024-09-01', '2024-05-03', 0, 0, 0, 2, 4, '2024-05-03 11:00:00', 1),
 (12, 3, '02', '2024-09-01', '2024-05-02', 0, 0, 0, 2, 4, '2024-05-02 09:00:00', 1),
 (13, 4, '05', '2024-09-01', '2024-05-02', 0, 0, 0, 2, 4, '2024-05-02 09:30:00', 1),
 (14, 999, '07', '2024-09-01', '2024-05-02', 0, 0, 0, 2, 4, '2024-05-02 09:40:00', 1),
 (15, 5, '08', '2024-09-01', '2024-05-02', 0, 0, 0, 77, 4, '2024-05-02 09:50:00', 1),
 (20, 4, '01', '2024-05-01', '2024-01-10', 0, 0, 0, 2, 1, '2024-01-10 10:00:00', 1),
 (21, 5, '03', '2024-05-01', '2024-01-10', 0, 0, 0, 2, 1, '2024-01-10 11:00:00', 1),
 (22, 6, '04', '2024-05-01', '2024-01-11', 0, 0, 0, 2, 1, '2024-01-11 10:00:00', 1),
 (23, 1, '06', '2024-05-01', '2024-01-11', 0, 0, 0, 2, 1, '2024-01-11 11:00:00', 1),
 (24, 2, '08', '2024-05-01', '2024-01-12', 0, 0, 0, 2, 1, '2024-01-12 10:00:00', 1),
 (25, 7, '07', '2024-05-01', '2024-01-12', 0, 0, 0, 2, 1, '2024-01-12 11:00:00', 1),
 (26, 8, '10', '2024-05-01', '2024-01-13', 0, 0, 0, 2, 1, '2024-01-13 10:00:00', 1),
 (27, 3, '09', '2024-05-01', '2024-01-13', 0, 0, 0, 2, 1, '2024-01-13 11:00:00', 1),
 (30, 3, '01', '2024-07-01', '2024-03-05', 0, 0, 0, 2, 2, '2024-03-05 10:00:00', 1);
insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo) values
 (10, 1, 25.50, 2, 0, 1), (10, 2, 49.90, 1, 0, 1), (11, 3, 105.75, 12, 0, 1), (12, 4, 33.33, 3, 0, 1),
 (14, 1, 25.50, 1, 0, 1), (15, 1, 25.50, 1, 0, 1),
 (20, 1, 50.00, 2, 0, 1), (21, 2, 80.00, 1, 0, 1), (22, 3, 45.50, 1, 0, 1), (23, 4, 12.25, 4, 0, 1),
 (24, 1, 10.00, 1, 0, 1), (25, 2, 20.00, 3, 0, 1), (26, 3, 7.45, 2, 0, 1),
 (30, 1, 25.50, 1, 0, 1);
insert into prestacaoconta (id, idPedido, data, dataCadastro, prestouconta, repasse, codForma, idRotaCobranca) values
 (100, 12, '2024-05-02', '2024-05-02 09:05:00', 50.00, 'A', 0, 4),
 (101, 25, '2024-05-03', '2024-05-03 10:05:00', 33.33, 'A', 2, 4),
 (110, 20, '2024-05-02', '2024-05-02 14:00:00', 40.00, 'N', 0, 4),
 (111, 20, '2024-05-02', '2024-05-02 14:01:00', 10.50, 'N', 1, 4),
 (112, 21, '2024-05-03', '2024-05-03 15:00:00', 25.25, 'N', 2, 4),
 (113, 21, '2024-05-03', '2024-05-03 15:01:00', 5.00, 'N', 3, 4),
 (114, 23, '2024-05-04', '2024-05-04 16:00:00', 12.34, 'N', 4, 4),
 (115, 23, '2024-05-04', '2024-05-04 16:01:00', 7.00, 'N', 9, 4),
 (116, 23, '2024-05-04', '2024-05-04 16:02:00', 1.11, 'N', null, 4),
 (120, 24, '2024-05-04', '2024-05-04 17:00:00', 10.00, 'S', 3, 4),
 (121, 21, '2024-05-04', '2024-05-04 17:01:00', 15.75, 'S', 0, 4),
 (130, 20, '2024-03-06', '2024-03-06 10:00:00', 99.00, 'N', 0, 2),
 (131, 22, '2024-03-06', '2024-03-06 10:01:00', 45.50, 'N', 0, 2),
 (132, 10, '2024-05-20', '2024-05-20 10:00:00', 20.00, 'N', 1, 3)
)";

class TestPrestacao : public QObject {
    Q_OBJECT

    template <class T> static T* find(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    static QString text(QWidget* w, const char* label) { return find<QLabel>(w, label)->text(); }

private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(QString::fromUtf8(fixture));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void opensOnNewestRouteWithTheLayout()
    {
        TfrmPrestacaoDeContas w(nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("PRESTAÇÃO DE CONTAS"));
        QCOMPARE(w.size(), QSize(810, 529));
        QStringList tabs;
        for (int i = 0; i < w.PageControl1->count(); ++i)
            tabs << w.PageControl1->tabText(i);
        QCOMPARE(tabs, QStringList({"VENDAS", "VENDA A VISTA", "COBRANÇAS", "NÃO COBRADAS", "REPASSES", "ESTOQUE",
                                    "DESPESAS", "RESULTADO DA ROTA", "DIÁRIO"}));
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(find<ui::GlowButton>(&w, "btnSair")->text(), QStringLiteral("Sair [ESC]"));
        QCOMPARE(find<ui::GlowButton>(&w, "AdvGlowButton6")->text(), QStringLiteral("Nova Venda"));
        QVERIFY(find<QProgressBar>(&w, "Gauge1")->isHidden());
        QStringList menu;
        for (QAction* a : find<QMenu>(&w, "PopupMenu2")->actions())
            menu << a->text();
        QCOMPARE(menu, QStringList({"Editar", "Imprimir", "Resolver Duplicidade (dessa ficha)",
                                    "Resolver Duplicidade (todas as fichas)", "Exportar para CSV..."}));
        QStringList titles;
        QList<int> widths;
        for (int c = 0; c < w.DBGrid1->model()->columnCount(); ++c) {
            titles << w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
            widths << w.DBGrid1->columnWidth(c);
        }
        QCOMPARE(titles, QStringList({"PEDIDO", "FICHA", "DATA", "VALOR", "CODIGO", "CLIENTE", "VENDEDOR"}));
        // the widths given are a minimum: a title wider than its width widens its column
        const QList<int> minimas({76, 49, 67, 90, 51, 241, 153});
        for (int c = 0; c < minimas.size(); ++c)
            QVERIFY2(widths.at(c) >= minimas.at(c), qPrintable(titles.at(c)));
        mostraInteiro(w.DBGrid1);

        // newest first; route 6 has no seller and is not listed
        QCOMPARE(w.DBLookupComboBox1->count(), 5);
        QCOMPARE(w.DBLookupComboBox1->currentText(), QStringLiteral("ROTA CENTRO - MARIA VENDEDORA"));
        QCOMPARE(find<ui::DBText>(&w, "DBText1")->text(), QStringLiteral("5"));

        // route 5 has no sheets and no entries, and its seller has one earlier route only
        for (const char* label : {"lblQtFichas", "lblQtAv"})
            QCOMPARE(text(&w, label), QStringLiteral("00"));
        for (const char* label : {"lblTotal", "lblComissao", "lblLiquido", "lblTotalAv", "lblComissaoAv", "lblLiquidoAv",
                                  "Label32", "Label33", "lblNaoCobrada", "Label27", "Label29"})
            QCOMPARE(text(&w, label), QStringLiteral("0,00"));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
        QVERIFY(!w.settlement->qryNaoCobradas->active());
        QCOMPARE(w.DBGrid18->model()->rowCount(), 0);
        QCOMPARE(coluna(w.settlement->memCobranca, "VALOR"), QStringList(5, "0,00"));
    }

    void settlesTheRouteToTheCent()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 4);
        QCOMPARE(find<ui::DBText>(&w, "DBText1")->text(), QStringLiteral("4"));
        const Settlement& s = *w.settlement;

        // VENDAS: sheets 10, 11, 12 of route 4; 13 has no items, 14 no customer, 15 no seller.
        // In number order "02" < "9" < "10".
        QCOMPARE(coluna(s.qryPedidos, "ficha"), QStringList({"02", "9", "10"}));
        QCOMPARE(coluna(s.qryPedidos, "valor1"), QStringList({"99,99", "1.269,00", "100,90"}));
        QCOMPARE(coluna(s.qryPedidos, "nome"), QStringList({"CARLOS DIAS", "BRUNO LIMA", "ANA SOUZA"}));
        QCOMPARE(coluna(s.qryPedidos, "vendedor"), QStringList(3, "JOÃO VENDEDOR"));
        QCOMPARE(text(&w, "lblQtFichas"), QStringLiteral("03"));
        // 3 x 33,33 + 12 x 105,75 + (2 x 25,50 + 49,90) = 99,99 + 1.269,00 + 100,90 = 1.469,89
        QCOMPARE(text(&w, "lblTotal"), QStringLiteral("1.469,89"));
        // 30 % of 1.469,89 = 440,967
        QCOMPARE(text(&w, "lblComissao"), QStringLiteral("440,97"));
        // 1.469,89 - 440,967 = 1.028,923
        QCOMPARE(text(&w, "lblLiquido"), QStringLiteral("1.028,92"));
        QCOMPARE(s.ValorComissao, Money::fromUnits(4409670));

        // VENDA A VISTA: entries 100 (50,00) and 101 (33,33), in customer-name order
        QCOMPARE(coluna(s.qryAvista, "nome"), QStringList({"CARLOS DIAS", "GABRIELA ROCHA"}));
        QCOMPARE(coluna(s.qryAvista, "ficha"), QStringList({"02", "07"}));
        QCOMPARE(text(&w, "lblQtAv"), QStringLiteral("02"));
        // 50,00 + 33,33 = 83,33
        QCOMPARE(text(&w, "lblTotalAv"), QStringLiteral("83,33"));
        // 50,00 x 0,3 + 33,33 x 0,3 = 15,00 + 9,999 = 24,999
        QCOMPARE(text(&w, "lblComissaoAv"), QStringLiteral("25,00"));
        QCOMPARE(s.ComissaoAv, Money::fromUnits(249990));
        // the cash-sale net is the sum: 83,33 + 24,999 = 108,329
        QCOMPARE(text(&w, "lblLiquidoAv"), QStringLiteral("108,33"));

        // COBRANÇAS: entries 110 to 116 in sheet-number order; 130 and 131 were taken on route 2 and
        // 132 (for a sheet of route 4) on route 3
        QCOMPARE(s.qryCobrancas->recordCount(), 7);
        QCOMPARE(coluna(s.qryCobrancas, "ficha"), QStringList({"1", "1", "3", "3", "6", "6", "6"}));
        QStringList formas = coluna(s.qryCobrancas, "FORMA");
        formas.sort();
        QCOMPARE(formas, QStringList({"", "", "CARTÃO", "DEPÓSITO", "DINHEIRO", "PIX", "TRANFERÊNCIA"}));
        // 40,00 + 10,50 + 25,25 + 5,00 + 12,34 + 7,00 + 1,11 = 101,20; the last two (codes 9 and
        // none) count here and in no payment-form row
        QCOMPARE(text(&w, "Label32"), QStringLiteral("101,20"));
        QCOMPARE(text(&w, "Label29"), QStringLiteral("101,20"));
        QCOMPARE(coluna(s.memCobranca, "CODFORMA"), QStringList({"0", "1", "2", "3", "4"}));
        QCOMPARE(coluna(s.memCobranca, "DESCRICAO"),
                 QStringList({"DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO"}));
        QCOMPARE(coluna(s.memCobranca, "VALOR"), QStringList({"40,00", "10,50", "25,25", "5,00", "12,34"}));
        QCOMPARE(w.DBGrid16->model()->rowCount(), 5);

        // REPASSES: 120 (sheet 08) and 121 (sheet 03): 10,00 + 15,75 = 25,75
        QCOMPARE(coluna(s.qryRepasses, "ficha"), QStringList({"3", "8"}));
        QCOMPARE(text(&w, "Label33"), QStringLiteral("25,75"));

        // NÃO COBRADAS: sheets of route 1 with items and no entry on route 4. Sheet 04 was paid on
        // route 2 only and sheet 10 not at all; 08 had a transfer and 07 a cash sale on route 4;
        // 09 has no items; route 2's sheet is not due here.
        QCOMPARE(s.RotaDaVenda, 1);
        QCOMPARE(coluna(s.qryNaoCobradas, "ficha"), QStringList({"4", "10"}));
        // 70 % of 45,50 = 31,85 and 70 % of 2 x 7,45 = 10,43
        QCOMPARE(coluna(s.qryNaoCobradas, "valor"), QStringList({"31,85", "10,43"}));
        // 31,85 + 10,43 = 42,28
        QCOMPARE(text(&w, "lblNaoCobrada"), QStringLiteral("42,28"));
        QCOMPARE(w.DBGrid18->model()->rowCount(), 2);

        QCOMPARE(text(&w, "Label27"), QStringLiteral("1.469,89"));
    }

    // Prices and amounts finer than a cent: 3 × 3,3333 shows 10,00 in the grid and in every total.
    void showsSubCentAmountsToTheCent()
    {
        testdb::exec(centavos);
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        escolhe(w, 90);
        QCOMPARE(find<ui::DBText>(&w, "DBText1")->text(), QStringLiteral("90"));
        QCOMPARE(w.DBGrid1->model()->index(0, 3).data().toString(), QStringLiteral("10,00"));
        for (const char* label : {"lblTotal", "Label27", "Label32", "Label29", "lblDespesas", "Label28"})
            QVERIFY2(text(&w, label) == QStringLiteral("10,00"), label);
        QCOMPARE(coluna(w.settlement->memCobranca, "VALOR").first(), QStringLiteral("10,00"));
        // 30 % of 9,9999 is 2,99997: 3,00 on the window, and 7,00 left
        QCOMPARE(text(&w, "lblComissao"), QStringLiteral("3,00"));
        QCOMPARE(text(&w, "lblLiquido"), QStringLiteral("7,00"));
    }

    void theChosenRouteIsTheOneSearched_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("keyboard") << false;
        QTest::newRow("mouse") << true;
    }
    // The list closes before Qt reports the item picked in it; the search run on the close-up must
    // still see the new route, never the one chosen before.
    void theChosenRouteIsTheOneSearched()
    {
        QFETCH(bool, mouse);
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        QCOMPARE(text(&w, "lblTotal"), QStringLiteral("0,00")); // route 5, the newest, has no sheets
        const auto escolheRota = [&](int rota) {
            const QString rotulo = w.DBLookupComboBox1->itemText(w.DBLookupComboBox1->findData(rota));
            if (mouse)
                entrada::escolhePorMouse(w.DBLookupComboBox1, rotulo);
            else
                entrada::escolhePorTeclado(w.DBLookupComboBox1, rotulo);
        };

        escolheRota(1);
        QCOMPARE(find<ui::DBText>(&w, "DBText1")->text(), QStringLiteral("1"));
        QCOMPARE(coluna(w.settlement->qryPedidos, "ficha"), QStringList({"01", "03", "04", "06", "07", "08", "10"}));
        // 100,00 + 80,00 + 45,50 + 49,00 + 10,00 + 60,00 + 14,90
        QCOMPARE(text(&w, "lblTotal"), QStringLiteral("359,40"));

        escolheRota(4);
        QCOMPARE(find<ui::DBText>(&w, "DBText1")->text(), QStringLiteral("4"));
        QCOMPARE(coluna(w.settlement->qryPedidos, "ficha"), QStringList({"02", "9", "10"}));
        QCOMPARE(text(&w, "lblTotal"), QStringLiteral("1.469,89"));
    }

    void titleClicksSortAscendingDescendingAscending_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<int>("other");
        QTest::addColumn<QString>("otherField");
        QTest::newRow("VENDAS by VALOR") << "DBGrid1" << 3 << "valor1"
                                         << QStringList({"99,99", "100,90", "1.269,00"}) << 5 << "nome";
        QTest::newRow("COBRANÇAS by VALOR")
            << "DBGrid6" << 1 << "prestouconta"
            << QStringList({"1,11", "5,00", "7,00", "10,50", "12,34", "25,25", "40,00"}) << 5 << "nome";
        QTest::newRow("REPASSES by VALOR") << "DBGrid7" << 1 << "prestouconta" << QStringList({"10,00", "15,75"})
                                           << 0 << "ficha";
    }
    void titleClicksSortAscendingDescendingAscending()
    {
        QFETCH(QString, grid);
        QFETCH(int, section);
        QFETCH(QString, field);
        QFETCH(QStringList, ascending);
        QFETCH(int, other);
        QFETCH(QString, otherField);
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        escolhe(w, 4);
        auto* g = find<ui::DBGrid>(&w, grid.toLatin1().constData());
        QWidget* page = g;
        while (w.PageControl1->indexOf(page) < 0)
            page = page->parentWidget();
        w.PageControl1->setCurrentWidget(page);
        QCoreApplication::processEvents();
        db::Dataset* ds = g->dataset();
        QStringList descending(ascending.rbegin(), ascending.rend());
        for (const QStringList& expected : {ascending, descending, ascending}) {
            ds->last();
            entrada::clicaTitulo(g, section);
            QCOMPARE(coluna(ds, field), expected);
            QCOMPARE(ds->recNo(), 0);
        }
        // after two clicks on a column (descending), another column starts ascending
        entrada::clicaTitulo(g, section);
        entrada::clicaTitulo(g, other);
        QCOMPARE(ds->sortSpec(), otherField + " ASC");
        QStringList sorted = coluna(ds, otherField);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(coluna(ds, otherField), sorted);
    }

    void escClosesAndEnterOnTheSheetsActivatesThem()
    {
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        escolhe(w, 4);
        QSignalSpy activated(w.DBGrid1, &ui::DBGrid::activated);
        w.DBGrid1->setFocus();
        // the sheet opened for editing: leave it
        entrada::naJanela<TfrmNovaVenda>([](TfrmNovaVenda& f) { f.reject(); });
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(w.focusWidget(), w.DBGrid1); // Enter opened the sheet instead of moving on

        w.DBLookupComboBox1->setFocus();
        QTest::keyClick(w.DBLookupComboBox1, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.settlement->qryPedidos->active());
        QVERIFY(!w.settlement->qryCobrancas->active());
    }

    // A failing step shows the server's text and stops the search there: what it had finished
    // shows, what it had not shows zero (never the figures an earlier search left).
    void databaseErrorStopsTheSearchAtTheFailingStep()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 4);
        PromptRecorder prompts;
        testdb::exec("update pedidocliente set ficha = '11' where id = 10;\n"
                     "drop table prestacaoconta");
        entrada::clica(w.btnPesquisar);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.lastFull().contains("prestacaoconta"), qPrintable(prompts.lastFull()));
        QCOMPARE(coluna(w.settlement->qryPedidos, "ficha"), QStringList({"02", "9", "11"}));
        QCOMPARE(text(&w, "lblTotal"), QStringLiteral("1.469,89"));
        QCOMPARE(text(&w, "Label32"), QStringLiteral("0,00"));
        QCOMPARE(text(&w, "Label33"), QStringLiteral("0,00"));
        QCOMPARE(text(&w, "lblNaoCobrada"), QStringLiteral("0,00"));
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("0,00"));
        QVERIFY(!w.settlement->qryCobrancas->active());
    }

    // While a step's rows are on their way the window keeps turning, and a click on "Pesquisar"
    // does nothing: no second search. A step whose connection
    // is lost shows the error and stops the search there, as any failing step does.
    void noClickWhileTheRowsCome_data()
    {
        QTest::addColumn<bool>("perde");
        QTest::newRow("rows come") << false;
        QTest::newRow("connection lost") << true;
    }
    void noClickWhileTheRowsCome()
    {
        QFETCH(bool, perde);
        // under the office's rights the lock comes from an outside connection, and where the click
        // lands against that wait is not reliable: this case runs with every right only
        if (testdb::restricted())
            QSKIP("the lock comes from an outside connection under the office role");
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 4);
        const QString total = text(&w, "lblTotal"), despesas = text(&w, "lblDespesas");
        QSignalSpy etapas(w.settlement, &Settlement::etapaConcluida);
        entrada::clica(w.btnPesquisar);
        const int umaBusca = int(etapas.count());
        etapas.clear();

        PromptRecorder prompts;
        Trava trava(QStringLiteral("despesas"));
        int etapasDurante = -1;
        duranteAEspera(&w, trava, perde, [&] {
            if (perde)
                return;
            const int antes = int(etapas.count());
            QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
            etapasDurante = int(etapas.count()) - antes;
        });
        QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(text(&w, "lblTotal"), total);
        if (!perde) {
            QCOMPARE(etapasDurante, 0);
            QCoreApplication::processEvents();
            QCOMPARE(int(etapas.count()), umaBusca);
            QVERIFY(prompts.messages.isEmpty());
            QCOMPARE(text(&w, "lblDespesas"), despesas);
            return;
        }
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.lastText(), db::reconnectedMessage());
        QVERIFY(!w.settlement->qryDespesas->active());
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("0,00"));
    }

    // Only closing the route list searches: hiding the chooser with its window (minimising,
    // closing, destroying a shown window) is no choice of route.
    void hidingTheWindowRunsNoSearch()
    {
        auto* w = new TfrmPrestacaoDeContas(nullptr);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QSignalSpy steps(w->settlement, &Settlement::etapaConcluida);
        w->showMinimized();
        QCoreApplication::processEvents();
        QCOMPARE(steps.count(), 0);
        w->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(steps.count(), 0);
        delete w;
        QCOMPARE(steps.count(), 0);
    }

    // Leaving while the search lets the window handle input (the cash-sale loop) closes the window
    // once the search has ended, not under it.
    void escDuringTheSearchClosesWhenItEnds()
    {
        PromptRecorder prompts;
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        escolhe(w, 4);
        QVERIFY(w.settlement->qryAvista->recordCount() > 0);
        // clicked between the search's reads: input meanwhile is dropped, as for the clerk
        bool clicou = false;
        QTimer durante;
        connect(&durante, &QTimer::timeout, &w, [&] {
            if (clicou || !w.settlement->ocupado() || db::BackgroundReads::reading())
                return;
            clicou = true;
            entrada::clica(w.btnSair); // what Esc does
            QVERIFY(w.isVisible());
        });
        durante.start(0);
        entrada::clica(w.btnPesquisar);
        durante.stop();
        QVERIFY(clicou);
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.settlement->qryPedidos->active());
        QVERIFY(!w.settlement->qryDespesas->active());
    }

    // Without any route the window opens empty and searching does nothing.
    void withoutRoutesNothingHappens_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("no route") << "delete from rotas";
        QTest::newRow("no seller of any route") << "delete from usuarios";
    }
    void withoutRoutesNothingHappens()
    {
        QFETCH(QString, sql);
        testdb::exec(sql);
        PromptRecorder prompts;
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        QCOMPARE(w.DBLookupComboBox1->count(), 0);
        entrada::clica(w.btnPesquisar);
        QTest::mouseClick(w.DBLookupComboBox1, Qt::LeftButton);
        QTest::keyClick(w.DBLookupComboBox1->view(), Qt::Key_Escape);
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!w.settlement->qryPedidos->active());
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
        QCOMPARE(w.DBGrid16->model()->rowCount(), 0);
        QCOMPARE(text(&w, "lblQtFichas"), QStringLiteral("00"));
        QCOMPARE(text(&w, "lblTotal"), QStringLiteral("0,00"));
        QCOMPARE(text(&w, "Label32"), QStringLiteral("0,00"));
        QCOMPARE(find<ui::DBText>(&w, "DBText1")->text(), QString());
    }
};

QTEST_MAIN(TestPrestacao)
#include "tst_prestacao.moc"
