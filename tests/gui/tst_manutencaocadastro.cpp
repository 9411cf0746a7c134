/*
 * Drives the registry maintenance window with simulated clicks and keys, then reads the test
 * database to see what each run wrote. A run goes through a table row by row, puts its text in
 * capitals without accents, and hands control back to the event loop between rows. The observer
 * here relies on that: its timer fires inside the click that started the run, notes label and
 * gauge, and may click or press Esc while rows are still to come. A click on a run button returns
 * only when the run is over, so results are read straight after it.
 */
#include "TestDb.h"
#include "platform/ui/GlowButton.h"
#include "registries/uManutencaoCadastro.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Quotes in the street are doubled for the SQL literal, so d'Água is stored with its one
// apostrophe.
void cliente(int id, const QString& rua)
{
    // The columns a run rewrites start with small letters or accents, so a skipped one shows. The
    // note in obs is in small letters too, to show that a run leaves it alone.
    testdb::exec(QStringLiteral("insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento,"
                                " contato1, obs, idRef, dataCadastro, ativo) values (%1, 'José d''Ávila', '%2', '1',"
                                " 'Centro', 'São Paulo', 'sp', 'casa', '(83)99999-0000', 'obs intocada', 0, now(), 1)")
                     .arg(id)
                     .arg(QString(rua).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

QString cidades()
{
    // group_concat skips nulls, so a name left null is spelled out as <null>; an empty name shows
    // as nothing between two bars.
    return testdb::scalar("select group_concat(coalesce(nome, '<null>') order by id separator '|') from municipios")
        .toString();
}

// What the window shows each time it hands control back between rows, until it is told to stop.
struct Observador {
    TfrmManutencaoCadastro& w;
    // One entry per distinct state, label then gauge, such as "2 de 3 / 2".
    QStringList visto;
    std::function<void(int)> aCada; // called with the number of the pass, from 1
    QTimer timer;

    // A read or a row that waits long on the server turns the event loop meanwhile: before the
    // first row nothing is counted, and what is shown then is the same as before and counts once.
    explicit Observador(TfrmManutencaoCadastro& janela) : w(janela)
    {
        // An interval of 0 fires on each turn of the event loop, so no hand-over between rows is
        // missed.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!w.rodando() || w.Gauge1->value() == 0)
                return;
            const QString agora = w.Label1->text() + QStringLiteral(" / %1").arg(w.Gauge1->value());
            if (!visto.isEmpty() && visto.last() == agora)
                return;
            // Recorded before the callback runs: the pass number is the new size, and if the
            // callback turns the event loop again, the same state is already the last entry and is
            // not counted twice.
            visto << agora;
            if (aCada)
                aCada(int(visto.size()));
        });
        timer.start();
    }
};

// Esc goes where the user's key goes: to the control with the focus.
void esc(QWidget& w)
{
    // With no control focused, the key goes to the window itself.
    QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
}

} // namespace

