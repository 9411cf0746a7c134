/*
 * Drives the data-bound grid, edit, check box and lookup combo against a small real database,
 * sending keys and clicks and then reading back the widget, the query or the table. Each test gets
 * freshly seeded rows first, then usually opens a query, binds a widget to it and acts on one side
 * to see the other follow. Queries are declared before the widgets that hold their address, so the
 * widgets are destroyed first. Tests that measure or grab pixels wait until the window is exposed,
 * since geometry read earlier may not be final.
 */
#include "Entrada.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

// The width the widest cell of column `c` asks for.
static int maisLargo(const ui::DBGrid& grid, int c)
{
    // A size hint needs both metrics and font. initFrom fills in the palette, state and font
    // metrics from the grid but leaves the view item's own font member alone, so that is set
    // separately.
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.font = grid.font();
    int widest = 0;
    // Asks the delegate about each row rather than a sample, which gives a reference independent
    // of how the grid picks the texts it measures. With no rows the result is 0.
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
        const QModelIndex i = grid.model()->index(r, c);
        widest = std::max(widest, grid.itemDelegateForIndex(i)->sizeHint(option, i).width());
    }
    return widest;
}

// Reads the first field of each record by row number, so the result follows the dataset's present
// sort order and no cursor move is asked for.
static QStringList coluna(const db::Query& q)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.displayText(r, 0);
    return out;
}

