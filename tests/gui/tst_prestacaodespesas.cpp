/*
 * Drives the expenses tab of the settlement window as a clerk would and checks what saving,
 * refusing and deleting an expense leave behind. A test usually opens the window, picks route 1,
 * enters or deletes an expense, then compares the despesas table, the datasets of the window's
 * Settlement object and the labels. Two totals move at different times: lblDespesas follows a save
 * or delete at once, while Label28 changes only when a full search runs. PromptRecorder stands in
 * for the message boxes, so it has to exist, with its answers queued, before the action that asks.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "data/Codigos.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GlowButton.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// Route 1 has two expenses, 10,50 of ALIMENTAÇÃO on 03/05 and 80,00 of COMBUTÍVEL on 05/05; route
// 2, the newest, has none.
class TestPrestacaoDespesas : public QObject {
    Q_OBJECT

    static QString text(QWidget* w, const char* label) { return w->findChild<QLabel*>(QLatin1String(label))->text(); }
    // Counts the rows in the table itself, over all routes, so a change that reached only the
    // grid, or only the table, shows up as a mismatch with the window's figures.
    static int expenses() { return testdb::scalar("select count(*) from despesas").toInt(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so tests may
    // delete rows or alter tables without disturbing the next one.
    void init()
    {
        testdb::freshDatabase();
        // The expenses get no explicit id; tests pick them out by Detalhes or by tipoLanc, which
        // is the position of the type in ComboBox1 (0 ALIMENTAÇÃO, 1 COMBUTÍVEL).
        testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'JOÃO', 'JOAO', 'x', 5, 1);\n"
                     "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values"
                     " (1, 'ROTA 1', '0', 2, 1, 1, 0, 0), (2, 'ROTA 2', '0', 2, 1, 1, 0, 0);\n"
                     "insert into despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes, idRef) values"
                     " (1, '2024-05-03', 10.50, 0, 'JANTAR', 2), (1, '2024-05-05', 80.00, 1, 'DIESEL', 2)");
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // No route is chosen and the window is not even shown: everything checked here comes from the
    // constructor, which already searches the newest route.
    void opensReadyForAnExpense()
    {
        TfrmPrestacaoDeContas w(nullptr);
        QCOMPARE(w.ComboBox1->count(), 9);
        QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("ALIMENTAÇÃO"));
        QCOMPARE(w.dt1->date(), QDate::currentDate());
        QVERIFY(w.dt1->calendarPopup());
        QCOMPARE(w.edtVelor->text(), QStringLiteral("0,00"));
        QCOMPARE(w.PopupMenu1->actions().first()->text(), QStringLiteral("Excluir"));
        // route 2 has no expenses: nine rows of 0,00
        QCOMPARE(coluna(w.settlement->memDespesas, "despesa"), codigos::tiposDespesa());
        // memDespesas keeps one row per expense type whether or not money was spent on it, which
        // is why a route without expenses still has nine rows and why tests can index it by type
        // code.
        QCOMPARE(coluna(w.settlement->memDespesas, "valor"), QStringList(9, "0,00"));
        QCOMPARE(w.DBGrid15->model()->rowCount(), 9);
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("0,00"));
    }

    // Enter in the value saves what is typed; the entry keeps its content; the route's result
    // shows the new total only after a search.
    void savesWhatIsTyped()
    {
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        // Keyboard focus only takes effect in an active window, so the setFocus() calls below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        escolhe(w, 1);
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("90,50"));
        QCOMPARE(text(&w, "Label28"), QStringLiteral("90,50"));
        // Index 5 is HOSPEDAGEM, and the same 5 is expected in tipoLanc further down: the position
        // in the list is what gets stored, so reordering the list would change the meaning of
        // saved rows.
        w.ComboBox1->setCurrentIndex(5);
        w.dt1->setDate(QDate(2024, 5, 4));
        w.edtObs->setFocus();
        QTest::keyClicks(w.edtObs, "pousada");
        QCOMPARE(w.edtObs->text(), QStringLiteral("POUSADA"));
        w.edtVelor->setFocus();
        w.edtVelor->clear();
        QTest::keyClicks(w.edtVelor, "12.5");
        QCOMPARE(w.edtVelor->text(), QStringLiteral("12,5"));
        // Created after the typing, so the beeps counted below are those of the Return key alone.
        PromptRecorder prompts;
        QTest::keyClick(w.edtVelor, Qt::Key_Return);
        QCOMPARE(prompts.messages.size(), 0);
        QCOMPARE(prompts.beeps, 0);
        // Joins the stored columns into one string to compare them together. The final 1 proves
        // the expense went to the chosen route and not to route 2, which the window had opened on.
        QCOMPARE(testdb::scalar("select concat_ws('|', valor, tipoLanc, dtPagamento, Detalhes, idRota) from despesas"
                                " where tipoLanc = 5")
                     .toString(),
                 QStringLiteral("12.5|5|2024-05-04|POUSADA|1"));
        const Settlement& s = *w.settlement;
        // The list is in date order: the new expense of 04/05 lands between those of 03/05 and
        // 05/05, although it was inserted last and has the highest type code.
        QCOMPARE(coluna(s.qryDespesas, "Detalha"), QStringList({"ALIMENTAÇÃO", "HOSPEDAGEM", "COMBUTÍVEL"}));
        QCOMPARE(w.DBGrid4->model()->rowCount(), 3);
        QCOMPARE(coluna(s.memDespesas, "valor").at(5), QStringLiteral("12,50"));
        // 90,50 + 12,50
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("103,00"));
        QCOMPARE(text(&w, "Label28"), QStringLiteral("90,50"));
        QCOMPARE(w.edtVelor->text(), QStringLiteral("12,5"));
        QCOMPARE(w.edtObs->text(), QStringLiteral("POUSADA"));
        // said in the status line, which clears itself
        QCOMPARE(ui::avisoBreve(&w), QStringLiteral("Despesa salva: HOSPEDAGEM, 04/05/2024, 12,5"));
        // The 8000 ms are an upper limit; the check passes as soon as the notice is gone.
        QTRY_VERIFY_WITH_TIMEOUT(ui::avisoBreve(&w).isEmpty(), 8000);

        // The entry kept its content, so saving it a second time repeats the same type, value and
        // date and brings up the question. With Yes the table grows from 3 to 4 rows and the total
        // from 103,00 to 115,50.
        prompts.answers = {ui::Answer::Yes};
        entrada::mostraAba(w.btnSalvar);
        entrada::clica(w.btnSalvar);
        QCOMPARE(prompts.lastText(), QStringLiteral("Lançar novamente?"));
        QCOMPARE(expenses(), 4);
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("115,50"));
        entrada::clica(w.btnPesquisar);
        QCOMPARE(text(&w, "Label28"), QStringLiteral("115,50"));
    }

    // An expense of the same type, value and date as the one just saved asks before it is
    // recorded again; one that differs in any of them is recorded at once.
    void theSameExpenseAgainAsks_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<bool>("pergunta");
        // Counts the expenses this test records, its first one included and the two of the fixture
        // left out: 1 means the second entry was dropped, 2 that both were stored.
        QTest::addColumn<int>("gravadas");
        const QString comb = QStringLiteral("COMBUTÍVEL");
        const QDate dia(2024, 5, 6);
        QTest::newRow("same, Yes") << comb << dia << "50,00" << true << true << 2;
        QTest::newRow("same, No") << comb << dia << "50,00" << false << true << 1;
        // "50" and "50,00" are the same amount, so the comparison must be made on the value and
        // not on the text typed.
        QTest::newRow("same amount typed otherwise") << comb << dia << "50" << false << true << 1;
        QTest::newRow("other value") << comb << dia << "50,01" << false << false << 2;
        QTest::newRow("other type") << QStringLiteral("DINHEIRO") << dia << "50,00" << false << false << 2;
        QTest::newRow("other date") << comb << dia.addDays(1) << "50,00" << false << false << 2;
    }
    void theSameExpenseAgainAsks()
    {
        QFETCH(QString, tipo);
        QFETCH(QDate, data);
        QFETCH(QString, valor);
        QFETCH(bool, sim);
        QFETCH(bool, pergunta);
        QFETCH(int, gravadas);
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        escolhe(w, 1);
        // Tab 6 is the expenses tab; it has to be in front before its fields can be used by
        // keyboard.
        QTest::mouseClick(w.PageControl1->tabBar(), Qt::LeftButton, {}, w.PageControl1->tabBar()->tabRect(6).center());
        PromptRecorder prompts;
        // Enters one expense the way a clerk does: type from the list, date as eight digits,
        // value, then Return in the value, which saves. It fills in all three fields on each call
        // because a save does not clear them.
        const auto lanca = [&](const QString& t, const QDate& d, const QString& v) {
            entrada::escolhePorTeclado(w.ComboBox1, t);
            entrada::digita(w.dt1, d.toString("ddMMyyyy"));
            entrada::digita(w.edtVelor, v);
            QTest::keyClick(w.edtVelor, Qt::Key_Return);
        };
        // The fixture already has a COMBUTÍVEL expense, but of 80,00 on 05/05, so this first entry
        // must be saved without a question.
        lanca(QStringLiteral("COMBUTÍVEL"), QDate(2024, 5, 6), "50,00");
        QVERIFY(prompts.messages.isEmpty());
        // An answer is queued even for rows that expect no question; the message count below tells
        // whether one was asked.
        prompts.answers = {sim ? ui::Answer::Yes : ui::Answer::No};
        lanca(tipo, data, valor);
        QCOMPARE(prompts.messages.size(), pergunta ? 1 : 0);
        if (pergunta) {
            QCOMPARE(prompts.lastText(), QStringLiteral("Lançar novamente?"));
            QCOMPARE(prompts.messages.first().icon, ui::Icon::Question);
        }
        QCOMPARE(expenses(), 2 + gravadas);
        // The grid lists only the chosen route, yet it must match the table count here because the
        // fixture's two expenses and the new ones are all on route 1.
        QCOMPARE(w.DBGrid4->model()->rowCount(), 2 + gravadas);
    }

    void theValueTakesAnAmountOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("a point becomes a comma") << "12.5" << "12,5" << 0;
        // The first comma is accepted as the separator; the point and the second comma are then
        // refused with a beep each, leaving 1,234 and two beeps.
        QTest::newRow("one decimal separator") << "1,2.3,4" << "1,234" << 2;
        // The minus, the letter, the space and the dollar sign are refused one by one, hence four
        // beeps and 12 left.
        QTest::newRow("letters and signs") << "-1a2 $" << "12" << 4;
    }
    void theValueTakesAnAmountOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.edtVelor->setFocus();
        // The field starts at 0,00; without clearing it, the typed keys would mix with that text
        // and its comma would already count as the separator.
        w.edtVelor->clear();
        PromptRecorder prompts;
        QTest::keyClicks(w.edtVelor, typed);
        QCOMPARE(w.edtVelor->text(), shown);
        QCOMPARE(prompts.beeps, beeps);
    }

    // What cannot be stored is refused and saves nothing; the entry stays as it was. What the user
    // can mend is told in Portuguese naming the field; what the server refuses shows its text.
    void refusedInputSavesNothing_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("day"); // as typed
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("says");
        const int aviso = int(ui::Icon::Warning);
        QTest::newRow("empty value") << "" << "04052024" << aviso << "Valor inválido";
        QTest::newRow("value beyond the column") << "1234567890123456" << "04052024" << aviso << "Valor inválido";
        QTest::newRow("impossible date") << "7,5" << "31022024" << aviso << "Data inválida";
        QTest::newRow("date not complete") << "7,5" << "0405" << aviso << "Data inválida";
        // This date is valid for the window, so only the constraint added by the test can refuse
        // it; the server's text is recognised by the name of that constraint.
        QTest::newRow("a date the server refuses") << "7,5" << "31122023" << int(ui::Icon::Error)
                                                   << "dtPagamento_da_rota";
    }
    void refusedInputSavesNothing()
    {
        QFETCH(QString, valor);
        QFETCH(QString, day);
        QFETCH(int, icon);
        QFETCH(QString, says);
        // Both fixture expenses are dated 2024 and satisfy the check, so it can be added to the
        // filled table.
        testdb::exec("alter table despesas add constraint dtPagamento_da_rota check (dtPagamento >= '2024-01-01')");
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        escolhe(w, 1);
        // setText() sends no key events, so the value reaches the save exactly as given, without
        // the filtering that typing goes through.
        w.edtVelor->setText(valor);
        entrada::digita(w.dt1, day);
        // Starts recording after the fields are filled, so the single message expected below comes
        // from the save.
        PromptRecorder prompts;
        entrada::mostraAba(w.btnSalvar);
        entrada::clica(w.btnSalvar);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(int(prompts.messages.first().icon), icon);
        QVERIFY2(prompts.lastFull().contains(says), qPrintable(prompts.lastFull()));
        QCOMPARE(expenses(), 2);
        QCOMPARE(w.settlement->qryDespesas->recordCount(), 2);
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("90,50"));
        QCOMPARE(w.edtVelor->text(), valor);
    }

    void deletesOnYesOnly_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deletesOnYesOnly()
    {
        QFETCH(bool, yes);
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        escolhe(w, 1);
        entrada::mostraAba(w.DBGrid4);
        PromptRecorder prompts;
        prompts.answers = {yes ? ui::Answer::Yes : ui::Answer::No};
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid4, 1), w.PopupMenu1->actions().first()); // the 80,00 of COMBUTÍVEL
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().text, QStringLiteral("Deseja excluir este lançamento?"));
        QCOMPARE(prompts.messages.first().icon, ui::Icon::Question);
        QCOMPARE(prompts.messages.first().buttons, ui::Buttons::YesNo);
        const Settlement& s = *w.settlement;
        QCOMPARE(coluna(s.qryDespesas, "Detalhes"), yes ? QStringList({"JANTAR"}) : QStringList({"JANTAR", "DIESEL"}));
        QCOMPARE(expenses(), yes ? 1 : 2);
        QCOMPARE(text(&w, "lblDespesas"), yes ? QStringLiteral("10,50") : QStringLiteral("90,50"));
        // The COMBUTÍVEL row drops to 0,00 but stays in the summary, which keeps a row for each
        // type.
        QCOMPARE(coluna(s.memDespesas, "valor").at(1), yes ? QStringLiteral("0,00") : QStringLiteral("80,00"));
        // Still the total of the last search, even after a confirmed delete.
        QCOMPARE(text(&w, "Label28"), QStringLiteral("90,50"));
    }

    // Without any route there is nothing to record an expense on.
    void withoutRoutesNothingIsSaved()
    {
        testdb::exec("delete from rotas");
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        // A valid amount, so that nothing but the lack of a route can keep the expense from being
        // saved.
        w.edtVelor->setText("5");
        PromptRecorder prompts;
        entrada::mostraAba(w.btnSalvar);
        entrada::clica(w.btnSalvar);
        QVERIFY(prompts.messages.isEmpty());
        // Deleting the routes leaves their expenses in the table: the two of the fixture remain,
        // while the grid, having no route, shows none.
        QCOMPARE(expenses(), 2);
        QCOMPARE(w.DBGrid4->model()->rowCount(), 0);
    }

    // The search reads the expenses, then the day, then sets the route's result: when the day
    // fails, the expenses tab shows the new route and the result keeps the last full search's.
    void aFailingDayStopsTheSearchBeforeTheResult()
    {
        TfrmPrestacaoDeContas w(nullptr);
        QCOMPARE(text(&w, "Label28"), QStringLiteral("0,00"));
        // Only the column goes, not the table: the earlier steps that read prestacaoconta still
        // succeed, and the search gets past the expenses before it fails.
        testdb::exec("alter table prestacaoconta drop column data");
        PromptRecorder prompts;
        escolhe(w, 1);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.lastFull().contains("data"), qPrintable(prompts.lastFull()));
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("90,50"));
        QCOMPARE(text(&w, "Label28"), QStringLiteral("0,00"));

        testdb::exec("alter table prestacaoconta add column data date");
        entrada::clica(w.btnPesquisar);
        // Still the one message from the failed search: the repeated one ran to its end without
        // adding any.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(text(&w, "Label28"), QStringLiteral("90,50"));
    }

    // An expense another clerk deleted meanwhile: said so, and the expenses shown as they are now.
    void deletingAnExpenseAlreadyGone()
    {
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        escolhe(w, 1);
        // Deleted behind the window's back, after the search, so the grid still offers the row for
        // deletion.
        testdb::exec("delete from despesas where Detalhes = 'DIESEL'");
        PromptRecorder prompts;
        prompts.answers = {ui::Answer::Yes};
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid4, 1), QStringLiteral("Excluir"));
        // First the question, answered with Yes, then the notice that the record is gone.
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(prompts.lastText(), QStringLiteral("Este registro foi excluído por outro usuário."));
        QCOMPARE(coluna(w.settlement->qryDespesas, "Detalhes"), QStringList({"JANTAR"}));
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("10,50"));
        QCOMPARE(expenses(), 1);
    }

    void deletingTheLastLeavesNothing()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        entrada::mostraAba(w.DBGrid4);
        PromptRecorder prompts;
        prompts.answers = {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes};
        for (int i = 0; i < 3; ++i) { // the third finds nothing to delete
            // With no rows left there is no line to open the menu on, so the last pass opens it on
            // the empty grid.
            QMenu* menu = w.DBGrid4->model()->rowCount() ? entrada::menuDaLinha(w.DBGrid4, 0) : entrada::menuDaGradeVazia(w.DBGrid4);
            entrada::escolheNoMenu(menu, w.PopupMenu1->actions().first());
        }
        // One message per pass, including the last, when the grid was already empty.
        QCOMPARE(prompts.messages.size(), 3);
        QCOMPARE(expenses(), 0);
        QCOMPARE(w.DBGrid4->model()->rowCount(), 0);
        QCOMPARE(text(&w, "lblDespesas"), QStringLiteral("0,00"));
        QCOMPARE(coluna(w.settlement->memDespesas, "valor"), QStringList(9, "0,00"));
    }
};

// The Q_OBJECT class is defined in this source and not in a header, so the moc output has to be
// included after it for the test to link.
QTEST_MAIN(TestPrestacaoDespesas)
#include "tst_prestacaodespesas.moc"