class TestManutencaoCadastro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row too, so no row sees what another one wrote.
    void init() { testdb::freshDatabase(); }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void normalForm_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("normal");
        // The apostrophe becomes a space rather than vanishing: d'Água gives D AGUA, two words.
        QTest::newRow("street") << QStringLiteral("Rua São João d'Água") << QStringLiteral("RUA SAO JOAO D AGUA");
        QTest::newRow("cedilla and tilde") << QStringLiteral("açaí Ñandú") << QStringLiteral("ACAI NANDU");
        QTest::newRow("signs and digits stay") << QStringLiteral("av. 7-b, %_\\\"x\"") << QStringLiteral("AV. 7-B, %_\\\"X\"");
        // A letter without a known plain form is not even raised to a capital: å stays å, while
        // the é beside it becomes E.
        QTest::newRow("unknown letters stay, small ones too")
            << QStringLiteral("åÅøßÿ é") << QStringLiteral("åÅøßÿ E");
        QTest::newRow("empty") << QString() << QString();
    }
    void normalForm()
    {
        QFETCH(QString, texto);
        QFETCH(QString, normal);
        QCOMPARE(TfrmManutencaoCadastro::FormaNormal(texto), normal);
    }

    void customersAreRewrittenWithQuotesAndAccentsAsData()
    {
        cliente(3, QStringLiteral("Rua São João d'Água"));
        // The quote in this street would end the text of any statement it was pasted into. The
        // street must come back as one value, its quote turned into a space and the rest in
        // capitals.
        cliente(8, QStringLiteral("travessa 5 de julho'; drop table clientes; --"));
        TfrmManutencaoCadastro w;
        QCOMPARE(w.windowTitle(), QStringLiteral("MANUTENÇÃO DE CADASTROS"));
        QCOMPARE(w.Label1->text(), QStringLiteral("Label1"));
        w.show();
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);

        QCOMPARE(testdb::scalar("select concat_ws('|', nome, rua, bairro, cidade, complemento, estado, numero, obs)"
                                " from clientes where id=3")
                     .toString(),
                 QStringLiteral("JOSE D AVILA|RUA SAO JOAO D AGUA|CENTRO|SAO PAULO|CASA|SP|1|obs intocada"));
        QCOMPARE(testdb::scalar("select rua from clientes where id=8").toString(),
                 QStringLiteral("TRAVESSA 5 DE JULHO ; DROP TABLE CLIENTES; --"));
        // The label counts rows, not ids: customers 3 and 8 end as "2 de 2".
        QCOMPARE(w.Label1->text(), QStringLiteral("2 de 2"));
        QCOMPARE(w.Gauge1->maximum(), 2);
        QCOMPARE(w.Gauge1->value(), 2);
        QVERIFY(!w.rodando());
    }

    void citiesAreRewrittenAndANullNameBecomesEmpty()
    {
        testdb::exec("insert into municipios (id, iduf, nome, uf) values (1, 25, 'São João d''Água', 'PB'),"
                     " (2, 25, null, 'PB'), (3, 25, 'Ærøskøbing', 'PB')");
        // A customer with accents in the street, to show that the cities' button leaves customers
        // alone.
        cliente(1, QStringLiteral("Rua São João"));
        TfrmManutencaoCadastro w;
        w.show();
        QTest::mouseClick(w.AdvGlowButton2, Qt::LeftButton);
        // Id 2 shows as nothing between the bars, so its null was written as an empty name. Æ and
        // ø stay as they were.
        QCOMPARE(cidades(), QStringLiteral("SAO JOAO D AGUA||ÆRøSKøBING"));
        QCOMPARE(testdb::scalar("select rua from clientes where id=1").toString(), QStringLiteral("Rua São João"));
        QCOMPARE(w.Label1->text(), QStringLiteral("3 de 3"));
    }

    void anEmptyTableWritesNothingAndKeepsTheLabel()
    {
        // The first run leaves "1 de 1" on the label; the run over the empty table must not touch
        // it, though it does put the gauge back to 0.
        cliente(1, QStringLiteral("rua a"));
        TfrmManutencaoCadastro w;
        w.show();
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        QCOMPARE(w.Label1->text(), QStringLiteral("1 de 1"));
        QTest::mouseClick(w.AdvGlowButton2, Qt::LeftButton);
        QCOMPARE(w.Label1->text(), QStringLiteral("1 de 1"));
        QCOMPARE(w.Gauge1->value(), 0);
        QVERIFY(w.Gauge1->maximum() > w.Gauge1->minimum()); // an empty gauge, not a busy one
        QCOMPARE(testdb::scalar("select count(*) from municipios").toInt(), 0);
    }

    void progressShowsRowOfRowsBetweenRows()
    {
        for (int id = 1; id <= 3; ++id)
            cliente(id, QStringLiteral("rua á"));
        TfrmManutencaoCadastro w;
        w.show();
        // Created before the click, since the click does not return until the rows are done.
        Observador o(w);
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        // The third entry shows that control is handed back after the last row as well, while the
        // run still counts as going on.
        QCOMPARE(o.visto, QStringList({"1 de 3 / 1", "2 de 3 / 2", "3 de 3 / 3"}));
    }

    // A click on the other button waits for the run going on; one on the running button or on a
    // waiting one does nothing. The runs follow each other, never inside each other.
    void clicksDuringARunNeverInterleave()
    {
        for (int id = 1; id <= 3; ++id)
            cliente(id, QStringLiteral("rua á"));
        testdb::exec("insert into municipios (id, iduf, nome, uf) values (1, 25, 'Sousa', 'PB'), (2, 25, 'Patos', 'PB')");
        TfrmManutencaoCadastro w;
        w.show();
        Observador o(w);
        o.aCada = [&](int passo) {
            if (passo == 1) {
                // Of these three clicks the first queues the cities, the second hits the running
                // button and the third the waiting one, so just one more run may follow.
                QTest::mouseClick(w.AdvGlowButton2, Qt::LeftButton);
                QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
                QTest::mouseClick(w.AdvGlowButton2, Qt::LeftButton);
            }
        };
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        // The cities start at "1 de 2" only after the customers reach "3 de 3".
        QCOMPARE(o.visto, QStringList({"1 de 3 / 1", "2 de 3 / 2", "3 de 3 / 3", "1 de 2 / 1", "2 de 2 / 2"}));
        QCOMPARE(cidades(), QStringLiteral("SOUSA|PATOS"));
        QCOMPARE(testdb::scalar("select count(*) from clientes where rua='RUA A'").toInt(), 3);
        QVERIFY(!w.rodando());
        QVERIFY(w.isVisible());
    }

    void closingWithoutARun_data()
    {
        QTest::addColumn<bool>("porTecla");
        QTest::newRow("Sair") << false;
        QTest::newRow("Esc") << true;
    }
    void closingWithoutARun()
    {
        QFETCH(bool, porTecla);
        TfrmManutencaoCadastro w;
        QCOMPARE(w.btnSair->text(), QStringLiteral("Sair [ESC]"));
        bool fechou = false;
        // exec() blocks, so the key or click is queued to happen inside its event loop.
        QTimer::singleShot(0, [&] {
            if (porTecla)
                esc(w);
            else
                QTest::mouseClick(w.btnSair, Qt::LeftButton);
            fechou = !w.isVisible();
        });
        w.exec();
        QVERIFY(fechou);
    }

    // Leaving during a run stops it after the row being written, and the window closes with
    // the rows before it rewritten and the others as they were; a waiting run never starts.
    void closingDuringARunStopsAfterTheRowBeingWritten_data() { closingWithoutARun_data(); }
    void closingDuringARunStopsAfterTheRowBeingWritten()
    {
        QFETCH(bool, porTecla);
        for (int id = 1; id <= 4; ++id)
            cliente(id, QStringLiteral("rua á"));
        testdb::exec("insert into municipios (id, iduf, nome, uf) values (1, 25, 'Sousa', 'PB')");
        TfrmManutencaoCadastro w;
        Observador o(w);
        bool abertaDuranteALinha = false;
        o.aCada = [&](int passo) {
            if (passo == 2) {
                // Queues a cities run just before leaving, to prove that it is dropped: the city
                // must still read "Sousa" at the end.
                QTest::mouseClick(w.AdvGlowButton2, Qt::LeftButton);
                if (porTecla)
                    esc(w);
                else
                    QTest::mouseClick(w.btnSair, Qt::LeftButton);
                // Read right after asking to leave: the window has to stay open until the row
                // under way is finished.
                abertaDuranteALinha = w.isVisible();
            }
        };
        QTimer::singleShot(0, [&] { QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton); });
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QVERIFY(abertaDuranteALinha);
        QCOMPARE(o.visto, QStringList({"1 de 4 / 1", "2 de 4 / 2"}));
        // Rows 1 and 2 are rewritten, 3 and 4 untouched, matching the two passes seen.
        QCOMPARE(testdb::scalar("select group_concat(rua order by id separator '|') from clientes").toString(),
                 QStringLiteral("RUA A|RUA A|rua á|rua á"));
        QCOMPARE(cidades(), QStringLiteral("Sousa"));
        QVERIFY(!w.rodando());
    }

    void aFailingRowStopsTheRunWithTheServersText()
    {
        for (int id = 1; id <= 3; ++id)
            cliente(id, QStringLiteral("rua á"));
        // The server refuses row 2 alone, so a run that skipped the failure and went on would be
        // seen rewriting row 3.
        testdb::exec("create trigger recusa before update on clientes for each row"
                     " begin if new.id = 2 then signal sqlstate '45000' set message_text = 'linha recusada'; end if; end");
        PromptRecorder rec;
        TfrmManutencaoCadastro w;
        w.show();
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY(rec.lastFull().contains("linha recusada"));
        // Row 1 keeps its new text: a later failure does not undo rows already written.
        QCOMPARE(testdb::scalar("select group_concat(rua order by id separator '|') from clientes").toString(),
                 QStringLiteral("RUA A|rua á|rua á"));
        QCOMPARE(w.Label1->text(), QStringLiteral("1 de 3"));
        QVERIFY(!w.rodando());
        // the window is usable again
        testdb::exec("drop trigger recusa");
        // The new run starts again at row 1; its "RUA A" is already in normal form, so rewriting
        // it changes nothing.
        QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton);
        QCOMPARE(w.Label1->text(), QStringLiteral("3 de 3"));
    }
};

QTEST_MAIN(TestManutencaoCadastro)
#include "tst_manutencaocadastro.moc"
