/*
 * Compares the seller's settlement of a route, on screen and on paper, with figures worked out
 * beforehand. The rows are loaded once for the whole run, so no case may change them; each case
 * opens its own window and chooses a route in it. Reports reach the test through a handler set on
 * the preview, which keeps them in a list for the print case to read.
 */
#include "Pesquisa.h"
#include "RotaAcerto.h"
#include "TestDb.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/TextRenderer.h"
#include "platform/ui/GlowButton.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

// The seller's balance on the route's result tab, and printed, against RotaAcerto.h.
class TestAcertoRota : public QObject {
    Q_OBJECT
    QList<report::Report> m_impressos;

private Q_SLOTS:
    void initTestCase()
    {
        testdb::freshDatabase();
        testdb::exec(rotaAcerto);
        report::Preview::setHandler([this](const report::Report& r) { m_impressos.append(r); });
    }
    void cleanupTestCase()
    {
        // The handler captures this object, so it is removed before the object goes away.
        report::Preview::setHandler({});
        testdb::closeDataModule();
    }

    void faixaDoResultado_data()
    {
        QTest::addColumn<int>("rota");
        QTest::addColumn<QStringList>("figuras");
        // In label order. Cash: 190,25 - 144,75 - 80,00 - 42,00 = -76,50. Commission: 135,15 -
        // 42,00 = 93,15. The advances count in both accounts.
        QTest::newRow("every line") << 1
                                    << QStringList{"190,25", "144,75", "80,00", "42,00", "-76,50", "A EMPRESA DEVE",
                                                   "135,15", "42,00", "93,15", "A EMPRESA DEVE"};
        // The signs read in opposite ways: a positive cash balance is owed by the seller, and so
        // is a negative commission balance, here 0,00 - 50,00.
        QTest::newRow("advance beyond the commission")
            << 3 << QStringList{"100,00", "0,00", "0,00", "50,00", "50,00", "O VENDEDOR DEVE", "0,00", "50,00", "-50,00",
                                "O VENDEDOR DEVE"};
    }
    // The band shows the route chosen; the four figures of the tab are as they were.
    void faixaDoResultado()
    {
        QFETCH(int, rota);
        QFETCH(QStringList, figuras);
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        escolhe(w, rota);
        QStringList vistas;
        // Same order as the figures in the data rows; the lists are compared position by position.
        for (QLabel* l : {w.lblRecebido, w.lblCustos, w.lblEntregue, w.lblVales, w.lblSaldoDinheiro, w.lblQuemDeveDinheiro,
                          w.lblComissaoAcerto, w.lblValesComissao, w.lblSaldoComissao, w.lblQuemDeveComissao})
            vistas << l->text();
        QCOMPARE(vistas, figuras);
        QCOMPARE(w.Label28->text(), rota == 1 ? QStringLiteral("365,75") : QStringLiteral("50,00"));
    }

    // "Imprimir Acerto" prints the two accounts of the route on the screen, with who owes.
    void imprimeOAcerto()
    {
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        escolhe(w, 1);
        w.PageControl1->setCurrentIndex(7);
        // Drops reports kept from earlier, so the count of one below belongs to this click.
        m_impressos.clear();
        QTest::mouseClick(w.btnImprimirAcerto, Qt::LeftButton);
        QCOMPARE(m_impressos.size(), 1);
        QStringList linhas;
        // simplified turns each run of spaces into one, so the lines match whatever the column
        // widths.
        for (const QString& l : report::pageTexts(m_impressos.first()).first().split(QLatin1Char('\n')))
            linhas << l.simplified();
        QVERIFY(linhas.first().startsWith(QStringLiteral("ACERTO DO VENDEDOR")));
        QVERIFY(linhas.at(1).startsWith(QStringLiteral("ROTA LESTE - JOÃO VENDEDOR")));
        // Printed in parts, the sums agree with the tab: 150,25 + 40,00 = 190,25 received, and
        // 105,15 + 30,00 = 135,15 commission.
        for (const char* l : {"(+) COBRANÇAS EM DINHEIRO 150,25", "(+) VENDAS A VISTA EM DINHEIRO 40,00",
                              "(-) DESPESAS DA VIAGEM 144,75", "(-) ENTREGUE À EMPRESA 80,00", "(-) VALES 42,00",
                              "SALDO...: -76,50 A EMPRESA DEVE", "(+) COMISSÃO DAS FICHAS 105,15",
                              "(+) COMISSÃO DAS VENDAS A VISTA 30,00", "SALDO...: 93,15 A EMPRESA DEVE"})
            QVERIFY2(linhas.contains(QString::fromUtf8(l)), l);
    }
};

QTEST_MAIN(TestAcertoRota)
#include "tst_acertorota.moc"
