#include "TestDb.h"
#include "Entrada.h"
#include "orders/uNovaVenda.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QCloseEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

const char* const kRota =
    "insert into usuarios (id, nome, login, nivel, ativo) values (2, 'JOÃO BATISTA', 'JOAO', 5, 1);\n"
    "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values (10, 'NORTE', '0', 2, 1, 1, 0, 0);\n"
    "insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs, idRef,"
    " dataCadastro, ativo) values (5, 'MARIA DAS DORES', 'RUA A', '10', 'CENTRO', 'PATOS', 'PB', '0', '(83)99999-0000',"
    " '', '0', 2, now(), 1)";

// What the window manager sends for its close box or Alt+F4: a close event that comes from
// outside the program.
void pedeFechamento(QWidget* janela)
{
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(janela, &e); // as QTest delivers its own events: sendEvent would drop the origin
    QCoreApplication::processEvents();
}

int fichas()
{
    return testdb::scalar("select count(*) from pedidocliente").toInt();
}

} // namespace

class TestFechamento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(QString::fromUtf8(kRota));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void screensHaveNoCloseBox()
    {
        PromptRecorder rec;
        TfrmNovaVenda venda;
        QVERIFY(!(venda.windowFlags() & Qt::WindowCloseButtonHint));
        TfrmPrestacaoDeContas prestacao(nullptr);
        QVERIFY(!(prestacao.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // After "Novo" the sheet is stored and Esc and "Sair" are off: the window manager cannot
    // close it either, and no blank sheet is left behind.
    void aCloseRequestDuringAnEntryIsRefusedLikeSair()
    {
        PromptRecorder rec;
        TfrmNovaVenda f;
        uNovaVenda::prepararNovaVenda(f, 10);
        QVERIFY(entrada::ativa(&f));
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QCOMPARE(fichas(), 1);
        QVERIFY(!f.btnSair->isEnabled());

        pedeFechamento(&f);
        QVERIFY(f.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(f.isVisible());

        // once the sheet is saved, the same request leaves as "Sair" does
        entrada::escolhePorTeclado(f.DBLookupComboBox2, "MARIA DAS DORES");
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY(f.btnSair->isEnabled());
        pedeFechamento(&f);
        QVERIFY(!f.isVisible());
        QCOMPARE(fichas(), 1);
        QVERIFY(rec.messages.isEmpty());
    }

    void aCloseRequestLeavesAnIdleScreen()
    {
        PromptRecorder rec;
        TfrmPrestacaoDeContas w(nullptr);
        QVERIFY(entrada::ativa(&w));
        pedeFechamento(&w);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestFechamento)
#include "tst_fechamento.moc"
