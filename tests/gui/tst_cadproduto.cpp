/*
 * Drives the product form with simulated clicks and key presses and checks the outcome both on
 * screen and in the database. The test framework runs init before each test and before each data
 * row, so the seeded products, ids 1 to 3, are back each time and the tests do not depend on one
 * another. Most edits follow one path: load a listed product with a double click, press
 * btnAlterar, type, press btnSalvar, then query the produtos table directly. PromptRecorder
 * collects the messages raised on the way, so a test can tell a refusal from a save.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "registries/uCadProduto.h"

#include <QDate>
#include <QTabWidget>
#include <QTest>

namespace {

// Product 3 points at supplier 9, which is not inserted, and is inactive, so it serves the checks
// on a missing supplier and shows that inactive products are still listed. PANELA's 1234.5 and
// 2500 are large enough to need a thousands point.
const char* const kProdutos =
    "insert into fornecedores (id, nome) values (1, 'TÊXTIL SANTA CLARA'), (2, 'ALUMÍNIO REAL');\n"
    "insert into produtos (id, nome, precoCusto, preco, idFornecedor, codigo, descricao, rota, dataCadastro, ativo)"
    " values (1, 'TOALHA', 5.25, 12.5, 1, 'T1', '', 1, '2025-02-10', 1),"
    " (2, 'PANELA', 1234.5, 2500, 2, 'P1', '', 1, '2025-02-11', 1),"
    " (3, 'SEM FORNECEDOR', 1, 2, 9, 'S1', '', 1, '2025-02-12', 0)";

// Looks the row up by name because the list is sorted by name, not by id: TOALHA has id 1 but sits
// in row 2. Comparing edtNome afterwards confirms that the double click loaded the wanted record.
void carrega(TfrmCadProduto& w, const QString& nome)
{
    const int linha = coluna(w.qryLista, "nome").indexOf(nome);
    QVERIFY2(linha >= 0, qPrintable(nome));
    entrada::duploCliqueLinha(w.DBGrid1, linha, 1);
    QCOMPARE(w.edtNome->text(), nome);
}

} // namespace

class TestCadProduto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(kProdutos);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void listShowsPricesInTheRegionalFormat()
    {
        TfrmCadProduto w;
        w.show();
        QCOMPARE(w.windowTitle(), "CADASTRO DE PRODUTOS");
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        QVERIFY(w.btnExcluir->isHidden());
        QCOMPARE(coluna(w.qryLista, "nome"), QStringList({"PANELA", "SEM FORNECEDOR", "TOALHA"}));
        // Column 2 is the cost, 3 the selling price and 4 the registration date. PANELA's 1234.5
        // must read 1.234,50, and its ISO date 2025-02-11 must come out with the day first.
        const QAbstractItemModel* m = w.DBGrid1->model();
        QCOMPARE(m->index(0, 2).data().toString(), "1.234,50");
        QCOMPARE(m->index(0, 3).data().toString(), "2.500,00");
        QCOMPARE(m->index(2, 3).data().toString(), "12,50");
        QCOMPARE(m->index(0, 4).data().toString(), "11/02/2025");
        carrega(w, "TOALHA");
        QCOMPARE(w.edtPrecoV->text(), "12,50");
        QCOMPARE(w.dblFornecedor->currentText(), "TÊXTIL SANTA CLARA");
    }

    void newProductWithUntouchedPrices()
    {
        PromptRecorder rec;
        TfrmCadProduto w;
        QVERIFY(entrada::ativa(&w));
        entrada::clica(w.btnNovo);
        // The apostrophe would end a quoted SQL string if the name were pasted into one. The lower
        // case checks that the name is stored in capitals.
        entrada::digita(w.edtNome, "jarra d'água 2l");
        entrada::escolhePorTeclado(w.dblFornecedor, "ALUMÍNIO REAL");
        entrada::clica(w.btnSalvar);
        QCOMPARE(rec.messages.size(), 0);
        // The seeds take ids 1 to 3, so the new row is 4. concat_ws skips nulls, so the three bars
        // after supplier 2 show that codigo and descricao are stored as empty strings: a null
        // would leave one bar out. The untouched prices arrive as 0.
        QCOMPARE(testdb::scalar("select concat_ws('|', nome, precoCusto, preco, idFornecedor, codigo, descricao, rota,"
                                " dataCadastro, ativo) from produtos where id = 4")
                     .toString(),
                 "JARRA D'ÁGUA 2L|0|0|2|||1|" + QDate::currentDate().toString(Qt::ISODate) + "|1");
        // the list is not read again
        QVERIFY(!coluna(w.qryLista, "nome").contains("JARRA D'ÁGUA 2L"));
        QVERIFY(!w.qryProduto->active());
        QVERIFY(w.btnNovo->isEnabled() && !w.btnAlterar->isEnabled());
    }

    // A price is typed as in Brazil; what is no such amount, or more than the program's totals can
    // hold, is refused with what is wrong and nothing is written.
    void pricesTypedAsInBrazil_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("mensagem");
        // An empty mensagem marks an amount that must be accepted, and gravado is then the text
        // read back from the column. The refused rows leave gravado empty because it is not
        // compared for them.
        QTest::newRow("thousands point and cents") << "1.234,56" << "1234.56" << "";
        QTest::newRow("no thousands point") << "1234,56" << "1234.56" << "";
        QTest::newRow("one decimal") << "12,5" << "12.5" << "";
        QTest::newRow("the limit") << "999.999.999,99" << "999999999.99" << "";
        QTest::newRow("point for the decimals")
            << "12.5" << "" << "PREÇO DE VENDA: use vírgula para separar os decimais, como em 12,5.";
        QTest::newRow("a third decimal") << "1,234" << "" << "PREÇO DE VENDA: use no máximo 2 casas decimais, como em 1,23.";
        // This text has a letter and also a point that does not separate thousands; the letter
        // decides which message is shown.
        QTest::newRow("a letter") << "6.7a5" << ""
                                  << "PREÇO DE VENDA: digite só algarismos, com vírgula antes dos decimais, como em 1.234,56.";
        QTest::newRow("negative") << "-5" << "" << "PREÇO DE VENDA: o valor não pode ser negativo.";
        QTest::newRow("beyond what totals hold")
            << "1.000.000.000.000.000" << "" << "PREÇO DE VENDA: o maior valor aceito é 999.999.999,99.";
    }
    void pricesTypedAsInBrazil()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        QFETCH(QString, mensagem);
        PromptRecorder rec;
        TfrmCadProduto w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "TOALHA");
        QTest::mouseClick(w.btnAlterar, Qt::LeftButton);
        entrada::digita(w.edtPrecoV, digitado);
        QCOMPARE(w.edtPrecoV->text(), digitado); // no key is turned into another
        QCOMPARE(rec.beeps, 0);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        if (mensagem.isEmpty()) {
            QCOMPARE(rec.messages.size(), 0);
            QCOMPARE(testdb::scalar("select preco from produtos where id = 1").toString(), gravado);
            // the list is read again only by Pesquisar
            QCOMPARE(w.DBGrid1->model()->index(2, 3).data().toString(), "12,50");
            return;
        }
        QCOMPARE(rec.lastText(), mensagem);
        QCOMPARE(QApplication::focusWidget(), w.edtPrecoV);
        QCOMPARE(w.qryProduto->state(), db::Dataset::State::Edit);
        // 12.5 is the seeded price, so the refused amount has not reached the table. Focus back on
        // the field and a dataset still in Edit let the user correct the amount and save again.
        QCOMPARE(testdb::scalar("select preco from produtos where id = 1").toString(), "12.5");
    }

    // A price the column cannot hold is refused before anything is sent, naming the field as the
    // clerk sees it; the entry stays open.
    void priceBeyondTheColumnNamesTheFieldByItsCaption()
    {
        PromptRecorder rec;
        TfrmCadProduto w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "TOALHA");
        QTest::mouseClick(w.btnAlterar, Qt::LeftButton);
        // Digits alone, with no separator to misplace, so size is the one reason to refuse this
        // amount.
        entrada::digita(w.edtPrecoC, "2000000000000000");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY2(rec.lastText().startsWith("PREÇO DE CUSTO"), qPrintable(rec.lastText()));
        QVERIFY(!rec.lastText().contains("PRECOCUSTO", Qt::CaseInsensitive));
        QCOMPARE(w.qryProduto->state(), db::Dataset::State::Edit);
        QVERIFY(w.btnSalvar->isEnabled() && w.btnCancelar->isEnabled() && !w.btnNovo->isEnabled());
        QCOMPARE(testdb::scalar("select precoCusto from produtos where id = 1").toString(), "5.25");
    }

    void salvarChecksInOrder_data()
    {
        QTest::addColumn<QString>("limpa");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // limpa is the object name of the control to empty; an empty limpa changes nothing, and a
        // comma is typed into the selling price instead. foco is the object name of the control
        // that must hold the focus after the refusal.
        QTest::newRow("name") << "edtNome" << "Preencha o NOME do PRODUTO antes de Salvar!" << "edtNome";
        QTest::newRow("cost") << "edtPrecoC" << "Preencha o PREÇO DE CUSTO do PRODUTO antes de Salvar!" << "edtPrecoC";
        QTest::newRow("price") << "edtPrecoV" << "Preencha o PREÇO DE VENDA do PRODUTO antes de Salvar!" << "edtPrecoV";
        QTest::newRow("supplier gone") << "" << "Preencha o FORNECEDOR do PRODUTO antes de Salvar!" << "dblFornecedor";
        QTest::newRow("a comma alone") << ","
                                       << "PREÇO DE VENDA: digite só algarismos, com vírgula antes dos decimais, como em 1.234,56."
                                       << "edtPrecoV";
    }
    void salvarChecksInOrder()
    {
        QFETCH(QString, limpa);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        PromptRecorder rec;
        TfrmCadProduto w;
        QVERIFY(entrada::ativa(&w));
        // This product's supplier is already blank, so the other data rows start with two things
        // wrong. Getting a single message about the first of them shows that its check runs before
        // the supplier's.
        carrega(w, "SEM FORNECEDOR");
        entrada::clica(w.btnAlterar);
        QCOMPARE(w.dblFornecedor->currentIndex(), -1);
        if (limpa == ",")
            entrada::digita(w.edtPrecoV, ",");
        else if (!limpa.isEmpty())
            entrada::digita(w.findChild<QLineEdit*>(limpa), "");
        entrada::clica(w.btnSalvar);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.lastText(), mensagem);
        QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QCOMPARE(w.qryProduto->state(), db::Dataset::State::Edit);
        // The row still names supplier 9, although the form could show no supplier for it.
        QCOMPARE(testdb::scalar("select concat_ws('|', nome, precoCusto, preco, idFornecedor) from produtos where id = 3")
                     .toString(),
                 "SEM FORNECEDOR|1|2|9");
    }
};

QTEST_MAIN(TestCadProduto)
#include "tst_cadproduto.moc"
