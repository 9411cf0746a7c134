/*
 * Drives the route window through real clicks and keys against a MySQL-style test database and
 * checks both what the window shows and what reaches the rotas table. Before a test runs, the
 * tables are rebuilt and three routes seeded; the test then opens its own window, acts through the
 * entrada helpers and reads the row back with rota(). A PromptRecorder, where one is declared,
 * collects the message boxes so that their text, icon and number can be compared. The helpers
 * ligados, carrega, marca and abreEFecha hold the steps that several tests repeat.
 */
#include "Entrada.h"
#include "Grade.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "routes/uCadRota.h"
#include "routes/uDetRota.h"
#include "routes/uEstoqueRota.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>

namespace {

// Route 10 of João with vehicle 1; route 11 of Ana with vehicle 2, since deactivated; route 12's
// seller is gone.
const char* const kRotas =
    "insert into usuarios (id, nome, login, nivel, ativo) values (2, 'JOÃO BATISTA', 'JOAO', 5, 1),"
    " (3, 'ANA LIMA', 'ANA', 5, 0);\n"
    "insert into lojas (id, nome, endereco, modelo, ativo) values (1, 'FIORINO BRANCA', 'ABC1D23', 'FIORINO', 1),"
    " (2, 'KOMBI', 'XYZ9876', 'KOMBI', 0), (3, 'SAVEIRO', 'QWE4R56', 'SAVEIRO', 1);\n"
    "insert into rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal) values"
    " (10, 'NORTE', 'MARÇO', 2, 1, '2026-03-01 07:00:00', '2026-03-14 17:30:00', 1, 1000, 0),"
    " (11, 'SUL', 'ABRIL', 3, 1, '2026-04-01 07:00:00', '2026-04-14 17:30:00', 2, 2000, 0),"
    " (12, 'SEM VENDEDOR', '0', 99, 1, null, null, 1, 0, 0)";

// Joins the asked columns of one route into a single string, so that one comparison covers them:
// rota(13, "rota, idRef, veiculo") gives "VALE DO AÇO|2|3". concat_ws skips nulls without leaving
// a separator, so a null column shortens the result instead of showing as an empty part.
QString rota(int id, const char* colunas)
{
    return testdb::scalar(QStringLiteral("select concat_ws('|', %1) from rotas where id = %2")
                              .arg(QLatin1String(colunas))
                              .arg(id))
        .toString();
}

// The seed has three routes: 3 means that nothing was inserted, 4 that one new route was saved.
int rotas()
{
    return testdb::scalar("select count(*) from rotas").toInt();
}

// What is enabled: the buttons by name, then "entrada" when every entry control is and "ATIVO"
// for the check box.
QStringList ligados(const TfrmCadRota& f)
{
    // The names come out in the order of this list, and the expected lists must follow it because
    // QStringList compares by position.
    QStringList on;
    for (ui::GlowButton* b : {f.btnNovo, f.btnAlterar, f.btnSalvar, f.btnCancelar, f.btnSair})
        if (b->isEnabled())
            on << b->objectName();
    const QList<QWidget*> entrada{f.edtRota, f.dtI, f.dtF, f.dblVendedor, f.dblVeiculo, f.edtKmInicial, f.edtKmFinal};
    // Seven enabled controls out of seven give "entrada", one to six give "parte da entrada" and
    // none adds nothing, so a half-switched form cannot pass for an open or a closed entry.
    const auto ligadas = std::count_if(entrada.begin(), entrada.end(), [](QWidget* w) { return w->isEnabled(); });
    if (ligadas == entrada.size())
        on << "entrada";
    else if (ligadas > 0)
        on << "parte da entrada";
    if (f.chkAtivo->isEnabled())
        on << "ATIVO";
    return on;
}

// Row `linha` of the list, loaded by a double click.
void carrega(TfrmCadRota& f, int linha)
{
    // The list is on the second page, which has to be the current one before its rows can be
    // clicked.
    f.PageControl1->setCurrentIndex(1);
    entrada::duploCliqueLinha(f.DBGrid1, linha, 1);
}

// A click on the box of a check box (its row may be wider than its box and caption).
void marca(QCheckBox* c)
{
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
}

// Runs `acao` with `fecha` called on the window that it opens modally, as soon as it is up.
template <class Tela> bool abreEFecha(Tela*& global, const std::function<void()>& acao,
                                      const std::function<void(Tela&)>& fecha)
{
    // Set once the window has been seen. It keeps fecha from running twice when the timer ticks
    // again while the window is closing, and it is the answer to the caller.
    bool aberta = false;
    // A modal window keeps acao from returning, so the closing has to come from a timer that its
    // nested event loop serves, here every 20 ms.
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // The global pointer may be set before the window can be used, so the window is left alone
        // until emUso agrees.
        if (global && entrada::emUso(global) && !aberta) {
            aberta = true;
            fecha(*global);
        }
    });
    vigia.start();
    acao();
    // Events still queued when the action returns get a chance to run, a due tick of the timer
    // among them, before the answer is read.
    QCoreApplication::processEvents();
    return aberta;
}

} // namespace

