/*
 * Tests the vehicle window from the outside, with mouse, keys and message boxes, and compares the
 * outcome with the rows of lojas. Five vehicles are seeded before a test runs, and the test opens
 * its own window. The usual path is a double click on a list row, then Editar, typing and Salvar,
 * with veiculo() reading the result back; edita() bundles the first two steps. Some tests change
 * the table behind the window's back or hold it locked from another session, to check stale data,
 * refused writes and slow saves.
 */
#include "Entrada.h"
#include "TestDb.h"
#include "Trava.h"
#include "shell/uDados.h"
#include "platform/db/Query.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "registries/uCadVeiculo.h"

#include <QCalendarWidget>
#include <QDate>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

namespace {

// Vehicle 3 has ABC in its description only, 1 and 4 in their plates; 5 has a quote and a percent
// sign in its description and plate.
const char* const kVeiculos =
    "insert into lojas (id, nome, endereco, tipo, descricao, ativo, ano, modelo, dataCadastro) values"
    " (1, 'FIORINO BRANCA', 'ABC1D23', 'UTILITARIO', '0', 1, '0', 'FIORINO', '2025-01-10'),"
    " (2, 'KOMBI AZUL', 'XYZ9A88', 'VAN', '0', 1, '0', 'KOMBI', '2025-02-11'),"
    " (3, 'MOTO ABC', 'QWE4R56', 'MOTO', '0', 0, '0', 'CG 160', '2025-03-12'),"
    " (4, 'SAVEIRO', 'RABC567', 'PICAPE', '0', 1, '0', 'SAVEIRO', '2025-04-13'),"
    " (5, 'D''ÁGUA 100%', 'PL%100', 'VAN', '0', 1, '0', 'DUCATO', '2025-05-14')";

// Joins six columns into one string to compare. A null oleolocal is turned into "-" because
// concat_ws would drop it, while an empty model stays visible as two separators in a row, as in
// "UNO MILLE|UNO9A99|CARRO|1||-".
QString veiculo(int id)
{
    return testdb::scalar(QStringLiteral("select concat_ws('|', nome, endereco, tipo, ativo, modelo, coalesce(oleolocal,"
                                         " '-')) from lojas where id=%1")
                              .arg(id))
        .toString();
}

// Five vehicles are seeded, so 5 means that none was added or removed.
int veiculos()
{
    return testdb::scalar("select count(*) from lojas").toInt();
}

// The ids in the order of the dataset's rows, so the position of an id here is also its row in the
// list.
QList<qint64> ids(const db::Dataset* ds)
{
    QList<qint64> out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->value(r, ds->fieldIndex("id")).toLongLong();
    return out;
}

// Double click on the list row of vehicle `id`, which is what makes "Editar" take it.
void escolheNaLista(TfrmCadVeiculo& w, qint64 id)
{
    w.PageControl1->setCurrentIndex(1);
    // indexOf gives -1 for a vehicle that the list does not hold, for instance one inserted since
    // the last search.
    const int linha = int(ids(w.qryLista).indexOf(id));
    // In a helper, a failed QVERIFY records the failure and returns from the helper alone; the
    // calling test goes on to its next statement.
    QVERIFY(linha >= 0);
    entrada::duploCliqueLinha(w.DBGrid1, linha, 1);
}

// Opens an entry on the given vehicle. The list must already hold it, so a test that inserts one
// has to search first.
void edita(TfrmCadVeiculo& w, qint64 id)
{
    escolheNaLista(w, id);
    QVERIFY(w.btnAlterar->isEnabled());
    QTest::mouseClick(w.btnAlterar, Qt::LeftButton);
}

// Names the enabled controls in the fixed order of the list below, which the expected lists have
// to follow. The date pickers and ATIVO are left out, as they are never disabled.
QStringList ligados(const TfrmCadVeiculo& w)
{
    QStringList on;
    for (QWidget* c : std::initializer_list<QWidget*>{w.btnNovo, w.btnAlterar, w.btnSalvar, w.btnCancelar, w.btnExcluir,
                                                      w.btnSair, w.edtNome, w.edtPlaca, w.edtTipo, w.dbModelo, w.dbTroca})
        if (c->isEnabled())
            on << c->objectName();
    return on;
}

// The state with no entry open and no vehicle chosen, in a window where Novo has not been clicked
// yet.
const QStringList kSemEntrada{"btnNovo", "btnSair"};

// How many times a widget was painted.
class Pinturas : public QObject {
public:
    // Watches the widget through an event filter and takes the filter off again on destruction, so
    // the widget has to outlive this object: declare it after the window.
    explicit Pinturas(QWidget* w) : m_w(w) { w->installEventFilter(this); }
    ~Pinturas() override { m_w->removeEventFilter(this); }
    int vezes = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++vezes;
        // Returning false lets the event go on to the widget, which is painted as usual; the
        // filter merely counts.
        return false;
    }

private:
    QWidget* m_w;
};

} // namespace

