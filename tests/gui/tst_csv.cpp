/*
 * Checks the CSV export twice: directly, on a small grid with awkward values, and through the
 * context menu of the settlement window. Both compare the whole file byte for byte, including the
 * UTF-8 mark at its start. The home folder is a temporary one shared by all tests, so the menu
 * test first puts its documents folder into the state it needs.
 */
#include "Entrada.h"
#include "Pesquisa.h"
#include "RotaSul.h"
#include "TestDb.h"
#include "platform/db/Query.h"
#include "platform/ui/Arquivos.h"
#include "platform/ui/Csv.h"
#include "platform/ui/DBGrid.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Gives empty bytes when the file cannot be opened, so a file that was never written shows up as a
// failed comparison.
QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT
    QTemporaryDir m_casa;

private Q_SLOTS:
    void initTestCase()
    {
        // the user's documents folder, where files are proposed
        qputenv("HOME", m_casa.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_casa.path() + "/.config").toUtf8());
    }
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(QString::fromUtf8(rotaSul));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Titles, then each row as shown: decimal comma, thousands point, dates as dd/mm/yyyy;
    // a field with ";" or quotes is quoted, and accents survive the round trip through the file.
    void gridAsCsvReadsBackTheSameValues()
    {
        db::Query q;
        // The name holds a ";" and quotes, so the whole field must come out quoted with its inner
        // quotes doubled, while the apostrophe stays as it is.
        q.sql << "select 'JOSÉ D''ÁVILA; \"ZÉ\"' nome, 1234.5 valor, date('2024-03-07') dia"
              << "union all select 'ANA', -2, date('2024-12-31')";
        q.open();
        q.setDisplayFormat("valor", ",0.00;-,0.00");
        ui::DBGrid grade;
        grade.setDataset(&q);
        grade.setColumns({{"nome", "NOME", 100}, {"valor", "VALOR", 60}, {"dia", "DATA", 60}});
        const QString esperado = QStringLiteral("NOME;VALOR;DATA\r\n"
                                                "\"JOSÉ D'ÁVILA; \"\"ZÉ\"\"\";1.234,50;07/03/2024\r\n"
                                                "ANA;-2,00;31/12/2024\r\n");
        QCOMPARE(ui::csv(grade), esperado);

        const QString caminho = m_casa.filePath("grade.csv");
        QVERIFY(ui::gravaCsv(grade, caminho));
        QCOMPARE(leArquivo(caminho), "\xEF\xBB\xBF" + esperado.toUtf8());
    }

    // From the settlement window's expense list: right click, "Exportar para CSV...", the proposed
    // name taken as it is: in the documents folder, or in the home folder of a user who has none.
    void settlementGridExportsFromItsMenu_data()
    {
        QTest::addColumn<QString>("documentos");
        QTest::newRow("documents folder") << "Documents";
        QTest::newRow("no documents folder") << "";
    }
    void settlementGridExportsFromItsMenu()
    {
        QFETCH(QString, documentos);
        QDir casa(m_casa.path());
        // The previous data row may have left this folder behind; without the removal the case
        // with no documents folder would still find it.
        QDir(casa.filePath("Documents")).removeRecursively();
        if (!documentos.isEmpty())
            casa.mkpath(documentos);
        PromptRecorder rec;
        TfrmPrestacaoDeContas w(nullptr);
        escolhe(w, 1);
        QTabBar* abas = w.PageControl1->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(6).center());
        QTRY_VERIFY(w.DBGrid4->isVisible());
        const QAbstractItemModel* m = w.DBGrid4->model();
        QVERIFY(m->rowCount() > 0);
        QStringList linhas;
        // Row -1 stands for the titles. Fields are joined without any quoting, so the expected
        // text holds only while no title or value in this grid contains ";" or quotes.
        for (int r = -1; r < m->rowCount(); ++r) {
            QStringList campos;
            for (int c = 0; c < m->columnCount(); ++c)
                campos << (r < 0 ? m->headerData(c, Qt::Horizontal) : m->index(r, c).data()).toString();
            linhas << campos.join(';');
        }

        QString proposto;
        entrada::aceitaAoSalvar(&proposto);
        entrada::escolheNoMenu(entrada::menuDaLinha(w.DBGrid4, 0), QStringLiteral("Exportar para CSV..."));
        // With an empty documentos this path is the home folder itself. The clock is not fixed
        // here, so the name carries today's date.
        const QString esperado = QDir(casa.filePath(documentos))
                                     .filePath("Rota 1 - DESPESAS - " + QDate::currentDate().toString("yyyy-MM-dd") + ".csv");
        QCOMPARE(proposto, esperado);
        QCOMPARE(leArquivo(esperado), "\xEF\xBB\xBF" + (linhas.join("\r\n") + "\r\n").toUtf8());
        QCOMPARE(ui::avisoBreve(&w), "Exportado para " + esperado);
        QVERIFY(rec.messages.isEmpty());
    }
};

QTEST_MAIN(TestCsv)
#include "tst_csv.moc"
