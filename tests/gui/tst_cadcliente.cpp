/*
 * Works the customer window against a database as a clerk would: searching, entering, checking,
 * saving and deleting, also with a lost connection or a second clerk at work. Each test starts
 * from the same seven customers, builds its own window, and moves through it with the helpers
 * below. Results are read from three sides: the window's controls, the recorded messages and the
 * table itself. Names, counts and list positions in the tests rest on that starting data, so a
 * change to it reaches many expectations.
 */
#include "Entrada.h"
#include "OutroBalcao.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "Trava.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "registries/uCadCliente.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

namespace {

// Sellers 2 and 3 active, 4 gone; cities of two states; seven customers, one with a sheet.
const char* const kCadastros =
    "insert into usuarios (id, nome, login, nivel, ativo) values (2, 'JOÃO BATISTA', 'JOAO', 5, 1),"
    " (3, 'ANA LIMA', 'ANA', 5, 1), (4, 'PEDRO SAIU', 'PEDRO', 5, 0);\n"
    "insert into municipios (id, iduf, nome, uf) values (1, 25, 'Patos', 'PB'), (2, 25, 'Sousa', 'PB'),"
    " (3, 24, 'Natal', 'RN'), (4, 24, 'Mossoró', 'RN');\n"
    "insert into clientes (id, nome, cpf, rua, numero, bairro, cidade, estado, complemento, contato1, contato2,"
    " obs, idRef, dataCadastro, ativo) values"
    " (1, 'MARIA DAS DORES', '529.982.247-25', 'RUA A', '10', 'CENTRO', 'Patos', 'PB', '0', '(83)99999-0000', '', '0', 2, now(), 1),"
    " (2, 'JOSÉ D''ÁGUA', null, 'RUA B', '2', 'CENTRO', 'Sousa', 'PB', '0', '(83)98888-0000', '', '0', 2, now(), 1),"
    " (3, 'LOJA 100% FIEL', null, 'RUA C', '3', 'CENTRO', 'Natal', 'RN', '0', '(84)97777-0000', '', '0', 3, now(), 1),"
    " (4, 'LOJA 1000 FIEL', null, 'RUA D', '4', 'CENTRO', 'Natal', 'RN', '0', '(84)96666-0000', '', '0', 3, now(), 1),"
    " (5, 'ANTÔNIO PRADO', null, 'RUA E', '5', 'CENTRO', 'Patos', 'PB', '0', '(83)95555-0000', '', '0', 3, now(), 1),"
    " (6, 'CARLOS NUNES', null, 'RUA F', '6', 'CENTRO', 'Mossoró', 'RN', '0', '(84)94444-0000', '', '0', 4, now(), 1),"
    " (7, 'BEATRIZ SEM VENDEDOR', null, 'RUA G', '7', 'CENTRO', 'Sousa', 'PB', '0', '(83)93333-0000', '', '0', 0, now(), 0);\n"
    "insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota,"
    " dataCadastro, ativo) values (1, '01', curdate(), curdate(), 0, 0, 0, 2, 1, now(), 1)";

// The names come in the order of the dataset, so the index of a name also serves as its row in the
// grid.
QStringList nomes(const db::Dataset* ds)
{
    return coluna(ds, "nome");
}

// Counts in the table itself, so a check does not depend on whether the window's list was read
// again.
int clientes()
{
    return testdb::scalar("select count(*) from clientes").toInt();
}

// Loads the customer `nome` from the list with a double click.
void carrega(TfrmCadCliente& w, const QString& nome)
{
    // A name that is not in the list gives -1, which must not reach the double click. A failed
    // check here returns from this helper, not from the test that called it.
    const int linha = nomes(w.qryLista).indexOf(nome);
    QVERIFY2(linha >= 0, qPrintable(nome));
    entrada::duploCliqueLinha(w.DBGrid1, linha);
    QCOMPARE(w.edtNome->text(), nome);
}

// Everything a new customer needs, typed and chosen as a clerk does, up to (not including) step `ate`.
enum Passo { Nome, Contato1, UF, Cidade, Bairro, Rua, Vendedor, Tudo };
// A step is carried out when `ate` is greater than its enum value. With UF (2) the name and the
// contact are filled and the state is the first one missing; with Tudo (7) all seven are filled.
// The enum order must match the order in which the save checks the fields.
void preenche(TfrmCadCliente& w, int ate)
{
    if (ate > Nome)
        entrada::digita(w.edtNome, "joana d'arc");
    if (ate > Contato1) {
        w.edtContato1->setFocus();
        // Characters go into a masked edit at the cursor, so the cursor is put at the first
        // position before the digits are typed.
        w.edtContato1->home(false);
        QTest::keyClicks(w.edtContato1, "83999990000");
    }
    // The state must come before the city: choosing it reads that state's cities, and Mossoró is
    // offered under RN.
    if (ate > UF)
        entrada::escolhePorTeclado(w.dblUF, "RN");
    if (ate > Cidade)
        entrada::escolhePorMouse(w.dblCidade, "Mossoró");
    if (ate > Bairro)
        entrada::digita(w.edtBairro, "alto são manoel");
    // The percent sign and the quotes check that the text is stored as typed, apart from the
    // capitals.
    if (ate > Rua)
        entrada::digita(w.edtRua, "rua 100% \"nova\"");
    // "No seller" is a real choice and is stored as idRef 0. It differs from a box with nothing
    // chosen, which the save refuses.
    if (ate > Vendedor)
        entrada::escolhePorTeclado(w.dblVendedores, "<<NENHUM>>");
}

// Types into a masked edit from its first position.
void digitaMascara(QLineEdit* e, const QString& digitos)
{
    // Old digits are deleted first, since typing over part of them would leave a mix. With an
    // empty `digitos` the field ends up holding just the separators of its mask.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    e->home(false);
    QTest::keyClicks(e, digitos);
}

} // namespace