// The window is built anew in each test, which matters here: a click on Novo changes which fields
// a later edit enables in the same window.
class TestCadVeiculo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row. The highest seeded id is 5, and the tests
    // expect the next vehicle saved to get 6.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(kVeiculos);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void opensOnTheWholeListWithOnlyNovoAndSair()
    {
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QCOMPARE(w.windowTitle(), "frmCadVeiculo");
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        QCOMPARE(w.PageControl1->tabText(0), "CADASTRO");
        QCOMPARE(w.PageControl1->tabText(1), "LISTAGEM");
        QCOMPARE(w.lblPesquisa->text(), "PESQUISA:");
        QCOMPARE(ids(w.qryLista), QList<qint64>({1, 2, 3, 4, 5}));
        QCOMPARE(ligados(w), kSemEntrada);
        // Excluir is visible although it is missing from the enabled controls: it is greyed out,
        // not hidden.
        QVERIFY(w.btnExcluir->isVisible());
        // never disabled
        QVERIFY(w.AdvDBDateTimePicker1->isEnabled() && w.AdvDBDateTimePicker2->isEnabled() && w.chkAtivo->isEnabled());
        QVERIFY(w.rbDescricao->isChecked());
        // a double click only enables Editar
        escolheNaLista(w, 2);
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        // The double click marks the vehicle without reading it, so the record stays closed until
        // Editar is clicked.
        QVERIFY(!w.qryVeiculo->active());
        QCOMPARE(ligados(w), QStringList({"btnNovo", "btnAlterar", "btnSair"}));
        // no keys of its own: Esc leaves it open, Enter in the search box does not search
        QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        entrada::digita(w.MaskEdit1, "kombi");
        QTest::keyClick(w.MaskEdit1, Qt::Key_Return);
        // The list would shrink to one vehicle if Enter searched; all five are still there.
        QCOMPARE(w.qryLista->recordCount(), 5);
    }

    // placa says which radio button is chosen, and so which column the text is looked for in. The
    // text "abc" tells the two apart: vehicle 3 by description, 1 and 4 by plate.
    void filterChoosesTheColumn_data()
    {
        QTest::addColumn<bool>("placa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<qint64>>("esperado");
        QTest::newRow("empty box lists all") << true << "" << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("description") << false << "abc" << QList<qint64>{3};
        QTest::newRow("plate, anywhere in it") << true << "abc" << QList<qint64>{1, 4};
        QTest::newRow("quote and accent are data") << false << "d'água" << QList<qint64>{5};
        // Taken as a wildcard, the sign would match all five plates; taken as a character, it is
        // found in PL%100 alone.
        QTest::newRow("percent is data") << true << "%" << QList<qint64>{5};
        QTest::newRow("nothing found") << true << "zzz" << QList<qint64>{};
    }
    void filterChoosesTheColumn()
    {
        QFETCH(bool, placa);
        QFETCH(QString, texto);
        QFETCH(QList<qint64>, esperado);
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        // The click goes near the top left corner, onto the button's circle, since the widget may
        // be wider than its caption and its middle may be empty.
        QTest::mouseClick(placa ? w.rbPlaca : w.rbDescricao, Qt::LeftButton, {}, QPoint(6, 6));
        QCOMPARE(w.rbPlaca->isChecked(), placa);
        entrada::digita(w.MaskEdit1, texto);
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        QCOMPARE(ids(w.qryLista), esperado);
        QCOMPARE(w.AdvGlowButton1->text(), "PESQUISAR");
    }

    // The first field that fails decides the message and the focus. In each row the fields before
    // it are valid and it is empty or blank.
    void salvarChecksInOrder_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("nothing") << "" << "" << "" << "Preencha a DESCRIÇÃO do Veículo antes de Salvar!" << "edtNome";
        // Spaces alone count as an empty description. The plate used is not among the seeded ones,
        // so leaving its edit raises no message of its own and the count of 1 holds.
        QTest::newRow("blanks are nothing") << "   " << "NEW1A11" << "VAN"
                                            << "Preencha a DESCRIÇÃO do Veículo antes de Salvar!" << "edtNome";
        QTest::newRow("no plate") << "GOL" << "" << "" << "Preencha a PLACA do Veículo antes de Salvar!" << "edtPlaca";
        QTest::newRow("no type") << "GOL" << "NEW1A11" << "" << "Preencha o TIPO do Veículo antes de Salvar!" << "edtTipo";
    }
    void salvarChecksInOrder()
    {
        QFETCH(QString, nome);
        QFETCH(QString, placa);
        QFETCH(QString, tipo);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        entrada::digita(w.edtNome, nome);
        entrada::digita(w.edtPlaca, placa);
        entrada::digita(w.edtTipo, tipo);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().text, mensagem);
        QCOMPARE(rec.messages.first().title, "Atenção");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QCOMPARE(veiculos(), 5);
        // The refused save leaves the entry open with its fields enabled. Sair remains enabled
        // during an entry, and Excluir is off because the vehicle is not stored yet.
        QVERIFY(w.qryVeiculo->editing());
        QCOMPARE(ligados(w), QStringList({"btnSalvar", "btnCancelar", "btnSair", "edtNome", "edtPlaca", "edtTipo",
                                          "dbModelo", "dbTroca"}));
    }

    // Covers a new vehicle from Novo to the stored row, including the columns that no field was
    // typed into.
    void newVehicleIsSavedAndTheListWaitsForASearch()
    {
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QVERIFY(w.chkAtivo->isChecked());
        entrada::digita(w.edtNome, "strada prata");
        entrada::digita(w.edtPlaca, "new1a11");
        entrada::digita(w.edtTipo, "picape");
        entrada::digita(w.dbTroca, "posto são joão");
        // the oil change picked in the calendar, which opens on today: one day on
        ui::DBDateEdit* troca = w.AdvDBDateTimePicker1;
        // The picker's tool button is the arrow that drops the calendar down.
        auto* seta = troca->findChild<QToolButton*>();
        QVERIFY(seta);
        QTest::mouseClick(seta, Qt::LeftButton);
        QCalendarWidget* calendario = w.AdvDBDateTimePicker1->calendarWidget();
        // The calendar may appear a little after the click, so the test waits before it relies on
        // the selected date.
        QTRY_VERIFY(calendario->isVisible());
        QCOMPARE(calendario->selectedDate(), QDate::currentDate());
        // This is the name Qt gives to the grid of days inside a QCalendarWidget; the arrow keys
        // have to go there to move the selection.
        auto* dias = calendario->findChild<QAbstractItemView*>("qt_calendar_calendarview");
        QVERIFY(dias);
        // Right moves from today to tomorrow, and Return takes that day and closes the calendar.
        QTest::keyClick(dias, Qt::Key_Right);
        QTest::keyClick(dias, Qt::Key_Return);
        QTRY_VERIFY(!calendario->isVisible());
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);

        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.lastFull()));
        // Untyped columns get fixed values: ativo is 1, descricao and ano are 0, and modelo is an
        // empty text, hence the two bars before POSTO. The registration date is today, the oil
        // change tomorrow, and the licensing date stays null, shown as "-".
        QCOMPARE(testdb::scalar("select concat_ws('|', nome, endereco, tipo, ativo, descricao, ano, modelo, oleolocal,"
                                " dataCadastro, dttrocaoleo, coalesce(dtemplacamento, '-')) from lojas where id=6")
                     .toString(),
                 QStringLiteral("STRADA PRATA|NEW1A11|PICAPE|1|0|0||POSTO SÃO JOÃO|%1|%2 00:00:00|-")
                     .arg(QDate::currentDate().toString(Qt::ISODate), QDate::currentDate().addDays(1).toString(Qt::ISODate)));
        QVERIFY(!w.qryVeiculo->active());
        // Novo left the model and oil-change place enabled; nothing else but Novo and Sair
        QCOMPARE(ligados(w), QStringList({"btnNovo", "btnSair", "dbModelo", "dbTroca"}));
        // The new vehicle is in the table but not in the list, which is read again when the search
        // button is clicked.
        QCOMPARE(w.qryLista->recordCount(), 5);
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        QCOMPARE(w.qryLista->recordCount(), 6);
    }

    // Follows the plate check through three cases: a taken plate on a new vehicle, a free one, and
    // a taken one on a vehicle that already exists.
    void plateAlreadyRegisteredIsRefusedForANewVehicleOnLeaving()
    {
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        entrada::digita(w.edtPlaca, "abc1d23");
        QTest::keyClick(w.edtPlaca, Qt::Key_Tab);
        QCoreApplication::processEvents(); // the check runs once the focus has moved
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().title, "Atenção!");
        QCOMPARE(rec.messages.first().text, "A PLACA já está cadastrada! Verifique!");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        // The refused plate is removed from the edit and from the record behind it, so a later
        // save cannot pick it up from there.
        QCOMPARE(w.edtPlaca->text(), "");
        QCOMPARE(w.qryVeiculo->asString("endereco"), "");
        QVERIFY(w.edtPlaca->hasFocus());

        // a new plate passes, and Enter leaves the edit as Tab does
        entrada::digita(w.edtPlaca, "new1a11");
        QTest::keyClick(w.edtPlaca, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The count is still the one message from the first plate, so the free plate raised none.
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY(w.edtTipo->hasFocus());
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);

        // an existing vehicle is not checked
        edita(w, 2);
        // This is the plate of vehicle 1, typed into vehicle 2: during an edit it is kept and no
        // message is added.
        entrada::digita(w.edtPlaca, "abc1d23");
        QTest::keyClick(w.edtPlaca, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(w.edtPlaca->text(), "ABC1D23");
    }

    // However the plate edit is left, a taken plate is refused with the box the clerk sees, the
    // edit is emptied and keeps the focus: the next keys go into the plate, never the type.
    void takenPlateKeepsTheFocusHoweverLeft_data()
    {
        // The rows come from the shared list of ways to leave an edit, which provides the saida
        // column fetched below.
        entrada::saidas();
    }
    void takenPlateKeepsTheFocusHoweverLeft()
    {
        QFETCH(QString, saida);
        entrada::CaixasRespondidas caixas;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        entrada::digita(w.edtNome, "strada prata");
        entrada::digita(w.edtTipo, "picape");
        entrada::digita(w.edtPlaca, "abc1d23");
        // The type edit and Salvar are the two places to go to; which one is used, and how,
        // depends on saida.
        entrada::sai(w.edtPlaca, saida, w.edtTipo, w.btnSalvar);
        // The check runs after the focus has moved, so the box is waited for. What was seen is
        // kept as title and text with a bar between them.
        QTRY_COMPARE(caixas.vistas.join("/"), "Atenção!|A PLACA já está cadastrada! Verifique!");
        // back in the window, as the window system gives it back after the box
        QCOMPARE(w.focusWidget(), w.edtPlaca);
        QVERIFY(entrada::ativa(&w));
        QCOMPARE(QApplication::focusWidget(), w.edtPlaca);
        QCOMPARE(w.edtPlaca->text(), "");
        // The keys go to whatever has the focus instead of to the plate by name. Had the focus
        // slipped to the type, PICAPE would have changed and the plate would still be empty.
        QTest::keyClicks(QApplication::focusWidget(), "new");
        QCOMPARE(w.edtPlaca->text(), "NEW");
        QCOMPARE(w.edtTipo->text(), "PICAPE");
        QCOMPARE(veiculos(), 5);
        QCOMPARE(caixas.vistas.size(), 1); // nothing asked twice
    }

    // A date is stored as typed, or refused with the window's warning and the focus back on it:
    // never another date, never dropped.
    void datesAreStoredAsTyped_data()
    {
        // An empty aviso means that the save must go through; otherwise it must be refused with
        // that text. gravado is what the table holds after the first click on Salvar in both
        // cases.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("gravado");
        const QString aviso = "Data inválida: confira o dia, o mês e o ano em DT. EMPLACAMENTO.";
        // The digits are day, month and year: 05032026 is 5 March 2026.
        QTest::newRow("typed into an empty picker") << qint64(1) << "05032026" << "" << "2026-03-05 00:00:00";
        QTest::newRow("typed over a date") << qint64(2) << "28022027" << "" << "2027-02-28 00:00:00";
        // The 31st is not rolled over into March; the save is refused and the date set up
        // beforehand, 10 February, stays.
        QTest::newRow("31 February over a date") << qint64(2) << "31022026" << aviso << "2026-02-10 00:00:00";
        QTest::newRow("a partial date") << qint64(2) << "1502" << aviso << "2026-02-10 00:00:00";
        // Emptying the picker is a valid entry: the column becomes null, which reads as "-".
        QTest::newRow("emptied") << qint64(2) << "" << "" << "-";
    }
    void datesAreStoredAsTyped()
    {
        QFETCH(qint64, id);
        QFETCH(QString, digitado);
        QFETCH(QString, aviso);
        QFETCH(QString, gravado);
        // Gives vehicle 2 a date to overwrite or keep, while vehicle 1 stays without one for the
        // empty picker.
        testdb::exec("update lojas set dtemplacamento = '2026-02-10' where id = 2");
        // Reads the column from the database at each call. A T between date and time is replaced
        // by a space, so one expected form is enough.
        const auto guardado = [id] {
            return testdb::scalar(QStringLiteral("select coalesce(dtemplacamento, '-') from lojas where id = %1").arg(id))
                .toString()
                .replace('T', ' ');
        };
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        edita(w, id);
        entrada::digita(w.AdvDBDateTimePicker2, digitado);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        if (aviso.isEmpty()) {
            QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.lastText()));
            QCOMPARE(guardado(), gravado);
            // The accepted rows end here; what follows concerns the refused ones.
            return;
        }
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().title, "Atenção");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Warning);
        QCOMPARE(rec.lastText(), aviso);
        QCOMPARE(QApplication::focusWidget(), w.AdvDBDateTimePicker2);
        QCOMPARE(guardado(), gravado);
        QVERIFY(w.qryVeiculo->editing());
        // the clerk mends it where it stands
        entrada::digita(w.AdvDBDateTimePicker2, "15022026");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        // Still the single message from the first attempt, so the corrected date was accepted
        // without another one.
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(guardado(), "2026-02-15 00:00:00");
    }

    void deletionAsksFirst_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("No keeps it") << false;
        QTest::newRow("Yes deletes it") << true;
    }
    void deletionAsksFirst()
    {
        QFETCH(bool, sim);
        PromptRecorder rec;
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        rec.answers << (sim ? ui::Answer::Yes : ui::Answer::No);
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        edita(w, 2);
        // An unsaved change tells two things apart after a No: the table must keep KOMBI AZUL, and
        // the open entry must keep MUDADO.
        entrada::digita(w.edtNome, "mudado");
        QTest::mouseClick(w.btnExcluir, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().text, "Tem certeza que deseja excluir esse VEICULO?");
        QCOMPARE(rec.messages.first().title, "Atenção");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Question);
        QCOMPARE(rec.messages.first().buttons, ui::Buttons::YesNo);
        QCOMPARE(veiculos(), sim ? 4 : 5);
        // The total alone would not show which vehicle went, so the chosen one is counted by its
        // id too.
        QCOMPARE(testdb::scalar("select count(*) from lojas where id=2").toInt(), sim ? 0 : 1);
        if (!sim)
            QCOMPARE(veiculo(2), "KOMBI AZUL|XYZ9A88|VAN|1|KOMBI|-");
        if (sim) {
            QVERIFY(!w.qryVeiculo->active());
            QCOMPARE(w.PageControl1->currentIndex(), 1);
            QCOMPARE(ligados(w), kSemEntrada);
            QCOMPARE(w.qryLista->recordCount(), 5); // until the next search
        } else {
            // Answering No goes back to the entry as it was, with the typed name still waiting to
            // be saved or cancelled.
            QVERIFY(w.qryVeiculo->editing());
            QCOMPARE(w.edtNome->text(), "MUDADO");
        }
    }

    // The vehicles Editar chooses from are read again: one registered elsewhere after the window
    // read them is edited, one deleted elsewhere is reported, and no other vehicle is ever edited.
    void editarNeverEditsAnotherVehicle()
    {
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton); // reads every vehicle, the new one last
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
        // Inserted behind the window after it has read the vehicles; the search that follows puts
        // it in the list, where edita() can find it.
        testdb::exec("insert into lojas (id, nome, endereco, tipo, ativo, modelo) values (9, 'UNO', 'UNO9A99', 'CARRO', 1, '')");
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        edita(w, 9);
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(w.edtNome->text(), "UNO");
        entrada::digita(w.edtNome, "uno mille");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(veiculo(9), "UNO MILLE|UNO9A99|CARRO|1||-");
        // Vehicle 5 was the last one when the window read them, so an edit placed by an outdated
        // position could have landed on it.
        QCOMPARE(veiculo(5), "D'ÁGUA 100%|PL%100|VAN|1|DUCATO|-");

        // Editar takes the list's row, wherever the vehicles were left
        edita(w, 3);
        QCOMPARE(w.edtNome->text(), "MOTO ABC");
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);

        // There is no new search after this, so the list still shows vehicle 4 and it can be
        // double-clicked and sent to Editar.
        testdb::exec("delete from lojas where id=4");
        edita(w, 4);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().text, "Veículo não encontrado! Ele pode ter sido excluído. Pesquise novamente.");
        QCOMPARE(rec.messages.first().icon, ui::Icon::Warning);
        QVERIFY(!w.qryVeiculo->editing());
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        QVERIFY(!w.btnSalvar->isEnabled());
        // The button is disabled and the click must do nothing. The names are then read in id
        // order, to show that 4 is the one missing and that no other vehicle took on its data.
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(testdb::scalar("select group_concat(nome order by id separator '|') from lojas").toString(),
                 "FIORINO BRANCA|KOMBI AZUL|MOTO ABC|D'ÁGUA 100%|UNO MILLE");
    }

    // Ticking ATIVO or picking a date on a vehicle shown outside an entry is never saved.
    void changesOutsideAnEntryAreDropped()
    {
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        edita(w, 1);
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
        w.PageControl1->setCurrentIndex(0);
        QVERIFY(w.chkAtivo->isChecked());
        // Cancelling left vehicle 1 on display, and ATIVO can still be ticked there. The tick
        // changes the box, but opening and saving vehicle 2 must not carry it into the table.
        QTest::mouseClick(w.chkAtivo, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(!w.chkAtivo->isChecked());
        edita(w, 2);
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(veiculo(1), "FIORINO BRANCA|ABC1D23|UTILITARIO|1|FIORINO|-");
    }

    void modelAndOilPlaceFollowAnEarlierNovo()
    {
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        edita(w, 2);
        // In a window where Novo has not been used, an edit leaves the model and the oil-change
        // place disabled.
        QCOMPARE(ligados(w), QStringList({"btnSalvar", "btnCancelar", "btnExcluir", "btnSair", "edtNome", "edtPlaca",
                                          "edtTipo"}));
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
        QCOMPARE(ligados(w), kSemEntrada);
        // One click on Novo enables those two fields, and cancelling does not disable them again,
        // so the next edit can change the model.
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
        edita(w, 2);
        QVERIFY(w.dbModelo->isEnabled() && w.dbTroca->isEnabled());
        entrada::digita(w.dbModelo, "kombi 1.4");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(veiculo(2), "KOMBI AZUL|XYZ9A88|VAN|1|KOMBI 1.4|-");
    }

    void refusedWriteKeepsTheEntryOpen()
    {
        // From here on the server refuses an update of a vehicle with an error of its own, which
        // stands for a write that fails after the window's checks have passed.
        testdb::exec("create trigger recusa before update on lojas for each row"
                     " signal sqlstate '45000' set message_text = 'veiculo bloqueado'");
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        edita(w, 2);
        entrada::digita(w.edtNome, "kombi branca");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.lastText(), "O banco de dados recusou a operação.");
        // The box shows a general sentence, and the server's own text is kept apart in the detail.
        QVERIFY(rec.messages.last().detail.contains("veiculo bloqueado"));
        QVERIFY(w.qryVeiculo->editing());
        // Nothing typed is lost: the entry stays open with the new name, and the user can try
        // again or cancel.
        QCOMPARE(w.edtNome->text(), "KOMBI BRANCA");
        QVERIFY(w.btnSalvar->isEnabled() && w.btnCancelar->isEnabled() && w.edtNome->isEnabled());
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
        QCOMPARE(ligados(w), kSemEntrada);
        QCOMPARE(veiculo(2), "KOMBI AZUL|XYZ9A88|VAN|1|KOMBI|-");
    }

    // Another clerk changed the vehicle meanwhile: the save is refused, the vehicle is shown as it
    // is now, and the buttons say that no entry is open.
    void staleSaveShowsTheVehicleAsItIsWithItsButtons()
    {
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        edita(w, 2);
        // Comes between Editar and Salvar, so the window is holding a name that is no longer the
        // stored one.
        testdb::exec("update lojas set nome = 'KOMBI VERDE' where id = 2");
        entrada::digita(w.edtNome, "kombi branca");
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QCOMPARE(rec.lastText(), "Este registro foi alterado por outro usuário. Os dados foram recarregados.");
        QVERIFY(!w.qryVeiculo->editing());
        // The reloaded name replaces the typed one, and the table keeps the other clerk's change
        // instead of being overwritten.
        QCOMPARE(w.edtNome->text(), "KOMBI VERDE");
        QCOMPARE(ligados(w), kSemEntrada);
        QCOMPARE(veiculo(2), "KOMBI VERDE|XYZ9A88|VAN|1|KOMBI|-");
    }

    // While a save waits on the server (another session holds the table), the window is painted
    // again, the pointer is busy and what the user types meanwhile is not taken.
    void saveWaitingOnTheServerKeepsTheWindowPainted()
    {
        // a save that never ends would hang the test: it ends after 10 s
        testdb::reopenDataModule(testdb::scalar("select database()").toString(), 10);

        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        edita(w, 2);
        entrada::digita(w.edtNome, "kombi branca");
        Pinturas pinturas(&w);
        // Taken after the vehicle has been opened for editing, so that the save is what has to
        // wait for the lock.
        Trava trava(QStringLiteral("lojas"));
        // Minus one means that no wait has been seen yet; afterwards it holds the number of
        // paintings at the moment the wait was noticed.
        int antes = -1;
        bool ocupado = false;
        QString digitado;
        // This is called again until it returns true. It waits until the save is blocked, notes
        // the paint count and asks for a repaint, waits until the count has risen, and then looks
        // at the pointer, types a key and releases the table.
        aCadaVolta(&w, [&] {
            if (trava.esperas().isEmpty())
                return false;
            if (antes < 0) {
                antes = pinturas.vezes;
                w.update();
                return false;
            }
            if (pinturas.vezes == antes)
                return false;
            ocupado = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            QTest::keyClick(w.edtNome, Qt::Key_X);
            digitado = w.edtNome->text();
            // The click on Salvar below does not come back until the save has ended, so the lock
            // has to be released from in here.
            trava.solta();
            return true;
        });
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.lastText()));
        // Shows that the save really was blocked; without a wait, the checks made during it would
        // never have run.
        QVERIFY(antes >= 0);
        QVERIFY(ocupado);
        // The X typed during the wait did not reach the edit, and the stored name below does not
        // have it either.
        QCOMPARE(digitado, "KOMBI BRANCA");
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(veiculo(2), "KOMBI BRANCA|XYZ9A88|VAN|1|KOMBI|-");
    }

    // The plate's check on leaving it runs once the window is free: a save the server keeps
    // waiting never has it run in the middle, where it would find the plate just inserted.
    void plateLeftJustBeforeASlowSaveIsNotTakenForAnother_data()
    {
        QTest::addColumn<bool>("pelaTecla");
        QTest::newRow("Tab, then Salvar") << true;
        QTest::newRow("the type typed, then Salvar") << false;
    }
    void plateLeftJustBeforeASlowSaveIsNotTakenForAnother()
    {
        QFETCH(bool, pelaTecla);
        // a save that never ends would hang the test: it ends after 10 s
        testdb::reopenDataModule(testdb::scalar("select database()").toString(), 10);

        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        entrada::digita(w.edtNome, "strada prata");
        // The plate is the last thing left before Salvar in both cases. Here it is typed first and
        // left when the type is typed into; in the other case it comes after the type and is left
        // by Tab.
        if (!pelaTecla)
            entrada::digita(w.edtPlaca, "new1a11");
        entrada::digita(w.edtTipo, "picape");
        if (pelaTecla) {
            entrada::digita(w.edtPlaca, "new1a11");
            QTest::keyClick(w.edtPlaca, Qt::Key_Tab);
        }
        Trava trava(QStringLiteral("lojas"));
        int voltas = 0;
        aCadaVolta(&w, [&] {
            // The turns are counted only while the save is blocked, as the first condition cuts
            // the second one off. The table is released on the fifth, which gives a pending plate
            // check several chances to run too early.
            if (trava.esperas().isEmpty() || ++voltas < 5)
                return false;
            trava.solta();
            return true;
        });
        // The server numbers its connections, so the same number before and after means the
        // connection was not replaced meanwhile; -1 stands for a query that failed.
        const auto sessao = [] {
            QSqlQuery q(db::connection());
            return q.exec(QStringLiteral("select connection_id()")) && q.next() ? q.value(0).toLongLong() : -1;
        };
        const qint64 antes = sessao();
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
        QTRY_VERIFY(!w.qryVeiculo->editing());
        // Leaves time for a plate check that comes late, so that its message would be caught by
        // the next line.
        QTest::qWait(50);
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.lastFull()));
        // Fewer than five turns would mean that the save was not held up as intended, and the
        // missing message would prove nothing.
        QVERIFY(voltas >= 5);
        QCOMPARE(sessao(), antes); // no statement was cut off by the timeout
        QCOMPARE(veiculo(6), "STRADA PRATA|NEW1A11|PICAPE|1||-");
        QVERIFY(!w.qryVeiculo->active());
    }

    // Sair in the middle of an entry closes the window without a question, and the vehicle that
    // was begun is dropped: the count stays at five.
    void sairDuringAnEntryClosesWithoutSaving()
    {
        PromptRecorder rec;
        TfrmCadVeiculo w;
        QVERIFY(entrada::ativa(&w));
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        entrada::digita(w.edtNome, "gol");
        QTest::mouseClick(w.btnSair, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(veiculos(), 5);
    }
};

// Supplies main() with the application object; the include that follows brings in the moc code for
// the class declared above.
QTEST_MAIN(TestCadVeiculo)
#include "tst_cadveiculo.moc"