// Each test builds its window on the stack, so no control state passes from one test to the next;
// what they share is the database connection, and init() resets the data behind it.
class TestCadRota : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. The highest
    // seeded id is 12, and the tests count on the next inserted route getting 13.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(kRotas);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Route 12 is not listed, as its idRef 99 matches no user, while route 11 is, although its
    // seller and its vehicle are both inactive.
    void opensOnTheListOfEveryRouteNewestFirst()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("CADASTRO DE ROTAS"));
        QCOMPARE(f.PageControl1->currentIndex(), 1);
        QCOMPARE(f.PageControl1->tabText(0), QStringLiteral("CADASTRO"));
        QCOMPARE(f.PageControl1->tabText(1), QStringLiteral("LISTAGEM"));
        QCOMPARE(f.DBLookupComboBox1->currentText(), QStringLiteral("<TODOS>"));
        QCOMPARE(colunaDaGrade(f.DBGrid1), (QStringList{"11", "10"}));
        QVERIFY(f.btnExcluir->isHidden());
        QCOMPARE(f.btnSair->text(), QStringLiteral("Sair [ESC]"));
        QCOMPARE(f.btnSair->toolTip(), QStringLiteral("SAIR [ESC]"));
    }

    // A row is a small script: words separated by spaces, carried out from left to right by
    // controlStates(), and the controls that must be enabled after the last one.
    void controlStates_data()
    {
        QTest::addColumn<QString>("passos");
        QTest::addColumn<QStringList>("esperado");
        // The rows end in one of three states. With no route chosen there is nothing to edit; with
        // one chosen, btnAlterar joins in; during an entry Novo, Editar and Sair give way to
        // Salvar and Cancelar. ATIVO stays enabled in all three.
        const QStringList livre{"btnNovo", "btnSair", "ATIVO"};
        const QStringList mostrada{"btnNovo", "btnAlterar", "btnSair", "ATIVO"};
        const QStringList entrada{"btnSalvar", "btnCancelar", "entrada", "ATIVO"};
        QTest::newRow("opened") << "" << livre;
        QTest::newRow("a click on a row") << "clique" << mostrada;
        QTest::newRow("a route loaded") << "carrega" << mostrada;
        QTest::newRow("Novo") << "novo" << entrada;
        QTest::newRow("Editar") << "carrega editar" << entrada;
        // Ticking ATIVO opens an entry by itself, with no click on Editar.
        QTest::newRow("ATIVO ticked on a loaded route") << "carrega ativo" << entrada;
        // Cancelling an edit goes back to the shown route, so Editar stays available; saving one,
        // two rows below, closes the record and takes Editar away.
        QTest::newRow("an edit cancelled") << "carrega editar cancelar" << mostrada;
        QTest::newRow("a new route cancelled") << "novo cancelar" << livre;
        QTest::newRow("an edit saved") << "carrega editar salvar" << livre;
        QTest::newRow("a click on a row during an entry") << "novo clique" << entrada;
    }
    void controlStates()
    {
        QFETCH(QString, passos);
        QFETCH(QStringList, esperado);
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        // The script of "opened" is empty and gives no steps, so that row checks the window as it
        // came up. A word without a branch below is passed over silently, so a new step needs its
        // own branch.
        for (const QString& passo : passos.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (passo == "clique") {
                f.PageControl1->setCurrentIndex(1);
                // Row 1 is NORTE, since the list runs 11, 10. The click selects the row without
                // loading it, unlike the double click in carrega().
                entrada::clicaLinha(f.DBGrid1, 1, 1);
            } else if (passo == "carrega")
                carrega(f, 1);
            else if (passo == "novo")
                entrada::clica(f.btnNovo);
            else if (passo == "editar")
                entrada::clica(f.btnAlterar);
            else if (passo == "ativo")
                marca(f.chkAtivo);
            else if (passo == "cancelar")
                entrada::clica(f.btnCancelar);
            else if (passo == "salvar")
                entrada::clica(f.btnSalvar);
        }
        QCOMPARE(ligados(f), esperado);
    }

    // Starts from an empty entry and mends one field at a time, so that each click on Salvar has
    // to stop at the next check in line.
    void saveChecksComeInOrder()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        entrada::clica(f.btnNovo);
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        // One entry for each refusal, in the order the checks must run: the message, the control
        // that must get the focus, and the action that satisfies this check and no later one.
        const struct {
            QString mensagem;
            QWidget* foco;
            std::function<void()> corrige;
        } passos[] = {
            {"PREENCHA O CAMPO \"ROTA\" ANTES DE SALVAR!", f.edtRota,
             [&] { entrada::digita(f.edtRota, QStringLiteral("vale do aço")); }},
            {"PREENCHA O CAMPO \"VENDEDOR\" ANTES DE SALVAR!", f.dblVendedor,
             [&] { entrada::escolhePorTeclado(f.dblVendedor, QStringLiteral("JOÃO BATISTA")); }},
            {"PREENCHA O CAMPO \"VEICULO\" ANTES DE SALVAR!", f.dblVeiculo,
             [&] { entrada::escolhePorMouse(f.dblVeiculo, QStringLiteral("SAVEIRO")); }},
        };
        for (const auto& p : passos) {
            // The recorder keeps adding messages, so it is emptied before the click for the count
            // of 1 to speak of this click alone.
            r.messages.clear();
            entrada::clica(f.btnSalvar);
            QCOMPARE(r.messages.size(), 1);
            QCOMPARE(r.messages.first().title, QStringLiteral("ATENÇÃO!"));
            QCOMPARE(r.messages.first().text, p.mensagem);
            QCOMPARE(r.messages.first().icon, ui::Icon::Question);
            QCOMPARE(r.messages.first().buttons, ui::Buttons::Ok);
            QCOMPARE(QApplication::focusWidget(), p.foco);
            // A refused save leaves the table as it was and the entry open, so the user can go on
            // from the field that has the focus.
            QCOMPARE(rotas(), 3);
            QVERIFY(f.btnSalvar->isEnabled());
            p.corrige();
        }
        r.messages.clear();
        entrada::clica(f.btnSalvar);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.lastText()));
        QCOMPARE(rotas(), 4);
        // The name was typed in small letters and is stored in capitals; 2 is JOÃO BATISTA and 3
        // is SAVEIRO, the ids behind the chosen texts.
        QCOMPARE(rota(13, "rota, idRef, veiculo"), QStringLiteral("VALE DO AÇO|2|3"));
    }

    // Only the seller list offers every user; vehicles are the active ones.
    void theChoicesOfARoute()
    {
        // ANA LIMA has ativo 0 and still counts among the two sellers, while KOMBI, also 0, is
        // what brings the three vehicles down to two.
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        entrada::clica(f.btnNovo);
        QCOMPARE(f.dblVendedor->count(), 2);
        QCOMPARE(f.dblVeiculo->count(), 2);
        QCOMPARE(f.dblVeiculo->findText(QStringLiteral("KOMBI")), -1);
    }

    void aNewRouteSavedWithUntouchedPickers()
    {
        // The two bounds enclose the building of the window, because untouched pickers must keep
        // the times it opened with. The extra second on either side leaves room for a stored time
        // without its fraction.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        TfrmCadRota f;
        const QDateTime depois = QDateTime::currentDateTime().addSecs(1);
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        entrada::clica(f.btnNovo);
        entrada::digita(f.edtRota, QStringLiteral("TRIÂNGULO 12/2026"));
        entrada::escolhePorTeclado(f.dblVendedor, QStringLiteral("ANA LIMA"));
        entrada::escolhePorTeclado(f.dblVeiculo, QStringLiteral("FIORINO BRANCA"));
        entrada::digita(f.edtKmInicial, QStringLiteral("84210,5"));
        entrada::clica(f.btnSalvar);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.lastText()));
        // What was not typed gets its default: mes and kmfinal are 0 and ativo is 1. The comma
        // typed in 84210,5 becomes the point of the stored number.
        QCOMPARE(rota(13, "rota, mes, idRef, veiculo, ativo, kminicial, kmfinal"),
                 QStringLiteral("TRIÂNGULO 12/2026|0|3|1|1|84210.5|0"));
        const QDateTime inicio = testdb::scalar("select inicio from rotas where id = 13").toDateTime();
        const QDateTime fim = testdb::scalar("select fim from rotas where id = 13").toDateTime();
        // An untouched start lies 30 days before the opening of the window, and an untouched end
        // is the opening itself.
        QVERIFY2(inicio >= antes.addDays(-30) && inicio <= depois.addDays(-30), qPrintable(inicio.toString()));
        QVERIFY2(fim >= antes && fim <= depois, qPrintable(fim.toString()));
        // the record is left empty and the list shows the new route only after a search
        QVERIFY(!f.qryRota->active());
        QCOMPARE(f.edtRota->text(), QString());
        QCOMPARE(colunaDaGrade(f.DBGrid1), (QStringList{"11", "10"}));
        entrada::mostraAba(f.btnPesquisar);
        entrada::clica(f.btnPesquisar);
        QCOMPARE(colunaDaGrade(f.DBGrid1), (QStringList{"13", "11", "10"}));
    }

    // Pickers changed after Novo are not saved: a route takes them at Novo only.
    void thePickersAreReadAtNovo()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        const QDateTime inicio(QDate(2026, 12, 1), QTime(7, 0));
        // The start is set to 1 December before Novo and moved to 6 December after it; the saved
        // route must carry 1 December.
        f.dtI->setDateTime(inicio);
        entrada::clica(f.btnNovo);
        f.dtI->setDateTime(inicio.addDays(5));
        entrada::digita(f.edtRota, QStringLiteral("LESTE"));
        entrada::escolhePorTeclado(f.dblVendedor, QStringLiteral("JOÃO BATISTA"));
        entrada::escolhePorTeclado(f.dblVeiculo, QStringLiteral("SAVEIRO"));
        entrada::clica(f.btnSalvar);
        QCOMPARE(testdb::scalar("select inicio from rotas where id = 13").toDateTime(), inicio);
    }

    void leavingDuringAnEntryIsRefused()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        entrada::clica(f.btnNovo);
        QVERIFY(!f.btnSair->isEnabled());
        // Escape during an entry is ignored without a word, whereas the close request that follows
        // is refused with a warning.
        QTest::keyClick(f.edtRota, Qt::Key_Escape);
        QVERIFY(r.messages.isEmpty());
        f.close(); // the window system's close
        QVERIFY(f.isVisible());
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.messages.first().title, QStringLiteral("Atenção"));
        QCOMPARE(r.messages.first().text, QStringLiteral("Termine a operação antes de Sair"));
        QCOMPARE(r.messages.first().icon, ui::Icon::Warning);
        entrada::clica(f.btnCancelar);
        QCOMPARE(f.PageControl1->currentIndex(), 1);
        // With the entry cancelled, Escape on the list still leaves the window open; the click on
        // Sair is what closes it.
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        entrada::clica(f.btnSair);
        QVERIFY(!f.isVisible());
        QCOMPARE(rotas(), 3);
    }

    // The office closes a route when its seller is back: ATIVO off and KM FINAL typed.
    void closingARoute()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        carrega(f, 1);
        QCOMPARE(f.edtRota->text(), QStringLiteral("NORTE"));
        QCOMPARE(f.dblVendedor->currentText(), QStringLiteral("JOÃO BATISTA"));
        QCOMPARE(f.dblVeiculo->currentText(), QStringLiteral("FIORINO BRANCA"));
        QVERIFY(f.chkAtivo->isChecked());
        // The route is merely loaded at this point: the click on ATIVO is what opens the entry and
        // makes KM FINAL writable.
        marca(f.chkAtivo);
        QVERIFY(f.btnSalvar->isEnabled());
        entrada::digita(f.edtKmFinal, QStringLiteral("2150"));
        entrada::clica(f.btnSalvar);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.lastText()));
        // Compared with the seed, ativo went from 1 to 0 and kmfinal from 0 to 2150. The other
        // columns are read as well, to show that the save left them alone.
        QCOMPARE(rota(10, "rota, ativo, kminicial, kmfinal, inicio, fim, mes"),
                 QStringLiteral("NORTE|0|1000|2150|2026-03-01 07:00:00|2026-03-14 17:30:00|MARÇO"));
    }

    // Editar works on the list's current route, loaded or not, and never on another one.
    void editarTakesTheListsCurrentRoute()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        // Loading and cancelling SUL leaves it as the last record the form held, which is the one
        // Editar must not fall back on once another row is selected.
        carrega(f, 0); // SUL
        entrada::clica(f.btnAlterar);
        entrada::clica(f.btnCancelar);
        entrada::clicaLinha(f.DBGrid1, 1, 1); // NORTE, not loaded
        entrada::clica(f.btnAlterar);
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        QCOMPARE(f.edtRota->text(), QStringLiteral("NORTE"));
        entrada::digita(f.edtRota, QStringLiteral("NORTE II"));
        entrada::clica(f.btnSalvar);
        QCOMPARE(rota(10, "rota"), QStringLiteral("NORTE II"));
        // Reading both routes shows that the new name went to the selected one and did not spill
        // onto the one loaded earlier.
        QCOMPARE(rota(11, "rota"), QStringLiteral("SUL"));
        // after a save the record is closed: Editar again takes the list's route
        entrada::clicaLinha(f.DBGrid1, 0, 1);
        entrada::clica(f.btnAlterar);
        QCOMPARE(f.edtRota->text(), QStringLiteral("SUL"));
    }

    void aRouteWhoseVehicleIsDeactivated()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        // Route 11 uses vehicle 2, which is inactive and so missing from the choices. The box
        // comes up empty, and the save is refused until an active vehicle is picked, even if
        // nothing else was changed.
        carrega(f, 0);
        QCOMPARE(f.dblVeiculo->currentText(), QString());
        entrada::clica(f.btnAlterar);
        entrada::clica(f.btnSalvar);
        QCOMPARE(r.lastText(), QStringLiteral("PREENCHA O CAMPO \"VEICULO\" ANTES DE SALVAR!"));
        entrada::escolhePorTeclado(f.dblVeiculo, QStringLiteral("SAVEIRO"));
        entrada::clica(f.btnSalvar);
        QCOMPARE(rota(11, "veiculo"), QStringLiteral("3"));
    }

    // The seller's list shows each user's code before the name; the box shows the name alone.
    void theSellerListShowsTheCode()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        carrega(f, 1);
        entrada::clica(f.btnAlterar);
        QVERIFY(entrada::abreLista(f.dblVendedor));
        // The drop-down shows its columns in a tree view, whose header can be reordered. The cells
        // are therefore gathered by their position on screen, which logicalIndex turns back into
        // the model's column.
        auto* lista = qobject_cast<QTreeView*>(f.dblVendedor->view());
        QVERIFY(lista);
        const QAbstractItemModel* m = lista->model();
        QStringList linhas;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int visual = 0; visual < m->columnCount(); ++visual)
                celulas << m->index(r, lista->header()->logicalIndex(visual)).data().toString();
            linhas << celulas.join(' ');
        }
        QCOMPARE(linhas, QStringList({"2 JOÃO BATISTA", "3 ANA LIMA"}));
        // The list opens on the current seller, JOÃO BATISTA, so one step down reaches ANA LIMA
        // and Return takes her.
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
        // The list may close a little after the key, so the check waits for it instead of looking
        // once.
        QTRY_VERIFY(!lista->isVisible());
        QCOMPARE(f.dblVendedor->currentText(), "ANA LIMA");
        entrada::clica(f.btnSalvar);
        QCOMPARE(rota(10, "idRef"), "3");
    }

    // Each row breaks one rule of a reading and names the message for it, which begins with the
    // caption of the field. The limits in the messages are 999.999 for whole numbers and 99.999,9
    // with a decimal.
    void aKilometreReadingMustBeANumber_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        const QString algarismos = "digite só algarismos, com vírgula antes dos decimais, como em 1.234,5.";
        QTest::newRow("letters at the start") << "edtKmInicial" << "abc" << "KM INICIAL: " + algarismos;
        QTest::newRow("letters at the end") << "edtKmFinal" << "2150km" << "KM FINAL: " + algarismos;
        QTest::newRow("two commas") << "edtKmFinal" << "2,1,5" << "KM FINAL: " + algarismos;
        // A point is read as a thousands separator, so it does not fit before a single digit;
        // 12.345 in the next test is accepted as 12345.
        QTest::newRow("a point for the decimals")
            << "edtKmFinal" << "12.5" << "KM FINAL: use vírgula para separar os decimais, como em 12,5.";
        QTest::newRow("two decimals") << "edtKmFinal" << "1,25" << "KM FINAL: use no máximo 1 casa decimal, como em 1,2.";
        QTest::newRow("beyond what the column keeps")
            << "edtKmInicial" << "123456789012" << "KM INICIAL: o maior valor aceito é 999.999.";
        // The whole part alone would be below 999.999; it is the decimal that brings the lower
        // limit of 99.999,9 into play.
        QTest::newRow("seven digits with the decimal")
            << "edtKmFinal" << "123456,7" << "KM FINAL: com casa decimal, o maior valor aceito é 99.999,9.";
        QTest::newRow("negative") << "edtKmFinal" << "-5" << "KM FINAL: o valor não pode ser negativo.";
    }
    void aKilometreReadingMustBeANumber()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        carrega(f, 1);
        entrada::clica(f.btnAlterar);
        // The control is found by its object name, so campo has to match that name exactly.
        auto* edit = f.findChild<ui::DBEdit*>(campo);
        entrada::digita(edit, digitado);
        entrada::clica(f.btnSalvar);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.lastText(), mensagem);
        QCOMPARE(r.messages.first().icon, ui::Icon::Warning);
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(f.btnSalvar->isEnabled());
        // Both columns still hold the seeded values: a refused reading must not let the other one
        // be saved either.
        QCOMPARE(rota(10, "kminicial, kmfinal"), QStringLiteral("1000|0"));
    }

    // What the column keeps is stored exactly as typed.
    void aKilometreReadingIsStoredAsTyped_data()
    {
        // Three forms of one number: as typed, as the database returns it, and as the field shows
        // it after loading. For example 12345,6 is stored as 12345.6 and shown with the comma
        // again.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("six digits") << "999999" << "999999" << "999999";
        QTest::newRow("thousands point") << "12.345" << "12345" << "12345";
        QTest::newRow("one decimal") << "12345,6" << "12345.6" << "12345,6";
    }
    void aKilometreReadingIsStoredAsTyped()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        QFETCH(QString, mostrado);
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        carrega(f, 1);
        entrada::clica(f.btnAlterar);
        entrada::digita(f.edtKmFinal, digitado);
        entrada::clica(f.btnSalvar);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.lastText()));
        QCOMPARE(rota(10, "kmfinal"), gravado);
        // The save closed the record, so the route is loaded again and the text really comes from
        // the database.
        carrega(f, 1);
        QCOMPARE(f.edtKmFinal->text(), mostrado);
    }

    void anEmptyKilometreReadingIsStoredAsZero()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        carrega(f, 1);
        entrada::clica(f.btnAlterar);
        entrada::digita(f.edtKmInicial, QString());
        entrada::clica(f.btnSalvar);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.lastText()));
        // A null would be skipped by concat_ws and leave a single "0", so "0|0" also proves that a
        // zero was written.
        QCOMPARE(rota(10, "kminicial, kmfinal"), QStringLiteral("0|0"));
    }

    void aRouteNameKeepsToItsColumn()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        carrega(f, 1);
        entrada::clica(f.btnAlterar);
        entrada::digita(f.edtRota, QString(120, QLatin1Char('A')));
        // The field itself cuts 120 characters down to 100, so the save has nothing too long to
        // send and the text shown is the text stored.
        QCOMPARE(f.edtRota->text().size(), 100);
        entrada::clica(f.btnSalvar);
        QCOMPARE(rota(10, "rota"), QString(100, QLatin1Char('A')));
    }

    void searchingByNameAndSeller()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        entrada::digita(f.MaskEdit1, QStringLiteral("or"));
        QCOMPARE(f.MaskEdit1->text(), QStringLiteral("OR"));
        // Return searches and leaves the focus in the box. OR is found inside NORTE and not in
        // SUL, which leaves route 10.
        QTest::keyClick(f.MaskEdit1, Qt::Key_Return);
        QCOMPARE(colunaDaGrade(f.DBGrid1), QStringList{"10"});
        QCOMPARE(QApplication::focusWidget(), f.MaskEdit1);
        // The name is cleared first because both filters apply together: with OR still there,
        // Ana's SUL would not be found. Choosing a seller searches at once, without the button.
        entrada::digita(f.MaskEdit1, QString());
        entrada::escolhePorTeclado(f.DBLookupComboBox1, QStringLiteral("ANA LIMA"));
        QCOMPARE(colunaDaGrade(f.DBGrid1), QStringList{"11"});
        entrada::escolhePorMouse(f.DBLookupComboBox1, QStringLiteral("<TODOS>"));
        QCOMPARE(colunaDaGrade(f.DBGrid1), (QStringList{"11", "10"}));
    }

    void theListMenuOpensStockAndDetails()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        QStringList menu;
        for (QAction* a : f.PopupMenu1->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"Editar Estoque da Rota", "Detalhes da Rota"}));

        // Filled while the window is open and compared after it has closed, so that nothing is
        // read from a closed window.
        QString estoque;
        QVERIFY(abreEFecha<TfrmEstoque>(
            frmEstoque,
            [&] {
                entrada::menuDaLinha(f.DBGrid1, 0, 1);
                entrada::escolheNoMenu(f.PopupMenu1, f.EditarEstoque1);
            },
            [&](TfrmEstoque& e) {
                // The first two parts are the values handed to the stock window, the last two what
                // its labels show; both must speak of route 11 and seller 3.
                estoque = QStringList{QString::number(uEstoqueRota::numrota), QString::number(uEstoqueRota::CodVendedor),
                                      e.Label7->text(), e.lblVendedor->text()}
                              .join(QLatin1Char('|'));
                e.close();
            }));
        QCOMPARE(estoque, QStringLiteral("11|3|11|ANA LIMA"));

        QString detalhes;
        QVERIFY(abreEFecha<TfrmDetRota>(
            frmDetRota,
            [&] {
                entrada::menuDaLinha(f.DBGrid1, 1, 1);
                entrada::escolheNoMenu(f.PopupMenu1, f.DetalhesRota1);
            },
            [&](TfrmDetRota& d) {
                detalhes = d.edtId->text() + QLatin1Char('|') + d.edtRota->text();
                d.close();
            }));
        QCOMPARE(detalhes, QStringLiteral("10|NORTE"));
        // The pointer is back to null after the closing, so a later wait in abreEFecha cannot
        // mistake the old window for a new one.
        QCOMPARE(frmDetRota, nullptr);
    }

    void theListMenuOnAnEmptyListDoesNothing()
    {
        TfrmCadRota f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        entrada::digita(f.MaskEdit1, QStringLiteral("NENHUMA"));
        entrada::clica(f.btnPesquisar);
        QCOMPARE(colunaDaGrade(f.DBGrid1), QStringList{});
        // No window may open here. The closing action is still passed, so that one opening by
        // mistake would be shut and fail the check instead of holding up the run.
        QVERIFY(!abreEFecha<TfrmEstoque>(frmEstoque, [&] { entrada::escolheNoMenu(entrada::menuDaGradeVazia(f.DBGrid1), f.EditarEstoque1); }, [](TfrmEstoque& e) { e.close(); }));
        QVERIFY(!abreEFecha<TfrmDetRota>(frmDetRota, [&] { entrada::escolheNoMenu(entrada::menuDaGradeVazia(f.DBGrid1), f.DetalhesRota1); }, [](TfrmDetRota& d) { d.close(); }));
        QVERIFY(r.messages.isEmpty());
    }
};

// Supplies main() with the application object. The test class is declared in a .cpp, so the
// include below has to bring in its moc code.
QTEST_MAIN(TestCadRota)
#include "tst_cadrota.moc"
