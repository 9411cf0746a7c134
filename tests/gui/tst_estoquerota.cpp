/*
 * Tests the window that loads products onto a route: adding lines, refusing bad quantities,
 * duplicates and oversized totals, and deleting lines. Janela opens the window for route 10 and
 * seller 2, and its carrega enters one line the way a clerk does. Most tests then compare three
 * things that must agree: the rows in estoquerota, the window's list and the count and value
 * labels. A refused entry must give exactly one warning and leave the table as it was. Route 11
 * starts with one line, which shows when an action reaches beyond the open route.
 */
#include "Entrada.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "routes/uEstoqueRota.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Route 10 of seller 2 and route 11 of seller 3, which already has one product loaded; three
// products of which two are active.
const char* const kCadastros =
    "insert into usuarios (id, nome, login, nivel, ativo) values (2, 'JOÃO BATISTA', 'JOAO', 5, 1),"
    " (3, 'ANA LIMA', 'ANA', 5, 1);\n"
    "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values"
    " (10, 'NORTE', '0', 2, 1, 1, 0, 0), (11, 'SUL', '0', 3, 1, 1, 0, 0);\n"
    "insert into produtos (id, nome, preco, ativo) values (1, 'TOALHA', 2.50, 1), (2, 'LENÇOL', 1.00, 1),"
    " (3, 'ANTIGO', 9.00, 0);\n"
    "insert into estoquerota (idRota, idProduto, preco, qnt, brindes, idVendedor, idloja, datacadastro, ativo)"
    " values (11, 1, 2.50, 4, 0, 3, 1, now(), 1)";

// Counts the table's rows under a condition pasted into the query as it stands; without an
// argument it counts route 10, and "1=1" counts every route.
int linhas(const char* where = "idRota = 10")
{
    return testdb::scalar(QStringLiteral("select count(*) from estoquerota where ") + QLatin1String(where)).toInt();
}

// The window on route 10 as the route registry opens it, shown and active.
struct Janela {
    TfrmEstoque f;
    // The form is a member, so it is already constructed when this body sets the route and seller.
    // The form therefore has to pick them up when it is shown, which is why ativa comes last.
    Janela()
    {
        uEstoqueRota::numrota = 10;
        uEstoqueRota::CodVendedor = 2;
        f.lblVendedor->setText(QStringLiteral("JOÃO BATISTA"));
        entrada::ativa(&f);
    }
    // The product is chosen before the quantity is typed, because the choice also fills in the
    // price. comEnter selects between the two ways of confirming, Enter in the quantity field or a
    // click on the button, so tests can cover both.
    void carrega(const QString& produto, const QString& quantidade, bool comEnter = false)
    {
        entrada::escolhePorTeclado(f.dblProduto, produto);
        entrada::digita(f.edtQtde, quantidade);
        if (comEnter)
            QTest::keyClick(f.edtQtde, Qt::Key_Return);
        else
            QTest::mouseClick(f.btnInserir, Qt::LeftButton);
    }
};

} // namespace