// Qt Test runs each private slot as a test, except init, cleanupTestCase and the slots ending in
// _data. Those fill the table of cases for the slot of the same name, which then runs once per
// case.
class TestWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and again before each data row. Tests that create tables of their own
    // rely on this: a table left over from the previous data row would make the next "create
    // table" fail.
    void init()
    {
        testdb::freshDatabase();
        // Later tests lean on these values: KOMBI is the one inactive row, so a list filtered on
        // ativo has two names, and the route's veiculo of 3 is the id of VAN.
        testdb::exec("insert into lojas (id, nome, modelo, ativo, endereco) values"
                     " (1, 'FIORINO', 'F1', 1, 'AAA1111'), (2, 'KOMBI', 'K2', 0, 'BBB2222'), (3, 'VAN', 'V3', 1, 'CCC3333');\n"
                     "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal)"
                     " values (1, 'SUL', '0', 1, 1, 3, 0, 0)");
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void gridAndDatasetShareOneCursor()
    {
        db::Query q;
        q.sql << "select id, nome from lojas order by id";
        q.open();
        ui::DBGrid grid;
        grid.setDataset(&q);
        grid.setColumns({{"id", "CÓDIGO", 50}, {"nome", "DESCRIÇÃO", 120}});
        grid.show();
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), "DESCRIÇÃO");
        QCOMPARE(grid.columnWidth(1), 120);
        QCOMPARE(grid.currentIndex().row(), 0);

        // The link is tried in both directions: moving the dataset moves the grid's current row,
        // then moving the grid's current cell moves the dataset.
        q.last();
        QCOMPARE(grid.currentIndex().row(), 2);
        grid.setCurrentIndex(grid.model()->index(1, 0));
        QCOMPARE(q.asString("nome"), "KOMBI");

        QSignalSpy activated(&grid, &ui::DBGrid::activated);
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);

        // The grid stays attached to the closed query and has to show no rows, not the three it
        // had.
        q.close();
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void titleClickSortsAndGoesToFirstRow()
    {
        db::Query q;
        q.sql << "select id, nome from lojas order by id";
        q.open();
        // Leaves the cursor on row 2, so that recNo 0 after the title click can come only from the
        // sort having moved it.
        q.last();
        ui::DBGrid grid;
        grid.setDataset(&q);
        grid.setColumns({{"id", "CÓDIGO", 50}, {"nome", "DESCRIÇÃO", 120}});
        grid.setSortOnTitleClick(true);
        grid.show();
        const auto firstName = [&] { return grid.model()->index(0, 1).data().toString(); };
        // The names already ascend in id order, so after the first click FIORINO stays on top and
        // the cursor's move is what shows. The second click reverses to VAN and the third returns
        // to ascending.
        entrada::clicaTitulo(&grid, 1);
        QCOMPARE(firstName(), "FIORINO");
        QCOMPARE(q.recNo(), 0);
        entrada::clicaTitulo(&grid, 1);
        QCOMPARE(firstName(), "VAN");
        entrada::clicaTitulo(&grid, 1);
        QCOMPARE(firstName(), "FIORINO");
        // Another column starts at ascending, whatever direction the previous one had.
        entrada::clicaTitulo(&grid, 0);
        QCOMPARE(q.sortSpec(), "id ASC");
    }

    // Sheet numbers are text: a title click orders them as numbers, as the statements do, and the
    // title shows which way the rows go.
    void titlesSortSheetNumbersAsNumbersAndShowTheArrow()
    {
        db::Query q;
        q.sql << "select '10' ficha union all select '9' union all select '02' union all select '12A'"
              << "union all select '100' union all select '012'";
        q.open();
        ui::DBGrid grid;
        grid.setDataset(&q);
        grid.setColumns({{"ficha", "FICHA", 50}});
        grid.setSortOnTitleClick(true);
        grid.show();
        QHeaderView* h = grid.horizontalHeader();
        // The rows are in query order so far, so an arrow here would claim a sort that has not
        // happened.
        QVERIFY(!h->isSortIndicatorShown());

        entrada::clicaTitulo(&grid, 0);
        // Read as numbers these are 2, 9, 10, 12, 12 with a letter, and 100. Plain text order
        // would be 012, 02, 10, 100, 12A, 9.
        QCOMPARE(coluna(q), QStringList({"02", "9", "10", "012", "12A", "100"}));
        QVERIFY(h->isSortIndicatorShown());
        QCOMPARE(h->sortIndicatorSection(), 0);
        QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);

        entrada::clicaTitulo(&grid, 0);
        // The exact reverse, including 012 and 12A, which share the number 12 and so must change
        // places too.
        QCOMPARE(coluna(q), QStringList({"100", "12A", "012", "10", "9", "02"}));
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void editAndCheckBoxWriteTheField()
    {
        db::Query q;
        // The table that post writes to is named apart from the select.
        q.setUpdateTable("lojas");
        q.sql << "select * from lojas where id = 2";
        q.open();
        ui::DBEdit edit;
        edit.setUpperCase(true);
        edit.setDataField(&q, "nome");
        ui::DBCheckBox ativo("ATIVO");
        ativo.setDataField(&q, "ativo");
        QCOMPARE(edit.text(), "KOMBI");
        QVERIFY(!ativo.isChecked());

        // With the whole text selected, the first key replaces KOMBI instead of adding to it.
        edit.selectAll();
        QTest::keyClicks(&edit, "kombi branca");
        QCOMPARE(edit.text(), "KOMBI BRANCA");
        QVERIFY(entrada::ativa(&ativo));
        entrada::clica(&ativo);
        // Nothing here has called edit(): typing and clicking put the dataset into Edit by
        // themselves.
        QCOMPARE(q.state(), db::Dataset::State::Edit);
        q.post();
        // Read back from the table, not from the query, so it proves that one post stored both the
        // upper-cased name and the box's change from 0 to 1.
        QCOMPARE(testdb::scalar("select concat(nome, '/', ativo) from lojas where id = 2").toString(), "KOMBI BRANCA/1");

        q.edit();
        edit.selectAll();
        QTest::keyClicks(&edit, "X");
        q.cancel();
        QCOMPARE(edit.text(), "KOMBI BRANCA"); // the control follows the cancel
    }

    void lookupWritesTheKeyOrMovesTheList()
    {
        db::Query lojas;
        // Leaves FIORINO at row 0 and VAN at row 1; the recNo and count checks below depend on
        // this filter and order.
        lojas.sql << "select id, nome from lojas where ativo = 1 order by nome";
        lojas.open();
        db::Query rota;
        rota.setUpdateTable("rotas");
        rota.sql << "select * from rotas";
        rota.open();

        ui::DBLookupComboBox bound;
        // The id is what gets stored and the nome what gets shown, so the route's 3 appears as VAN
        // and choosing FIORINO writes 1.
        bound.setListSource(&lojas, "id", "nome");
        bound.setDataField(&rota, "veiculo");
        QCOMPARE(bound.count(), 2);
        QCOMPARE(bound.currentText(), "VAN");
        entrada::escolhePorTeclado(&bound, "FIORINO");
        rota.post();
        QCOMPARE(testdb::scalar("select veiculo from rotas").toInt(), 1);
        // The list cursor is on FIORINO's row here, so the unbound chooser below has to move it to
        // reach VAN.
        QCOMPARE(lojas.recNo(), 0);

        ui::DBLookupComboBox chooser;
        chooser.setListSource(&lojas, "id", "nome");
        // Counts closings of the list whether or not something was chosen: one after the mouse
        // choice, two after Escape.
        QSignalSpy closed(&chooser, &ui::DBLookupComboBox::closeUp);
        entrada::escolhePorMouse(&chooser, "VAN");
        QCOMPARE(lojas.asString("nome"), "VAN"); // an unbound chooser moves its list
        QCOMPARE(chooser.keyValue().toInt(), 3);
        QCOMPARE(closed.count(), 1);
        // closing the list without a choice keeps the row
        QVERIFY(entrada::abreLista(&chooser));
        QTest::keyClick(chooser.view(), Qt::Key_Escape);
        // Retries while events are processed, so the signal may arrive some time after the key.
        QTRY_COMPARE(closed.count(), 2);
        QCOMPARE(lojas.asString("nome"), "VAN");
    }

    // Typing finds the first name that begins with what was typed, without regard to accents or
    // case, however slowly it is typed; when none begins so, nothing is chosen and the typed text
    // stays, for the bound field too.
    void lookupFindsWhatIsTypedWithoutAccents_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("devagar");
        // Left empty for the cases in which no name may be chosen; the test branches on that.
        QTest::addColumn<QString>("escolhido");
        QTest::newRow("no accent typed") << "vania n" << false << QStringLiteral("VÂNIA NUNES");
        QTest::newRow("tilde left out") << "joao r" << false << QStringLiteral("JOÃO RIBEIRO");
        QTest::newRow("accent typed") << QStringLiteral("vânia l") << false << QStringLiteral("VÂNIA LIMA");
        QTest::newRow("cedilla left out") << "joaquim da silva gonc" << false << QStringLiteral("JOAQUIM DA SILVA GONÇALVES");
        // Three names begin with "va" once accents are ignored; the first in the list's row order
        // wins.
        QTest::newRow("first of its beginning") << "va" << false << QStringLiteral("VALDIR DA SILVA SOARES");
        QTest::newRow("slow typist") << "vania n" << true << QStringLiteral("VÂNIA NUNES");
        // Matches VÂNIA LIMA and VÂNIA NUNES up to the space and fails at the last letter, whereas
        // "silva" fails from its first letter.
        QTest::newRow("nothing begins so") << "vania x" << false << "";
        QTest::newRow("middle of a name") << "silva" << false << "";
    }
    void lookupFindsWhatIsTypedWithoutAccents()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, devagar);
        QFETCH(QString, escolhido);
        db::Query nomes;
        // The rows are not in alphabetical order, so "first" means first in the query. "joa" fits
        // JOAQUIM in row 4 before JOÃO in row 5, and the following "o" has to move the choice on.
        nomes.sql << "select 1 id, 'VALDIR DA SILVA SOARES' nome union all select 2, 'VÂNIA LIMA'"
                     " union all select 3, 'VÂNIA NUNES' union all select 4, 'JOAQUIM DA SILVA GONÇALVES'"
                     " union all select 5, 'JOÃO RIBEIRO'";
        nomes.open();
        db::Query rota;
        rota.setUpdateTable("rotas");
        rota.sql << "select * from rotas";
        rota.open();
        ui::DBLookupComboBox box;
        box.setListSource(&nomes, "id", "nome");
        box.setDataField(&rota, "veiculo"); // 3: VÂNIA NUNES
        QVERIFY(entrada::ativa(&box));
        box.setFocus(Qt::TabFocusReason);
        for (int i = 0; i < digitado.size(); ++i) {
            // Waits past the interval after which Qt's own keyboard search begins a new word. If
            // the box started afresh as well, "vania n" would break into "van" and "ia n", and the
            // second part begins no name.
            if (devagar && i == 3)
                QTest::qWait(QApplication::keyboardInputInterval() + 100);
            entrada::teclas(&box, digitado.mid(i, 1));
        }
        // Typing must choose without opening the list.
        QVERIFY(!box.view()->isVisible());
        if (escolhido.isEmpty()) {
            QCOMPARE(box.currentIndex(), -1);
            QCOMPARE(box.unmatchedText(), digitado);
            QVERIFY(box.keyValue().isNull());
            QVERIFY(rota.isNull("veiculo")); // the row chosen before is no longer the choice
            // taking the letters back finds a name again
            while (box.currentIndex() < 0 && !box.unmatchedText().isEmpty())
                QTest::keyClick(&box, Qt::Key_Backspace);
            // The loop stops at a match or when the text runs out. "vania x" needs one Backspace,
            // since "vania " begins VÂNIA LIMA; "silva" is taken back to nothing, as no name
            // begins with "s".
            QVERIFY(box.unmatchedText().isEmpty());
        } else {
            QCOMPARE(box.currentText(), escolhido);
            QVERIFY(box.unmatchedText().isEmpty());
            QCOMPARE(rota.asString("veiculo"), box.keyValue().toString());
        }
    }

    // Numbers and dates are never cut, though only the longest few texts of a column are measured:
    // a value that rounds up to one more digit, a lone negative far down the list, a fraction with
    // many decimals, a date among empty ones. The grid is narrow, so no column gets spare room.
    void columnsFitTheirWidestTextAmongManyRows()
    {
        // The seq_1_to_300 table is MariaDB's sequence engine, which supplies the numbers 1 to 300
        // without stored rows. The updates then plant one outlier in a column of otherwise similar
        // texts, such as -9999 in n among values from 0 to 89.
        testdb::exec("create table numeros (id int primary key, v decimal(12,3), n int, g double, d date, h datetime,"
                     " m int, t varchar(40));\n"
                     "insert into numeros select seq, 100 + seq % 800 + 0.25, seq % 90, 1.5, '2026-01-01' + interval seq day,"
                     " '2026-01-01' + interval seq * 3607 second, -(seq % 99), repeat('A', 1 + seq % 9) from seq_1_to_300;\n"
                     "update numeros set m = 999 where id = 250;\n"
                     "update numeros set v = 999.996 where id = 5;\n"
                     "update numeros set n = -9999 where id = 6;\n"
                     "update numeros set g = 0.1234567 where id = 7;\n"
                     "update numeros set d = null, t = 'UM TEXTO MAIS LONGO QUE OS OUTROS' where id = 8");
        db::Query q;
        q.sql << "select id, v, n, g, d, h, m, t from numeros order by id";
        q.open();
        q.setDisplayFormat("v", "#,##0.00");
        ui::DBGrid grid;
        grid.setDataset(&q);
        // Widths of 10 are far below what these columns need, so the loop below can pass only if
        // the grid widened them itself.
        grid.setColumns({{"id", "ID", 10}, {"v", "V", 10}, {"n", "N", 10}, {"g", "G", 10}, {"d", "D", 10}, {"h", "H", 10},
                         {"m", "M", 10}, {"t", "T", 10}});
        grid.resize(150, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Stops before t, the last column, because the rule under test is about numbers and dates;
        // t holds free text.
        for (int c = 0; c < grid.model()->columnCount() - 1; ++c) {
            QVERIFY2(grid.columnWidth(c) >= maisLargo(grid, c), qPrintable(grid.model()->headerData(c, Qt::Horizontal).toString()));
        }
        // Row 4 is id 5, whose 999.996 rounds to 1.000,00 with two decimals: longer than both the
        // stored value and its neighbours, so measuring has to use the formatted text.
        QCOMPARE(q.displayText(4, q.fieldIndex("v")), QStringLiteral("1.000,00"));
    }

    // Texts of a proportional font: the widest is not the longest, and it sets the column's width.
    void aTextOfFewerButWiderLettersSetsTheWidth()
    {
        // The "i" rows have 20 to 24 letters against 12 for the "W" row, so choosing the text to
        // measure by letter count alone would pick the wrong one.
        testdb::exec("create table nomes (id int primary key, t varchar(60));\n"
                     "insert into nomes select seq, repeat('i', 20 + seq % 5) from seq_1_to_10;\n"
                     "insert into nomes values (11, 'MMMMMMMMMMM'), (12, 'WWWWWWWWWWWW'), (13, 'ÇÃO ÇÃO ÇÃO')");
        db::Query q;
        q.sql << "select id, t from nomes order by id";
        q.open();
        ui::DBGrid grid;
        grid.setDataset(&q);
        grid.setColumns({{"id", "ID", 10}, {"t", "T", 10}});
        grid.resize(900, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int widest = maisLargo(grid, 1);
        QVERIFY2(grid.columnWidth(1) >= widest, qPrintable(QStringLiteral("%1 < %2").arg(grid.columnWidth(1)).arg(widest)));
    }

    // The grid's own drawing of its cells and the style's give the same picture: texts left, right
    // and centred, empty and missing values, one too long for its column, the clicked row, the
    // grid enabled or not.
    void cellsLookAsTheStyleDrawsThem_data()
    {
        QTest::addColumn<bool>("habilitada");
        QTest::addColumn<QFont>("fonte");
        QTest::addColumn<QString>("folha");
        QTest::newRow("habilitada") << true << QFont() << QString();
        QTest::newRow("desabilitada") << false << QFont() << QString();
        QTest::newRow("Tahoma 8") << true << QFont(QStringLiteral("Tahoma"), 8) << QString();
        QTest::newRow("negrito 11") << true << QFont(QStringLiteral("Tahoma"), 11, QFont::Bold) << QString();
        QTest::newRow("folha de estilo") << true << QFont()
                                         << QStringLiteral("QTableView::item { padding-left: 9px; color: #b00000; }");
    }
    void cellsLookAsTheStyleDrawsThem()
    {
        QFETCH(bool, habilitada);
        QFETCH(QFont, fonte);
        QFETCH(QString, folha);
        // The repeated text comes to 220 characters, within the varchar(250) and far beyond its
        // 120 pixel column. Row 3 has an empty text and row 5 nulls, so both kinds of blank are
        // drawn.
        testdb::exec("create table celulas (id int primary key, t varchar(250), v decimal(12,2), d date);\n"
                     "insert into celulas values (1, 'CURTO', 1.5, '2026-01-02'),"
                     " (2, repeat('UM TEXTO LONGO DEMAIS ', 10), -1234567.25, null), (3, '', 0, '2026-12-31'),"
                     " (4, 'ÇÃO ãé Wi', 99.99, '2026-06-15'), (5, null, null, null)");
        db::Query q;
        q.sql << "select id, t, v, d from celulas order by id";
        q.open();
        q.setDisplayFormat("v", "#,##0.00");
        ui::DBGrid grid;
        grid.setDataset(&q);
        // Only the date column brings an alignment of its own; the other three keep what the grid
        // gives them.
        db::Column data{"d", "DATA", 80};
        data.alignment = Qt::AlignCenter;
        data.alignmentSet = true;
        grid.setColumns({{"id", "ID", 30}, {"t", "TEXTO", 120}, {"v", "VALOR", 90}, data});
        grid.setFont(fonte);
        grid.setStyleSheet(folha);
        grid.resize(420, 160);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The click comes before setEnabled because a disabled widget takes no mouse input, and
        // the disabled case needs a selected row in its picture too.
        entrada::clicaLinha(&grid, 3, 1);
        QCOMPARE(q.recNo(), 3);
        grid.setEnabled(habilitada);
        const QImage nossa = grid.grab().toImage();
        // Swapping the delegate is the one change between the two pictures, so a differing pixel
        // comes from the drawing. The view does not take ownership of a delegate; having the grid
        // as parent is what frees it.
        grid.setItemDelegate(new QStyledItemDelegate(&grid));
        QCOMPARE(nossa, grid.grab().toImage());
    }

    // The dataset's cursor moved far down and back up again: its row is in view, at once where the
    // grid is on view, once the clerk brings it into view where it is on a tab behind another.
    void theCursorRowComesIntoView_data()
    {
        QTest::addColumn<bool>("aVista");
        QTest::newRow("à vista") << true;
        QTest::newRow("em outra aba") << false;
    }
    void theCursorRowComesIntoView()
    {
        QFETCH(bool, aVista);
        testdb::exec("create table linhas (id int primary key);\n"
                     "insert into linhas select seq from seq_1_to_300");
        db::Query q;
        q.sql << "select id from linhas order by id";
        q.open();
        QTabWidget abas;
        abas.addTab(new QWidget, QStringLiteral("PRIMEIRA"));
        // Adding the grid to the tab widget hands over its ownership, so it is never deleted here.
        // The first page stays current, which leaves the grid hidden until its tab is shown.
        auto* grid = new ui::DBGrid;
        abas.addTab(grid, QStringLiteral("SEGUNDA"));
        grid->setDataset(&q);
        grid->setColumns({{"id", "ID", 60}});
        abas.resize(300, 240);
        abas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&abas));
        if (aVista)
            entrada::mostraAba(grid);
        // Rows count from 0, so 299 is the last of the 300. The moves go far down, to the top, to
        // the very end and then up to the middle, so scrolling is needed in both directions.
        for (const int linha : {249, 0, 299, 120}) {
            // The previous pass left the grid in front, so it is hidden again before the cursor
            // moves; otherwise only the first pass would test a hidden grid.
            if (!aVista) {
                QTest::mouseClick(abas.tabBar(), Qt::LeftButton, {}, abas.tabBar()->tabRect(0).center());
                QVERIFY(!grid->isVisible());
            }
            q.moveTo(linha);
            if (!aVista)
                entrada::mostraAba(grid);
            const QRect celula = grid->visualRect(grid->model()->index(linha, 0));
            // Both rectangles are in viewport coordinates, and contains needs the whole cell
            // inside, so a row cut off at the edge fails.
            QVERIFY2(grid->viewport()->rect().contains(celula),
                     qPrintable(QStringLiteral("linha %1 fora de vista: %2,%3").arg(linha).arg(celula.top()).arg(celula.bottom())));
            QCOMPARE(grid->currentIndex().row(), linha);
        }
    }

    // A grid on a tab behind another gets new rows, then new formats, while out of view: brought
    // into view by a click on its tab, its columns fit what it shows now.
    void aGridOutOfViewFitsWhenItComesIntoView()
    {
        testdb::exec("create table longos (id int primary key, t varchar(60), v decimal(12,2));\n"
                     "insert into longos values (1, 'CURTO', 1), (2, 'MEDIO', 2)");
        db::Query q;
        q.sql << "select id, t, v from longos order by id";
        QTabWidget abas;
        abas.addTab(new QWidget, QStringLiteral("PRIMEIRA"));
        auto* grid = new ui::DBGrid;
        abas.addTab(grid, QStringLiteral("SEGUNDA"));
        grid->setDataset(&q);
        grid->setColumns({{"id", "ID", 10}, {"t", "T", 10}, {"v", "V", 10}});
        abas.resize(900, 300);
        abas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&abas));
        // Opens with short texts while the grid is hidden, so widths fitted to these rows would be
        // too small for the row added next.
        q.open();
        testdb::exec("insert into longos values (3, 'UM NOME BEM MAIS LONGO QUE OS DEMAIS', 1234567.5)");
        // Closing and opening runs the select again, which is how the new third row reaches the
        // dataset.
        q.close();
        q.open();
        // Comes after the last open, so the widths must allow for a format change with no new
        // rows: 1234567.5 becomes 1.234.567,50.
        q.setDisplayFormat("v", "#,##0.00");
        QVERIFY(!grid->isVisible());
        entrada::mostraAba(grid);
        const QFontMetrics fm = grid->fontMetrics();
        // The comparison is strict because the advance covers the bare text, and a cell needs some
        // margin around it.
        QVERIFY(grid->columnWidth(1) > fm.horizontalAdvance(QStringLiteral("UM NOME BEM MAIS LONGO QUE OS DEMAIS")));
        QVERIFY(grid->columnWidth(2) > fm.horizontalAdvance(QStringLiteral("1.234.567,50")));
    }
};

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
