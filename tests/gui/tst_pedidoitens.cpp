/*
 * Checks the item window against a test database: each test puts a sheet id in
 * uPedidoItens::numped, builds a TfrmPedidoItens and reads its labels, queries and grids at once,
 * so the constructor alone has to load the sheet. numped is shared and outlives a test, which is
 * why each one sets it before building the window. The helpers turn header and grids into plain
 * strings, so one comparison covers a whole list. The cases run from a full sheet, through sheets
 * lacking payments or a customer and an id that is no number, to the way the window closes.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "orders/uPedidoItens.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"

#include <QTest>

namespace {

// Sheet 10 of Ana with two payments and three items: the first given back on two visits, the
// second on none. Sheet 11 of José has no payments; sheet 12's customer is deleted.
const char* const kFicha = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1);
insert into clientes (id, nome, cpf, rua, numero, bairro, cidade, estado, complemento, contato1, obs, idRef, dataCadastro, ativo) values
 (1, 'ANA SOUZA', '123.456.789-09', 'RUA A', '1', 'CENTRO', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1),
 (2, 'JOSÉ LIMA', '987.654.321-00', 'RUA B', '2', 'CENTRO', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1),
 (3, 'APAGADO', '000.000.000-00', 'RUA C', '3', 'CENTRO', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1);
insert into produtos (id, nome, preco, ativo) values (1, 'TOALHA DE ROSTO', 21.90, 1), (2, 'PANELA', 1234.50, 1),
 (3, 'COPO', 5.00, 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values (1, 'ROTA SUL', '0', 2, 1, 1, 0, 0);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (10, 1, '07', '2026-06-01', '2026-03-05', 0, 0, 0, 2, 1, '2026-03-05 10:00:00', 1),
 (11, 2, '08', '2026-06-01', '2026-03-05', 0, 0, 0, 2, 1, '2026-03-05 11:00:00', 1),
 (12, 3, '09', '2026-06-01', '2026-03-05', 0, 0, 0, 2, 1, '2026-03-05 12:00:00', 1);
insert into estoqueficha (id, idPedido, idProduto, preco, qnt) values
 (100, 10, 1, 21.90, 3), (101, 10, 2, 1234.50, 1), (102, 10, 3, 5.00, 2),
 (110, 11, 3, 5.00, 1), (120, 12, 1, 21.90, 1);
insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca) values
 (10, 100, 2, 1, '2026-05-05', 1), (10, 100, 1, 1, '2026-07-05', 1), (10, 102, 2, 0, '2026-05-05', 1);
insert into prestacaoconta (id, idPedido, data, dataCadastro, prestouconta, resta, valorTotal, comissao, repasse, codForma, idRotaCobranca) values
 (1, 10, '2026-05-05', '2026-05-05 09:00:00', 500.5, 809.7, 1310.2, 0, 'N', 0, 1),
 (2, 10, '2026-07-05', '2026-07-05 09:00:00', 765.2, 0, 1310.2, 44.5, 'N', 2, 1),
 (3, 12, '2026-05-05', '2026-05-05 09:00:00', 21.9, 0, 21.9, 0, 'N', 0, 1);
delete from clientes where id = 3
)";

// Header labels as text. cabecalho fills the fields by position, so their order here has to match
// the order there.
struct Cabecalho {
    QString nome, cpf, pedido, ficha, vendedor;
};

Cabecalho cabecalho(const TfrmPedidoItens& w)
{
    return {w.lblNome->text(), w.lblCpf->text(), w.lblPedido->text(), w.lblFicha->text(), w.lblVendedor->text()};
}

// Column headers of a grid. For any role but Qt::DisplayRole the value is read as a Qt::Alignment
// and given as its number, so the only other role that fits is Qt::TextAlignmentRole: centred
// gives "132" (4 + 128), right and vertically centred "130" (2 + 128).
QStringList titulos(const ui::DBGrid* g, int role)
{
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        const QVariant v = g->model()->headerData(c, Qt::Horizontal, role);
        out << (role == Qt::DisplayRole ? v.toString() : QString::number(v.value<Qt::Alignment>().toInt()));
    }
    return out;
}

// The item rows as the grid shows them, column by column, in sorted order (the statement sets none).
QStringList itens(const TfrmPedidoItens& w)
{
    QStringList out;
    for (int r = 0; r < w.DBGrid2->model()->rowCount(); ++r) {
        // A cell without a value becomes empty text but keeps its place between the bars: the item
        // never given back reads 2|PANELA|1234,5|||1.
        QStringList celulas;
        for (int c = 0; c < w.DBGrid2->model()->columnCount(); ++c)
            celulas << w.DBGrid2->model()->index(r, c).data().toString();
        out << celulas.join('|');
    }
    out.sort();
    return out;
}

} // namespace

class TestPedidoItens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test function, so every test starts from the same rows. The
    // script goes through fromUtf8 because its names hold accented letters that the tests compare.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(QString::fromUtf8(kFicha));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void showsTheSheetWhole()
    {
        uPedidoItens::numped = "10";
        TfrmPedidoItens w;
        QCOMPARE(w.windowTitle(), "frmPedidoItens");
        const Cabecalho c = cabecalho(w);
        QCOMPARE(c.nome, "ANA SOUZA");
        QCOMPARE(c.cpf, "123.456.789-09");
        QCOMPARE(c.pedido, "10");
        QCOMPARE(c.ficha, "07");
        QCOMPARE(c.vendedor, "JOÃO VENDEDOR");

        QCOMPARE(titulos(w.DBGrid1, Qt::DisplayRole),
                 (QStringList{"ID", "DATA", "PAGOU", "RESTA", "VL. LIQUIDO", "DESCONTO"}));
        const int centro = Qt::AlignCenter;
        const int direita = Qt::AlignRight | Qt::AlignVCenter;
        QCOMPARE(titulos(w.DBGrid1, Qt::TextAlignmentRole),
                 (QStringList{QString::number(centro), QString::number(centro), QString::number(direita),
                              QString::number(direita), QString::number(direita), QString::number(direita)}));
        // numbers in the plain regional form: no display format in this window
        QCOMPARE(coluna(w.qryPedido, "id"), (QStringList{"1", "2"}));
        // Day first: the second payment's 2026-07-05 reads 05/07/2026. The columns are compared
        // unsorted, so the older payment has to come first.
        QCOMPARE(coluna(w.qryPedido, "data"), (QStringList{"05/05/2026", "05/07/2026"}));
        QCOMPARE(coluna(w.qryPedido, "prestouconta"), (QStringList{"500,5", "765,2"}));
        // The stored figures add up: 1310.2 less the 500.5 paid leaves 809.7, and 765.2 paid plus
        // 44.5 in comissao brings that to 0.
        QCOMPARE(coluna(w.qryPedido, "resta"), (QStringList{"809,7", "0"}));
        QCOMPARE(coluna(w.qryPedido, "comissao"), (QStringList{"0", "44,5"}));

        // The first column shows the product's id (1, 2, 3), not the item row's (100 to 102). The
        // figures given back are tied to the item row all the same: in the fixture,
        // recolhimentomercadoria.idProduto holds 100 and 102, which are ids of estoqueficha.
        QCOMPARE(titulos(w.DBGrid2, Qt::DisplayRole),
                 (QStringList{"ID", "DESCRIÇÃO", "PREÇO", "VENDEU", "DEVOLVEU", "QTDE"}));
        // an item given back on two visits is listed twice; one never given back has no figures
        QCOMPARE(itens(w), (QStringList{"1|TOALHA DE ROSTO|21,9|1|1|3", "1|TOALHA DE ROSTO|21,9|2|1|3",
                                        "2|PANELA|1234,5|||1", "3|COPO|5|2|0|2"}));
    }

    void aSheetWithoutPaymentsShowsItsItems()
    {
        uPedidoItens::numped = "11";
        TfrmPedidoItens w;
        QCOMPARE(w.qryPedido->recordCount(), 0);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
        // The name still shows with no payment row to take it from, so the header must not depend
        // on one.
        QCOMPARE(cabecalho(w).nome, "JOSÉ LIMA");
        QCOMPARE(itens(w), QStringList{"3|COPO|5|||1"});
    }

    void aDeletedCustomerLeavesOnlyTheItems()
    {
        uPedidoItens::numped = "12";
        TfrmPedidoItens w;
        const Cabecalho c = cabecalho(w);
        QVERIFY(c.nome.isEmpty() && c.cpf.isEmpty() && c.pedido.isEmpty() && c.ficha.isEmpty() && c.vendedor.isEmpty());
        // Payment 3 belongs to this sheet, yet it is not listed: payments need an existing
        // customer, items do not.
        QCOMPARE(w.qryPedido->recordCount(), 0);
        QCOMPARE(itens(w), QStringList{"1|TOALHA DE ROSTO|21,9|||1"});
    }

    // The id is read as the number it is: anything else shows nothing.
    void onlyTheSheetsOwnRows()
    {
        // Begins with the id of a sheet that has rows, so both a lenient conversion to 10 and
        // pasting the text into the statement would list something.
        uPedidoItens::numped = "10 or 1=1";
        // Created before the window, so that a message raised while it loads is recorded too.
        PromptRecorder rec;
        TfrmPedidoItens w;
        QCOMPARE(w.qryPedido->recordCount(), 0);
        QCOMPARE(w.qryItens->recordCount(), 0);
        QVERIFY(rec.messages.isEmpty());
    }

    // No key of its own: Esc leaves it open, "Sair [ESC]" closes it.
    void onlyItsButtonCloses()
    {
        uPedidoItens::numped = "10";
        TfrmPedidoItens w;
        // The window has to be active first, or setFocus below would not give the grid the
        // keyboard focus.
        QVERIFY(entrada::ativa(&w));
        w.DBGrid2->setFocus();
        QTest::keyClick(w.DBGrid2, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QTest::mouseClick(w.btnSair, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // The window object lives until the end of the test, so this shows that closing it, not
        // destroying it, closes the query.
        QVERIFY(!w.qryItens->active());
    }
};

QTEST_MAIN(TestPedidoItens)
#include "tst_pedidoitens.moc"
