/*
 * Works the new sale window as a clerk would, by keys, clicks and menus, and compares what it
 * shows with the rows in the test database. Each test starts from the same seeded route, products
 * and customers, then opens the window with prepararNovaVenda for a new sheet or prepararEdicao
 * for a stored one. The static NumID holds the id of the current sheet and is how the tests find
 * its row, so a test that needs an id later copies it before another sheet replaces it.
 * PromptRecorder supplies the answers to message boxes in advance and keeps their texts. Another
 * clerk is played by a direct statement or a second connection.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "orders/uNovaVenda.h"
#include "platform/db/Connection.h"
#include "registries/uCadCliente.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Route 10 of seller 2 (with a sheet of route 11 that must never count), three products of which
// two are active, and customers of seller 2 and of another seller.
const char* const kCadastros =
    "insert into usuarios (id, nome, login, nivel, ativo) values (2, 'JOÃO BATISTA', 'JOAO', 5, 1),"
    " (3, 'ANA LIMA', 'ANA', 5, 1);\n"
    "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values"
    " (10, 'NORTE', '0', 2, 1, 1, 0, 0), (11, 'SUL', '0', 2, 1, 1, 0, 0);\n"
    "insert into produtos (id, nome, preco, ativo) values (1, 'TOALHA', 12.50, 1), (2, 'LENÇOL', 8.00, 1),"
    " (3, 'ANTIGO', 1.00, 0);\n"
    "insert into clientes (id, nome, apelido, rua, numero, bairro, cidade, estado, complemento, contato1, contato2,"
    " obs, idRef, dataCadastro, ativo) values"
    " (5, 'MARIA DAS DORES', 'DORINHA', 'RUA A', '10', 'CENTRO', 'PATOS', 'PB', '0', '(83)99999-0000', '', '0', 2, now(), 1),"
    " (6, 'CARLOS NUNES', 'CACÁ', 'RUA B', '22', 'CENTRO', 'SOUSA', 'PB', '0', '(83)98888-0000', '', '0', 3, now(), 1);\n"
    "insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota,"
    " dataCadastro, ativo) values (5, '50', curdate(), curdate(), 0, 0, 0, 2, 11, now(), 1)";

// A stored sheet of route 10 with two items, as the field application leaves it.
int fichaGravada()
{
    // The sheet is stored with ativo 1, unlike one made by "Novo", which starts at 0; opening it
    // for editing must turn it to 0.
    testdb::exec("insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta,"
                 " idRef, rota, dataCadastro, ativo) values (5, '07', '2025-06-01', '2025-04-01', 0, 0, 0, 2, 10, now(), 1)");
    // Nothing else inserts between the two statements, so the highest id is the row just written.
    const int id = testdb::scalar("select max(id) from pedidocliente").toInt();
    // Two TOALHA at 12,50 and one LENÇOL at 8,00: a total of 33,00.
    testdb::exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo) values"
                                " (%1, 1, 12.50, 2, 0, 1), (%1, 2, 8.00, 1, 0, 1)")
                     .arg(id));
    return id;
}

// Counts lines, not pieces: the stored sheet has three pieces but counts as 2.
int itens(int idPedido)
{
    return testdb::scalar(QStringLiteral("select count(*) from estoqueficha where idPedido=%1").arg(idPedido)).toInt();
}

using entrada::digita;

// The items of sheet `idPedido` as "product x quantity", by product.
QString itensDaFicha(int idPedido)
{
    // Ordered by product so the result does not depend on the order of insertion, for example
    // "1x3,2x1". A sheet without items gives an empty string.
    return testdb::scalar(QStringLiteral("select group_concat(concat(idProduto, 'x', qnt) order by idProduto)"
                                         " from estoqueficha where idPedido=%1")
                              .arg(idPedido))
        .toString();
}

// "Novo" by its key, then Enter past FICHA, VENCIMENTO and CLIENTE: the focus in PRODUTO.
void novaFichaAteOProduto(entrada::Teclado& t)
{
    // The keys go to whatever has the focus, so the window must have been made active first.
    t.tecla(Qt::Key_F2);
    for (int i = 0; i < 3; ++i)
        t.tecla(Qt::Key_Return);
}

void escolhe(ui::DBLookupComboBox* combo, const QString& texto)
{
    entrada::escolhePorTeclado(combo, texto);
}

} // namespace

class TestNovaVenda : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(kCadastros);
        // NumID is static and outlives the window: without this reset a test would start with the
        // sheet of the one before.
        uNovaVenda::NumID = 0;
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void headerShowsTheRouteBlinking()
    {
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        QCOMPARE(f.windowTitle(), "Nova Venda");
        QCOMPARE(f.lblRota->text(), QStringLiteral("NORTE - JOÃO BATISTA"));
        QCOMPARE(f.lblVendedor->text(), QStringLiteral("JOÃO BATISTA"));
        // Customer 6 belongs to seller 3, so a list that ignored the seller would hold two.
        QCOMPARE(f.DBLookupComboBox2->count(), 1); // only the route seller's customers
        // Two waits make one blink: both labels gone at the same moment, then both back.
        QTRY_VERIFY(f.lblRota->isHidden() && f.lblVendedor->isHidden());
        QTRY_VERIFY(!f.lblRota->isHidden() && !f.lblVendedor->isHidden());
        // before any sheet only "Novo" and "Sair [ESC]" work
        QVERIFY(f.btnNovo->isEnabled() && f.btnSair->isEnabled());
        QVERIFY(!f.btnSalvar->isEnabled() && !f.btnCancelar->isEnabled() && !f.btnAlterar->isEnabled());
        QVERIFY(f.btnExcluir->isHidden());
    }

    void newSheetNumberAndDueDate_data()
    {
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("ficha");
        // The seeded sheet 50 belongs to route 11; if it counted, the first number here would be
        // 51 instead of 00.
        QTest::newRow("first of the route") << QStringList{} << "00";
        QTest::newRow("after 01 to 09") << QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09"} << "10";
        // Text without a number is worth 0, so the next is 01, not 00: the route does have a
        // sheet.
        QTest::newRow("letters count as 0") << QStringList{"AB"} << "01";
        QTest::newRow("letters beside numbers") << QStringList{"XY", "05"} << "06";
        QTest::newRow("three digits") << QStringList{"122"} << "123";
        // the field application may write any text: a number too large to follow does not block the route
        QTest::newRow("huge number not counted") << QStringList{"05", "99999999999999999999999"} << "06";
        // The ten-digit number is left out, so the largest counted is 07 and the next is 08.
        QTest::newRow("ten digits not counted") << QStringList{"1234567890", "07"} << "08";
        QTest::newRow("nine digits count") << QStringList{"999999998"} << "999999999";
        // the number after the largest counted one may be taken by one that is not counted
        QTest::newRow("next one taken") << QStringList{"999999999", "1000000000"} << "1000000001";
        // 999999999 is the largest counted. The number after it, 1000000000, is taken, and so is
        // 1000000001, which leaves 1000000002.
        QTest::newRow("next two taken") << QStringList{"1000000001", "999999999", "1000000000"} << "1000000002";
    }
    void newSheetNumberAndDueDate()
    {
        QFETCH(QStringList, existentes);
        QFETCH(QString, ficha);
        for (const QString& n : existentes)
            testdb::exec(QStringLiteral("insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao,"
                                        " prestouConta, resta, idRef, rota, dataCadastro, ativo)"
                                        " values (5, '%1', curdate(), curdate(), 0, 0, 0, 2, 10, now(), 1)")
                             .arg(n));
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        entrada::clica(f.btnNovo);

        const int id = uNovaVenda::NumID;
        // "Novo" has already inserted the row: the sheet exists in the table before anything is
        // saved.
        QCOMPARE(id, testdb::scalar("select max(id) from pedidocliente").toInt());
        // The proposed due date is sixty days from today.
        const QDate vencimento = QDate::currentDate().addDays(60);
        QCOMPARE(f.DBEdit1->text(), ficha);
        QCOMPARE(f.DBEdit2->text(), vencimento.toString("dd/MM/yyyy"));
        // The row as "Novo" leaves it: customer 0 because none is chosen yet, seller 2 taken from
        // the route, and ativo 0.
        QCOMPARE(testdb::scalar(QStringLiteral("select concat_ws('|', ficha, vencimento, emissao, idCliente, idRef, rota,"
                                               " ativo, situacao) from pedidocliente where id=%1")
                                    .arg(id))
                     .toString(),
                 QStringList({ficha, vencimento.toString(Qt::ISODate), QDate::currentDate().toString(Qt::ISODate), "0",
                              "2", "10", "0", "0"})
                     .join('|'));
        // the new sheet stays in editing, so it must be saved or cancelled before leaving
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Edit);
        QVERIFY(f.btnSalvar->isEnabled() && f.btnCancelar->isEnabled());
        QVERIFY(!f.btnNovo->isEnabled() && !f.btnAlterar->isEnabled() && !f.btnSair->isEnabled());
        QCOMPARE(f.lblItens->text(), "00");
        QCOMPARE(f.lblTotal->text(), "0,00");
        // Esc is ignored while the new sheet is in editing, in step with "Sair" being disabled.
        QTest::keyClick(f.DBEdit1, Qt::Key_Escape);
        QVERIFY(f.isVisible());
    }

    // After "Novo" the proposed sheet number is selected in FICHA: what is typed replaces it, and
    // Enter takes it as it is.
    void theProposedNumberIsTypedOver_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("ficha");
        QTest::newRow("typed over") << "77" << "77";
        QTest::newRow("taken with Enter") << "" << "00";
    }
    void theProposedNumberIsTypedOver()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, ficha);
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        // The window has to be the active one, otherwise the focus checks below would find no
        // focused control.
        QVERIFY(entrada::ativa(&f));
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.DBEdit1);
        // In the second data row this types nothing, so Enter meets the proposed "00" untouched.
        QTest::keyClicks(f.DBEdit1, digitado);
        QTest::keyClick(f.DBEdit1, Qt::Key_Return);
        QCOMPARE(f.DBEdit1->text(), ficha);
        QCOMPARE(QApplication::focusWidget(), f.DBEdit2);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // Read back from the table to show that the number on screen is the one stored.
        QCOMPARE(testdb::scalar(QStringLiteral("select ficha from pedidocliente where id=%1").arg(uNovaVenda::NumID))
                     .toString(),
                 ficha);
    }

    void itemsMergeByProductAndTotalsFollow()
    {
        // No answers are prepared yet: up to the removals, inserting must raise no message.
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        entrada::clica(f.btnNovo);
        const int id = uNovaVenda::NumID;

        // nothing chosen yet: the first active product by name is the current one
        QCOMPARE(f.DBLookupComboBox1->currentText(), QStringLiteral("LENÇOL"));
        // The price follows the current product; the quantity is still at its default of 1, which
        // gives the line "2x1".
        QCOMPARE(f.DBEdit4->text(), "8,00");
        entrada::clica(f.btnInserir);
        QCOMPARE(testdb::scalar(QStringLiteral("select concat(idProduto, 'x', qnt) from estoqueficha where idPedido=%1").arg(id))
                     .toString(),
                 "2x1");

        escolhe(f.DBLookupComboBox1, "TOALHA");
        QCOMPARE(f.DBEdit4->text(), "12,50");
        digita(f.edtQt, "2");
        entrada::clica(f.btnInserir);
        // The price changes between the two insertions of the same product, to find out which one
        // the merged line keeps.
        testdb::exec("update produtos set preco = 13.00 where id = 1");
        // Reloads the product list so that the window really offers 13,00 before the second
        // insertion.
        f.qryProduto->refresh();
        escolhe(f.DBLookupComboBox1, "TOALHA");
        digita(f.edtQt, "3");
        entrada::clica(f.btnInserir);
        // One line holds 2 + 3 = 5 pieces at the first price, 12,50; the later 13,00 does not
        // reach it.
        QCOMPARE(testdb::scalar(QStringLiteral("select concat(count(*), '|', sum(qnt), '|', max(preco)) from estoqueficha"
                                               " where idPedido=%1 and idProduto=1")
                                    .arg(id))
                     .toString(),
                 "1|5|12.5");
        QCOMPARE(f.DBGrid1->model()->rowCount(), 2);
        QCOMPARE(f.lblItens->text(), "02");
        // 5 x 12,50 + 1 x 8,00 = 70,50.
        QCOMPARE(f.lblTotal->text(), "70,50");
        QCOMPARE(rec.messages.size(), 0);

        // One Yes for each of the two removals.
        rec.answers = {ui::Answer::Yes, ui::Answer::Yes};
        // Row 0 is removed each time, as the remaining item moves up to it. The limit of two
        // passes keeps a refused removal from looping for ever.
        for (int i = 0; i < 2 && !f.qryLista->isEmpty(); ++i)
            entrada::escolheNoMenu(entrada::menuDaLinha(f.DBGrid1, 0), f.Excluir1);
        QCOMPARE(itens(id), 0);
        QCOMPARE(f.lblItens->text(), "00");
        QCOMPARE(f.lblTotal->text(), "0,00");
        QCOMPARE(f.DBGrid1->model()->rowCount(), 0);
    }

    void subTotalPreview_data()
    {
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("previa");
        QTest::newRow("12,50 x 3") << "3" << "37,50";
        QTest::newRow("thousands") << "100" << "1.250,00";
        QTest::newRow("empty") << "" << "0,00";
    }
    // No sheet is started here: the preview needs just a product and a quantity.
    void subTotalPreview()
    {
        QFETCH(QString, quantidade);
        QFETCH(QString, previa);
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        escolhe(f.DBLookupComboBox1, "TOALHA");
        // A letter and a sign follow the digits, to show that the box drops them as they are
        // typed.
        digita(f.edtQt, quantidade + "x!");
        QCOMPARE(f.edtQt->text(), quantidade); // digits only
        QCOMPARE(f.lblSubTotal->text(), previa);
    }

    void invalidQuantityInsertsNothing_data()
    {
        QTest::addColumn<QString>("quantidade");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("zeros") << "000";
        // beyond what estoqueficha.qnt holds, and beyond what the money arithmetic holds
        QTest::newRow("sixteen digits") << "1000000000000000";
        QTest::newRow("fifteen digits") << "999999999999999";
        // Twenty nines are beyond a 64-bit integer, so the text must be refused even though it
        // cannot be converted to a number of that size.
        QTest::newRow("twenty digits") << "99999999999999999999";
    }
    void invalidQuantityInsertsNothing()
    {
        QFETCH(QString, quantidade);
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        entrada::clica(f.btnNovo);
        digita(f.edtQt, quantidade);
        entrada::clica(f.btnInserir);
        QCOMPARE(rec.messages.size(), 1);
        // One fixed text covers all the cases, from an empty box to a number that is too large.
        QCOMPARE(rec.messages.first().text, "Quantidade inválida");
        QCOMPARE(rec.messages.first().title, "Atenção");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Warning);
        // The sheet itself exists, made by "Novo"; it must still be without items.
        QCOMPARE(itens(uNovaVenda::NumID), 0);
    }

    void itemsNeedASheetOfThisWindow_data()
    {
        QTest::addColumn<bool>("fichaAnterior");
        QTest::newRow("sheet 0") << false;
        QTest::newRow("sheet of an earlier opening") << true;
    }
    void itemsNeedASheetOfThisWindow()
    {
        QFETCH(bool, fichaAnterior);
        // Stored in both data rows, so there are items that could be harmed even when NumID is 0.
        const int anterior = fichaGravada();
        // Imitates a NumID left over from an earlier opening, while the window itself has started
        // no sheet.
        uNovaVenda::NumID = fichaAnterior ? anterior : 0;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        entrada::clica(f.btnInserir);
        // The menu is opened on an empty grid: "Excluir" without a row must not fall back on the
        // items of the sheet in NumID.
        entrada::escolheNoMenu(entrada::menuDaGradeVazia(f.DBGrid1), f.Excluir1);
        // Counts the whole table, so an item written for sheet 0 would be noticed as well.
        QCOMPARE(testdb::scalar("select count(*) from estoqueficha").toInt(), 2);
        QCOMPARE(itens(anterior), 2);
    }

    void refusedNewSheetLeavesEarlierSheetsAlone()
    {
        const int anterior = fichaGravada();
        uNovaVenda::NumID = anterior;
        // Created after the earlier sheet is stored, because it refuses every insert into
        // pedidocliente from here on.
        testdb::exec("create trigger recusa before insert on pedidocliente for each row"
                     " signal sqlstate '45000' set message_text = 'fichas bloqueadas'");
        PromptRecorder rec;
        rec.answers = {ui::Answer::Yes};
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        entrada::clica(f.btnNovo);

        QCOMPARE(rec.lastText(), "O banco de dados recusou a operação.");
        // The main text is general; the server's own words go in the detail.
        QVERIFY(rec.messages.last().detail.startsWith("fichas bloqueadas"));
        // The failed insert must not leave the window in editing, or "Cancelar" would be offered
        // for a sheet that was never made.
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Browse);
        QVERIFY(!f.btnCancelar->isEnabled() && !f.btnSalvar->isEnabled());
        QVERIFY(f.btnNovo->isEnabled() && f.btnSair->isEnabled());
        QVERIFY(!f.btnInserir->isEnabled()); // no item can be added to the earlier sheet from here
        // NumID still names the earlier sheet, which is why the insert button has to be disabled
        // above.
        QCOMPARE(uNovaVenda::NumID, anterior);
        QCOMPARE(itens(anterior), 2);
    }

    void editingAMissingSheetStoresNothing()
    {
        testdb::exec("set session sql_mode = ''"); // a server that fills in what a row leaves out
        TfrmNovaVenda f;
        // Sheet 999 does not exist, and opening it must throw instead of going on with an empty
        // record.
        QVERIFY_THROWS_EXCEPTION(db::DbError, uNovaVenda::prepararEdicao(f, 999, 10));
        // The one sheet is the seeded one of route 11. In this lenient mode an incomplete insert
        // would succeed, so the count would show it.
        QCOMPARE(testdb::scalar("select count(*) from pedidocliente").toInt(), 1);
    }

    void customerIsChosenAndSaved()
    {
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        entrada::clica(f.btnNovo);
        // The panel with the customer's details stays hidden until one is chosen.
        QVERIFY(f.pnlCliente->isHidden());
        escolhe(f.DBLookupComboBox2, "MARIA DAS DORES");
        QVERIFY(!f.pnlCliente->isHidden());
        QCOMPARE(f.lblApelido->text(), "DORINHA");
        QCOMPARE(f.lblEndereco->text(), "RUA A, 10");
        QCOMPARE(f.lblCidade->text(), "PATOS - PB");
        QCOMPARE(f.lblContato1->text(), "(83)99999-0000");
        digita(f.DBEdit1, "77");
        entrada::clica(f.btnSalvar);

        QCOMPARE(testdb::scalar(QStringLiteral("select concat(idCliente, '|', ficha) from pedidocliente where id=%1")
                                    .arg(uNovaVenda::NumID))
                     .toString(),
                 "5|77");
        // Saving ends the editing but leaves the window open; "Alterar" opens the same sheet again
        // and locks "Sair" once more.
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Browse);
        QVERIFY(f.btnNovo->isEnabled() && f.btnAlterar->isEnabled() && f.btnSair->isEnabled());
        QVERIFY(!f.btnSalvar->isEnabled() && !f.btnCancelar->isEnabled());
        QVERIFY(f.isVisible());
        entrada::clica(f.btnAlterar);
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Edit);
        QVERIFY(!f.btnSair->isEnabled());
    }

    // The clerk's round at the keyboard: a product, Enter past the price to the quantity, the
    // quantity, Enter inserts and comes back to the product with the quantity at 1 again.
    void enterInsertsAndReturnsToTheProduct()
    {
        // Kept through the whole round: the one message allowed is the refused quantity near the
        // end.
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        const int id = uNovaVenda::NumID;

        escolhe(f.DBLookupComboBox1, "TOALHA");
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox1);
        QTest::keyClick(f.DBLookupComboBox1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.edtQt); // the price only shows a value: no stop
        QTest::keyClicks(f.edtQt, "3");                 // over the selected "1"
        // The preview follows the typing, before Enter: 3 x 12,50.
        QCOMPARE(f.lblSubTotal->text(), "37,50");
        QTest::keyClick(f.edtQt, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox1);
        QCOMPARE(f.edtQt->palette().color(QPalette::Base), QColor(Qt::white)); // no longer marked as the focus
        QCOMPARE(f.edtQt->text(), "1");
        // The quantity is back at 1 but no product is chosen any more, so the preview is zero.
        QCOMPARE(f.lblSubTotal->text(), "0,00");
        QCOMPARE(f.lblItens->text(), "01");

        // the product found by typing its name, Enter, Enter: one of it
        QTest::keyClicks(f.DBLookupComboBox1, "LEN");
        QCOMPARE(f.DBLookupComboBox1->currentText(), QStringLiteral("LENÇOL"));
        // Typing the name finds the product without dropping the list down, so the next Enter
        // moves on instead of closing a list.
        QVERIFY(!f.DBLookupComboBox1->view()->isVisible());
        QTest::keyClick(f.DBLookupComboBox1, Qt::Key_Return);
        // Sent to whatever has the focus, here the quantity: its 1 is accepted as it stands and
        // one LENÇOL is inserted.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox1);

        // a refused quantity keeps the focus on it and inserts nothing
        QTest::keyClicks(f.DBLookupComboBox1, "TOA");
        QTest::keyClick(f.DBLookupComboBox1, Qt::Key_Return);
        // Typed over the selected 1, so the quantity is 0 and not 10.
        QTest::keyClicks(f.edtQt, "0");
        QTest::keyClick(f.edtQt, Qt::Key_Return);
        QCOMPARE(rec.lastText(), "Quantidade inválida");
        QCOMPARE(QApplication::focusWidget(), f.edtQt);
        QCOMPARE(f.edtQt->text(), "0");

        QCOMPARE(testdb::scalar(QStringLiteral("select group_concat(concat(idProduto, 'x', qnt) order by idProduto)"
                                               " from estoqueficha where idPedido=%1")
                                    .arg(id))
                     .toString(),
                 "1x3,2x1");
        // 3 x 12,50 + 1 x 8,00 = 45,50; the refused TOALHA adds nothing.
        QCOMPARE(f.lblTotal->text(), "45,50");
        QCOMPARE(rec.messages.size(), 1);
    }

    // A name typed into CLIENTE, spaces and all, finds that customer; the space does not open the
    // list. "Salvar" then says so in the window's status line, with no box to click.
    void customerFoundByTypingItsNameAndSaveIsConfirmed()
    {
        // Two more names beginning with MARIA, so the search has to read past the first word and
        // its space to find the right one.
        testdb::exec("insert into clientes (nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs,"
                     " idRef, dataCadastro, ativo) values"
                     " ('MARIA APARECIDA', 'RUA C', '1', 'X', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1),"
                     " ('MARIA DA PENHA', 'RUA D', '2', 'X', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1)");
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // Starts at the due date, since this test is about CLIENTE and what follows it.
        f.DBEdit2->setFocus();
        QTest::keyClick(f.DBEdit2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox2);

        // Two names begin like this; MARIA DA PENHA comes first in the list.
        QTest::keyClicks(f.DBLookupComboBox2, "MARIA D");
        QCOMPARE(f.DBLookupComboBox2->currentText(), "MARIA DA PENHA");
        // Continues the text already typed: "MARIA D" and "AS" together leave MARIA DAS DORES as
        // the match.
        QTest::keyClicks(f.DBLookupComboBox2, "AS");
        QCOMPARE(f.DBLookupComboBox2->currentText(), "MARIA DAS DORES");
        QVERIFY(!f.DBLookupComboBox2->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox2);
        QCOMPARE(f.lblApelido->text(), "DORINHA");
        // Enter goes on to the product, past the two buttons beside the customer
        QTest::keyClick(f.DBLookupComboBox2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox1);

        // Nothing in the status line yet, so the text found after the click must come from saving.
        QCOMPARE(ui::avisoBreve(&f), QString());
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(testdb::scalar(QStringLiteral("select idCliente from pedidocliente where id=%1").arg(uNovaVenda::NumID))
                     .toInt(),
                 5);
        QCOMPARE(ui::avisoBreve(&f), "Ficha 00 salva");
        QVERIFY(rec.messages.isEmpty());
    }

    // "vania n" finds VÂNIA NUNES, never VALDIR; a name no customer has stays in CLIENTE, chooses
    // none, and neither Enter nor "Salvar" goes on as if one were chosen.
    void customerTypedWithoutAccents()
    {
        // VALDIR comes before VÂNIA in the list, so a search that stumbled over the accent could
        // stop at him after "va".
        testdb::exec("insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs,"
                     " idRef, dataCadastro, ativo) values"
                     " (7, 'VALDIR DA SILVA SOARES', 'RUA C', '1', 'X', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1),"
                     " (8, 'VÂNIA NUNES', 'RUA D', '2', 'X', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1)");
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        entrada::Teclado t;
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox2);
        t.texto("vania x");
        // No row is chosen, yet the typed text is kept so that the clerk can correct it.
        QCOMPARE(f.DBLookupComboBox2->currentIndex(), -1);
        QCOMPARE(f.DBLookupComboBox2->unmatchedText(), "vania x");
        QVERIFY(f.pnlCliente->isHidden());

        t.tecla(Qt::Key_Return);
        // Enter and saving refuse with different texts: this one speaks of the list, the one for
        // Ctrl+S of the route's customers.
        QCOMPARE(rec.lastText(), "Nenhum item da lista começa com \"vania x\".");
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox2);
        t.tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(rec.lastText(), "Nenhum cliente da rota começa com \"vania x\".");
        QCOMPARE(rec.messages.size(), 2);
        // The refused save leaves the sheet in editing.
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Edit);

        // Takes off just the "x", so the text becomes "vania n" with the next key; nothing has to
        // be typed again.
        t.tecla(Qt::Key_Backspace);
        t.texto("n");
        QCOMPARE(f.DBLookupComboBox2->currentText(), QStringLiteral("VÂNIA NUNES"));
        QVERIFY(!f.pnlCliente->isHidden());
        t.tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox1);
        t.tecla(Qt::Key_S, Qt::ControlModifier);
        // Still the two earlier messages: with a customer matched, neither Enter nor saving
        // complains.
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(testdb::scalar(QStringLiteral("select idCliente from pedidocliente where id=%1").arg(uNovaVenda::NumID))
                     .toInt(),
                 8);
    }

    // After "Salvar" the keys that follow never reach the saved sheet: the focus waits on "Novo",
    // and one key starts the next sheet.
    void afterSavingTheNextKeysStartTheNextSheet()
    {
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        entrada::Teclado t;
        // The new sheet's number is selected after F2, so the "31" below replaces it.
        t.tecla(Qt::Key_F2);
        t.texto("31");
        t.tecla(Qt::Key_S, Qt::ControlModifier);
        // Copied now, because the second F2 moves NumID to the next sheet.
        const int salva = uNovaVenda::NumID;
        const QString ficha = QStringLiteral("select ficha from pedidocliente where id=%1").arg(salva);
        QCOMPARE(testdb::scalar(ficha).toString(), "31");
        QCOMPARE(QApplication::focusWidget(), f.btnNovo);

        t.texto("32"); // the next paper sheet's number, typed at once
        // The stray digits neither open the saved sheet for editing nor change the number shown.
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Browse);
        QCOMPARE(f.DBEdit1->text(), "31");
        // The entry boxes are disabled until a sheet is being edited, so neither a key nor a click
        // can reach them.
        for (QWidget* w : std::initializer_list<QWidget*>{f.DBEdit1, f.DBEdit2, f.DBLookupComboBox2, f.DBLookupComboBox1, f.edtQt})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));

        t.tecla(Qt::Key_F2);
        QVERIFY(uNovaVenda::NumID != salva);
        QCOMPARE(QApplication::focusWidget(), f.DBEdit1);
        t.texto("32");
        t.tecla(Qt::Key_S, Qt::ControlModifier);
        // The first sheet is read again after the second is saved, to show that 32 went to its own
        // row.
        QCOMPARE(testdb::scalar(ficha).toString(), "31");
        QCOMPARE(testdb::scalar(QStringLiteral("select ficha from pedidocliente where id=%1").arg(uNovaVenda::NumID))
                     .toString(),
                 "32");
        QVERIFY(rec.messages.isEmpty());
    }

    // After an item PRODUTO is empty, ready for the next: Enter on it again adds nothing, and
    // "Inserir" without a product says so.
    void enterAgainAfterAnItemAddsNothing()
    {
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        entrada::Teclado t;
        novaFichaAteOProduto(t);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox1);
        t.texto("toa");
        t.tecla(Qt::Key_Return);
        t.texto("3");
        t.tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox1);
        // PRODUTO is left with no row chosen, and the price box is empty with it.
        QCOMPARE(f.DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(f.DBEdit4->text(), "");
        // Three extra presses, as from a held or repeated key: none may insert the last item again
        // or move the focus.
        for (int i = 0; i < 3; ++i)
            t.tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.DBLookupComboBox1);
        // The button does warn where Enter stays silent: a click is a clear request to insert.
        QTest::mouseClick(f.btnInserir, Qt::LeftButton);
        QCOMPARE(rec.lastText(), "Escolha o PRODUTO antes de Inserir!");
        QCOMPARE(rec.messages.size(), 1);
        // Still the single line of three TOALHA.
        QCOMPARE(itensDaFicha(uNovaVenda::NumID),
                 "1x3");
        QCOMPARE(f.lblItens->text(), "01");
    }

    // A refused quantity stays selected: the digits typed next replace it ("0", then "2" is 2).
    void refusedQuantityIsReplacedByTheNextDigits()
    {
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        entrada::Teclado t;
        novaFichaAteOProduto(t);
        t.texto("len");
        // Moves from the product to the quantity, whose 1 is selected and gives way to the "0".
        t.tecla(Qt::Key_Return);
        t.texto("0");
        t.tecla(Qt::Key_Return);
        QCOMPARE(rec.lastText(), "Quantidade inválida");
        QCOMPARE(QApplication::focusWidget(), f.edtQt);
        t.texto("2");
        // Exactly "2": had the refused digit not been selected, the box would read "02".
        QCOMPARE(f.edtQt->text(), "2");
        t.tecla(Qt::Key_Return);
        QCOMPARE(itensDaFicha(uNovaVenda::NumID),
                 "2x2");
        QCOMPARE(rec.messages.size(), 1);
    }

    void removingAnItemAsksFirst_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Yes removes it") << true;
        QTest::newRow("No keeps it") << false;
    }
    void removingAnItemAsksFirst()
    {
        QFETCH(bool, sim);
        const int id = fichaGravada();
        PromptRecorder rec;
        // The answer is set before the menu is used, because the question appears while the menu
        // action runs.
        rec.answers = {sim ? ui::Answer::Yes : ui::Answer::No};
        TfrmNovaVenda f;
        uNovaVenda::prepararEdicao(f, id, 10);
        QVERIFY(entrada::ativa(&f));
        entrada::escolheNoMenu(entrada::menuDaLinha(f.DBGrid1, 0), f.Excluir1);
        QCOMPARE(rec.messages.size(), 1);
        // The question names the item. Row 0 is LENÇOL, although TOALHA was stored first.
        QCOMPARE(rec.messages.first().text, QStringLiteral("Excluir o item LENÇOL desta ficha?"));
        QCOMPARE(rec.messages.first().buttons, ui::Buttons::YesNo);
        // After No both lines are still in the table, and the item counter agrees.
        QCOMPARE(itens(id), sim ? 1 : 2);
        QCOMPARE(f.lblItens->text(), sim ? "01" : "02");
    }

    // Two clerks on one sheet: the one still showing it as it was cannot delete it after the other
    // changed it or its items; told so, it shows the sheet as it is now, and only then may delete it.
    void staleCancelKeepsAnotherClerksWork_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<int>("itensDepois");
        // Product 3 is inactive and could not be picked in the window, but the statement adds it
        // directly, giving three items.
        QTest::newRow("item added") << "insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo)"
                                       " values (%1, 3, 1.00, 1, 0, 1)"
                                    << 3;
        // The number of items stays at 2, so a check that merely counted them would miss this
        // change.
        QTest::newRow("quantity changed") << "update estoqueficha set qnt=9 where idPedido=%1 and idProduto=1" << 2;
        QTest::newRow("item removed") << "delete from estoqueficha where idPedido=%1 and idProduto=2" << 1;
        // Touches the sheet's own row and none of its items; this too must stop the deletion.
        QTest::newRow("sheet changed") << "update pedidocliente set ficha='A1' where id=%1" << 2;
    }
    void staleCancelKeepsAnotherClerksWork()
    {
        QFETCH(QString, mudanca);
        QFETCH(int, itensDepois);
        const int id = fichaGravada();
        PromptRecorder rec;
        // Two answers, because the deletion is asked for twice: first on the old view, then on the
        // reloaded one.
        rec.answers = {ui::Answer::Yes, ui::Answer::Yes};
        TfrmNovaVenda f;
        uNovaVenda::prepararEdicao(f, id, 10);
        QVERIFY(entrada::ativa(&f));
        {
            // A second connection plays the other clerk. The inner block ends the life of this
            // handle before the connection is closed, since Qt warns when a connection is removed
            // while still in use.
            QSqlDatabase outro = db::openCopy(QStringLiteral("outro"));
            QVERIFY(QSqlQuery(outro).exec(mudanca.arg(id)));
        }
        db::closeCopy(QStringLiteral("outro"));

        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        // The question, then the refusal: the change is noticed only after the clerk has said Yes.
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(rec.lastText(), "Este registro foi alterado por outro usuário. Os dados foram recarregados.");
        QVERIFY(f.isVisible());
        QCOMPARE(testdb::scalar(QStringLiteral("select count(*) from pedidocliente where id=%1").arg(id)).toInt(), 1);
        QCOMPARE(itens(id), itensDepois);
        // The counter is padded to two digits: 3 items show as "03".
        QCOMPARE(f.lblItens->text(), QStringLiteral("%1").arg(itensDepois, 2, 10, QLatin1Char('0')));
        QCOMPARE(f.DBEdit1->text(), testdb::scalar(QStringLiteral("select ficha from pedidocliente where id=%1").arg(id)).toString());
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Edit);

        // The same click now succeeds, because what the window shows matches the database again.
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QCOMPARE(rec.lastText(), "Apagado com sucesso");
        QVERIFY(!f.isVisible());
        QCOMPARE(testdb::scalar(QStringLiteral("select count(*) from pedidocliente where id=%1").arg(id)).toInt(), 0);
        QCOMPARE(itens(id), 0);
    }

    // A seller has hundreds of customers: the opened list drops down under the box a few rows high.
    void theCustomerListIsAFewRowsHigh()
    {
        QStringList clientes;
        // Sixty customers, numbered 00 to 59, are enough for an unlimited list to run far past the
        // box.
        for (int i = 0; i < 60; ++i)
            clientes << QStringLiteral("('CLIENTE %1', 'RUA', '1', 'X', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1)").arg(i, 2, 10, QLatin1Char('0'));
        testdb::exec("insert into clientes (nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs,"
                     " idRef, dataCadastro, ativo) values " + clientes.join(','));
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::abreLista(f.DBLookupComboBox2));
        QAbstractItemView* lista = f.DBLookupComboBox2->view();
        const int linha = lista->sizeHintForRow(0);
        // One row more than the combo's limit is allowed, for the frame around the list.
        QVERIFY2(lista->height() <= linha * (f.DBLookupComboBox2->maxVisibleItems() + 1),
                 qPrintable(QStringLiteral("%1 px for rows of %2 px").arg(lista->height()).arg(linha)));
        // The list may not open above the box, nor cover what lies over it.
        QVERIFY(lista->window()->geometry().top() >= f.DBLookupComboBox2->mapToGlobal(QPoint(0, 0)).y());
        // Closes the list before the window goes out of scope.
        QTest::keyClick(lista, Qt::Key_Escape);
    }

    void newCustomerAfterRefreshOnly()
    {
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        // Inserted after the window is open: one customer of the route's seller and one of seller
        // 3.
        testdb::exec("insert into clientes (nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs,"
                     " idRef, dataCadastro, ativo) values"
                     " ('ZULMIRA COSTA', 'RUA C', '1', 'X', 'PATOS', 'PB', '0', '0', '0', 2, now(), 1),"
                     " ('OUTRO VENDEDOR', 'RUA D', '2', 'X', 'PATOS', 'PB', '0', '0', '0', 3, now(), 1)");
        // The list was read when the window opened and does not follow the table by itself.
        QCOMPARE(f.DBLookupComboBox2->findText("ZULMIRA COSTA"), -1);
        entrada::clica(f.btnAtualizar);
        QVERIFY(f.DBLookupComboBox2->findText("ZULMIRA COSTA") >= 0);
        // Refreshing keeps the filter by seller.
        QCOMPARE(f.DBLookupComboBox2->findText("OUTRO VENDEDOR"), -1);
    }

    void emptyRequiredFieldIsNamedAndNothingIsWritten_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mensagem");
        // The first value is the object name by which the test finds the box in the window.
        QTest::newRow("FICHA") << "DBEdit1" << "Preencha a FICHA da Venda antes de Salvar!";
        QTest::newRow("VENCIMENTO") << "DBEdit2" << "Preencha o VENCIMENTO da Venda antes de Salvar!";
    }
    void emptyRequiredFieldIsNamedAndNothingIsWritten()
    {
        QFETCH(QString, campo);
        QFETCH(QString, mensagem);
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        entrada::clica(f.btnNovo);
        // Holds the query, not its result: it is run before and after the refused save to compare
        // the two.
        const QString antes = QStringLiteral("select concat(ficha, '|', vencimento) from pedidocliente where id=%1")
                                  .arg(uNovaVenda::NumID);
        // "Novo" has already stored a number and a due date, so there is something that an emptied
        // box could overwrite.
        const QString gravado = testdb::scalar(antes).toString();
        auto* edit = f.findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        digita(edit, "");
        entrada::clica(f.btnSalvar);

        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.lastText(), mensagem);
        QCOMPARE(rec.messages.first().icon, ui::Icon::Warning);
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Edit);
        // The focus goes to the box that has to be filled, so the clerk can type at once.
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(testdb::scalar(antes).toString(), gravado);
    }

    void customerRegisteredHereIsChosenAfterRefresh()
    {
        // The customer window picks its city from this table, which needs a row for the choice
        // further down.
        testdb::exec("insert into municipios (id, iduf, nome, uf) values (1, 25, 'Patos', 'PB')");
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        entrada::clica(f.btnNovo);
        bool aberta = false;
        // Set up before the click that opens the window: that click does not return until the
        // customer window is closed.
        entrada::naJanela<TfrmCadCliente>([&](TfrmCadCliente& c) {
            // The global pointer must name the open window, and its parent must be the sale
            // window.
            aberta = frmCadCliente == &c && c.parentWidget() == &f;
            entrada::clica(c.btnNovo);
            digita(c.edtNome, "zulmira costa");
            c.edtContato1->setFocus();
            // Puts the caret at the start, so the digits of the phone number are entered from the
            // left.
            c.edtContato1->home(false);
            QTest::keyClicks(c.edtContato1, "83911112222");
            escolhe(c.dblUF, "PB");
            escolhe(c.dblCidade, "Patos");
            digita(c.edtBairro, "centro");
            digita(c.edtRua, "rua c");
            // Must be the seller of route 10, or the refresh below would still leave the customer
            // out.
            escolhe(c.dblVendedores, QStringLiteral("JOÃO BATISTA"));
            entrada::clica(c.btnSalvar);
            entrada::clica(c.btnSair);
        });
        QTest::mouseClick(f.AdvGlowButton1, Qt::LeftButton);
        QVERIFY(aberta);
        // The global pointer is cleared once the window has closed.
        QVERIFY(!frmCadCliente);
        // Registering does not refresh the sale window's list; the clerk has to ask for it.
        QCOMPARE(f.DBLookupComboBox2->findText("ZULMIRA COSTA"), -1);
        QTest::mouseClick(f.btnAtualizar, Qt::LeftButton);
        escolhe(f.DBLookupComboBox2, "ZULMIRA COSTA");
        QVERIFY(!f.pnlCliente->isHidden());
    }

    void refusedDueDateKeepsTheSheetInEditing()
    {
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        entrada::clica(f.btnNovo);
        digita(f.DBEdit1, "31");
        // Typed as digits alone, day first: 31 February 2026, which does not exist.
        digita(f.DBEdit2, "31022026");
        entrada::clica(f.btnSalvar);

        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.lastText(), "VENCIMENTO: data inválida (31/02/2026)."); // refused before anything is sent
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Edit);
        // The valid change made beside the wrong date is still there, so the clerk corrects just
        // the date.
        QCOMPARE(f.DBEdit1->text(), "31");
        QVERIFY(f.btnSalvar->isEnabled());

        digita(f.DBEdit2, "28022026");
        entrada::clica(f.btnSalvar);
        // Still the first message alone: the corrected date is accepted in silence.
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(testdb::scalar(QStringLiteral("select concat(ficha, '|', vencimento) from pedidocliente where id=%1")
                                    .arg(uNovaVenda::NumID))
                     .toString(),
                 "31|2026-02-28");
    }

    void cancelAsksThenClosesTheWindow_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Yes deletes sheet and items") << true;
        QTest::newRow("No keeps them") << false;
    }
    void cancelAsksThenClosesTheWindow()
    {
        QFETCH(bool, sim);
        PromptRecorder rec;
        rec.answers = {sim ? ui::Answer::Yes : ui::Answer::No};
        // A second sheet on the same route, which must survive whatever is answered. Its number 07
        // also makes the new one 08.
        const int outra = fichaGravada();
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        f.show();
        entrada::clica(f.btnNovo);
        const int id = uNovaVenda::NumID;
        // Gives the new sheet an item, so the deletion has more than the sheet row to remove.
        digita(f.edtQt, "4");
        entrada::clica(f.btnInserir);
        digita(f.DBEdit1, "99"); // not posted: dropped either way
        entrada::clica(f.btnCancelar);

        QCOMPARE(rec.messages.first().text, "Apagar esta ficha?");
        QCOMPARE(rec.messages.first().buttons, ui::Buttons::YesNo);
        // Yes brings a second message, the confirmation; No ends with the question.
        QCOMPARE(rec.messages.size(), sim ? 2 : 1);
        if (sim)
            QCOMPARE(rec.lastText(), "Apagado com sucesso");
        // The window closes after either answer; the answer decides only whether the rows stay.
        QVERIFY(!f.isVisible());
        // group_concat gives null when no row is left, shown here as "-"; otherwise the number
        // appears, still 08 and not the typed 99.
        QCOMPARE(testdb::scalar(QStringLiteral("select ifnull(group_concat(ficha), '-') from pedidocliente where id=%1")
                                    .arg(id))
                     .toString(),
                 sim ? "-" : "08"); // after the stored sheet 07
        QCOMPARE(itens(id), sim ? 0 : 1);
        QCOMPARE(itens(outra), 2);
    }

    void cancelDeletesSheetAndItemsTogether()
    {
        const int id = fichaGravada();
        // the items cannot be deleted: the sheet must survive with them
        testdb::exec("create trigger recusa before delete on estoqueficha for each row"
                     " signal sqlstate '45000' set message_text = 'itens bloqueados'");
        // The deletion is confirmed, so the refusal can come only from the server.
        PromptRecorder rec;
        rec.answers = {ui::Answer::Yes};
        TfrmNovaVenda f;
        uNovaVenda::prepararEdicao(f, id, 10);
        f.show();
        entrada::clica(f.btnCancelar);

        QCOMPARE(rec.lastText(), "O banco de dados recusou a operação.");
        QVERIFY(rec.messages.last().detail.startsWith("itens bloqueados"));
        // A failed deletion leaves the window open, unlike a successful one.
        QVERIFY(f.isVisible());
        // Sheet and items are deleted together or not at all: a sheet row gone here would leave
        // two items without their sheet.
        QCOMPARE(testdb::scalar(QStringLiteral("select count(*) from pedidocliente where id=%1").arg(id)).toInt(), 1);
        QCOMPARE(itens(id), 2);
    }

    void savingAndCancellingReloadTheSettlement()
    {
        PromptRecorder rec;
        rec.answers = {ui::Answer::Yes};
        TfrmPrestacaoDeContas prestacao(nullptr);
        QVERIFY(entrada::ativa(&prestacao));
        escolhe(prestacao, 10);
        // Counts afresh at each call, so the same expression serves before, during and after the
        // sale.
        const auto listadas = [&] { return prestacao.settlement->qryPedidos->recordCount(); };
        QCOMPARE(listadas(), 0);

        // the settlement opens the new sale and hands it the step to run after saving
        int depoisDeSalvar = -1;
        int salva = 0;
        // Runs inside the sale window that the click further down opens.
        entrada::naJanela<TfrmNovaVenda>([&](TfrmNovaVenda& f) {
            entrada::clica(f.btnNovo);
            escolhe(f.DBLookupComboBox2, "MARIA DAS DORES");
            entrada::clica(f.btnInserir);
            entrada::clica(f.btnSalvar);
            // Read while the sale window is still open, so it is saving that reloads the
            // settlement, not closing.
            depoisDeSalvar = listadas();
            salva = uNovaVenda::NumID;
            // "Cancelar" is disabled after saving; the sheet has to be in editing again before it
            // can be deleted.
            entrada::clica(f.btnAlterar);
            entrada::clica(f.btnCancelar);
        });
        entrada::clica(prestacao.AdvGlowButton6);
        // The global pointer is empty once the sale window has closed.
        QVERIFY(!frmNovaVenda);
        QCOMPARE(depoisDeSalvar, 1);
        QVERIFY(salva > 0);
        // The deleted sheet is gone from the settlement's list without a new search.
        QCOMPARE(listadas(), 0);
        // The question and the confirmation of the deletion; saving adds no message.
        QCOMPARE(rec.messages.size(), 2);
    }

    void editingAStoredSheet()
    {
        const int id = fichaGravada();
        TfrmNovaVenda f;
        uNovaVenda::prepararEdicao(f, id, 10);
        // stored at once, before anything is changed
        QCOMPARE(testdb::scalar(QStringLiteral("select ativo from pedidocliente where id=%1").arg(id)).toInt(), 0);
        f.show();
        // Opening a sheet for editing moves NumID to it, so new items go to that sheet.
        QCOMPARE(uNovaVenda::NumID, id);
        QCOMPARE(f.tblPedido->state(), db::Dataset::State::Edit);
        QCOMPARE(f.DBEdit1->text(), "07");
        QCOMPARE(f.DBEdit2->text(), "01/06/2025");
        QCOMPARE(f.DBLookupComboBox2->currentText(), "MARIA DAS DORES");
        QCOMPARE(f.lblApelido->text(), "DORINHA");
        QCOMPARE(f.lblItens->text(), "02");
        // 2 x 12,50 + 1 x 8,00 = 33,00.
        QCOMPARE(f.lblTotal->text(), "33,00");
        QCOMPARE(f.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("LENÇOL"));

        // items go to the loaded sheet
        escolhe(f.DBLookupComboBox1, "TOALHA");
        digita(f.edtQt, "1");
        entrada::clica(f.btnInserir);
        // Added to the two already stored instead of making a second line: 2 + 1 = 3.
        QCOMPARE(testdb::scalar(QStringLiteral("select qnt from estoqueficha where idPedido=%1 and idProduto=1").arg(id))
                     .toDouble(),
                 3.0);

        // the opener lets it go without saving: Esc leaves, and the sheet keeps ativo 0
        QVERIFY(f.btnSair->isEnabled());
        // Puts the focus in the grid, to show that Esc leaves from there too.
        entrada::clicaLinha(f.DBGrid1, 0);
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(testdb::scalar(QStringLiteral("select ativo from pedidocliente where id=%1").arg(id)).toInt(), 0);
    }

    // Another clerk deletes the sheet this window has open: no item is written for it, and saving
    // it says so instead of succeeding on nothing.
    void sheetDeletedByAnotherClerk()
    {
        const int id = fichaGravada();
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararEdicao(f, id, 10);
        f.show();
        // A second connection deletes sheet and items while the window still shows them.
        QSqlDatabase outro = db::openCopy(QStringLiteral("outro"));
        QSqlQuery(outro).exec(QStringLiteral("delete from pedidocliente where id=%1").arg(id));
        QSqlQuery(outro).exec(QStringLiteral("delete from estoqueficha where idPedido=%1").arg(id));
        // Lets go of the handle first, for the same reason as the inner block in the test of the
        // stale deletion.
        outro = QSqlDatabase();
        db::closeCopy(QStringLiteral("outro"));

        entrada::clica(f.btnInserir);
        QCOMPARE(rec.lastText(), "Esta ficha foi excluída por outro usuário.");
        QCOMPARE(itens(id), 0);
        // Saving meets the missing row by another path and has its own text, about the record
        // rather than the sheet.
        entrada::clica(f.btnSalvar);
        QCOMPARE(rec.lastText(), "Este registro foi excluído por outro usuário.");
        QCOMPARE(rec.messages.size(), 2);
        // Limited to route 10 because the seeded sheet of route 11 is still there. Zero shows that
        // saving did not bring the deleted sheet back.
        QCOMPARE(testdb::scalar("select count(*) from pedidocliente where rota=10").toInt(), 0);
    }

    // Two clerks save the same sheet number: the second is told, and sees the first one's.
    void sheetChangedByAnotherClerk()
    {
        const int id = fichaGravada();
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararEdicao(f, id, 10);
        f.show();
        testdb::exec(QStringLiteral("update pedidocliente set ficha='A1' where id=%1").arg(id)); // the other clerk
        // Typed after the other change, so the window is still working from the old row when it
        // saves.
        digita(f.DBEdit1, "B1");
        entrada::clica(f.btnSalvar);
        QCOMPARE(rec.lastText(), "Este registro foi alterado por outro usuário. Os dados foram recarregados.");
        // The other clerk's number replaces the typed B1, both on screen and in the table.
        QCOMPARE(f.DBEdit1->text(), "A1");
        QCOMPARE(testdb::scalar(QStringLiteral("select ficha from pedidocliente where id=%1").arg(id)).toString(), "A1");
    }

    // A quantity that fits alone but not added to the product already on the sheet.
    // Added to what the sheet holds, a quantity must still fit the column and the money figures.
    void quantityAddedBeyondWhatTheSheetHolds()
    {
        const int id = fichaGravada(); // 2 TOALHA
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararEdicao(f, id, 10);
        f.show();
        escolhe(f.DBLookupComboBox1, "TOALHA");
        // With the 2 already on the sheet this makes 1000000000000000, sixteen digits, a quantity
        // that is refused when typed alone too.
        digita(f.edtQt, "999999999999998");
        entrada::clica(f.btnInserir);
        QCOMPARE(rec.lastText(), "Quantidade inválida");
        digita(f.edtQt, "5");
        entrada::clica(f.btnInserir);
        QCOMPARE(rec.messages.size(), 1);
        // 2 + 5 = 7: the refused attempt left the stored 2 as it was.
        QCOMPARE(testdb::scalar(QStringLiteral("select qnt from estoqueficha where idPedido=%1 and idProduto=1").arg(id))
                     .toDouble(),
                 7.0);
    }
};

// The test class is declared in a source file, so the generated moc code has to be included after
// it.
QTEST_MAIN(TestNovaVenda)
#include "tst_novavenda.moc"
