/*
 * Drives the route search screen, TfrmDespesas, through simulated clicks and typing, and checks
 * which route ids its grid lists. The database is rebuilt and filled with the same six routes
 * before each test function and data row, so no case sees another's changes. A search goes through
 * one helper that sets the filter, types the text and presses the button, and a second helper
 * reads the ids back in sorted order. The last case follows a double click from the grid into
 * TfrmDetRota.
 */
#include "Entrada.h"
#include "Grade.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "routes/uDespesas.h"
#include "routes/uDetRota.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Routes of two sellers, with ids that hold "12" in several places; route 130's seller is gone.
const char* const kRotas =
    "insert into usuarios (id, nome, login, nivel, ativo) values (2, 'JOÃO BATISTA', 'JOAO', 5, 1),"
    " (3, 'ANA D''ÁVILA', 'ANA', 5, 1);\n"
    "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values"
    " (5, 'NORTE', 'MARÇO', 2, 0, 1, 0, 0), (12, 'SUL 12', 'ABRIL', 3, 0, 1, 0, 0), (21, 'LESTE', 'MAIO', 2, 0, 1, 0, 0),"
    " (112, 'OESTE', 'JUNHO', 3, 1, 1, 0, 0), (120, 'CENTRO SUL', 'JULHO', 2, 1, 1, 0, 0),"
    " (130, 'SEM VENDEDOR', 'JULHO', 99, 1, 1, 0, 0)";

// Sorts as text, so expected lists must read "112", "12", "120", "21", "5"; the grid's own row
// order is not checked.
QStringList ids(const TfrmDespesas& f)
{
    QStringList out = colunaDaGrade(f.DBGrid1);
    out.sort();
    return out;
}

void pesquisa(TfrmDespesas& f, int filtro, const QString& texto)
{
    entrada::clica(f.filtros->button(filtro));
    entrada::digita(f.Edit1, texto);
    QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
}

} // namespace

class TestConsultaRotas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(kRotas);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void opensWithEveryRouteOfAnExistingSeller()
    {
        TfrmDespesas f;
        QVERIFY(entrada::ativa(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("frmDespesas"));
        QCOMPARE(f.PageControl1->tabText(0), QStringLiteral("ROTAS"));
        QCOMPARE(f.RadioGroup1->title(), QStringLiteral("FILTROS:"));
        QCOMPARE(f.filtros->checkedButton()->text(), QStringLiteral("ID"));
        // Five of the six routes: 130 has idRef 99, which matches no row in usuarios.
        QCOMPARE(ids(f), (QStringList{"112", "12", "120", "21", "5"}));
        QCOMPARE(f.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("MÊS"));
    }

    void eachFilterSearchesItsColumn_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("achadas");
        QTest::newRow("ID anywhere in the id") << 0 << "12" << QStringList{"112", "12", "120"};
        QTest::newRow("ID one digit") << 0 << "5" << QStringList{"5"};
        QTest::newRow("seller, typed in lower case") << 1 << "joao" << QStringList{"120", "21", "5"};
        // The login is ANA, so this can only match through the name; it also needs Á to match a
        // plain A and the quote to reach the query intact.
        QTest::newRow("seller with an apostrophe") << 1 << "d'av" << QStringList{"112", "12"};
        QTest::newRow("route name") << 2 << "SUL" << QStringList{"12", "120"};
        QTest::newRow("empty text, any filter") << 2 << "" << QStringList{"112", "12", "120", "21", "5"};
        // The text is route 130's own name, so the route filter would find it if the missing
        // seller did not exclude it.
        QTest::newRow("a seller who is gone") << 2 << "SEM VENDEDOR" << QStringList{};
    }
    void eachFilterSearchesItsColumn()
    {
        QFETCH(int, filtro);
        QFETCH(QString, texto);
        QFETCH(QStringList, achadas);
        TfrmDespesas f;
        QVERIFY(entrada::ativa(&f));
        PromptRecorder r;
        pesquisa(f, filtro, texto);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.lastText()));
        QCOMPARE(f.Edit1->text(), texto.toUpper());
        QCOMPARE(ids(f), achadas);
    }

    void onlyTheButtonSearches()
    {
        TfrmDespesas f;
        QVERIFY(entrada::ativa(&f));
        entrada::digita(f.Edit1, QStringLiteral("12"));
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        entrada::clica(f.filtros->button(2));
        // A search for "12" would leave three rows by id, or one by route name (SUL 12); five rows
        // mean neither Return nor the filter change ran it.
        QCOMPARE(ids(f).size(), 5);
        QTest::keyClick(f.Edit1, Qt::Key_Escape);
        QVERIFY(f.isVisible());
    }

    void aDoubleClickShowsTheRoutesDetails()
    {
        TfrmDespesas f;
        QVERIFY(entrada::ativa(&f));
        pesquisa(f, 0, QStringLiteral("112"));
        QString mostrada;
        // The handler must be in place before the double click, as the details window opens during
        // it; clicking btnSair there lets the test go on.
        entrada::naJanela<TfrmDetRota>([&](TfrmDetRota& d) {
            mostrada = d.edtId->text() + QLatin1Char(' ') + d.edtRota->text();
            entrada::clica(d.btnSair);
        });
        entrada::duploCliqueLinha(f.DBGrid1, 0, 1);
        QCOMPARE(mostrada, QStringLiteral("112 OESTE"));
        QCOMPARE(frmDetRota, nullptr);
    }
};

QTEST_MAIN(TestConsultaRotas)
#include "tst_consultarotas.moc"
