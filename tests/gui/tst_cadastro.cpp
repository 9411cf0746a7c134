/*
 * Drives a TfrmCadastro window through a minimal registry of suppliers and checks what the base
 * class does with buttons, tabs, keys and writes. Each test starts from a fresh database with two
 * suppliers, builds its own window and works it with clicks and keys. It then compares the
 * window's state, the dataset's state and the stored rows. The ids run against the name order
 * (BETA is 1, ALFA is 2), so a mix-up of list row and id shows up.
 */
#include "Entrada.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "shell/UCadastro.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QTest>

namespace {

// The smallest registry: suppliers, one name, required.
class TfrmFornecedor : public TfrmCadastro {
public:
    explicit TfrmFornecedor(QWidget* parent = nullptr)
        : TfrmCadastro(parent, QStringLiteral("FORNECEDORES"), QStringLiteral("DETALHES"), QStringLiteral("LISTAGEM")),
          qryFornecedor(new db::Query(this))
    {
        qryFornecedor->setObjectName(QStringLiteral("qryFornecedor"));
        // Loading a list row makes this query read `select * from fornecedores` with `where id=`
        // and the id of that row.
        defineRegistro(qryFornecedor, QStringLiteral("fornecedores"));
        edtNome = new ui::DBEdit(abaRegistro);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        // Typed text is turned to capitals, which is why the tests type "delta" and look for DELTA
        // in the table.
        edtNome->setUpperCase(true);
        edtNome->setDataField(qryFornecedor, QStringLiteral("nome"));
        gradeRegistro()->addWidget(edtNome, 0, 0);
        controlesDeEntrada = {edtNome};
        DBGrid1->setColumns({{QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60},
                             {QStringLiteral("nome"), QStringLiteral("NOME"), 300}});
        iniciaCadastro();
        // Inside this constructor the virtual call reaches the override below, which a call from
        // the base constructor could not. It fills the list and leaves pesquisas at 1, so tests
        // compare against a value read beforehand.
        btnPesquisarClick();
        PageControl1->setCurrentIndex(1);
    }

    void btnPesquisarClick() override
    {
        // Counts searches, so that a test can tell a new search from a plain re-read of the list.
        ++pesquisas;
        qryLista->close();
        // The order by name fixes the grid rows the tests click: ALFA LTDA is row 0 and BETA LTDA
        // is row 1.
        qryLista->sql = QStringList{QStringLiteral("select * from fornecedores"), QStringLiteral("order by nome")};
        qryLista->open();
    }

    db::Query* qryFornecedor;
    ui::DBEdit* edtNome;
    int pesquisas = 0;

protected:
    bool podeSalvar() override
    {
        // The text is trimmed first, so a name made of spaces counts as empty. A false result
        // keeps the entry open and nothing is written.
        return exige(!edtNome->text().trimmed().isEmpty(), edtNome, QStringLiteral("Preencha o NOME antes de Salvar!"));
    }
    // Reads the list again with the SQL it already has. It does not go through btnPesquisarClick,
    // so pesquisas stays as it was.
    void depoisDeSalvar() override { qryLista->refresh(); }
};

// Names what is enabled, in a fixed order: the buttons as listed here, then "entrada" for the name
// field. Expected lists must follow the same order, because they are compared as whole lists.
QStringList ligados(const TfrmFornecedor& w)
{
    QStringList on;
    for (ui::GlowButton* b : {w.btnNovo, w.btnAlterar, w.btnSalvar, w.btnCancelar, w.btnExcluir, w.btnSair})
        if (b->isEnabled())
            on << b->objectName();
    if (w.edtNome->isEnabled())
        on << "entrada";
    return on;
}

} // namespace

