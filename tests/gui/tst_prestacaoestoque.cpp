/*
 * Drives the settlement window against a small known database and compares its labels, grids,
 * menus and calendar with figures worked out by hand. The tests build their own window, choose a
 * route with escolhe, then read the result both from the window and from the Settlement object
 * behind it. A fresh database is loaded before each test, so a deletion in one case is not seen by
 * the next. Returned goods, collections and transfers belong to the route on which they were
 * taken, not to the route of their sheet, and much of the data exists to tell these two apart.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

// Route 2 of seller 2 is settled; route 1 is the seller's earlier trip, route 3 (another seller's)
// the newest.
//
// Route 2's sheets: 10 ("01", issued 03/05 but registered 02/05) worth 4 x 25,50 + 49,90 = 151,90
// and 11 ("02", issued 04/05) worth 2 x 25,50 = 51,00: sales 202,90.
// Goods taken back on route 2: TOALHA 2 (item 201 at 20,00) and PANELA 1 (item 202 at 45,00) from
// sheet 20 of route 1, TOALHA 1 (item 101 at 25,50) from sheet 10: worth 40,00 + 45,00 + 25,50 =
// 110,50. TOALHA 2 from sheet 11 came back on route 3 and never counts here.
// Entries on route 2: on 05/05 collections of 30,00 and 12,25, a transfer of 10,00 and a cash
// sale; on 06/05 a cash sale only. Entry 105 (05/05) was taken on route 1.
// Expenses of route 2: 10,50 + 80,00 = 90,50.
static const char* const fixture = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values
 (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1), (3, 'MARIA VENDEDORA', 'MARIA', 'x', 5, 1);
insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs, idRef, dataCadastro, ativo) values
 (1, 'ANA SOUZA', 'RUA A', '1', 'CENTRO', 'ITABUNA', 'BA', '0', '(73)99999-0001', '0', 2, now(), 1),
 (2, 'BRUNO LIMA', 'RUA B', '2', 'CENTRO', 'ILHÉUS', 'BA', '0', '(73)99999-0002', '0', 2, now(), 1);
insert into produtos (id, nome, preco, ativo) values (1, 'TOALHA', 25.50, 1), (2, 'PANELA', 49.90, 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values
 (1, 'ROTA SUL', 'JAN', 2, 0, 1, 0, 0), (2, 'ROTA NORTE', 'MAI', 2, 1, 1, 0, 0), (3, 'ROTA LESTE', 'JUN', 3, 1, 1, 0, 0);
insert into estoquerota (idRota, idProduto, preco, qnt, brindes, idVendedor, idloja, ativo) values
 (2, 1, 25.50, 10, 0, 2, 1, 1), (2, 2, 49.90, 5, 0, 2, 1, 1);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (20, 2, '07', '2024-05-01', '2024-01-10', 0, 0, 0, 2, 1, '2024-01-10 10:00:00', 1),
 (10, 1, '01', '2024-09-01', '2024-05-03', 0, 0, 0, 2, 2, '2024-05-02 18:00:00', 1),
 (11, 2, '02', '2024-09-01', '2024-05-04', 0, 0, 0, 2, 2, '2024-05-04 09:00:00', 1);
insert into estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, ativo) values
 (201, 20, 1, 20.00, 3, 0, 1), (202, 20, 2, 45.00, 2, 0, 1),
 (101, 10, 1, 25.50, 4, 0, 1), (102, 10, 2, 49.90, 1, 0, 1), (111, 11, 1, 25.50, 2, 0, 1);
insert into recolhimentomercadoria (id, idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca) values
 (1, 20, 201, 1, 2, '2024-05-05', 2), (2, 20, 202, 1, 1, '2024-05-05', 2),
 (3, 10, 101, 3, 1, '2024-05-06', 2), (4, 11, 111, 0, 2, '2024-06-01', 3);
insert into prestacaoconta (id, idPedido, data, dataCadastro, prestouconta, repasse, codForma, idRotaCobranca) values
 (100, 20, '2024-05-05', '2024-05-05 10:00:00', 30.00, 'N', 0, 2),
 (101, 20, '2024-05-05', '2024-05-05 10:01:00', 12.25, 'N', 2, 2),
 (102, 20, '2024-05-05', '2024-05-05 10:02:00', 10.00, 'S', 0, 2),
 (103, 10, '2024-05-05', '2024-05-05 11:00:00', 151.90, 'A', 0, 2),
 (104, 11, '2024-05-06', '2024-05-06 11:00:00', 51.00, 'A', 0, 2),
 (105, 20, '2024-05-05', '2024-05-05 12:00:00', 99.00, 'N', 0, 1);
insert into despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes) values
 (2, '2024-05-03', 10.50, 0, 'JANTAR'), (2, '2024-05-04', 80.00, 1, 'DIESEL')
)";

class TestPrestacaoEstoque : public QObject {
    Q_OBJECT

    static QString text(QWidget* w, const char* label) { return w->findChild<QLabel*>(QLatin1String(label))->text(); }
    static QStringList captions(const QTabWidget* tabs)
    {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            out << tabs->tabText(i);
        return out;
    }
    // Label22, Label23 and Label24 hold the chosen day's sheets, collections and transfers, in
    // that order, as theDailyView confirms against the three grids. The numbers are padded to two
    // digits, so nothing found reads "00" and not "0".
    static QStringList counts(QWidget* w) { return {text(w, "Label22"), text(w, "Label23"), text(w, "Label24")}; }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. The "no" row of
    // a deletion test therefore starts with the four returns of the fixture, even though the "yes"
    // row has just removed one.
    void init()
    {
        testdb::freshDatabase();
        // The fixture holds accented names such as JOÃO and ILHÉUS, so its bytes are read as UTF-8
        // before they go to the database.
        testdb::exec(QString::fromUtf8(fixture));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void opensOnTheFirstInnerTabsAndToday()
    {
        // No route is chosen here: the window opens by itself on the newest route, 3, which is why
        // the figures below are those of route 3.
        TfrmPrestacaoDeContas w(nullptr);
        QCOMPARE(captions(w.PageControl2),
                 QStringList({"ESTOQUE", "HISTORICO", "DEVOLUÇÕES", "VENDAS", "DEVOLUÇÕES X CLIENTES"}));
        QCOMPARE(captions(w.PageControl3), QStringList({"FICHAS", "COBRANÇAS", "REPASSES"}));
        QCOMPARE(w.PageControl2->currentIndex(), 0);
        QCOMPARE(w.PageControl3->currentIndex(), 0);
        QCOMPARE(w.CalendarView1->selectedDate(), QDate::currentDate());
        QCOMPARE(w.settlement->DataDiario, QDate::currentDate());
        QCOMPARE(w.PopupMenu3->actions().size(), 2); // and "Exportar para CSV..."
        QCOMPARE(w.PopupMenu3->actions().first()->text(), QStringLiteral("EXCLUIR DEVOLUÇÃO"));
        // route 3: nothing sold, loaded or spent; one return, of a sheet of route 2, worth 2 x 25,50
        QCOMPARE(text(&w, "Label28"), QStringLiteral("0,00"));
        QCOMPARE(text(&w, "Label30"), QStringLiteral("51,00"));
        QCOMPARE(counts(&w), QStringList({"00", "00", "00"}));
    }

    void theRouteResult()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 2);
        QCOMPARE(text(&w, "Label27"), QStringLiteral("202,90"));
        QCOMPARE(text(&w, "Label28"), QStringLiteral("90,50"));
        // Collections are entries 100 and 101: 30,00 + 12,25 = 42,25. The transfer of 10,00, the
        // two cash sales (151,90 and 51,00) and entry 105, taken on route 1, are left out.
        // Counting the transfer as well would give 52,25.
        QCOMPARE(text(&w, "Label29"), QStringLiteral("42,25"));
        // Returns are valued at the price on the sheet's item, not at the product's present price:
        // TOALHA from sheet 20 counts 20,00 each and PANELA 45,00. With the prices in produtos the
        // sum would be 51,00 + 49,90 + 25,50 = 126,40.
        QCOMPARE(text(&w, "Label30"), QStringLiteral("110,50"));
        // sold TOALHA 4 + 2 and PANELA 1; taken back TOALHA 2 + 1 and PANELA 1;
        // left TOALHA 10 - 6 + 3 = 7 and PANELA 5 - 1 + 1 = 5
        const Settlement& s = *w.settlement;
        // The grid must show this very dataset object. Once that holds, the values read from the
        // dataset in the next lines are also the ones the grid works on.
        QCOMPARE(w.DBGrid13->dataset(), s.memVendas);
        // Products come in name order, and the columns read below follow the same rows: the first
        // value belongs to PANELA, the second to TOALHA.
        QCOMPARE(coluna(s.memVendas, "nome"), QStringList({"PANELA", "TOALHA"}));
        QCOMPARE(coluna(s.memVendas, "qnt"), QStringList({"1", "6"}));
        QCOMPARE(w.DBGrid12->dataset(), s.memDevolucoes);
        // Quantities taken back are padded to two digits, unlike those sold and left. TOALHA is 2
        // from sheet 20 plus 1 from sheet 10, giving "03".
        QCOMPARE(coluna(s.memDevolucoes, "qnt"), QStringList({"01", "03"}));
        QCOMPARE(w.DBGrid14->dataset(), s.memEstoque);
        QCOMPARE(coluna(s.memEstoque, "SaldoFinal"), QStringList({"5", "7"}));
        QCOMPARE(w.DBGrid14->model()->rowCount(), 2);
    }

    // The sheets with returns in byte order of their numbers; the items follow the row chosen.
    void theItemsFollowTheChosenCustomer()
    {
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        escolhe(w, 2);
        const Settlement& s = *w.settlement;
        // Sheet "07" belongs to route 1 but is listed because its goods came back on route 2.
        // Sheet "02" belongs to route 2 but is missing, as its goods came back on route 3.
        QCOMPARE(coluna(s.qryCliDev, "ficha"), QStringList({"01", "07"}));
        // After a search the first row, sheet "01", is current, so its one return, id 3, is
        // already listed without any click.
        QCOMPARE(coluna(s.qItensDev, "id"), QStringList({"3"}));
        w.DBGrid19->selectRow(1);
        // Record numbers start at 0, so 1 is the second sheet, "07". Selecting a row in the grid
        // has to move the dataset's cursor, because the list of items hangs on it.
        QCOMPARE(s.qryCliDev->recNo(), 1);
        QCOMPARE(coluna(s.qItensDev, "id"), QStringList({"1", "2"}));
        // Here TOALHA comes before PANELA: the items follow the order of their ids, not the name
        // order of the lists per product.
        QCOMPARE(coluna(s.qItensDev, "nome"), QStringList({"TOALHA", "PANELA"}));
        QCOMPARE(w.DBGrid20->model()->rowCount(), 2);
    }

    // On Yes the item goes and the list shrinks at once; the figures per product change with
    // "Atualizar", the route's result with the next search. On No nothing changes.
    void deletingAReturnedItem_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deletingAReturnedItem()
    {
        QFETCH(bool, yes);
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        escolhe(w, 2);
        const Settlement& s = *w.settlement;
        entrada::mostraAba(w.DBGrid20);
        // The second row is sheet "07", which has two returns. Deleting one leaves the other, so
        // the sheet stays in the list and its cursor position can still be checked afterwards.
        entrada::clicaLinha(w.DBGrid19, 1);
        PromptRecorder prompts;
        // The answer has to be in place before the menu entry is chosen, since the question is
        // asked and answered within that call.
        prompts.answers = {yes ? ui::Answer::Yes : ui::Answer::No};
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid20, 0), w.PopupMenu3->actions().first()); // TOALHA 2 from sheet 20, worth 40,00
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().text, QStringLiteral("Deseja excluir esta devolução"));
        QCOMPARE(prompts.messages.first().title, QStringLiteral("Atenção"));
        QCOMPARE(prompts.messages.first().icon, ui::Icon::Question);
        QCOMPARE(prompts.messages.first().buttons, ui::Buttons::YesNo);
        QCOMPARE(testdb::scalar("select count(*) from recolhimentomercadoria where id = 1").toInt(), yes ? 0 : 1);
        QCOMPARE(coluna(s.qItensDev, "id"), yes ? QStringList({"2"}) : QStringList({"1", "2"}));
        QCOMPARE(w.DBGrid20->model()->rowCount(), yes ? 1 : 2);
        // The totals per product are a separate result and are not recomputed by the deletion:
        // TOALHA still shows 2 + 1 = 3, although one of its two returns is gone in the "yes" case.
        QCOMPARE(coluna(s.memDevolucoes, "qnt"), QStringList({"01", "03"}));
        // The list of items is refreshed without moving the list of sheets, so the user stays on
        // the sheet just worked on.
        QCOMPARE(s.qryCliDev->recNo(), 1);

        entrada::clica(w.btnAtualizar);
        // TOALHA 3 - 2 = 1 taken back, 10 - 6 + 1 = 5 left
        QCOMPARE(coluna(s.memDevolucoes, "qnt"), yes ? QStringList({"01", "01"}) : QStringList({"01", "03"}));
        QCOMPARE(coluna(s.memEstoque, "SaldoFinal"), yes ? QStringList({"5", "5"}) : QStringList({"5", "7"}));
        // Unlike the deletion, "Atualizar" rebuilds the list of sheets and puts it back on its
        // first row, so the items shown next are those of sheet "01".
        QCOMPARE(s.qryCliDev->recNo(), 0);
        QCOMPARE(coluna(s.qItensDev, "id"), QStringList({"3"}));
        // "Atualizar" leaves the route's result alone: the label keeps the old 110,50 even after a
        // deletion, until the search below.
        QCOMPARE(text(&w, "Label30"), QStringLiteral("110,50"));

        entrada::clica(w.btnPesquisar);
        // 110,50 - 40,00
        QCOMPARE(text(&w, "Label30"), yes ? QStringLiteral("70,50") : QStringLiteral("110,50"));
        // Still the one question from the deletion: neither "Atualizar" nor the search asks
        // anything.
        QCOMPARE(prompts.messages.size(), 1);
    }

    // Route 1 has no goods taken back on it: the question comes, nothing is deleted.
    void withoutReturnsDeletingDeletesNothing()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        // Sheet 20 is a sheet of route 1, but its returns were taken on route 2, so both lists of
        // returns are empty here.
        QCOMPARE(w.DBGrid19->model()->rowCount(), 0);
        QCOMPARE(w.DBGrid20->model()->rowCount(), 0);
        entrada::mostraAba(w.DBGrid20);
        PromptRecorder prompts;
        prompts.answers = {ui::Answer::Yes};
        entrada::escolheNoMenu(entrada::menuDaGradeVazia(w.DBGrid20), w.PopupMenu3->actions().first());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().icon, ui::Icon::Question);
        // The four rows of the fixture are still there. Answering Yes with no current item must
        // not fall through to some other return.
        QCOMPARE(testdb::scalar("select count(*) from recolhimentomercadoria").toInt(), 4);
    }

    // The columns are the day, the three counts (sheets, collections, transfers) and the numbers
    // of the sheets expected in the list.
    void theDailyView_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("fichas");
        // Sheet 10 was registered on 02/05 but issued on 03/05. An empty result here and "01" in
        // the next row show that a sheet belongs to its day of issue.
        QTest::newRow("registered, not issued") << QDate(2024, 5, 2) << QStringList({"00", "00", "00"}) << QStringList();
        QTest::newRow("issued") << QDate(2024, 5, 3) << QStringList({"01", "00", "00"}) << QStringList({"01"});
        // On this day entries 100 and 101 are collections, hence "02", and 102 is the transfer,
        // hence "01". Cash sale 103 counts in neither, and entry 105 is dropped because it was
        // taken on route 1.
        QTest::newRow("collections, a transfer and a cash sale")
            << QDate(2024, 5, 5) << QStringList({"00", "02", "01"}) << QStringList();
        QTest::newRow("a cash sale only") << QDate(2024, 5, 6) << QStringList({"00", "00", "00"}) << QStringList();
        QTest::newRow("no activity") << QDate(2024, 5, 10) << QStringList({"00", "00", "00"}) << QStringList();
    }
    void theDailyView()
    {
        QFETCH(QDate, day);
        QFETCH(QStringList, counts);
        QFETCH(QStringList, fichas);
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 2);
        w.CalendarView1->setSelectedDate(day);
        // The class name is needed because the local variable counts, fetched above, hides the
        // function of the same name.
        QCOMPARE(TestPrestacaoEstoque::counts(&w), counts);
        const Settlement& s = *w.settlement;
        QCOMPARE(coluna(s.qryPed, "ficha"), fichas);
        QCOMPARE(w.DBGrid5->model()->rowCount(), fichas.size());
        // The label's text is turned back into a number, "02" into 2, so the count shown and the
        // rows listed have to agree.
        QCOMPARE(w.DBGrid8->model()->rowCount(), counts.at(1).toInt());
        QCOMPARE(w.DBGrid9->model()->rowCount(), counts.at(2).toInt());
        if (day == QDate(2024, 5, 5)) {
            QStringList valores = coluna(s.qryCobDia, "prestouconta");
            // Sorting makes the check independent of the order in which the two collections are
            // listed, which is not what is tested here.
            valores.sort();
            QCOMPARE(valores, QStringList({"12,25", "30,00"}));
            QCOMPARE(coluna(s.qryRepDia, "id"), QStringList({"102"}));
        }
    }

    // Every column shows its whole title and values (dates with their seconds); the widths given are a
    // minimum. The items taken back keep their number format when another sheet is chosen.
    void columnsShowWholeTitlesAndValues()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 2);
        w.CalendarView1->setSelectedDate(QDate(2024, 5, 5));
        // Takes in the grids on hidden tabs too, since findChildren searches the whole tree below
        // the window.
        const auto todas = [&] {
            for (ui::DBGrid* g : w.findChildren<ui::DBGrid*>())
                mostraInteiro(g);
        };
        todas();
        QCOMPARE(w.DBGrid6->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("DATA"));
        // Entries 100 to 102 carry the times 10:00:00, 10:01:00 and 10:02:00, so the pattern
        // accepts whichever comes first. A date shown without its time would fail.
        QVERIFY(QRegularExpression("^05/05/2024 10:0\\d:00$").match(w.DBGrid6->model()->index(0, 4).data().toString()).hasMatch());

        w.PageControl1->setCurrentIndex(5);
        // Index 4 is "DEVOLUÇÕES X CLIENTES", the last caption in the list checked by the first
        // test.
        w.PageControl2->setCurrentIndex(4);
        entrada::clicaLinha(w.DBGrid19, 1);
        QCOMPARE(w.settlement->qryCliDev->recNo(), 1);
        // The items were read anew for sheet "07", and the quantities must still have two
        // decimals: "2,00" and not "2".
        QCOMPARE(coluna(w.settlement->qItensDev, "devolveu"), QStringList({"2,00", "1,00"}));
        // Measured a second time because the items now shown are not those the columns were first
        // checked with.
        todas();
    }

    // Route 2 has something to show on 03/05, 04/05 and 05/05 (06/05 holds a cash sale only): those
    // days are bold. Another month, by the calendar's own arrows, shows the same day of it, and
    // its marks; the marks follow the route.
    void theCalendarMarksTheDaysWithActivity()
    {
        const auto negrito = [](const TfrmPrestacaoDeContas& w, int mes, int dia) {
            return w.CalendarView1->dateTextFormat(QDate(2024, mes, dia)).fontWeight() == QFont::Bold;
        };
        // Asks for each day of the month in turn, so a bold day too many fails the comparison just
        // as a missing one does.
        const auto marcados = [&](const TfrmPrestacaoDeContas& w, int mes) {
            QList<int> dias;
            for (int d = 1; d <= QDate(2024, mes, 1).daysInMonth(); ++d)
                if (negrito(w, mes, d))
                    dias << d;
            return dias;
        };
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        escolhe(w, 2);
        QTabBar* abas = w.PageControl1->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(8).center());
        // The 31st is chosen on purpose: June has 30 days, so the step to the next month cannot
        // keep the same day.
        w.CalendarView1->setSelectedDate(QDate(2024, 5, 31));
        // The 6th stays plain although return 3 is also dated 06/05 on route 2: goods taken back
        // do not mark a day, and neither does a cash sale.
        QCOMPARE(marcados(w, 5), QList<int>({3, 4, 5}));
        QCOMPARE(text(&w, "lblResumoDia"), "RESUMO DO DIA 31/05/2024");

        auto* seguinte = w.CalendarView1->findChild<QToolButton*>("qt_calendar_nextmonth");
        auto* anterior = w.CalendarView1->findChild<QToolButton*>("qt_calendar_prevmonth");
        QVERIFY(seguinte && anterior);
        QTest::mouseClick(seguinte, Qt::LeftButton);
        QCOMPARE(w.CalendarView1->selectedDate(), QDate(2024, 6, 30)); // June has no 31st
        QCOMPARE(text(&w, "lblResumoDia"), "RESUMO DO DIA 30/06/2024");
        QCOMPARE(marcados(w, 6), QList<int>());
        QCOMPARE(counts(&w), QStringList({"00", "00", "00"}));

        QTest::mouseClick(anterior, Qt::LeftButton);
        // The day cut to 30 in June is not restored to 31: going back keeps the 30th.
        QCOMPARE(w.CalendarView1->selectedDate(), QDate(2024, 5, 30));
        QCOMPARE(marcados(w, 5), QList<int>({3, 4, 5}));
        QTest::mouseClick(anterior, Qt::LeftButton);
        QTest::mouseClick(seguinte, Qt::LeftButton);
        // Through April and back again, 30/05 becomes 30/04 and then 30/05, as both months have a
        // 30th.
        QCOMPARE(w.CalendarView1->selectedDate(), QDate(2024, 5, 30));
        w.CalendarView1->setSelectedDate(QDate(2024, 5, 5));
        QCOMPARE(text(&w, "lblResumoDia"), "RESUMO DO DIA 05/05/2024");
        QCOMPARE(counts(&w), QStringList({"00", "02", "01"}));

        escolhe(w, 3); // nothing of route 3 in May
        // The calendar still stands on May, so the bold days of route 2 have to be cleared, not
        // merely added to.
        QCOMPARE(marcados(w, 5), QList<int>());
        QCOMPARE(counts(&w), QStringList({"00", "00", "00"}));
    }

    void aNewSearchKeepsTheDay()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 2);
        w.CalendarView1->setSelectedDate(QDate(2024, 5, 5));
        QCOMPARE(counts(&w), QStringList({"00", "02", "01"}));
        escolhe(w, 3);
        QCOMPARE(w.CalendarView1->selectedDate(), QDate(2024, 5, 5));
        // The same day is read for the new route: route 3 has no sheets, collections or transfers
        // on 05/05. Choosing route 2 again brings its figures back without touching the calendar.
        QCOMPARE(counts(&w), QStringList({"00", "00", "00"}));
        escolhe(w, 2);
        QCOMPARE(counts(&w), QStringList({"00", "02", "01"}));
    }
};

// Supplies main with a QApplication, which the widgets need. The generated moc code is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestPrestacaoEstoque)
#include "tst_prestacaoestoque.moc"
