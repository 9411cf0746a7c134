/*
 * Prints the settlement window's reports through its real buttons and menu entries and checks the
 * pages they produce. A handler set on report::Preview takes each finished report in place of the
 * preview and keeps it in m_impressos, so the tests can count the reports and read their text line
 * by line. Reports and searches let events through while they work; several tests use a timer or
 * an event filter to act or look in the middle of one. These have to be started before the click,
 * because the click returns when the report is done.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "RotaSul.h"
#include "TestDb.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/TextRenderer.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"
#include "shell/Sessao.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

// The report progress window as it is painted: the text it shows at each paint.
class Progresso : public QObject {
public:
    // A filter on the application sees the events of each object in it, so the progress window is
    // caught although the test never gets a pointer to it.
    Progresso() { qApp->installEventFilter(this); }
    ~Progresso() override { qApp->removeEventFilter(this); }
    QStringList pintados;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The object name is checked before the cast: just the window of that name is taken to be
        // a QProgressDialog.
        if (e->type() == QEvent::Paint && o->objectName() == QStringLiteral("frmProgressoRelatorio"))
            pintados << static_cast<QProgressDialog*>(o)->labelText();
        // Returning false lets the event go on to its receiver, so watching does not keep the
        // window from being painted.
        return false;
    }
};

} // namespace

class TestPrestacaoRelatorios : public QObject {
    Q_OBJECT

    QList<report::Report> m_impressos; // every report closed, as its preview got it

    // Page and line both count from 1, as on paper. Blanks at the two ends are cut off, so the
    // indentation of a line is not checked, but the blanks inside it are.
    static QString linha(const report::Report& r, int pagina, int n)
    {
        return report::pageTexts(r).at(pagina - 1).split(QLatin1Char('\n')).at(n - 1).trimmed();
    }

    static QAction* imprimir1(TfrmPrestacaoDeContas& w)
    {
        return w.PopupMenu2->findChild<QAction*>(QStringLiteral("Imprimir1"));
    }

private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(rotaSul);
        uLogin::USUARIO = QStringLiteral("MARIA DA CONCEIÇÃO");
        m_impressos.clear();
        // The report is copied into the list, so it can still be read after the window has
        // finished with it. The list has to be emptied first, or the counts would include reports
        // of the previous test.
        report::Preview::setHandler([this](const report::Report& r) { m_impressos.append(r); });
    }
    // The handler holds a pointer to this test object, so it is taken away after each test and set
    // again by init.
    void cleanup() { report::Preview::setHandler({}); }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Each "Imprimir" starts its report, headed by the chosen route and the logged-in user.
    void eachPrintStartsItsReport_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("usuario");
        QTest::newRow("sales tab") << "btnImprimir" << "Relação de Fichas" << "RELAÇÃO DE PRODUTOS"
                                   << "ROTA SUL - JOÃO VENDEDOR" << "IMPRESSO POR: MARIA DA CONCEIÇÃO";
        QTest::newRow("sales grid menu") << "Imprimir1" << "Ficha" << "IMPRESSAO DE FICHA DE VENDA"
                                         << "ROTA SUL - JOAO VENDEDOR" << "IMPRESSO POR: MARIA DA CONCEICAO";
        QTest::newRow("collections tab") << "AdvGlowButton1" << "Cobranças" << "COBRANCAS"
                                         << "ROTA SUL - JOAO VENDEDOR" << "IMPRESSO POR: MARIA DA CONCEICAO";
        QTest::newRow("expenses tab") << "AdvGlowButton3" << "Despesas" << "RELAÇÃO DE DESPESAS" << ""
                                      << "IMPRESSO POR: MARIA DA CONCEIÇÃO";
        QTest::newRow("route result tab") << "AdvGlowButton4" << "Prestaçao de Contas" << "PRESTACAO DE CONTAS"
                                          << "ROTA SUL - JOAO VENDEDOR" << "IMPRESSO POR: MARIA DA CONCEICAO";
    }
    void eachPrintStartsItsReport()
    {
        QFETCH(QString, controle);
        QFETCH(QString, titulo);
        QFETCH(QString, cabecalho);
        QFETCH(QString, rota);
        QFETCH(QString, usuario);
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        PromptRecorder prompts;
        // Has to exist before the click: the progress window comes and goes within it.
        Progresso progresso;
        // Imprimir1 is an entry in the grid's menu and needs a row to be opened on; the other rows
        // name a button on some tab.
        if (controle == QStringLiteral("Imprimir1")) {
            entrada::mostraAba(w.DBGrid1);
            entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid1, 0), imprimir1(w));
        } else {
            auto* botao = w.findChild<ui::GlowButton*>(controle);
            entrada::mostraAba(botao);
            entrada::clica(botao);
        }
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.lastText()));
        QCOMPARE(m_impressos.size(), 1);
        const report::Report& r = m_impressos.first();
        QCOMPARE(r.settings().title, titulo);
        // The line has already been trimmed, so the blank after the heading shows that more text
        // follows it on the same line, and that the heading is not merely the start of a longer
        // word.
        QVERIFY(linha(r, 1, 1).startsWith(cabecalho + QLatin1Char(' ')));
        if (!rota.isEmpty())
            QVERIFY(linha(r, 1, 2).startsWith(rota + QLatin1Char(' ')));
        QCOMPARE(linha(r, 1, 3), usuario);
        // a progress window while the pages were produced, gone before the preview
        QVERIFY(progresso.pintados.contains(QStringLiteral("Gerando %1: página 1").arg(titulo)));
        QVERIFY(!w.findChild<QProgressDialog*>());
        // The check above covers children of this window; this one also finds a progress window
        // without a parent, which may still exist but must not be visible.
        for (QWidget* janela : QApplication::topLevelWidgets())
            QVERIFY(janela->objectName() != QStringLiteral("frmProgressoRelatorio") || !janela->isVisible());
    }

    // A long report repaints its progress window page after page while it is produced.
    void progressRepaintsPageAfterPage()
    {
        // seq_1_to_30 is MariaDB's built-in sequence table, giving the numbers 1 to 30. Each
        // number becomes a sheet with id 101 to 130, with one item and one collection, enough to
        // run over several pages.
        testdb::exec("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta,"
                     " idRef, rota, dataCadastro, ativo)"
                     " select 100 + seq, 1, seq, '2024-06-01', '2024-03-05', 0, 0, 0, 2, 1, '2024-03-05', 1 from seq_1_to_30;\n"
                     "insert into estoqueficha (idPedido, idProduto, preco, qnt) select 100 + seq, 1, 10, 1 from seq_1_to_30;\n"
                     "insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma, idRotaCobranca)"
                     " select 100 + seq, '2024-03-07', '2024-03-07', seq, 'N', 0, 1 from seq_1_to_30");
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        Progresso progresso;
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        QCOMPARE(m_impressos.size(), 1);
        // 32 blocks, fourteen a page, then the summary
        QCOMPARE(m_impressos.first().pages().size(), 3);
        for (int pagina = 1; pagina <= 3; ++pagina)
            QVERIFY2(progresso.pintados.contains(QStringLiteral("Gerando Cobranças: página %1").arg(pagina)),
                     qPrintable(progresso.pintados.join(" | ")));
    }

    // "Imprimir" clicked while the search lets the window handle input (between its reads) prints
    // once the search has ended: the finished search of the route its header names.
    void reportDuringASearchPrintsTheFinishedSearch_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("figura");
        QTest::newRow("COBRANÇAS") << "AdvGlowButton1" << 2 << "TOTAL...:                     1.234,50";
        QTest::newRow("DESPESAS") << "AdvGlowButton3" << 6 << "TOTAL 95,00";
        QTest::newRow("RESULTADO DA ROTA") << "AdvGlowButton4" << 7 << "TOTAL...:                       1.234,50";
    }
    void reportDuringASearchPrintsTheFinishedSearch()
    {
        QFETCH(QString, controle);
        QFETCH(int, aba);
        QFETCH(QString, figura);
        TfrmPrestacaoDeContas w(nullptr); // on route 2, which has nothing
        QVERIFY(entrada::ativa(&w));
        auto* botao = w.findChild<ui::GlowButton*>(controle);
        // -1 means that the click has not happened yet; afterwards it holds the number of reports
        // closed at that moment.
        int impressosDurante = -1;
        QTimer durante;
        connect(&durante, &QTimer::timeout, &w, [&] {
            // Acts once, and just in the gap that matters: the search is still running but no
            // background read is in progress. On other ticks it returns and waits for the next.
            if (!w.settlement->ocupado() || db::BackgroundReads::reading() || impressosDurante >= 0)
                return;
            QTabBar* abas = w.PageControl1->tabBar();
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(aba).center());
            QTest::mouseClick(botao, Qt::LeftButton);
            impressosDurante = int(m_impressos.size());
        });
        // With an interval of 0 the timer fires whenever events are processed, which during
        // escolhe is when the search lets the window handle input.
        durante.start(0);
        PromptRecorder prompts;
        escolhe(w, 1);
        durante.stop();
        // Shows two things: the click did take place during the search, as the value would
        // otherwise be -1, and it did not print at once.
        QCOMPARE(impressosDurante, 0);
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.lastText()));
        QCOMPARE(m_impressos.size(), 1);
        const QStringList texto = report::pageTexts(m_impressos.first()).first().split(QLatin1Char('\n'));
        // The expenses report has no route line, so it is recognised by its total alone.
        if (controle != QStringLiteral("AdvGlowButton3"))
            QVERIFY(texto.at(1).trimmed().startsWith(QStringLiteral("ROTA SUL - JOAO VENDEDOR ")));
        bool achou = false;
        for (const QString& l : texto)
            achou = achou || l.trimmed() == figura;
        QVERIFY2(achou, qPrintable(texto.join(u'\n')));
    }

    // The sheet list shows its progress in Gauge1, and leaves the grid on its first row and the
    // gauge hidden; a sheet alone prints where the cursor is and leaves it there.
    void sheetListProgressAndCursor()
    {
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        escolhe(w, 1);
        entrada::mostraAba(w.DBGrid1);
        // The cursor is moved to the second row first. Finding it on row 0 after the list has been
        // printed then shows that the printing put it there.
        entrada::clicaLinha(w.DBGrid1, 1);
        QList<int> visto;
        int maximo = 0;
        QTimer progresso;
        // Can see the gauge just because the printing processes events between sheets; without
        // that the timer would not fire until the gauge was hidden again.
        connect(&progresso, &QTimer::timeout, &w, [&] {
            if (w.Gauge1->isVisible()) {
                visto.append(w.Gauge1->value());
                maximo = w.Gauge1->maximum();
            }
        });
        progresso.start(0);
        entrada::clica(w.btnImprimir);
        progresso.stop();
        QCOMPARE(m_impressos.size(), 1);
        // The maximum is the number of sheets in the grid: route 1 has two, as the last row below
        // is record 1, counted from 0.
        QCOMPARE(maximo, 2);
        QVERIFY2(visto.size() >= 2, qPrintable(QString::number(visto.size())));
        QCOMPARE(w.settlement->qryPedidos->recNo(), 0);
        QVERIFY(w.Gauge1->isHidden());

        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid1, w.DBGrid1->model()->rowCount() - 1), imprimir1(w));
        QCOMPARE(m_impressos.size(), 2);
        QCOMPARE(linha(m_impressos.last(), 1, 5), QStringLiteral("REGISTRO: 11"));
        // Printing one sheet leaves the cursor on the row where the menu was opened, unlike the
        // list, which goes back to the first.
        QCOMPARE(w.settlement->qryPedidos->recNo(), 1);
    }

    void sheetListOfARouteWithoutSheets()
    {
        TfrmPrestacaoDeContas w(nullptr); // on route 2
        QVERIFY(entrada::ativa(&w));
        PromptRecorder prompts;
        entrada::mostraAba(w.btnImprimir);
        entrada::clica(w.btnImprimir);
        QCOMPARE(prompts.lastText(), QStringLiteral("Não há fichas a serem impressas"));
        QVERIFY(m_impressos.isEmpty());
        QVERIFY(w.Gauge1->isHidden());
        entrada::escolheNoMenu(entrada::menuDaGradeVazia(w.DBGrid1), imprimir1(w));
        QVERIFY(m_impressos.isEmpty());
        // Still the message from the button: on an empty grid the menu entry prints nothing and
        // says nothing.
        QCOMPARE(prompts.messages.size(), 1);
    }

    // While the sheet list is produced the window repaints, but a click on another report, the
    // search, the route chooser, Esc or a key in the chooser does nothing.
    void nothingElseWhileTheSheetListIsProduced()
    {
        TfrmPrestacaoDeContas w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        escolhe(w, 1);
        bool tentou = false;
        // Queued before the click, so it runs the first time the printing processes events. That
        // the gauge is visible then proves the attempts below were made during the printing and
        // not before or after it.
        QTimer::singleShot(0, &w, [&] {
            tentou = w.Gauge1->isVisible();
            QTest::mouseClick(w.btnImprimir, Qt::LeftButton);
            QTest::mouseClick(w.btnPesquisar, Qt::LeftButton);
            QTest::mouseClick(w.DBLookupComboBox1, Qt::LeftButton);
            QTest::keyClick(w.DBLookupComboBox1, Qt::Key_Down);
            QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
            // Changing the tab from code is not user input and goes through, which brings the
            // button clicked next to the front.
            w.PageControl1->setCurrentIndex(2);
            QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        });
        PromptRecorder prompts;
        QTest::mouseClick(w.btnImprimir, Qt::LeftButton);
        QVERIFY(tentou);
        QCOMPARE(m_impressos.size(), 1);
        // The one report is the sheet list itself, so neither the second click on its button nor
        // the one on "Cobranças" started another.
        QCOMPARE(m_impressos.first().settings().title, QStringLiteral("Relação de Fichas"));
        QVERIFY(w.isVisible());
        // An open popup would be the list of the route chooser. The route and the chooser's value
        // are compared as well, because the Down key could change them without opening it.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(w.settlement->rota(), 1);
        QCOMPARE(w.DBLookupComboBox1->currentData().toInt(), 1);
        QVERIFY(prompts.messages.isEmpty());

        // afterwards the window takes input again
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        QCOMPARE(m_impressos.size(), 2);
        QCOMPARE(m_impressos.last().settings().title, QStringLiteral("Cobranças"));
    }

    // Without any route the list reports find nothing to print and the summary prints its zeros.
    void reportsWithoutAnyRoute()
    {
        // Replaces the data loaded by init with a database without routes. This has to come before
        // the window is built, which picks its route on opening.
        testdb::freshDatabase();
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        PromptRecorder prompts;
        entrada::mostraAba(w.btnImprimir);
        entrada::clica(w.btnImprimir);
        entrada::mostraAba(w.AdvGlowButton3);
        entrada::clica(w.AdvGlowButton3);
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(prompts.messages.at(0).text, QStringLiteral("Não há fichas a serem impressas"));
        QCOMPARE(prompts.messages.at(1).text, QStringLiteral("Não há despesas lançadas"));
        entrada::mostraAba(w.DBGrid1);
        entrada::escolheNoMenu(entrada::menuDaGradeVazia(w.DBGrid1), imprimir1(w));
        QVERIFY(m_impressos.isEmpty());
        entrada::mostraAba(w.AdvGlowButton1);
        entrada::clica(w.AdvGlowButton1);
        entrada::mostraAba(w.AdvGlowButton4);
        entrada::clica(w.AdvGlowButton4);
        // The count of messages is unchanged from above, so the two reports without data were
        // printed without a question or notice.
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(m_impressos.size(), 2);
    }

    // "Cobranças" runs the collections step first: a collection recorded since the search is
    // printed and the tab shows the new total.
    void collectionsAreReadAgainBeforePrinting()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        QCOMPARE(w.Label32->text(), QStringLiteral("1.254,50"));
        testdb::exec("insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma,"
                     " idRotaCobranca) values (11, '2024-03-08', '2024-03-08 10:00:00', 50, 'N', 0, 1)");
        entrada::mostraAba(w.AdvGlowButton1);
        entrada::clica(w.AdvGlowButton1);
        // 1.254,50 + 50,00: the new collection reaches the tab without a new search, because
        // printing reads the collections first.
        QCOMPARE(w.Label32->text(), QStringLiteral("1.304,50"));
        const report::Report& r = m_impressos.first();
        QVERIFY(linha(r, 1, 17).startsWith(QStringLiteral("FICHA...: 12 ")));
        QCOMPARE(linha(r, 1, 24), QStringLiteral("DINHEIRO") + QString(25, QLatin1Char(' ')) + QStringLiteral("50,00"));
        // The report's own total rises by the same amount: the search test above finds 1.234,50
        // for this route, and 1.234,50 + 50,00 = 1.284,50.
        QCOMPARE(linha(r, 1, 29), QStringLiteral("TOTAL...:") + QString(21, QLatin1Char(' ')) + QStringLiteral("1.284,50"));
    }

    // A database error while the sheet list is produced shows the server's text; the window is
    // left as it was, the gauge hidden.
    void databaseErrorWhilePrinting()
    {
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        // Done after the search, so the search itself succeeds and the error comes while printing.
        // The database made by the next init has the column again.
        testdb::exec("alter table produtos drop column nome"); // the items can no longer be read
        PromptRecorder prompts;
        entrada::mostraAba(w.btnImprimir);
        entrada::clica(w.btnImprimir);
        QVERIFY(m_impressos.isEmpty());
        QCOMPARE(prompts.messages.size(), 1);
        // Looks just for the name of the dropped column, which shows that the server's text got
        // through without depending on its exact wording.
        QVERIFY2(prompts.lastFull().contains(QStringLiteral("nome")), qPrintable(prompts.lastFull()));
        QVERIFY(w.Gauge1->isHidden());
        // The error leaves the printing halfway. The sheets' dataset must not stay cut off from
        // its grid, so its controls have to be enabled again on this path too.
        QVERIFY(!w.settlement->qryPedidos->controlsDisabled());
    }
};

QTEST_MAIN(TestPrestacaoRelatorios)
#include "tst_prestacaorelatorios.moc"
