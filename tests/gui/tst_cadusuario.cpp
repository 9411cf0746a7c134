/*
 * Drives the user registration window with simulated keys and clicks, then compares its widgets,
 * its message boxes and the rows left in the usuarios table. Four known users are inserted before
 * each test, so a test may change or delete them and still count on ids 1 to 4. Existing users are
 * reached by a double click in the list (carrega) and opened with Alterar, new ones by Novo and
 * preenche; both end at Salvar or Excluir. Boxes are observed through PromptRecorder, which can
 * also hold prepared answers, or through entrada::CaixasRespondidas where the way focus leaves an
 * edit matters.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "registries/uCadUsuario.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The values of ativo cover the three texts the list can show: 1 is ATIVADO, 0 is DESATIVO and 7,
// which is neither, shows nothing. Ids are explicit and end at 4, so the next user saved is read
// back as id 5.
const char* const kUsuarios =
    "insert into usuarios (id, nome, login, senha, loja, nivel, ativo) values"
    " (1, 'ADMINISTRADOR', 'ADMIN', 'admin', 'MATRIZ', 1, 1),"
    " (2, 'JOÃO BATISTA', 'JOAO', 'J1', 'MATRIZ', 5, 1),"
    " (3, 'ANA LIMA', 'ANA', 'A1', 'FILIAL', 5, 0),"
    " (4, 'ZECA ESTRANHO', 'ZECA', 'Z1', 'FILIAL', 5, 7)";

// Opens a user from the list. The position of the name in the dataset is used as the grid row, so
// the grid must show the rows in dataset order. The check macros return from this helper only; the
// calling test carries on after a failure here.
void carrega(TfrmCadUsuario& w, const QString& nome)
{
    const int linha = coluna(w.qryLista, "nome").indexOf(nome);
    QVERIFY2(linha >= 0, qPrintable(nome));
    entrada::duploCliqueLinha(w.DBGrid1, linha, 1);
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(w.edtNome->text(), nome);
}

// A new user typed up to (not including) field `ate`: 0 name, 1 login, 2 password, 3 store, 4 all.
void preenche(TfrmCadUsuario& w, int ate)
{
    // The order must match the order in which Salvar checks the fields, because
    // salvarChecksInOrder relies on field number `ate` being the first empty one. The texts are in
    // lower case so that the capitals in the saved row can be seen to come from the window.
    const QList<std::pair<ui::DBEdit*, QString>> campos{
        {w.edtNome, "carla souza"}, {w.edtLogin, "carla"}, {w.edtSenha, "segredo9"}, {w.edtLoja, "matriz"}};
    // With ate = 2 the name and the login are typed and the password is the first field missing.
    // Values above 4 would read past the end of campos.
    for (int i = 0; i < ate; ++i)
        entrada::digita(campos.at(i).first, campos.at(i).second);
}

} // namespace

class TestCadUsuario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so the Yes row
    // of a deletion does not affect the No row.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(kUsuarios);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void listShowsActiveAsText()
    {
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        QCOMPARE(w.windowTitle(), "CADASTRO DE USUÁRIO");
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        QCOMPARE(w.PageControl1->tabText(0), "CADASTRO");
        // isHidden looks at the button's own state, whereas isVisible would also be false when a
        // parent is not showing.
        QVERIFY(!w.btnExcluir->isHidden());
        // Ordered by name, not by id: the rows are ids 1, 3, 2, 4. The row numbers used in the
        // tests below depend on this order.
        QCOMPARE(coluna(w.qryLista, "nome"), QStringList({"ADMINISTRADOR", "ANA LIMA", "JOÃO BATISTA", "ZECA ESTRANHO"}));
        QCOMPARE(coluna(w.qryLista, "ativo_1"), QStringList({"ATIVADO", "DESATIVO", "ATIVADO", ""}));
        const QAbstractItemModel* m = w.DBGrid1->model();
        QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), "ATIVO");
        QCOMPARE(m->index(1, 4).data().toString(), "DESATIVO");

        // Typed in lower case and found in capitals, with Return alone starting the search.
        entrada::digita(w.MaskEdit1, "joã");
        QTest::keyClick(w.MaskEdit1, Qt::Key_Return);
        QCOMPARE(coluna(w.qryLista, "nome"), QStringList({"JOÃO BATISTA"}));
    }

    void cellsAreEditedInPlace()
    {
        PromptRecorder rec;
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        QTableView* g = w.DBGrid1;
        // LOJA of ANA LIMA (row 1), typed over; written when the cursor leaves the row
        entrada::clicaLinha(g, 1, 2);
        QTest::keyClick(g, 'n'); // the first key opens the cell's editor, the others go to it
        // Checked before more keys are sent, since the next lines type into whatever widget has
        // the focus.
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), "orte");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return closes the cell editor but the table still holds the old store; the row is
        // pending until the cursor moves.
        QCOMPARE(testdb::scalar("select loja from usuarios where id = 3").toString(), "FILIAL");
        // Going from row 1 to row 2 is what posts ANA LIMA's row, with "n" and "orte" joined and
        // stored as NORTE.
        entrada::clicaLinha(g, 2, 2);
        QCOMPARE(testdb::scalar("select loja from usuarios where id = 3").toString(), "NORTE");
        QCOMPARE(rec.messages.size(), 0);

        // the code and the computed ATIVO column cannot be typed into
        for (int col : {0, 4}) {
            // Row 2 is JOÃO BATISTA, id 2, so a 9 accepted in either column would change the "2|1"
            // read below.
            entrada::clicaLinha(g, 2, col);
            QTest::keyClicks(g, "9");
            QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        }
        QCOMPARE(testdb::scalar("select concat(id, '|', ativo) from usuarios where nome = 'JOÃO BATISTA'").toString(), "2|1");
        // a double click still loads the row
        entrada::duploCliqueLinha(g, 1, 1);
        QCOMPARE(w.edtLoja->text(), "NORTE");
    }

    void salvarChecksInOrder_data()
    {
        // `ate` fields are filled in, so each row expects the message and the focus for the next
        // field: with 1, only the name is typed and the login is asked for.
        QTest::addColumn<int>("ate");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("name") << 0 << "Preencha o NOME do VENDEDOR antes de Salvar!" << "edtNome";
        QTest::newRow("login") << 1 << "Preencha o LOGIN do VENDEDOR antes de Salvar!" << "edtLogin";
        QTest::newRow("password") << 2 << "Preencha a SENHA do VENDEDOR antes de Salvar!" << "edtSenha";
        QTest::newRow("store") << 3 << "Preencha a LOJA do VENDEDOR antes de Salvar!" << "edtLoja";
    }
    void salvarChecksInOrder()
    {
        QFETCH(int, ate);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        PromptRecorder rec;
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        entrada::clica(w.btnNovo);
        preenche(w, ate);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        // Exactly one box, although several fields may be empty: the checks stop at the first one
        // missing.
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.lastText(), mensagem);
        QCOMPARE(rec.messages.first().title, "Atenção");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QCOMPARE(testdb::scalar("select count(*) from usuarios").toInt(), 4);
    }

    void newUserIsASellerWithItsPasswordInCapitals()
    {
        PromptRecorder rec;
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        entrada::clica(w.btnNovo);
        // The level and the active tick are defaults set by Novo; preenche touches neither, so the
        // saved row below shows them as 5 and 1.
        QCOMPARE(w.cdNivel->currentText(), "VENDEDOR");
        QCOMPARE(w.cdNivel->count(), 3);
        QVERIFY(w.chkAtivo->isChecked());
        QCOMPARE(w.edtSenha->echoMode(), QLineEdit::Password);
        preenche(w, 4);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 0);
        QCOMPARE(testdb::scalar("select concat_ws('|', nome, login, binary senha, loja, nivel, ativo) from usuarios"
                                " where id = 5")
                     .toString(),
                 "CARLA SOUZA|CARLA|SEGREDO9|MATRIZ|5|1");
        // The list already holds the new user without another search.
        QVERIFY(coluna(w.qryLista, "nome").contains("CARLA SOUZA"));
        QVERIFY(!w.qryUsuario->active());
    }

    void levelIsChosen()
    {
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "JOÃO BATISTA");
        QCOMPARE(w.cdNivel->currentText(), "VENDEDOR");
        entrada::clica(w.btnAlterar);
        entrada::escolhePorTeclado(w.cdNivel, "AUXILIAR");
        entrada::clica(w.btnSalvar);
        // The level is stored as a number: VENDEDOR is 5, as this user starts, and AUXILIAR is 2.
        QCOMPARE(testdb::scalar("select nivel from usuarios where id = 2").toInt(), 2);
    }

    void loginAlreadyRegistered_data()
    {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("recusado");
        // The stored login is JOAO, so this row also shows that case makes no difference to the
        // check.
        QTest::newRow("new user, taken login, other case") << true << "joao" << true;
        QTest::newRow("new user, free login") << true << "joana" << false;
        // Only new users are checked: ANA LIMA can be given ADMIN's login without a box.
        QTest::newRow("editing, taken login") << false << "admin" << false;
    }
    void loginAlreadyRegistered()
    {
        QFETCH(bool, novo);
        QFETCH(QString, login);
        QFETCH(bool, recusado);
        PromptRecorder rec;
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        if (novo) {
            entrada::clica(w.btnNovo);
        } else {
            carrega(w, "ANA LIMA");
            entrada::clica(w.btnAlterar);
        }
        entrada::digita(w.edtLogin, login);
        QTest::keyClick(w.edtLogin, Qt::Key_Tab);
        QCoreApplication::processEvents(); // the check runs once the focus has moved
        QCOMPARE(rec.messages.size(), recusado ? 1 : 0);
        if (recusado) {
            QCOMPARE(rec.lastText(), "O LOGIN já está cadastrado! Verifique!");
            QCOMPARE(rec.messages.first().title, "Atenção!");
            QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        }
        // A refused login is wiped, while an accepted one stays in capitals: "joana" reads JOANA.
        QCOMPARE(w.edtLogin->text(), recusado ? QString() : login.toUpper());
        QCOMPARE(w.edtLogin->hasFocus(), recusado);
    }

    // However the login edit is left, a taken login is refused with the box the clerk sees, the
    // edit is emptied and keeps the focus: the next keys go into the login, never the password.
    void takenLoginKeepsTheFocusHoweverLeft_data()
    {
        // The rows come from the shared helper and must include a QString column named "saida",
        // which the test fetches.
        entrada::saidas();
    }
    void takenLoginKeepsTheFocusHoweverLeft()
    {
        QFETCH(QString, saida);
        entrada::CaixasRespondidas caixas;
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        entrada::digita(w.edtNome, "carla souza");
        entrada::digita(w.edtSenha, "segredo9");
        entrada::digita(w.edtLoja, "matriz");
        // Typed last, so that the login edit has the focus when entrada::sai leaves it.
        entrada::digita(w.edtLogin, "joao");
        entrada::sai(w.edtLogin, saida, w.edtLoja, w.btnSalvar);
        // Polled, because the box may come up after the leaving event has returned. The joined
        // text matches only if a single box was seen.
        QTRY_COMPARE(caixas.vistas.join("/"), "Atenção!|O LOGIN já está cadastrado! Verifique!");
        // back in the window, as the window system gives it back after the box
        QCOMPARE(w.focusWidget(), w.edtLogin);
        // The window remembers its focus child even while inactive, but the application has a
        // focus widget only in an active window, hence the activation between the two checks.
        QVERIFY(entrada::ativa(&w));
        QCOMPARE(QApplication::focusWidget(), w.edtLogin);
        QCOMPARE(w.edtLogin->text(), "");
        // Sent to the focused widget, not to edtLogin by name; otherwise keys landing in the
        // password would go unnoticed.
        QTest::keyClicks(QApplication::focusWidget(), "cs");
        QCOMPARE(w.edtLogin->text(), "CS");
        QCOMPARE(w.qryUsuario->asString("senha"), "SEGREDO9");
        QCOMPARE(w.qryUsuario->asInt("nivel"), 5);
        QCOMPARE(testdb::scalar("select count(*) from usuarios").toInt(), 4);
        QCOMPARE(caixas.vistas.size(), 1); // nothing asked twice
    }

    void deleteAsksAndLeavesTheListAsItWas_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void deleteAsksAndLeavesTheListAsItWas()
    {
        QFETCH(bool, sim);
        PromptRecorder rec;
        // Queued before the click, as the question is answered while the click is being handled.
        rec.answers = {sim ? ui::Answer::Yes : ui::Answer::No};
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "ZECA ESTRANHO");
        QVERIFY(w.btnExcluir->isEnabled());
        entrada::clica(w.btnExcluir);
        QCOMPARE(rec.lastText(), "Tem certeza que deseja excluir esse USUARIO?");
        QCOMPARE(rec.messages.first().buttons, ui::Buttons::YesNo);
        QCOMPARE(testdb::scalar("select count(*) from usuarios where id = 4").toInt(), sim ? 0 : 1);
        // Yes goes back to the list, No stays on the record.
        QCOMPARE(w.PageControl1->currentIndex(), sim ? 1 : 0);
        QVERIFY(coluna(w.qryLista, "nome").contains("ZECA ESTRANHO")); // until the next search
        QCOMPARE(w.btnAlterar->isEnabled(), !sim);
        QCOMPARE(w.btnExcluir->isEnabled(), !sim);
        QVERIFY(w.btnNovo->isEnabled() && !w.btnSalvar->isEnabled());
        // its cells, while it is still listed, say so instead of writing a row that is gone
        if (sim) {
            entrada::clicaLinha(w.DBGrid1, coluna(w.qryLista, "nome").indexOf("ZECA ESTRANHO"), 2);
            // Cleared after the click on the row, so that the count of 1 belongs to the key press
            // alone.
            rec.messages.clear();
            QTest::keyClicks(w.DBGrid1, "x");
            QCOMPARE(rec.messages.size(), 1);
            QCOMPARE(rec.lastText(), "Este usuário foi excluído. Pesquise novamente para atualizar a lista.");
            QCOMPARE(rec.messages.first().icon, ui::Icon::Warning);
            QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        }
        // After No the record tab is still in front, so the tab with the search button has to be
        // shown before it is clicked.
        entrada::mostraAba(w.btnPesquisar);
        entrada::clica(w.btnPesquisar);
        QCOMPARE(coluna(w.qryLista, "nome").contains("ZECA ESTRANHO"), !sim);
    }

    void rightClickOnTheRecordTabMasksTheLogin()
    {
        TfrmCadUsuario w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "ANA LIMA");
        entrada::clica(w.btnAlterar);
        // The event is built by hand with the same point given in local and in screen coordinates.
        QContextMenuEvent pedido(QContextMenuEvent::Mouse, QPoint(5, 5), w.abaRegistro->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.abaRegistro, &pedido);
        // The mask drops the letter and places the eleven remaining digits, so 12a345678909
        // becomes 123.456.789-09. The punctuation is saved as part of the login.
        entrada::digita(w.edtLogin, "12a345678909");
        QCOMPARE(w.edtLogin->text(), "123.456.789-09");
        entrada::clica(w.btnSalvar);
        QCOMPARE(testdb::scalar("select login from usuarios where id = 3").toString(), "123.456.789-09");
        // closed with the save: the next record is typed freely
        carrega(w, "JOÃO BATISTA");
        QVERIFY(w.edtLogin->inputMask().isEmpty());
    }
};

// Supplies main with a QApplication. The moc include below is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(TestCadUsuario)
#include "tst_cadusuario.moc"