class TestCadCliente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        // Customer 1 owns the one sheet, customer 6 belongs to the inactive seller 4, and customer
        // 7 is inactive and has no seller. The delete, seller and check box tests pick their
        // customers for these traits.
        testdb::exec(kCadastros);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void opensOnTheListOfEveryCustomer()
    {
        TfrmCadCliente w;
        w.show();
        QCOMPARE(w.windowTitle(), "CADASTRO DE CLIENTES");
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        QCOMPARE(w.PageControl1->tabText(0), "DETALHES");
        QCOMPARE(w.PageControl1->tabText(1), "LISTAGEM");
        QCOMPARE(w.DBLookupComboBox1->currentText(), "<< TODOS >>");
        // The counter is padded to two digits. It includes the inactive customer, so seven rows
        // give "07".
        QCOMPARE(w.Label10->text(), "07");
        QCOMPARE(nomes(w.qryLista).first(), "ANTÔNIO PRADO");
        // The delete button is hidden in this window; customers are deleted from the menu of the
        // list.
        QVERIFY(w.btnExcluir->isHidden());
        QVERIFY(w.btnNovo->isEnabled() && w.btnSair->isEnabled());
        QVERIFY(!w.btnAlterar->isEnabled() && !w.btnSalvar->isEnabled() && !w.btnCancelar->isEnabled());
        QVERIFY(!w.edtNome->isEnabled() && !w.dblUF->isEnabled());
        // Unlike the entry fields, this check box is enabled even with no record open.
        QVERIFY(w.chkAtivo->isEnabled());
    }

    // A search's rows come while the window stays painted; a click meanwhile does nothing. A list
    // whose connection is lost shows the error and leaves the window open, empty.
    void theRowsComeWhileTheWindowStaysPainted_data()
    {
        QTest::addColumn<bool>("perde");
        QTest::newRow("rows come") << false;
        QTest::newRow("connection lost") << true;
    }
    // The table is held up so that the search has to wait, and the lambda looks at the window
    // during that wait. One row lets the rows arrive afterwards, the other loses the connection.
    void theRowsComeWhileTheWindowStaysPainted()
    {
        QFETCH(bool, perde);
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        Trava trava(QStringLiteral("clientes"));
        // The starting values are the failing ones: if the lambda never ran, agiu would stay false
        // and novoDurante true, and the test would fail.
        bool agiu = false, visivel = false, vazia = false, novoDurante = true;
        // Set up before the click, because the search runs within that click and the lambda must
        // have acted by the time it returns.
        duranteAEspera(&w, trava, perde, [&] {
            agiu = true;
            visivel = w.isVisible();
            vazia = w.DBGrid1->model()->rowCount() == 0;
            if (!perde) {
                QTest::mouseClick(w.btnNovo, Qt::LeftButton);
                novoDurante = w.novo;
            }
        });
        QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
        QVERIFY(agiu && visivel && vazia);
        QVERIFY(w.isVisible());
        if (!perde) {
            QVERIFY(!novoDurante);
            // Delivers what is still queued. The click made during the wait must be dropped, not
            // carried out late.
            QCoreApplication::processEvents();
            QVERIFY(!w.novo);
            QVERIFY(rec.messages.isEmpty());
            QCOMPARE(w.Label10->text(), "07");
            return;
        }
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.lastText(), db::reconnectedMessage());
        QVERIFY(!w.qryLista->active());
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        // Once the table is released, the same window must be able to search again without being
        // reopened.
        trava.solta();
        QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
        QCOMPARE(w.Label10->text(), "07");
    }

    // Each row gives a seller, a text, the names expected in list order and the padded counter.
    // The two filters apply together.
    void searchBySellerAndName_data()
    {
        QTest::addColumn<QString>("vendedor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("contador");
        QTest::newRow("all sellers, no text")
            << "<< TODOS >>" << "" << QStringList{"ANTÔNIO PRADO", "BEATRIZ SEM VENDEDOR", "CARLOS NUNES",
                                                 "JOSÉ D'ÁGUA", "LOJA 100% FIEL", "LOJA 1000 FIEL", "MARIA DAS DORES"}
            << "07";
        QTest::newRow("one seller") << "ANA LIMA" << "" << QStringList{"ANTÔNIO PRADO", "LOJA 100% FIEL", "LOJA 1000 FIEL"} << "03";
        // The filter offers inactive sellers, so their customers can still be found; the seller
        // box of the entry does not offer them.
        QTest::newRow("an inactive seller is still a filter") << "PEDRO SAIU" << "" << QStringList{"CARLOS NUNES"} << "01";
        QTest::newRow("seller and text") << "JOÃO BATISTA" << "das" << QStringList{"MARIA DAS DORES"} << "01";
        QTest::newRow("text anywhere in the name") << "<< TODOS >>" << "ar" << QStringList{"CARLOS NUNES", "MARIA DAS DORES"} << "02";
        QTest::newRow("an apostrophe is data") << "<< TODOS >>" << "d'á" << QStringList{"JOSÉ D'ÁGUA"} << "01";
        // Taken as a wildcard, the percent sign would also let LOJA 1000 FIEL through, since both
        // names contain "100".
        QTest::newRow("a percent sign is data") << "<< TODOS >>" << "100%" << QStringList{"LOJA 100% FIEL"} << "01";
        // Taken as a wildcard, the underscore would match the blank after LOJA and find both
        // shops. As plain text it finds none.
        QTest::newRow("an underscore is data") << "<< TODOS >>" << "LOJA_" << QStringList{} << "00";
        QTest::newRow("accents") << "<< TODOS >>" << "antônio" << QStringList{"ANTÔNIO PRADO"} << "01";
        // MARIA DAS DORES exists but belongs to seller 2, so with ANA LIMA chosen the list must
        // stay empty.
        QTest::newRow("nothing found") << "ANA LIMA" << "maria" << QStringList{} << "00";
    }
    void searchBySellerAndName()
    {
        QFETCH(QString, vendedor);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        QFETCH(QString, contador);
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        w.MaskEdit1->setFocus();
        entrada::teclas(w.MaskEdit1, texto);
        // The box shows capitals whatever was typed, accented letters included: "d'á" becomes
        // "D'Á".
        QCOMPARE(w.MaskEdit1->text(), texto.toUpper());
        // closing the seller list runs the search with the text typed
        entrada::escolhePorTeclado(w.DBLookupComboBox1, vendedor);
        QCOMPARE(nomes(w.qryLista), esperado);
        QCOMPARE(w.Label10->text(), contador);
        // and so does Enter in the search box
        w.MaskEdit1->setFocus();
        QTest::keyClick(w.MaskEdit1, Qt::Key_Return);
        QCOMPARE(nomes(w.qryLista), esperado);
    }

    // `ate` is the first step left out, and the message and the focus belong to that field. The
    // fields after it are empty as well, so the rows also prove the order of the checks.
    void salvarChecksInOrder_data()
    {
        QTest::addColumn<int>("ate");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("name") << int(Nome) << "Preencha o NOME do Cliente antes de Salvar!" << "edtNome";
        QTest::newRow("contact") << int(Contato1) << "Preencha o CONTATO do Cliente antes de Salvar!" << "edtContato1";
        QTest::newRow("state") << int(UF) << "Preencha o ESTADO do Cliente antes de Salvar!" << "dblUF";
        QTest::newRow("city") << int(Cidade) << "Preencha a CIDADE do Cliente antes de Salvar!" << "dblCidade";
        QTest::newRow("district") << int(Bairro) << "Preencha o BAIRRO do Cliente antes de Salvar!" << "edtBairro";
        QTest::newRow("street") << int(Rua) << "Preencha a RUA do Cliente antes de Salvar!" << "edtRua";
        QTest::newRow("seller") << int(Vendedor) << "Preencha o VENDEDOR do Cliente antes de Salvar!" << "dblVendedores";
    }
    void salvarChecksInOrder()
    {
        QFETCH(int, ate);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        entrada::clica(w.btnNovo);
        preenche(w, ate);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        // Just one message, although several fields may be missing: the checks stop at the first
        // one that fails.
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.lastText(), mensagem);
        QCOMPARE(rec.messages.first().title, "Atenção");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        QCOMPARE(rec.messages.first().buttons, ui::Buttons::Ok);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        // A refused save leaves the new record open for entry and adds no row to the table.
        QCOMPARE(w.qryCliente->state(), db::Dataset::State::Insert);
        QCOMPARE(clientes(), 7);
    }

    void savesANewCustomerWithItsCleanUps()
    {
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        entrada::clica(w.btnNovo);
        QVERIFY(w.novo);
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        // A new customer starts as active without the clerk touching the box.
        QVERIFY(w.chkAtivo->isChecked());
        preenche(w, Tudo);
        digitaMascara(w.edtCPF, "11144477735");
        QCOMPARE(w.edtCPF->text(), "111.444.777-35");
        // The ten digits fill the mask to "(83)33334-444", one short of the 14 characters of a
        // complete number. The save takes this as incomplete and stores an empty second telephone,
        // without a message.
        digitaMascara(w.edtContato2, "8333334444"); // a landline: 13 characters
        QCOMPARE(w.edtContato2->text().size(), 13);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 0);

        // The brackets make an empty contato2 visible: concat_ws skips nulls, so a null would drop
        // out while an empty string shows as []. The number, complement and notes were left blank
        // and are stored as 0, as is the seller chosen as none.
        QCOMPARE(testdb::scalar("select concat_ws('|', nome, cpf, contato1, concat('[', contato2, ']'), estado, cidade,"
                                " bairro, rua, numero, complemento, obs, idRef, ativo, date(dataCadastro) = curdate())"
                                " from clientes where id = 8")
                     .toString(),
                 QStringLiteral("JOANA D'ARC|111.444.777-35|(83)99999-0000|[]|RN|Mossoró|ALTO SÃO MANOEL|RUA 100% \"NOVA\"|0|0|0|0|1|1"));
        // the list is read again, the record closed, the buttons back to no record
        QVERIFY(nomes(w.qryLista).contains("JOANA D'ARC"));
        QVERIFY(!w.qryCliente->active());
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(w.edtNome->text(), "");
        QVERIFY(w.btnNovo->isEnabled() && w.btnSair->isEnabled() && !w.btnAlterar->isEnabled());
        QVERIFY(!w.edtNome->isEnabled());
    }

    // The counterpart of the landline case above: eleven digits complete the mask, so the second
    // telephone is stored. The CPF was not touched and must come back unchanged from the update.
    void completeSecondTelephoneIsKept()
    {
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "MARIA DAS DORES");
        entrada::clica(w.btnAlterar);
        QVERIFY(!w.novo);
        digitaMascara(w.edtContato2, "83988887777");
        entrada::digita(w.edtObs, "paga dia 10");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 0);
        QCOMPARE(testdb::scalar("select concat_ws('|', contato2, obs, cpf) from clientes where id = 1").toString(),
                 "(83)98888-7777|PAGA DIA 10|529.982.247-25");
    }

    void allZeroCpfIsNoCpf()
    {
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        // Two rounds, because the first saved customer must not make the second one's zeros count
        // as already registered. Both are stored with a null CPF.
        for (int vez = 0; vez < 2; ++vez) {
            entrada::clica(w.btnNovo);
            preenche(w, Tudo);
            digitaMascara(w.edtCPF, "00000000000");
            QTest::keyClick(w.edtCPF, Qt::Key_Return);
            // a warning only: the same entry is not refused the second time
            QCOMPARE(rec.messages.size(), 1);
            QCOMPARE(rec.lastText(), "O CPF não é valido! Adicionar CPF válido!");
            QCOMPARE(w.edtCPF->text(), "000.000.000-00");
            // Cleared so that the check after the save counts just the messages of that save.
            rec.messages.clear();
            QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
            QCOMPARE(rec.messages.size(), 0);
        }
        QCOMPARE(testdb::scalar("select count(*) from clientes where nome = 'JOANA D''ARC' and cpf is null").toInt(), 2);
        QCOMPARE(testdb::scalar("select count(*) from clientes where cpf = '000.000.000-00'").toInt(), 0);
    }

    // `fica` is the text left in the field after Enter, and `focoFica` tells whether the focus
    // stays there. An empty field reads "..-", which is the mask's separators without digits.
    void cpfCheckOnEnter_data()
    {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("fica");
        QTest::addColumn<bool>("focoFica");
        QTest::newRow("valid, new") << true << "11144477735" << QStringList{} << "111.444.777-35" << false;
        QTest::newRow("wrong check digit") << true << "11144477736"
                                           << QStringList{"O CPF não é valido! Adicionar CPF válido!"}
                                           << "111.444.777-36" << true;
        // The digits of a number that fails the check are kept, so the clerk can correct them; a
        // number already registered is cleared instead.
        QTest::newRow("short") << true << "1114447773" << QStringList{"O CPF não é valido! Adicionar CPF válido!"}
                               << "111.444.777-3" << true;
        QTest::newRow("registered, new customer") << true << "52998224725"
                                                  << QStringList{"O CPF já está cadastrado! Verifique!"} << "..-" << true;
        // The number belongs to customer 1 while customer 5 is being edited. No message comes,
        // since the test for registered numbers applies to new customers.
        QTest::newRow("registered, editing") << false << "52998224725" << QStringList{} << "529.982.247-25" << false;
        QTest::newRow("empty") << true << "" << QStringList{} << "..-" << false;
    }
    void cpfCheckOnEnter()
    {
        QFETCH(bool, novo);
        QFETCH(QString, digitos);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, fica);
        QFETCH(bool, focoFica);
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        if (novo) {
            entrada::clica(w.btnNovo);
        } else {
            carrega(w, "ANTÔNIO PRADO");
            entrada::clica(w.btnAlterar);
        }
        digitaMascara(w.edtCPF, digitos);
        QTest::keyClick(w.edtCPF, Qt::Key_Return);
        QStringList vistas;
        for (const ui::Message& m : rec.messages) {
            vistas << m.text;
            QCOMPARE(m.title, "Atenção!");
            // The two messages share a title but not an icon: Question for a registered number,
            // none for an invalid one.
            QCOMPARE(m.icon, m.text.contains("cadastrado") ? ui::Icon::Question : ui::Icon::None);
        }
        QCOMPARE(vistas, mensagens);
        QCOMPARE(w.edtCPF->text(), fica);
        QCOMPARE(w.edtCPF->hasFocus(), focoFica);
    }

    // Where the program puts the focus on a masked edit, or a click lands in its empty part, the
    // digits typed next go into the first empty position, none dropped.
    void maskedEditsTakeTheDigitsWhereTheyAreMissing_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("fica");
        QTest::newRow("CPF short by a digit") << "1114447773" << "Atenção!|O CPF não é valido! Adicionar CPF válido!"
                                             << "5" << "111.444.777-35";
        QTest::newRow("CPF registered, cleared") << "52998224725" << "Atenção!|O CPF já está cadastrado! Verifique!"
                                                 << "11144477735" << "111.444.777-35";
        QTest::newRow("click at the end of CONTATO") << "" << "" << "83999990000" << "(83)99999-0000";
    }
    void maskedEditsTakeTheDigitsWhereTheyAreMissing()
    {
        QFETCH(QString, antes);
        QFETCH(QString, caixa);
        QFETCH(QString, depois);
        QFETCH(QString, fica);
        entrada::CaixasRespondidas caixas;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        // The cast gives both branches the type QLineEdit*, so one pointer can serve either field.
        QLineEdit* alvo = caixa.isEmpty() ? static_cast<QLineEdit*>(w.edtContato1) : w.edtCPF;
        if (caixa.isEmpty()) {
            // Clicks four pixels from the right edge, far behind the first empty position. The
            // digits must still fill the mask from its start.
            QTest::mouseClick(alvo, Qt::LeftButton, {}, QPoint(alvo->width() - 4, alvo->height() / 2));
        } else {
            digitaMascara(w.edtCPF, antes);
            QTest::keyClick(w.edtCPF, Qt::Key_Return);
            // Polls until the box has been seen and answered, rather than expecting that at once
            // after Enter.
            QTRY_COMPARE(caixas.vistas, QStringList{caixa});
            QVERIFY(entrada::ativa(&w)); // back in the window after the box
        }
        QCOMPARE(QApplication::focusWidget(), alvo);
        // The keys go to whatever has the focus, and the cursor is not moved first, since its
        // position is what is tested. In the first row the single "5" completes 111.444.777-3 to
        // 111.444.777-35.
        QTest::keyClicks(QApplication::focusWidget(), depois);
        QCOMPARE(alvo->text(), fica);
    }

    // Follows a customer from Patos, PB to Natal, RN. The new state brings its own cities and
    // leaves the old choice behind, so the save is refused until a city is chosen.
    void stateChoiceReadsItsCities()
    {
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "MARIA DAS DORES");
        // a shown customer shows its state, city and seller
        QCOMPARE(w.dblUF->currentText(), "PB");
        QCOMPARE(w.dblCidade->currentText(), "Patos");
        QCOMPARE(w.dblVendedores->currentText(), QStringLiteral("JOÃO BATISTA"));
        // the boxes turned off and on again keep what they show
        entrada::clica(w.btnAlterar);
        entrada::clica(w.btnCancelar);
        QCOMPARE(w.dblCidade->currentText(), "Patos");
        entrada::clica(w.btnAlterar);
        entrada::escolhePorTeclado(w.dblUF, "RN");
        // RN has two cities in the starting data, Natal and Mossoró. Patos is not among them, so
        // nothing is selected.
        QCOMPARE(w.dblCidade->count(), 2);
        QCOMPARE(w.dblCidade->currentIndex(), -1);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.lastText(), "Preencha a CIDADE do Cliente antes de Salvar!");
        entrada::escolhePorMouse(w.dblCidade, "Natal");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        // Still the one message of the refused save: the second save went through without another.
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(testdb::scalar("select concat(cidade, '-', estado) from clientes where id = 1").toString(), "Natal-RN");
    }

    void inactiveSellerMustBeChosenAgain()
    {
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "CARLOS NUNES");
        entrada::clica(w.btnAlterar);
        // The customer's seller is inactive and not offered in this box, so no entry matches and
        // the box shows no choice. The save treats that as a missing seller.
        QCOMPARE(w.dblVendedores->currentIndex(), -1);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.lastText(), "Preencha o VENDEDOR do Cliente antes de Salvar!");
        entrada::escolhePorTeclado(w.dblVendedores, "ANA LIMA");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(testdb::scalar("select idRef from clientes where id = 6").toInt(), 3);
    }

    // Cancel drops the typed name but keeps the customer loaded: the details show the stored
    // values again and Editar is enabled, while the window turns to the list.
    void cancelShowsTheListAndTheRecordAsItWas()
    {
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "MARIA DAS DORES");
        entrada::clica(w.btnAlterar);
        entrada::digita(w.edtNome, "outro nome");
        entrada::clica(w.btnCancelar);
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        QCOMPARE(w.edtNome->text(), "MARIA DAS DORES");
        QVERIFY(w.btnAlterar->isEnabled() && !w.btnSalvar->isEnabled());
        QCOMPARE(testdb::scalar("select nome from clientes where id = 1").toString(), "MARIA DAS DORES");
    }

    void tooLongATextIsRefusedWhole()
    {
        PromptRecorder rec;
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        carrega(w, "ANTÔNIO PRADO");
        entrada::clica(w.btnAlterar);
        // more than the column holds cannot be typed
        entrada::digita(w.edtRua, QString(120, 'R'));
        // Of the 120 letters typed, the first 100 fit and the rest are ignored, so the edit itself
        // keeps to the column's length.
        QCOMPARE(w.edtRua->text().size(), 100);
        // and a row the server refuses stays in the entry, with the server's text as the detail
        testdb::exec("create trigger recusa before update on clientes for each row"
                     " signal sqlstate '45000' set message_text = 'clientes bloqueados'");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QVERIFY(!rec.messages.isEmpty());
        QVERIFY2(rec.messages.last().detail.contains("clientes bloqueados"), qPrintable(rec.messages.last().detail));
        // The record is still in edit, Sair stays disabled and the table keeps the old street, so
        // the clerk's text is neither lost nor half written.
        QCOMPARE(w.qryCliente->state(), db::Dataset::State::Edit);
        QVERIFY(w.btnSalvar->isEnabled() && !w.btnSair->isEnabled());
        QCOMPARE(testdb::scalar("select rua from clientes where id = 5").toString(), "RUA E");
    }

    // The question comes first in all three rows. For a customer with sheets the refusal follows
    // after a Yes, so that row expects two messages and an unchanged count.
    void deleteFromTheListMenu_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("restam");
        const QString pergunta = "Excluir este cadastro de cliente?";
        QTest::newRow("without sheets, Yes") << "CARLOS NUNES" << true << QStringList{pergunta} << 6;
        QTest::newRow("without sheets, No") << "CARLOS NUNES" << false << QStringList{pergunta} << 7;
        QTest::newRow("with sheets") << "MARIA DAS DORES" << true
                                     << QStringList{pergunta, "Não é possível excluir este cliente. Ele tem fichas cadastradas"}
                                     << 7;
    }
    void deleteFromTheListMenu()
    {
        QFETCH(QString, nome);
        QFETCH(bool, sim);
        QFETCH(QStringList, mensagens);
        QFETCH(int, restam);
        PromptRecorder rec;
        rec.answers = {sim ? ui::Answer::Yes : ui::Answer::No};
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        // Shows a different customer from the one to be deleted. The menu must act on the row it
        // was opened on, and the details must still show this customer at the end.
        carrega(w, "ANTÔNIO PRADO"); // the record shown is not touched
        w.PageControl1->setCurrentIndex(1);
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid1, nomes(w.qryLista).indexOf(nome)), w.Excluir1->text());
        QStringList vistas;
        for (const ui::Message& m : rec.messages)
            vistas << m.text;
        QCOMPARE(vistas, mensagens);
        // Two messages mean the delete was refused, and the refusal carries the warning icon.
        if (mensagens.size() == 2)
            QCOMPARE(rec.messages.last().icon, ui::Icon::Warning);
        QCOMPARE(clientes(), restam);
        QCOMPARE(w.qryLista->recordCount(), restam);
        // The counter must follow the list after a delete: 6 left gives "06".
        QCOMPARE(w.Label10->text(), QString::number(restam).rightJustified(2, '0'));
        QCOMPARE(w.edtNome->text(), "ANTÔNIO PRADO");
    }

    // Two clerks: what the other did between the list's reading and the delete decides it.
    void deleteWhileAnotherClerkWorks_data()
    {
        QTest::addColumn<QString>("outro");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("restam");
        // a sheet of CARLOS NUNES typed meanwhile and not yet committed: the delete waits for it
        QTest::newRow("a sheet coming in")
            << "insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef,"
               " rota, dataCadastro, ativo) values (6, '02', curdate(), curdate(), 0, 0, 0, 4, 1, now(), 1)"
            << "Não é possível excluir este cliente. Ele tem fichas cadastradas" << 7;
        QTest::newRow("already deleted") << "delete from clientes where id = 6"
                                         << "Este registro foi excluído por outro usuário." << 6;
    }
    void deleteWhileAnotherClerkWorks()
    {
        QFETCH(QString, outro);
        QFETCH(QString, mensagem);
        QFETCH(int, restam);
        PromptRecorder rec;
        rec.answers = {ui::Answer::Yes};
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        const int linha = nomes(w.qryLista).indexOf("CARLOS NUNES");
        // The menu is opened before the other clerk starts, so the list still shows the customer
        // as it was read.
        QMenu* menu = entrada::menuDaLinha(w.DBGrid1, linha);
        {
            // The block ends the other clerk's work before the table is counted. Its error text is
            // checked inside, while the object still exists.
            OutroBalcao b(outro, 1500);
            entrada::escolheNoMenu(menu, w.Excluir1->text());
            QVERIFY2(b.erro.isEmpty(), qPrintable(b.erro));
        }
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(rec.lastText(), mensagem);
        QCOMPARE(clientes(), restam);
        // Counts sheets whose customer no longer exists. It must be 0 in both rows, whichever
        // clerk came first.
        QCOMPARE(testdb::scalar("select count(*) from pedidocliente p left join clientes c on c.id = p.idCliente"
                                " where c.id is null")
                     .toInt(),
                 0);
        // the list as it stands now
        QCOMPARE(w.qryLista->recordCount(), restam);
    }

    void enterOnTheListLoadsAndEscCloses()
    {
        TfrmCadCliente w;
        QVERIFY(entrada::ativa(&w));
        w.MaskEdit1->setFocus();
        QTest::keyClick(w.MaskEdit1, Qt::Key_Down);
        QVERIFY(w.DBGrid1->hasFocus());
        // The first Down moved the focus from the search box to the list, and this one goes on to
        // the second row, which is BEATRIZ in name order.
        QTest::keyClick(w.DBGrid1, Qt::Key_Down);
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(w.edtNome->text(), "BEATRIZ SEM VENDEDOR");
        // This customer is stored as inactive, so the box must follow the loaded record and not
        // keep a default.
        QVERIFY(!w.chkAtivo->isChecked());
        // The record is merely shown and no entry is under way, so Esc closes the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestCadCliente)
#include "tst_cadcliente.moc"