class TestCadastro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so no row sees what an
    // earlier one wrote.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec("insert into fornecedores (id, nome) values (1, 'BETA LTDA'), (2, 'ALFA LTDA')");
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Each row gives the steps as words split by blanks, the enabled controls expected afterwards,
    // and the expected tab (0 details, 1 list). An empty string means no step at all.
    void stateRule_data()
    {
        QTest::addColumn<QString>("passos");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<int>("aba");
        const QStringList nenhum{"btnNovo", "btnSair"};
        const QStringList mostrado{"btnNovo", "btnAlterar", "btnExcluir", "btnSair"};
        const QStringList entrada{"btnSalvar", "btnCancelar", "entrada"};
        QTest::newRow("window opened") << "" << nenhum << 1;
        QTest::newRow("record shown") << "carrega" << mostrado << 0;
        QTest::newRow("Novo") << "novo" << entrada << 0;
        QTest::newRow("Editar") << "carrega editar" << entrada << 0;
        // Saving closes the record but stays on the details tab, while cancelling goes to the list
        // tab.
        QTest::newRow("saved") << "carrega editar digita salvar" << nenhum << 0;
        QTest::newRow("edit cancelled") << "carrega editar digita cancelar" << mostrado << 1;
        // Cancel goes back to what was there before Novo: no record here, the loaded record in the
        // next row. That decides whether Editar and Excluir are enabled.
        QTest::newRow("first Novo cancelled") << "novo digita cancelar" << nenhum << 1;
        QTest::newRow("Novo after a record, cancelled") << "carrega novo cancelar" << mostrado << 1;
        QTest::newRow("refused save") << "novo salvar" << entrada << 0;
    }
    void stateRule()
    {
        QFETCH(QString, passos);
        QFETCH(QStringList, esperado);
        QFETCH(int, aba);
        // Declared before the window, so it is still there when the window is destroyed. It
        // collects the message of the refused save.
        PromptRecorder rec;
        TfrmFornecedor w;
        w.show();
        for (const QString& passo : passos.split(' ', Qt::SkipEmptyParts)) {
            if (passo == "carrega")
                entrada::duploCliqueLinha(w.DBGrid1, 1);
            else if (passo == "novo")
                entrada::clica(w.btnNovo);
            else if (passo == "editar")
                entrada::clica(w.btnAlterar);
            else if (passo == "digita")
                QTest::keyClicks(w.edtNome, "x");
            else if (passo == "salvar")
                entrada::clica(w.btnSalvar);
            else if (passo == "cancelar")
                entrada::clica(w.btnCancelar);
        }
        QCOMPARE(ligados(w), esperado);
        QCOMPARE(w.PageControl1->currentIndex(), aba);
    }

    void loadsTheListRowAndSaves()
    {
        TfrmFornecedor w;
        w.show();
        QCOMPARE(w.qryLista->recordCount(), 2);
        entrada::duploCliqueLinha(w.DBGrid1, 1); // BETA by name
        // This registry sets no code label, so the pointer stays null and loading a record has to
        // work without one.
        QCOMPARE(w.lblCodigo, nullptr);
        QCOMPARE(w.edtNome->text(), "BETA LTDA");
        // The second list row carries id 1, so the id comes from the row's data and not from its
        // position.
        QCOMPARE(w.qryFornecedor->sql, QStringList({"select * from fornecedores", "where id=1"}));
        entrada::clica(w.btnAlterar);
        // The apostrophe and the percent sign must reach the table as plain text, and the accented
        // letter must be capitalised too.
        entrada::digita(w.edtNome, "gama d'água 100%");
        QCOMPARE(w.edtNome->text(), "GAMA D'ÁGUA 100%");
        const int pesquisas = w.pesquisas;
        entrada::clica(w.btnSalvar);
        QCOMPARE(testdb::scalar("select nome from fornecedores where id=1").toString(), "GAMA D'ÁGUA 100%");
        QVERIFY(!w.qryFornecedor->active());
        QCOMPARE(w.edtNome->text(), "");
        QCOMPARE(w.pesquisas, pesquisas); // re-read, not searched again
        // GAMA still sorts after ALFA, so the renamed supplier stays in row 1; column 1 is nome.
        QCOMPARE(w.qryLista->displayText(1, 1), "GAMA D'ÁGUA 100%");
    }

    void newRecordIsInsertedAndEnterOnTheListLoads()
    {
        PromptRecorder rec;
        TfrmFornecedor w;
        w.show();
        entrada::clica(w.btnNovo);
        // The name is still empty, so this save is refused with one message. The entry stays open,
        // and the name typed below goes into it without another click on Novo.
        entrada::clica(w.btnSalvar);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().title, "Atenção");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        QCOMPARE(rec.messages.first().buttons, ui::Buttons::Ok);
        QCOMPARE(testdb::scalar("select count(*) from fornecedores").toInt(), 2);
        QTest::keyClicks(w.edtNome, "delta");
        entrada::clica(w.btnSalvar);
        QCOMPARE(testdb::scalar("select count(*) from fornecedores where nome='DELTA'").toInt(), 1);

        w.PageControl1->setCurrentIndex(1);
        QVERIFY(entrada::ativa(&w));
        // The save refreshed the list, which now reads ALFA, BETA, DELTA; row 2 is the new
        // supplier.
        entrada::clicaLinha(w.DBGrid1, 2);
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(w.edtNome->text(), "DELTA");
    }

    void searchBoxKeysAndEsc()
    {
        TfrmFornecedor w;
        // A widget reports focus only while its window is active, so the window is activated
        // before the focus checks.
        QVERIFY(entrada::ativa(&w));
        w.MaskEdit1->setFocus();
        QTest::keyClicks(w.MaskEdit1, "alfa");
        QCOMPARE(w.MaskEdit1->text(), "ALFA");
        const int pesquisas = w.pesquisas;
        QTest::keyClick(w.MaskEdit1, Qt::Key_Return);
        // Enter searches exactly once and leaves the focus in the box. This registry's search
        // ignores the text, so the list keeps both rows.
        QCOMPARE(w.pesquisas, pesquisas + 1);
        QVERIFY(w.MaskEdit1->hasFocus());
        QTest::keyClick(w.MaskEdit1, Qt::Key_Down);
        QVERIFY(w.DBGrid1->hasFocus());

        // Esc does nothing while an entry is under way, and closes the window otherwise
        entrada::clica(w.btnNovo);
        QTest::keyClick(w.edtNome, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        entrada::clica(w.btnCancelar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The shared keys click the buttons of their captions, and each button's hint names its key;
    // a key whose button is off does nothing.
    void shortcutsClickTheirButtons()
    {
        PromptRecorder rec;
        TfrmFornecedor w;
        QVERIFY(entrada::ativa(&w));
        QCOMPARE(w.btnNovo->toolTip(), "NOVO [F2]");
        QCOMPARE(w.btnAlterar->toolTip(), "EDITAR [F3]");
        QCOMPARE(w.btnSalvar->toolTip(), "SALVAR [CTRL+S]");
        QCOMPARE(w.btnCancelar->toolTip(), "CANCELAR [F6]");
        QCOMPARE(w.btnPesquisar->toolTip(), "PESQUISAR [F5]");
        QCOMPARE(w.btnSair->toolTip(), "SAIR [ESC]");

        entrada::Teclado t;
        const int pesquisas = w.pesquisas;
        w.MaskEdit1->setFocus();
        t.tecla(Qt::Key_F5);
        QCOMPARE(w.pesquisas, pesquisas + 1);
        t.tecla(Qt::Key_F3); // no record shown: Editar is off
        QVERIFY(!w.qryFornecedor->editing());
        t.tecla(Qt::Key_F2);
        QCOMPARE(w.qryFornecedor->state(), db::Dataset::State::Insert);
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        // The keys below name no target widget, so the field must have the focus before the text
        // is typed.
        w.edtNome->setFocus();
        t.texto("gama");
        t.tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(testdb::scalar("select count(*) from fornecedores where nome='GAMA'").toInt(), 1);
        QCOMPARE(w.edtNome->text(), "");

        // After the save the list reads ALFA, BETA, GAMA; row 0 is ALFA LTDA, id 2.
        entrada::duploCliqueLinha(w.DBGrid1, 0);
        QCOMPARE(w.edtNome->text(), "ALFA LTDA");
        t.tecla(Qt::Key_F3);
        QCOMPARE(w.qryFornecedor->state(), db::Dataset::State::Edit);
        w.edtNome->setFocus();
        t.texto("X");
        t.tecla(Qt::Key_F6);
        QCOMPARE(w.qryFornecedor->state(), db::Dataset::State::Browse);
        QCOMPARE(testdb::scalar("select nome from fornecedores where id=2").toString(), "ALFA LTDA");
        QVERIFY(rec.messages.isEmpty());
    }

    // A toolbar button that has the keyboard focus looks different from the same button without it.
    void focusOnAToolbarButtonIsVisible()
    {
        TfrmFornecedor w;
        QVERIFY(entrada::ativa(&w));
        w.MaskEdit1->setFocus();
        // The reference picture is taken while the search box has the focus. Tab then moves it to
        // this button, and the two pictures must differ.
        const QImage sem = w.btnPesquisar->grab().toImage();
        QTest::keyClick(w.MaskEdit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.btnPesquisar);
        QVERIFY(w.btnPesquisar->grab().toImage() != sem);
    }

    void failedWriteKeepsTheEntry()
    {
        PromptRecorder rec;
        TfrmFornecedor w;
        w.show();
        // The trigger makes the server refuse any insert. The name is filled in, so the save gets
        // past podeSalvar and fails in the write itself.
        testdb::exec("create trigger recusa before insert on fornecedores for each row"
                     " signal sqlstate '45000' set message_text = 'fornecedores bloqueados'");
        entrada::clica(w.btnNovo);
        QTest::keyClicks(w.edtNome, "NOVO FORNECEDOR");
        entrada::clica(w.btnSalvar);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().icon, ui::Icon::Error);
        // After the failed write the row is still being entered and its controls stay enabled, so
        // the clerk can try again or cancel.
        QVERIFY(w.qryFornecedor->editing());
        QVERIFY(w.btnSalvar->isEnabled() && w.edtNome->isEnabled());
        QCOMPARE(testdb::scalar("select count(*) from fornecedores").toInt(), 2);
    }
};

QTEST_MAIN(TestCadastro)
#include "tst_cadastro.moc"
