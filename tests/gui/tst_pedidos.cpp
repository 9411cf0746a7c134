/*
 * Drives the order search window through a real database, checking which sheets it lists, their
 * order, and the count it shows. Constructing the window already runs a search on the newest route
 * and the last 30 days, so a test puts its extra rows in before that point. Later searches start
 * from the button, Enter in the name edit, or a choice of route, and the tests read the result
 * back from the window's query. The remaining tests cover keyboard handling, the items window
 * opened from a row, and a failing query.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "orders/uPedidoItens.h"
#include "orders/uPedidos.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Seller 2 with routes 1 (older) and 2 (newest); seller 3, whose user row is deleted after the
// rows are in. Route 2 holds the sheets of every case, stamped relative to today: 10 and 11 are the
// listed on opening, with 19.
const char* const kFichas = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1),
 (3, 'PEDRO ANTIGO', 'PEDRO', 'x', 5, 1);
insert into clientes (id, nome, cpf, rua, numero, bairro, cidade, estado, complemento, contato1, obs, idRef, dataCadastro, ativo) values
 (1, 'MARIA DA SILVA', '111.111.111-11', 'RUA A', '1', 'CENTRO', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1),
 (2, 'ANA MARIA SOUZA', '222.222.222-22', 'RUA B', '2', 'CENTRO', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1),
 (3, 'JOSÉ D''ÁVILA', '333.333.333-33', 'RUA C', '3', 'CENTRO', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1),
 (4, 'CLIENTE APAGADO', '', 'RUA D', '4', 'CENTRO', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1);
insert into produtos (id, nome, preco, ativo) values (1, 'TOALHA', 12.50, 1), (2, 'PANELA', 1234.50, 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values
 (1, 'ROTA SUL', '0', 2, 1, 1, 0, 0), (2, 'ROTA NORTE', '0', 2, 1, 1, 0, 0);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (10, 1, '01', curdate(), curdate(), 0, 0, 0, 2, 2, curdate() + interval 9 hour, 1),
 (11, 2, '02', curdate(), curdate(), 0, 0, 0, 2, 2, curdate() - interval 30 day, 1),
 (12, 3, '03', curdate(), curdate(), 0, 0, 0, 2, 2, curdate() - interval 30 day - interval 1 second, 1),
 (13, 1, '04', curdate(), curdate(), 0, 0, 0, 2, 2, curdate() + interval 10 hour, 1),
 (14, 0, '05', curdate(), curdate(), 0, 0, 0, 2, 2, curdate() + interval 10 hour, 1),
 (15, 4, '06', curdate(), curdate(), 0, 0, 0, 2, 2, curdate() + interval 10 hour, 1),
 (16, 1, '07', curdate(), curdate(), 0, 0, 0, 3, 2, curdate() + interval 10 hour, 1),
 (17, 3, '01', curdate(), curdate(), 0, 0, 0, 2, 1, curdate() + interval 11 hour, 1),
 (18, 2, '08', curdate(), curdate(), 0, 0, 0, 2, 2, curdate() + interval 1 day, 1),
 (19, 3, '09', curdate(), curdate(), 0, 0, 0, 2, 2, curdate() + interval 12 hour, 1);
insert into estoqueficha (idPedido, idProduto, preco, qnt) values
 (10, 1, 12.50, 2), (10, 2, 1234.50, 1), (11, 1, 12.50, 1), (12, 1, 12.50, 1), (14, 1, 12.50, 1),
 (15, 1, 12.50, 1), (16, 1, 12.50, 1), (17, 2, 1234.50, 2), (18, 1, 12.50, 1),
 (19, 1, 12.50, 3);
delete from clientes where id = 4;
delete from usuarios where id = 3
)";

// Gives the ids in the order the query holds them, so comparing with a list checks the sorting as
// well as which sheets were found.
QStringList pedidos(const TfrmPedidos& w)
{
    return coluna(w.qryPedidos, QStringLiteral("id"));
}

// Both the text and Return go to Edit1 itself, so the search is started by the edit's own key
// handling and not by the button.
void pesquisaPorEnter(TfrmPedidos& w, const QString& texto)
{
    entrada::digita(w.Edit1, texto);
    QTest::keyClick(w.Edit1, Qt::Key_Return);
}

} // namespace

// The tests share no window: each builds its own TfrmPedidos on the stack. What they do share is
// the database and the globals of the order units, such as uPedidos::registros and
// uPedidoItens::numped.
class TestPedidos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and again before each data row, so rows added
    // or tables renamed by one case do not reach the next.
    void init()
    {
        testdb::freshDatabase();
        // The fixture holds accented names as UTF-8 bytes, hence fromUtf8. Its curdate() stamps
        // are worked out at this moment, which keeps sheets 10, 11 and 19 inside the 30-day period
        // whatever day the tests run.
        testdb::exec(QString::fromUtf8(kFichas));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Only sheets with items, an existing customer and seller, of the route and the last 30 days.
    void opensOnTheNewestRouteAndTheLast30Days()
    {
        // Declared before the window so that a prompt raised while the window is being constructed
        // is recorded too; the last check of this test relies on it.
        PromptRecorder rec;
        TfrmPedidos w;
        QCOMPARE(w.windowTitle(), "PEDIDOS");
        QCOMPARE(w.DBLookupComboBox1->currentText(), QStringLiteral("ROTA NORTE - JOÃO VENDEDOR"));
        // Item 0 is the newest route, so the older route 1 must come second.
        QCOMPARE(w.DBLookupComboBox1->itemText(1), QStringLiteral("ROTA SUL - JOÃO VENDEDOR"));
        QCOMPARE(w.dt1->date(), QDate::currentDate().addDays(-30));
        QCOMPARE(w.dt2->date(), QDate::currentDate());
        // Sheet 11 is stamped at the very midnight that opens the period and is listed; 12 is one
        // second earlier and is not. 18 falls on the midnight after today, 13 has no items, 14 and
        // 15 have no customer row, 16 has no seller and 17 is on route 1.
        QCOMPARE(pedidos(w), (QStringList{"10", "11", "19"}));
        QCOMPARE(w.Label4->text(), "03");
        QCOMPARE(uPedidos::registros, 3);
        // The value is the sum of price times quantity over the sheet's items: sheet 10 gives 2 x
        // 12,50 + 1 x 1.234,50 = 1.259,50, and sheet 19 gives 3 x 12,50 = 37,50.
        QCOMPARE(coluna(w.qryPedidos, "valor1"), (QStringList{"1.259,50", "12,50", "37,50"}));
        QCOMPARE(coluna(w.qryPedidos, "nome"), (QStringList{"MARIA DA SILVA", "ANA MARIA SOUZA", "JOSÉ D'ÁVILA"}));
        QCOMPARE(coluna(w.qryPedidos, "vendedor").last(), QStringLiteral("JOÃO VENDEDOR"));
        QStringList titulos;
        for (int c = 0; c < w.DBGrid1->model()->columnCount(); ++c)
            titulos << w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"PEDIDO", "FICHA", "DATA", "VALOR", "CODIGO", "CLIENTE", "VENDEDOR"}));
        QVERIFY(rec.messages.isEmpty());
    }

    void limitOf500InSheetOrder()
    {
        // Ids run from 1999 down to 1480 while the sheet number runs from 1 up to 520, so sorting
        // by id and sorting by sheet number give opposite orders and the checks below can tell
        // them apart. seq_1_to_520 is a MariaDB sequence table.
        testdb::exec("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta,"
                     " resta, idRef, rota, dataCadastro, ativo)"
                     " select 2000 - seq, 1, seq, curdate(), curdate(), 0, 0, 0, 2, 2, curdate(), 1 from seq_1_to_520;\n"
                     "insert into estoqueficha (idPedido, idProduto, preco, qnt)"
                     " select 2000 - seq, 1, 12.50, 1 from seq_1_to_520");
        TfrmPedidos w;
        const QStringList ids = pedidos(w);
        QCOMPARE(ids.size(), 500);
        QCOMPARE(w.Label4->text(), "500");
        // With the three fixture sheets 523 qualify. Ordered by id, the first 500 are those three
        // and then 497 new ones, 1480 to 1976; the 23 highest ids are cut off.
        QCOMPARE(ids.mid(0, 4), (QStringList{"10", "11", "19", "1480"}));
        QCOMPARE(ids.last(), "1976");
        for (int i = 1; i < ids.size(); ++i)
            QVERIFY(ids.at(i - 1).toInt() < ids.at(i).toInt());
    }

    // The period runs from midnight starting `de` up to, not including, midnight after `ate`.
    void periodHoldsWholeDays_data()
    {
        // The four stamps sit one second apart on either side of each end of January 2026, the
        // period typed in the test.
        QTest::addColumn<QString>("carimbo");
        QTest::addColumn<bool>("listada");
        QTest::newRow("first moment of the first day") << "2026-01-01 00:00:00" << true;
        QTest::newRow("last second before it") << "2025-12-31 23:59:59" << false;
        QTest::newRow("last second of the month's last day") << "2026-01-31 23:59:59" << true;
        QTest::newRow("midnight starting the next day") << "2026-02-01 00:00:00" << false;
    }
    void periodHoldsWholeDays()
    {
        QFETCH(QString, carimbo);
        QFETCH(bool, listada);
        // Sheet 50 meets every other condition, with an existing customer and seller, one item and
        // route 2, so only its stamp decides whether it is listed.
        testdb::exec(QStringLiteral("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao,"
                                    " prestouConta, resta, idRef, rota, dataCadastro, ativo) values"
                                    " (50, 1, '50', curdate(), curdate(), 0, 0, 0, 2, 2, '%1', 1);\n"
                                    "insert into estoqueficha (idPedido, idProduto, preco, qnt) values (50, 1, 1, 1)")
                         .arg(carimbo));
        TfrmPedidos w;
        QVERIFY(entrada::ativa(&w));
        entrada::digitaData(w.dt1, QDate(2026, 1, 1));
        entrada::digitaData(w.dt2, QDate(2026, 1, 31));
        // Confirms that the date edits took the typed dates; otherwise a wrong list could come
        // from the typing and not from the search.
        QCOMPARE(w.dt1->date(), QDate(2026, 1, 1));
        QCOMPARE(w.dt2->date(), QDate(2026, 1, 31));
        QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
        QCOMPARE(pedidos(w), listada ? QStringList{"50"} : QStringList{});
        // The count is padded to two digits, so an empty result reads "00".
        QCOMPARE(w.Label4->text(), listada ? "01" : "00");
    }

    // Enter searches and leaves the focus where it is; the text goes in as a parameter.
    void nameFilterMatchesAnywhereInTheName_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QStringList>("listados");
        // MARIA begins the name on sheet 10 and stands in the middle of the one on sheet 11.
        QTest::newRow("start and middle, typed in lower case") << "maria" << QStringList{"10", "11"};
        QTest::newRow("end") << "SOUZA" << QStringList{"11"};
        QTest::newRow("an apostrophe in the name") << "D'ÁV" << QStringList{"19"};
        QTest::newRow("nothing found") << "XYZ" << QStringList{};
        // Taken as plain text this matches no name. Were it joined into the SQL, its 1=1 would
        // make the condition hold and sheets would appear.
        QTest::newRow("quotes are only text") << "' OR 1=1 OR '" << QStringList{};
        QTest::newRow("empty: every sheet") << "" << QStringList{"10", "11", "19"};
    }
    void nameFilterMatchesAnywhereInTheName()
    {
        QFETCH(QString, digitado);
        QFETCH(QStringList, listados);
        PromptRecorder rec;
        TfrmPedidos w;
        QVERIFY(entrada::ativa(&w));
        pesquisaPorEnter(w, digitado);
        // The edit turns what is typed into capitals, so "maria" reads back as "MARIA".
        QCOMPARE(w.Edit1->text(), digitado.toUpper());
        QVERIFY(w.Edit1->hasFocus());
        QCOMPARE(pedidos(w), listados);
        QCOMPARE(w.Label4->text(), QStringLiteral("%1").arg(listados.size(), 2, 10, QLatin1Char('0')));
        QVERIFY(rec.messages.isEmpty());
    }

    void choosingARouteSearchesIt()
    {
        TfrmPedidos w;
        // No search button is pressed here: picking the route alone must refresh the list. Route 1
        // comes first because the window already opens on route 2, and 17 is its only sheet.
        entrada::escolhePorTeclado(w.DBLookupComboBox1, QStringLiteral("ROTA SUL - JOÃO VENDEDOR"));
        QCOMPARE(pedidos(w), QStringList{"17"});
        QCOMPARE(w.Label4->text(), "01");
        entrada::escolhePorMouse(w.DBLookupComboBox1, QStringLiteral("ROTA NORTE - JOÃO VENDEDOR"));
        QCOMPARE(pedidos(w), (QStringList{"10", "11", "19"}));
    }

    void keysOfTheSearchEdit()
    {
        TfrmPedidos w;
        // hasFocus() is true only in the active window, so the window must be active before focus
        // can be checked.
        QVERIFY(entrada::ativa(&w));
        w.Edit1->setFocus();
        QTest::keyClick(w.Edit1, Qt::Key_Down);
        QVERIFY(w.DBGrid1->hasFocus());
        // Escape goes to the grid this time, which must close the window just as the search edit
        // does in the next test.
        QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void escInTheSearchEditCloses()
    {
        TfrmPedidos w;
        QVERIFY(entrada::ativa(&w));
        w.Edit1->setFocus();
        QTest::keyClick(w.Edit1, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void doubleClickShowsTheSheet()
    {
        TfrmPedidos w;
        QVERIFY(entrada::ativa(&w));
        QString mostrado;
        // Set up before the double click, because the items window opens and is left again within
        // that click. The text is copied out inside the handler, since frmPedidoItens is null
        // afterwards.
        entrada::naJanela<TfrmPedidoItens>([&](TfrmPedidoItens& itens) {
            QCOMPARE(&itens, frmPedidoItens);
            mostrado = itens.lblPedido->text() + " " + itens.lblNome->text();
            entrada::clica(itens.btnSair);
        });
        // Row 1 is the second sheet listed, 11, and column 5 is CLIENTE.
        entrada::duploCliqueLinha(w.DBGrid1, 1, 5);
        QCOMPARE(mostrado, "11 ANA MARIA SOUZA");
        // The chosen sheet's number stays in the global after the items window has gone.
        QCOMPARE(uPedidoItens::numped, "11");
        QVERIFY(!frmPedidoItens);
        QVERIFY(w.isVisible());
    }

    void aDatabaseErrorShowsAndLeavesTheWindowOpen()
    {
        PromptRecorder rec;
        TfrmPedidos w;
        QVERIFY(entrada::ativa(&w));
        // Renamed only once the window is open, so the search made on opening succeeds and the
        // single error recorded belongs to the click.
        testdb::exec("rename table estoqueficha to estoqueficha_fora");
        QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().icon, ui::Icon::Error);
        // The prompt must carry the database's own text, recognised here by the name of the table
        // it could not find.
        QVERIFY(rec.lastFull().contains("estoqueficha"));
        QVERIFY(w.isVisible());
        testdb::exec("rename table estoqueficha_fora to estoqueficha");
    }
};

QTEST_MAIN(TestPedidos)
#include "tst_pedidos.moc"
