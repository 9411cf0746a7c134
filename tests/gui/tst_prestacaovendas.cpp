/*
 * Drives the settlement window, and the new-sale window it opens, with simulated keys, clicks and
 * menu choices, then checks both the widgets and the rows left in the test database. Each test
 * starts from a fresh database loaded with the same fixture script. The new-sale window is modal
 * and holds up its caller, so the code that handles it is always set up before the action that
 * opens it: either a polling timer or a handler given to naJanela. A PromptRecorder, created
 * before the window under test, supplies the answers to questions and keeps the messages for
 * checking.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "RotaSul.h"
#include "TestDb.h"
#include "orders/uNovaVenda.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Prompt.h"

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace {

// When no window opens, the -1 values stay, and they match no route or sheet id used in these
// tests.
struct Aberta {
    bool aberta = false;
    qint64 rota = -1;
    int numId = -1;
};

// Runs `acao`, which may open the new-sale window modally; notes what that window was opened on
// and closes it without saving.
Aberta abreEFecha(const std::function<void()>& acao)
{
    Aberta a;
    // The action may not return until the modal window closes, so the watching is left to a timer,
    // which still ticks inside that window's own event loop.
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // The ticks go on while the window is closing. The aberta flag makes the values be read,
        // and reject() be called, once only.
        if (!frmNovaVenda || !entrada::emUso(frmNovaVenda) || a.aberta)
            return;
        a.aberta = true;
        // Read before reject(): the global window pointer is cleared once the window closes.
        a.rota = frmNovaVenda->qryRota->asInt("cod");
        a.numId = uNovaVenda::NumID;
        frmNovaVenda->reject();
    });
    vigia.start();
    acao();
    // Lets events the action left queued run while the watcher is still alive.
    QCoreApplication::processEvents();
    return a;
}

QAction* item(TfrmPrestacaoDeContas& w, const char* name)
{
    return w.PopupMenu2->findChild<QAction*>(QLatin1String(name));
}

// Counts stock lines, not quantities: a product entered twice on one sheet gives 2 whatever its
// qnt. A sheet without the product gives 0, since count(*) returns a row even then.
int linhasDoProduto(int idPedido, int idProduto)
{
    return testdb::scalar(QStringLiteral("select count(*) from estoqueficha where idPedido=%1 and idProduto=%2")
                              .arg(idPedido)
                              .arg(idProduto))
        .toInt();
}

} // namespace

class TestPrestacaoVendas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row, so no test sees rows changed by another. NumID is a
    // global that outlives the windows, so it is put back to 0 to keep an old sheet id from
    // passing for a new one.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(QString::fromUtf8(rotaSul));
        uNovaVenda::NumID = 0;
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void novaVendaOpensOnTheChosenRoute()
    {
        PromptRecorder rec;
        TfrmPrestacaoDeContas w(nullptr);
        // The window opens on route 2, so a 1 seen in the new-sale window can only come from this
        // choice.
        escolhe(w, 1);
        const Aberta a = abreEFecha([&] { entrada::clica(w.AdvGlowButton6); });
        QVERIFY(a.aberta);
        QCOMPARE(a.rota, 1);
        QVERIFY(!frmNovaVenda); // destroyed and cleared when it closes
    }

    // A five-item sheet typed from the VENDAS tab by keys alone, the customer and the products
    // found by the first letters of their names, to "Ficha NN salva": at most 45 keys.
    void aWholeSheetByKeysAlone()
    {
        // Typing "acu" must find this product, so the search has to ignore case, the cedilla and
        // the accent.
        testdb::exec("insert into produtos (id, nome, preco, ativo) values (5, 'AÇÚCAR 1KG', 4.20, 1)");
        PromptRecorder rec;
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        entrada::Teclado t;
        QString aviso;
        int teclasAteSalvar = 0;
        // The handler only runs once the new-sale window is up, which happens at the Ctrl+N
        // further down. Results are copied to locals and compared after the window has gone.
        entrada::naJanela<TfrmNovaVenda>([&](TfrmNovaVenda& f) {
            t.tecla(Qt::Key_F2);  // Novo: FICHA proposes 13, selected
            t.texto("21");        // the paper sheet's number over it
            t.tecla(Qt::Key_Return);
            t.tecla(Qt::Key_Return); // the due date as proposed
            t.texto("jose");         // JOSÉ D'ÁVILA
            t.tecla(Qt::Key_Return);
            const struct {
                const char* produto;
                const char* qtde;
            } itens[] = {{"arr", "2"}, {"caf", "3"}, {"fei", "1"}, {"pan", "1"}, {"acu", "5"}};
            // Each item costs six strokes: three letters, Enter, one digit, Enter. The five items
            // take 30 of the 42 strokes in the whole sheet, counting a key with Ctrl as one.
            for (const auto& i : itens) {
                t.texto(QLatin1String(i.produto));
                t.tecla(Qt::Key_Return);
                t.texto(QLatin1String(i.qtde));
                t.tecla(Qt::Key_Return);
            }
            t.tecla(Qt::Key_S, Qt::ControlModifier);
            // Taken before Escape, which is sent through QTest and not through the counting
            // keyboard, so that closing the window is not part of the count.
            teclasAteSalvar = t.teclas;
            aviso = ui::avisoBreve(&f);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        t.tecla(Qt::Key_N, Qt::ControlModifier); // Nova Venda
        QCOMPARE(aviso, "Ficha 21 salva");
        QVERIFY(!frmNovaVenda);
        QVERIFY(rec.messages.isEmpty());
        const int id = testdb::scalar("select id from pedidocliente where ficha='21'").toInt();
        // Joins customer, route and idRef into one value to compare. In MySQL concat gives null if
        // any part is null, so an unset column fails here too.
        QCOMPARE(testdb::scalar(QStringLiteral("select concat(idCliente, '|', rota, '|', idRef) from pedidocliente where id=%1")
                                    .arg(id))
                     .toString(),
                 "2|1|2");
        // Sorting by product makes the text independent of the order in which the lines were
        // saved.
        QCOMPARE(testdb::scalar(QStringLiteral("select group_concat(concat(idProduto, 'x', qnt + 0) order by idProduto)"
                                               " from estoqueficha where idPedido=%1")
                                    .arg(id))
                     .toString(),
                 "1x2,2x3,3x1,4x1,5x5");
        QVERIFY2(teclasAteSalvar <= 45, qPrintable(QString::number(teclasAteSalvar)));
        qInfo("keys to \"Ficha 21 salva\": %d", teclasAteSalvar); // Ctrl+N counted
        // Sheets 10 and 11 from the fixture plus the new one.
        QCOMPARE(w.settlement->qryPedidos->recordCount(), 3); // the settlement searched again
    }

    void editarOpensTheSelectedSheetAndMarksItInactive()
    {
        PromptRecorder rec;
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        QCOMPARE(coluna(w.settlement->qryPedidos, "id"), QStringList({"10", "11"}));
        // Grid rows count from 0, so row 1 is the second sheet, id 11.
        const Aberta porMenu = abreEFecha([&] { entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid1, 1), item(w, "Editar1")); });
        QVERIFY(porMenu.aberta);
        QCOMPARE(porMenu.numId, 11);
        QCOMPARE(porMenu.rota, 1);
        // leaving without saving keeps the sheet marked as being edited
        QCOMPARE(testdb::scalar("select ativo from pedidocliente where id=11").toInt(), 0);
        QCOMPARE(testdb::scalar("select ativo from pedidocliente where id=10").toInt(), 1);

        // Moves to the other sheet, so that a NumID left over from the first opening could not
        // pass the check for 10.
        QVERIFY(w.settlement->qryPedidos->locate("id", 10));
        w.show();
        w.DBGrid1->setFocus();
        const Aberta porEnter = abreEFecha([&] { QTest::keyClick(w.DBGrid1, Qt::Key_Return); });
        QVERIFY(porEnter.aberta);
        QCOMPARE(porEnter.numId, 10);
        QVERIFY(rec.messages.isEmpty());
    }

    // Tries the three ways into editing (menu, double click and Enter) with no current record.
    // Each must leave the window unopened.
    void editarOnAnEmptyListOpensNothing()
    {
        PromptRecorder rec;
        TfrmPrestacaoDeContas w(nullptr); // opens on route 2, which has no sheets
        QCOMPARE(w.settlement->qryPedidos->recordCount(), 0);
        QVERIFY(entrada::ativa(&w));
        QVERIFY(!abreEFecha([&] { entrada::escolheNoMenu(entrada::menuDaGradeVazia(w.DBGrid1), item(w, "Editar1")); }).aberta);
        QVERIFY(!abreEFecha([&] { QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }).aberta);
        w.DBGrid1->setFocus();
        QVERIFY(!abreEFecha([&] { QTest::keyClick(w.DBGrid1, Qt::Key_Return); }).aberta);
    }

    // Chosen on the sheet's own menu: asked first; on Yes one line of the doubled product goes,
    // the count is told and the list shows the sheet's new value, still on that sheet.
    void duplicadosDessaFicha_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void duplicadosDessaFicha()
    {
        QFETCH(bool, sim);
        PromptRecorder rec;
        // Queued before the menu choice, because the question is asked and answered inside that
        // call.
        rec.answers = {sim ? ui::Answer::Yes : ui::Answer::No};
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        escolhe(w, 1);
        QCOMPARE(coluna(w.settlement->qryPedidos, "id"), QStringList({"10", "11"}));
        // Sheet 10 is worth 62,50 and sheet 12A 2.518,25. Removing one 12,50 x 2 line takes 25,00
        // off, which gives 2.555,75.
        QCOMPARE(w.lblTotal->text(), "2.580,75");
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid1, 1), QStringLiteral("Resolver Duplicidade (dessa ficha)"));

        QCOMPARE(rec.messages.first().text, "Retirar as linhas repetidas da ficha 12A?");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        // Only the repeat within sheet 11 may go. Its single line of product 3 stays, and so does
        // sheet 10's line of product 2, which is the same product on another sheet.
        QCOMPARE(linhasDoProduto(11, 2), sim ? 1 : 2);
        QCOMPARE(linhasDoProduto(11, 3), 1);
        QCOMPARE(linhasDoProduto(10, 2), 1);
        // The list is read again after a removal, so both the query and the grid must come back to
        // the sheet that was selected.
        QCOMPARE(w.settlement->qryPedidos->asInt("id"), 11);
        QCOMPARE(w.DBGrid1->currentIndex().row(), 1);
        if (sim) {
            QCOMPARE(rec.messages.size(), 2);
            QCOMPARE(rec.lastText(), "Duplicados retirados com sucesso\nLinhas removidas: 1");
            QCOMPARE(rec.messages.last().icon, ui::Icon::Information);
        } else {
            QCOMPARE(rec.messages.size(), 1);
        }
        // 9,87 x 125 + 12,50 x 2 (+ 12,50 x 2 unless removed) + 1.234,50
        QCOMPARE(w.settlement->qryPedidos->displayText("valor1"), sim ? "2.493,25" : "2.518,25");
        QCOMPARE(w.lblTotal->text(), sim ? "2.555,75" : "2.580,75");
    }

    void duplicadosOnAnEmptyListStillReportSuccess()
    {
        PromptRecorder rec;
        TfrmPrestacaoDeContas w(nullptr); // route 2, no sheets
        const int linhas = testdb::scalar("select count(*) from estoqueficha").toInt();
        QVERIFY(entrada::ativa(&w));
        entrada::escolheNoMenu(entrada::menuDaGradeVazia(w.DBGrid1), item(w, "ResolverDuplicidade1"));
        entrada::escolheNoMenu(entrada::menuDaGradeVazia(w.DBGrid1), item(w, "ResolverDuplicidade2"));
        QCOMPARE(rec.messages.size(), 2); // nothing to ask about
        for (const ui::Message& m : rec.messages) {
            QCOMPARE(m.text, "Duplicados retirados com sucesso\nLinhas removidas: 0");
            QCOMPARE(m.icon, ui::Icon::Information);
        }
        // isHidden() reads the gauge's own state, so this does not pass merely because the parent
        // window is not shown.
        QVERIFY(w.Gauge1->isHidden());
        QCOMPARE(testdb::scalar("select count(*) from estoqueficha").toInt(), linhas);
    }

    void duplicadosTodasAsFichasRunsTheSearchAgain()
    {
        // Gives sheet 10 a repeated line as well, so that the command for the whole route has one
        // line to remove on each of two sheets.
        testdb::exec("insert into estoqueficha (idPedido, idProduto, preco, qnt) values (10, 1, 25.00, 1)");
        PromptRecorder rec;
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        // sheet 7 (id 10): 12,50 x 3 + 25,00 x 2 = 87,50; sheet 12A (id 11): 9,87 x 125 + 12,50 x 2
        // + 1.234,50 + 12,50 x 2 = 2.518,25
        QCOMPARE(w.lblTotal->text(), "2.605,75");
        // asked first: No removes nothing
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid1, 0), item(w, "ResolverDuplicidade2"));
        // No answer was queued, and the recorder's reply then leaves the lines in place.
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.lastText(), "Retirar as linhas repetidas de todas as fichas da rota?");
        QCOMPARE(linhasDoProduto(10, 1), 2);
        rec.answers = {ui::Answer::Yes};
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid1, 0), item(w, "ResolverDuplicidade2"));
        QCOMPARE(linhasDoProduto(10, 1), 1);
        QCOMPARE(linhasDoProduto(11, 2), 1);
        QCOMPARE(rec.lastText(), "Duplicados retirados com sucesso\nLinhas removidas: 2");
        QVERIFY(w.Gauge1->isHidden());
        // one 25,00 line and one 12,50 x 2 line gone: 2.605,75 - 25,00 - 25,00
        QCOMPARE(w.lblTotal->text(), "2.555,75");
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here for the
// meta-object code to be compiled.
QTEST_MAIN(TestPrestacaoVendas)
#include "tst_prestacaovendas.moc"