class TestEstoqueRota : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test starts from the same single estoquerota row, which the exact row counts below rely
    // on.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(kCadastros);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void anEmptyRouteShowsZeros()
    {
        Janela j;
        QCOMPARE(j.f.windowTitle(), QStringLiteral("Estoque Rota"));
        QCOMPARE(j.f.Label7->text(), QStringLiteral("10"));
        QCOMPARE(j.f.lblVendedor->text(), QStringLiteral("JOÃO BATISTA"));
        // only active products, by name; the first is chosen with its price
        QCOMPARE(j.f.dblProduto->count(), 2);
        QCOMPARE(j.f.dblProduto->currentText(), QStringLiteral("LENÇOL"));
        QCOMPARE(j.f.edtPreco->text(), QStringLiteral("1,00"));
        QCOMPARE(j.f.edtQtde->text(), QStringLiteral("1"));
        QCOMPARE(j.f.qryLista->recordCount(), 0);
        // The volume count is padded to two digits, so zero shows as "00" and three as "03".
        QCOMPARE(j.f.lblQt->text(), QStringLiteral("00"));
        QCOMPARE(j.f.lblValor->text(), QStringLiteral("0,00"));
    }

    void loadingAddsUpVolumesAndTotal()
    {
        Janela j;
        PromptRecorder r;
        j.carrega(QStringLiteral("TOALHA"), QStringLiteral("3"));
        // The price followed the chosen product; on opening it was the 1,00 of LENÇOL.
        QCOMPARE(j.f.edtPreco->text(), QStringLiteral("2,50"));
        j.carrega(QStringLiteral("LENÇOL"), QStringLiteral("10"), true);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.lastText()));
        QCOMPARE(j.f.lblQt->text(), QStringLiteral("13"));
        // 3 x 2,50 + 10 x 1,00 = 17,50, and the volumes are 3 + 10 = 13.
        QCOMPARE(j.f.lblValor->text(), QStringLiteral("17,50"));
        // Money counts in ten-thousandths, so 17,50 is 175000 units. The quantity total uses the
        // same type, and 13 pieces are 130000.
        QCOMPARE(uEstoqueRota::Valor, Money::fromUnits(175000));
        QCOMPARE(uEstoqueRota::qt, Money::fromUnits(130000));
        // the list by name, with the price of loading and the line totals
        QCOMPARE(j.f.qryLista->recordCount(), 2);
        QCOMPARE(j.f.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("LENÇOL"));
        QCOMPARE(j.f.DBGrid1->model()->index(1, 4).data().toString(), QStringLiteral("7,50"));
        // Compares the stored rows field by field in product order: the seller is the window's
        // CodVendedor, and brindes is written as 0.
        QCOMPARE(testdb::scalar("select group_concat(concat_ws('|', idProduto, preco, qnt, brindes, idVendedor, idloja,"
                                " ativo, datacadastro is not null) order by idProduto) from estoquerota where idRota = 10")
                     .toString(),
                 QStringLiteral("1|2.5|3|0|2|1|1|1,2|1|10|0|2|1|1|1"));
        // a later price change leaves the loaded price alone
        testdb::exec("update produtos set preco = 3.00 where id = 1");
        // The price was copied into the line when it was loaded, so the new 3.00 in the product
        // table does not reach it.
        QCOMPARE(testdb::scalar("select preco from estoquerota where idRota = 10 and idProduto = 1").toDouble(), 2.5);
    }

    void aProductIsLoadedOncePerRoute()
    {
        Janela j;
        PromptRecorder r;
        j.carrega(QStringLiteral("TOALHA"), QStringLiteral("3"));
        // The second attempt is confirmed with Enter, so the check for duplicates has to apply on
        // that path too. It must neither add a row nor raise the stored 3 to 8.
        j.carrega(QStringLiteral("TOALHA"), QStringLiteral("5"), true);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.messages.first().title, QStringLiteral("Atenção"));
        QCOMPARE(r.messages.first().text, QStringLiteral("Item já lançado"));
        QCOMPARE(r.messages.first().icon, ui::Icon::Warning);
        QCOMPARE(linhas(), 1);
        QCOMPARE(testdb::scalar("select qnt from estoquerota where idRota = 10").toDouble(), 3.0);
        QCOMPARE(j.f.lblQt->text(), QStringLiteral("03"));
        // the same product on another route is another matter
        QCOMPARE(linhas("idRota = 11"), 1);
    }

    // A refused quantity says what is wrong and how to type it, and stays selected for the next digits.
    void aQuantityMustBeANumberAboveZero_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        const QString maiorQueZero = "QUANTIDADE: digite um número maior que zero.";
        QTest::newRow("zero") << "0" << maiorQueZero;
        // Well formed, with the three decimals that are allowed, so it is refused for its value
        // and not for its format.
        QTest::newRow("zero with decimals") << "0,000" << maiorQueZero;
        QTest::newRow("negative") << "-2" << "QUANTIDADE: o valor não pode ser negativo.";
        QTest::newRow("letters") << "dois"
                                 << "QUANTIDADE: digite só algarismos, com vírgula antes dos decimais, como em 1234,56.";
        QTest::newRow("empty") << "" << "QUANTIDADE: digite um número.";
        // Could be read as one thousand or as one, so it is refused rather than interpreted, and
        // the message shows the same digits with a comma.
        QTest::newRow("point as separator") << "1.000" << "QUANTIDADE: use vírgula para separar os decimais, como em 1,000.";
        QTest::newRow("point for the decimals") << "1.5" << "QUANTIDADE: use vírgula para separar os decimais, como em 1,5.";
        QTest::newRow("four decimals") << "1,2345" << "QUANTIDADE: use no máximo 3 casas decimais, como em 1,234.";
        // Ten digits before the comma, where the largest accepted quantity has nine.
        QTest::newRow("wider than the column") << "1234567890" << "QUANTIDADE: o maior valor aceito é 999.999.999,999.";
    }
    void aQuantityMustBeANumberAboveZero()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        Janela j;
        PromptRecorder r;
        j.carrega(QStringLiteral("TOALHA"), digitado, true);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.lastText(), mensagem);
        QCOMPARE(r.messages.first().icon, ui::Icon::Warning);
        QCOMPARE(linhas(), 0);
        QCOMPARE(QApplication::focusWidget(), j.f.edtQtde);
        // The whole text is selected, so typing replaces it. In the empty case both sides are
        // empty strings.
        QCOMPARE(j.f.edtQtde->selectedText(), digitado);
        QCOMPARE(j.f.lblQt->text(), QStringLiteral("00"));
    }

    // Every total the window keeps must hold the new line before anything is written.
    void aLineBeyondWhatTotalsHoldIsNotWritten_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<bool>("aceita");
        // The limit lies between 5e14 and 1e15. CARO passes it with its price alone, QUASE fits
        // once, and two of QUASE make 1e15 and pass it, although the price and the quantity are
        // each acceptable by themselves.
        QTest::newRow("a price beyond the amount type") << "CARO" << "1" << false;
        QTest::newRow("price times quantity beyond it") << "QUASE" << "2" << false;
        QTest::newRow("within it") << "QUASE" << "1" << true;
    }
    void aLineBeyondWhatTotalsHoldIsNotWritten()
    {
        QFETCH(QString, produto);
        QFETCH(QString, quantidade);
        QFETCH(bool, aceita);
        // Inserted before the window opens, so that its product list includes both.
        testdb::exec("insert into produtos (id, nome, preco, ativo) values (4, 'CARO', 1e15, 1), (5, 'QUASE', 5e14, 1)");
        Janela j;
        PromptRecorder r;
        j.carrega(produto, quantidade, true);
        // The refusal has to come before the insert: a row written first and then found too large
        // would be counted here.
        QCOMPARE(linhas(), aceita ? 1 : 0);
        if (aceita) {
            QVERIFY2(r.messages.isEmpty(), qPrintable(r.lastText()));
            QCOMPARE(j.f.lblValor->text(), QStringLiteral("500.000.000.000.000,00"));
            return;
        }
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.lastText(), QStringLiteral("O TOTAL passaria do maior valor que o sistema guarda: confira o PREÇO do "
                                              "produto no cadastro e a QUANTIDADE."));
        QCOMPARE(r.messages.first().icon, ui::Icon::Warning);
        QCOMPARE(QApplication::focusWidget(), j.f.edtQtde);
        QCOMPARE(j.f.qryLista->recordCount(), 0);
        QCOMPARE(j.f.lblValor->text(), QStringLiteral("0,00"));
    }

    void aQuantityMayHaveDecimals()
    {
        Janela j;
        PromptRecorder r;
        j.carrega(QStringLiteral("TOALHA"), QStringLiteral("2,5"), true);
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(testdb::scalar("select qnt from estoquerota where idRota = 10").toDouble(), 2.5);
        // 2,5 x 2,50 = 6,25, so the fraction is kept in the total as well as in the stored
        // quantity.
        QCOMPARE(j.f.lblValor->text(), QStringLiteral("6,25"));
        // after Enter the next product is chosen
        QCOMPARE(QApplication::focusWidget(), j.f.dblProduto);
    }

    void deleteRemovesTheChosenLineOnly()
    {
        Janela j;
        j.carrega(QStringLiteral("TOALHA"), QStringLiteral("3"));
        j.carrega(QStringLiteral("LENÇOL"), QStringLiteral("10"));
        // The list is ordered by name, so LENÇOL is row 0 and TOALHA row 1. Opening the menu on
        // that row is what makes it the line the delete acts on.
        entrada::menuDaLinha(j.f.DBGrid1, 1); // TOALHA
        entrada::escolheNoMenu(j.f.PopupMenu1, j.f.Excluir1);
        QCOMPARE(testdb::scalar("select group_concat(idProduto) from estoquerota where idRota = 10").toString(),
                 QStringLiteral("2"));
        // What is left is LENÇOL alone, 10 x 1,00; the labels must be worked out again after a
        // delete.
        QCOMPARE(j.f.lblQt->text(), QStringLiteral("10"));
        QCOMPARE(j.f.lblValor->text(), QStringLiteral("10,00"));
        QCOMPARE(linhas("idRota = 11"), 1);
    }

    // A line another clerk deleted meanwhile: said so, and the list shown as it is now.
    void deletingALineAlreadyGone()
    {
        Janela j;
        j.carrega(QStringLiteral("TOALHA"), QStringLiteral("3"));
        j.carrega(QStringLiteral("LENÇOL"), QStringLiteral("10"));
        // Deletes behind the window's back. Its list is not refreshed, so the stale TOALHA line
        // can still be clicked.
        testdb::exec("delete from estoquerota where idRota = 10 and idProduto = 1");
        PromptRecorder r;
        entrada::menuDaLinha(j.f.DBGrid1, 1); // TOALHA
        entrada::escolheNoMenu(j.f.PopupMenu1, j.f.Excluir1);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.lastText(), QStringLiteral("Este registro foi excluído por outro usuário."));
        // The refused delete also reloads the list and the totals, so the stale line is gone
        // without the window being reopened.
        QCOMPARE(j.f.qryLista->recordCount(), 1);
        QCOMPARE(j.f.lblQt->text(), QStringLiteral("10"));
        QCOMPARE(j.f.lblValor->text(), QStringLiteral("10,00"));
        QCOMPARE(linhas(), 1);
    }

    void deleteOnAnEmptyListDeletesNothing()
    {
        Janela j;
        PromptRecorder r;
        QCOMPARE(j.f.PopupMenu1->actions().first()->text(), QStringLiteral("Excluir"));
        entrada::escolheNoMenu(entrada::menuDaGradeVazia(j.f.DBGrid1), j.f.Excluir1);
        QVERIFY(r.messages.isEmpty());
        // Counts every route: the one row left is that of route 11, so a delete with no current
        // line did not touch another route's stock.
        QCOMPARE(linhas("1=1"), 1);
        QCOMPARE(j.f.lblQt->text(), QStringLiteral("00"));
    }

    void escDoesNotCloseTheWindow()
    {
        Janela j;
        QTest::keyClick(j.f.edtQtde, Qt::Key_Escape);
        // Esc typed in the quantity field leaves the window open; it is the click on the exit
        // button below that hides it.
        QVERIFY(j.f.isVisible());
        QCOMPARE(j.f.btnSair->toolTip(), QStringLiteral("SAIR [ESC]"));
        QTest::mouseClick(j.f.btnSair, Qt::LeftButton);
        QVERIFY(!j.f.isVisible());
    }
};

QTEST_MAIN(TestEstoqueRota)
#include "tst_estoquerota.moc"
