/*
 * Exercises the receivables window, its customer window, the sheet-number tab, the collection list
 * and the CSV export, with the clock held at one moment so that days overdue and file names are
 * fixed. Each test reloads the same debtors, acts through keys or mouse, and then compares
 * datasets, labels, report text or the written file. A PromptRecorder in each test shows whether
 * the window put up a message. Windows that open during an action are handled by callbacks set up
 * before that action.
 */
#include "Devedores.h"
#include "Entrada.h"
#include "Pesquisa.h"
#include "TestDb.h"
#include "platform/db/MemTable.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/TextRenderer.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "receivables/ControleFichas.h"
#include "receivables/uContasReceber.h"
#include "receivables/uContasReceberCliente.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// The receivables window on the sheets of Devedores.h, on 30/04/2026, used with keys and mouse.
class TestContasReceber : public QObject {
    Q_OBJECT
    QTemporaryDir m_casa;

    // Reads the dataset behind the grid in its own order and does not sort it, so every comparison
    // with this string checks the order of the sheets as well as which ones are listed.
    static QString ids(const TfrmContasReceber& w)
    {
        return coluna(w.contas->qryAbertas, QStringLiteral("id")).join(QLatin1Char(' '));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The environment is set before any window exists. The fixed date decides the overdue
        // bands, and the temporary home keeps settings and exported files out of the real user's
        // folders.
        qputenv("RETAGUARDA_AGORA", "2026-04-30T17:30:00");
        qputenv("HOME", m_casa.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_casa.path() + "/.config").toUtf8());
    }
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(devedores);
    }
    // Runs after a failed test too. The handler set by the collection list test holds references
    // to that test's local variables, so it must not outlive the test.
    void cleanup() { report::Preview::setHandler({}); }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void opensWithEverySheetOwedAndTheBandTotals()
    {
        PromptRecorder rec;
        TfrmContasReceber w;
        QCOMPARE(w.windowTitle(), QStringLiteral("CONTAS A RECEBER"));
        QCOMPARE(ids(w), QStringLiteral("9 8 7 6 4 3 2 1 12 10"));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 10);
        QStringList faixas;
        for (QLabel* l : w.lblFaixa)
            faixas << l->text();
        // The bands account for the whole list: 143,00 + 115,00 + 30,00 + 0,01 + 55,00 = 343,01,
        // and 3 + 2 + 1 + 2 + 2 = 10 sheets, the two totals checked next.
        QCOMPARE(faixas, (QStringList{"143,00 (03)", "115,00 (02)", "30,00 (01)", "0,01 (02)", "55,00 (02)"}));
        QCOMPARE(w.lblTotal->text(), QStringLiteral("343,01"));
        QCOMPARE(w.lblQtFichas->text(), QStringLiteral("10"));
        QCOMPARE(w.lblDivergentes->text(), QStringLiteral("03"));
        QCOMPARE(w.dblVendedor->currentText(), QStringLiteral("TODOS"));
        QCOMPARE(w.dblRota->currentText(), QStringLiteral("TODAS"));
        QVERIFY(rec.messages.isEmpty());
    }

    // Each filter as a clerk sets it: a list opened and picked by keys or by a click, a name typed
    // and Enter; the search runs at once and the totals follow.
    void filtersByKeysAndMouse_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("total");
        QTest::newRow("seller by keys") << "dblVendedor" << "MARIA VENDEDORA" << "10" << "33,00";
        // Together with the seller row above this splits the full list: 310,01 + 33,00 = 343,01,
        // with nine sheets on one side and one on the other.
        QTest::newRow("route by mouse") << "dblRota" << "ROTA SUL - JOÃO VENDEDOR" << "9 8 7 6 4 3 2 1 12" << "310,01";
        QTest::newRow("city by keys") << "cboCidade" << "ILHÉUS" << "10" << "33,00";
        QTest::newRow("band by mouse") << "cboFaixa" << "61 A 90 DIAS" << "7 6" << "0,01";
        // Typed without accents and in lower case, yet it must find JOSÉ D'ÁVILA; the apostrophe
        // is part of the searched text.
        QTest::newRow("name typed") << "edtCliente" << "jose d'avila" << "10" << "33,00";
    }
    void filtersByKeysAndMouse()
    {
        QFETCH(QString, controle);
        QFETCH(QString, escolha);
        QFETCH(QString, esperado);
        QFETCH(QString, total);
        PromptRecorder rec;
        TfrmContasReceber w;
        QVERIFY(entrada::ativa(&w));
        // The lookup by object name and type decides the path: edtCliente is found as a line edit
        // and gets typed text plus Enter, while the combo box names give null here and go on to
        // the list branches.
        if (auto* edit = w.findChild<QLineEdit*>(controle)) {
            entrada::digita(edit, escolha);
            QCOMPARE(edit->text(), escolha.toUpper());
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (QTest::currentDataTag() == QByteArray("route by mouse") || controle == "cboFaixa") {
            entrada::escolhePorMouse(w.findChild<QComboBox*>(controle), escolha);
        } else {
            entrada::escolhePorTeclado(w.findChild<QComboBox*>(controle), escolha);
        }
        // Waits for the filtered list, as the search may finish only after events are processed.
        // The total is then compared once, so it has to be up to date as soon as the list is.
        QTRY_COMPARE(ids(w), esperado);
        QCOMPARE(w.lblTotal->text(), total);
        QVERIFY(rec.messages.isEmpty());
    }

    // A double click on a sheet shows its customer's open sheets and every payment, newest first.
    void doubleClickShowsTheCustomer()
    {
        PromptRecorder rec;
        TfrmContasReceber w;
        QVERIFY(entrada::ativa(&w));
        QString nome, total;
        QStringList fichas, pagamentos;
        // Registered before the double click that opens the window. The callback copies what it
        // needs into locals, because the customer window is gone by the time the comparisons run.
        entrada::naJanela<TfrmContasReceberCliente>([&](TfrmContasReceberCliente& c) {
            QCOMPARE(frmContasReceberCliente, &c);
            nome = c.lblCliente->text();
            total = c.lblTotal->text();
            fichas = coluna(c.DBGrid1->dataset(), QStringLiteral("ficha"));
            pagamentos = coluna(c.DBGrid2->dataset(), QStringLiteral("prestouconta"));
            // Sent to the widget that has the focus, as a real key press would be, with the window
            // itself as the fallback. Closing the window lets the double click below return.
            QTest::keyClick(c.focusWidget() ? c.focusWidget() : &c, Qt::Key_Escape);
        });
        entrada::duploCliqueLinha(w.DBGrid1, 0);
        QCOMPARE(nome, QStringLiteral("ANA SOUZA"));
        // Less than the 310,01 of the route filter, because that list also holds sheet 12, which
        // is not among this customer's eight open sheets.
        QCOMPARE(total, QStringLiteral("300,01"));
        QCOMPARE(fichas, (QStringList{"09", "08", "07", "06", "04", "03", "02", "01"}));
        QCOMPARE(pagamentos, (QStringList{"10,00", "30,00", "59,99", "40,00", "40,00", "20,00", "10,00", "20,00", "30,00"}));
        QVERIFY(!frmContasReceberCliente);
        QVERIFY(rec.messages.isEmpty());
    }

    // The sheet-number tab: a route picked from its list shows its gaps, repeats and odd numbers.
    void sheetNumberTab()
    {
        // Adds two sheets to the route: '7', which is the same number as the existing '07' though
        // written differently, and '12A', which is not a number at all.
        testdb::exec("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta,"
                     " idRef, rota, dataCadastro, ativo) values"
                     " (13, 1, '7', '2026-04-30', '2026-01-05', 0, 0, 0, 2, 10, '2026-01-05', 1),"
                     " (14, 3, '12A', '2026-04-30', '2026-01-05', 0, 0, 0, 2, 10, '2026-01-05', 1)");
        PromptRecorder rec;
        TfrmContasReceber w;
        QVERIFY(entrada::ativa(&w));
        QTabBar* abas = w.PageControl1->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        // The tab's controls must be showing before keys can be sent to its route list.
        QTRY_VERIFY(w.dblRotaFichas->isVisible());
        entrada::escolhePorTeclado(w.dblRotaFichas, QStringLiteral("ROTA SUL - JOÃO VENDEDOR"));
        QTRY_COMPARE(w.lblIntervalo->text(), QStringLiteral("01 A 12"));
        QCOMPARE(w.lblFaltando->text(), QStringLiteral("01"));
        // Counts repeated numbers, not sheets: '07' and '7' give one repeat here but two lines in
        // the list of occurrences below.
        QCOMPARE(w.lblRepetidas->text(), QStringLiteral("01"));
        QCOMPARE(w.lblNaoNumericas->text(), QStringLiteral("01"));
        // The only gap between 01 and 12. The sheet '12A' neither fills a gap nor changes the end
        // of the range.
        QCOMPARE(w.DBGrid2->model()->index(0, 0).data().toString(), QStringLiteral("11"));
        QCOMPARE(coluna(w.fichas->memOcorrencias, QStringLiteral("ficha")), (QStringList{"07", "7", "12A"}));
        QCOMPARE(coluna(w.fichas->memOcorrencias, QStringLiteral("situacao")),
                 (QStringList{"REPETIDA", "REPETIDA", "NÃO NUMÉRICA"}));
        QVERIFY(rec.messages.isEmpty());
    }

    // The collection list is of a seller or a route: with neither it asks for one.
    void collectionListOfTheChosenSeller()
    {
        PromptRecorder rec;
        QStringList paginas;
        // Turns the report into page texts instead of showing a preview. While no report is
        // produced paginas stays empty, which is what the first click is checked for.
        report::Preview::setHandler([&](const report::Report& r) { paginas = report::pageTexts(r); });
        TfrmContasReceber w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnRoteiro, Qt::LeftButton);
        QCOMPARE(rec.lastText(), QStringLiteral("Escolha o VENDEDOR ou a ROTA do Roteiro de Cobrança."));
        QVERIFY(paginas.isEmpty());

        entrada::escolhePorTeclado(w.dblVendedor, QStringLiteral("MARIA VENDEDORA"));
        // Makes sure the seller filter has taken effect before the second click asks for the list.
        QTRY_COMPARE(ids(w), QStringLiteral("10"));
        QTest::mouseClick(w.btnRoteiro, Qt::LeftButton);
        QCOMPARE(paginas.size(), 1);
        const QString pagina = paginas.first();
        QVERIFY(pagina.contains(QStringLiteral("VENDEDOR: MARIA VENDEDORA")));
        QVERIFY(pagina.contains(QStringLiteral("CIDADE: ILHÉUS - BA")));
        QVERIFY(pagina.contains(QStringLiteral("CLIENTE.: JOSÉ D'ÁVILA")));
        // Still the one message from the first click: the second click produced its page without
        // another prompt.
        QCOMPARE(rec.messages.size(), 1);
    }

    // The list goes to a spreadsheet from its context menu, as it is shown.
    void listToCsv()
    {
        // The export proposes this folder only if it exists, so it is created before the window
        // asks for a file name.
        QDir(m_casa.path()).mkpath("Documents");
        PromptRecorder rec;
        TfrmContasReceber w;
        QVERIFY(entrada::ativa(&w));
        entrada::escolhePorMouse(w.cboFaixa, QStringLiteral("31 A 60 DIAS"));
        QTRY_COMPARE(ids(w), QStringLiteral("4"));
        QString proposto;
        // Must be set up before the menu choice, since the save dialog opens and is accepted
        // within that call. The proposed path is stored in proposto.
        entrada::aceitaAoSalvar(&proposto);
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid1, 0), QStringLiteral("Exportar para CSV..."));
        // The date in the name comes from the fixed clock, not from the day the test runs.
        QCOMPARE(proposto, QDir(m_casa.filePath("Documents")).filePath("Contas a Receber - 2026-04-30.csv"));
        QFile f(proposto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file starts with the three-byte UTF-8 mark, which is skipped below before the text
        // is split into lines.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        QCOMPARE(linhas.at(0), QStringLiteral("CLIENTE;CIDADE;BAIRRO;TELEFONE;VENDEDOR;ROTA;FICHA;EMISSÃO;VENCIMENTO;VALOR;PAGO;"
                                              "DESCONTO;A RECEBER;DIAS;FAIXA;RESTA NA ROTA;DIVERGE"));
        // The derived columns can be traced: 50,00 - 20,00 - 0,00 leaves 30,00 to receive; 30/03
        // to 30/04 is 31 days, the first day of the 31 A 60 band; and 25,00 left on the route
        // differs from 30,00, hence SIM.
        QCOMPARE(linhas.at(1), QStringLiteral("ANA SOUZA;ITABUNA;CENTRO;(73)99999-0001;JOÃO VENDEDOR;ROTA SUL;04;01/12/2025;"
                                              "30/03/2026;50,00;20,00;0,00;30,00;31;31 A 60 DIAS;25,00;SIM"));
        QVERIFY(rec.messages.isEmpty());
    }
};

QTEST_MAIN(TestContasReceber)
#include "tst_contasreceber.moc"
